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
      @active_path.empty? ? @entities : @active_path.last.definition.entities
    end

    # The open groups and components, outermost first; nil when none.
    def active_path
      @active_path.empty? ? nil : @active_path.dup
    end

    def active_view
      @view
    end

    # Closes the innermost open group or component.
    def close_active
      return false if @active_path.empty?

      @active_path.pop
      true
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
