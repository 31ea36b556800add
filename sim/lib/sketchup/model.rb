# frozen_string_literal: true

module Sketchup
  # The entities a user has selected.
  class Selection
    include Enumerable
    private_class_method :new

    def initialize(model)
      @model = model
      @items = []
    end

    attr_reader :model

    def each(&block)
      return enum_for(:each) { @items.size } unless block

      @items.select(&:valid?).each(&block)
      self
    end

    def length
      @items.count(&:valid?)
    end
    alias size length

    def count(*args, &block)
      args.empty? && block.nil? ? length : super
    end

    def empty?
      length.zero?
    end

    def [](index)
      to_a[index]
    end
    alias at []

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
      self
    end
  end

  # A model: its entities and definitions, materials, layers, styles,
  # scenes and view. A process has one, from Sketchup.active_model.
  class Model
    private_class_method :new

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

    # The entities being edited: those of the innermost open group or
    # component, else the model's own.
    def active_entities
      @active_path.pop until @active_path.empty? || @active_path.last.valid?
      @active_path.empty? ? @entities : @active_path.last.definition.entities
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

        holder = e.definition.entities
      end
      @active_path = path.dup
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

    # Undo operations: kept as names only.
    def start_operation(name, *_flags)
      @operations << String(name)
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
  end
end
