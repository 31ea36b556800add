# frozen_string_literal: true

module Sketchup
  # The entities a user has selected.
  class Selection
    include Enumerable
    include ItemCount
    private_class_method :new

    def initialize(model)
      @model = model
      @items = []
    end

    attr_reader :model

    def each(&block)
      return enum_for(:each) { @items.size } unless block

      @items.select(&:valid?).each(&block)
      nil
    end

    def length
      @items.count(&:valid?)
    end
    alias size length


    def empty?
      length.zero?
    end

    def [](index)
      to_a[index]
    end
    alias at []

    private def items_size
      length
    end

    def first(*args)
      to_a.first(*args)
    end

    def contains?(entity)
      entity.is_a?(Sketchup::Entity) && @items.include?(entity) && entity.valid?
    end
    alias include? contains?

    # Selects those that are not selected and deselects those that are;
    # answers how many changed.
    def toggle(*entities)
      list = entities.flatten
      list.each { |e| raise TypeError, "wrong argument type (expected Sketchup::Entity)" unless e.is_a?(Sketchup::Entity) }
      list.uniq.each { |e| @items.include?(e) ? @items.delete(e) : @items << e }
      list.uniq.size
    end

    def add(*entities)
      added = 0
      entities.flatten.each do |e|
        raise TypeError, "wrong argument type (expected Sketchup::Entity)" unless e.is_a?(Sketchup::Entity)
        next if @items.include?(e)

        @items << e
        added += 1
      end
      added
    end

    def remove(*entities)
      entities.flatten.count { |e| @items.delete(e) }
    end

    def clear
      @items.clear
      nil
    end
  end

  # A model: its entities and definitions, materials, layers, styles,
  # scenes and view. A process has one, from Sketchup.active_model.
  class Model
    private_class_method :new
    include KavroSim::Host::Attributes::Owner
    # The model's dictionaries are deleted through them (AttributeDictionaries#delete).
    undef_method :delete_attribute

    def initialize
      @entities = Entities.send(:new, self, self)
      @definitions = DefinitionList.send(:new, self)
      @materials = Materials.send(:new, self)
      @layers = Layers.send(:new, self)
      @styles = Styles.send(:new, self)
      @pages = Pages.send(:new, self)
      @selection = Selection.send(:new, self)
      @view = View.send(:new, self)
      # Groups and components opened for editing, outermost first.
      @active_path = []
      @operations = []
    end

    attr_reader :entities, :definitions, :materials, :layers, :styles, :pages, :selection

    # The model's attribute dictionaries (a model always has them).
    def attribute_dictionaries
      attribute_dictionaries_for_write
    end

    # The model's settings by group ("UnitsOptions").
    def options
      @options ||= OptionsManager.send(:new)
    end

    # The entities of these ids (entityID Integers, or GUID Strings of
    # groups and instances), given one by one or in one Array: one entity
    # or nil for a single id, else an Array with nil where none is found.
    def find_entity_by_id(*ids)
      raise ArgumentError, "wrong number of arguments (given 0, expected 1+)" if ids.empty?

      list = ids.size == 1 && ids[0].is_a?(Array) ? ids[0] : ids
      unless list.all? { |i| i.is_a?(Integer) } || list.all? { |i| i.is_a?(String) }
        raise TypeError, "The ids must be all entityIDs (Integers) or all GUIDs (Strings)"
      end

      index = entity_index(list.first.is_a?(String))
      found = list.map { |i| index[i] }
      ids.size == 1 && !ids[0].is_a?(Array) ? found.first : found
    end

    # The entities being edited: those of the innermost open group or
    # component, else the model's own.
    def active_entities
      @active_path.pop until @active_path.empty? || @active_path.last.valid?
      @active_path.empty? ? @entities : @active_path.last.send(:placed_definition).entities
    end

    # The open groups and components, outermost first; nil when none.
    def active_path
      @active_path.empty? ? nil : @active_path.dup
    end

    def active_view
      @view
    end

    # Opens groups and component instances for editing: an Array of them,
    # each inside the previous one's definition and the first in the
    # model's entities. nil or an empty Array closes them all.
    def active_path=(path)
      path = [] if path.nil?
      raise TypeError, "wrong argument type (expected Array)" unless path.is_a?(Array)

      holder = @entities
      path.each do |e|
        unless (e.is_a?(Group) || e.is_a?(ComponentInstance)) && e.valid? && holder.to_a.include?(e)
          raise ArgumentError, "The path must be groups or instances, each inside the one before"
        end

        holder = e.send(:placed_definition).entities
      end
      @active_path = path.dup
      self
    end

    # Closes the innermost open group or component; answers whether one
    # was open.
    def close_active
      return false if @active_path.empty?

      @active_path.pop
      true
    end

    # The transformation from the open context's coordinates to the
    # model's.
    def edit_transform
      @active_path.reduce(Geom::Transformation.new) { |t, e| t * e.transformation }
    end

    # A screen note: text placed at fractions (0 to 1) of the view's width
    # and height from its top left corner, in the model's entities.
    def add_note(note, x, y)
      raise TypeError, "wrong argument type (expected String)" unless note.respond_to?(:to_str)

      fx = KavroSim::Host::Coord.num(x)
      fy = KavroSim::Host::Coord.num(y)
      @entities.send(:insert, Text.send(:new, @entities, note.to_str, [0.0, 0.0, 0.0], nil, [fx, fy]))
    end

    def bounds
      box = Geom::BoundingBox.new
      @entities.each { |e| box.add(e.bounds) if e.is_a?(Drawingelement) }
      box
    end

    def valid?
      true
    end

    def title
      ""
    end

    def path
      ""
    end

    # Undo operations: kept as names only (the flags change what the
    # user's undo list shows).
    def start_operation(op_name, _disable_ui = false, _next_transparent = false, _transparent = false)
      @operations << String(op_name)
      true
    end

    def commit_operation
      !@operations.pop.nil?
    end

    def abort_operation
      !@operations.pop.nil?
    end

    # The short form: the default would list every entity.
    def inspect
      to_s
    end

    private

    def attribute_owner_check; end

    # Every entity of the model by entityID, or groups and instances by GUID.
    def entity_index(by_guid)
      index = {}
      visit = lambda do |entities|
        entities.to_a.each do |e|
          if by_guid
            index[e.guid] = e if e.is_a?(Group) || e.is_a?(ComponentInstance)
          else
            index[e.entityID] = e
            e.send(:loop_list).each { |l| index[l.entityID] = l } if e.is_a?(Face)
          end
        end
        entities.send(:vertex_list).each { |v| index[v.entityID] = v } unless by_guid
      end
      visit.call(@entities)
      @definitions.to_a.each do |d|
        index[d.entityID] = d unless by_guid
        visit.call(d.entities)
      end
      unless by_guid
        [@materials, @layers, @pages, @styles].each { |c| c.to_a.each { |x| index[x.entityID] = x } }
      end
      index
    end
  end
end
