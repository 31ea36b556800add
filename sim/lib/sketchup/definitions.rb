# frozen_string_literal: true

module Sketchup
  # The shared contents of component instances (or of one group).
  class ComponentDefinition < Entity
    def initialize(model, parent, name, group = false)
      super(model, parent)
      @name = String(name).dup
      @description = ""
      @group = group ? true : false
      @entities = Entities.send(:new, model, self)
      @instances = []
    end

    def entities
      check_valid!
      @entities
    end

    def instances
      check_valid!
      @instances.select(&:valid?)
    end

    def count_instances
      instances.size
    end

    def group?
      check_valid!
      @group
    end

    def image?
      false
    end

    def internal?
      false
    end

    def name
      check_valid!
      @name
    end

    def name=(value)
      check_valid!
      @name = String(value).dup
    end

    def description
      check_valid!
      @description
    end

    def description=(value)
      check_valid!
      @description = String(value).dup
    end

    # The box around the definition's entities in its own coordinates.
    def bounds
      check_valid!
      box = Geom::BoundingBox.new
      @entities.each { |e| box.add(e.bounds) if e.is_a?(Drawingelement) }
      box
    end
  end

  # The model's component definitions.
  class DefinitionList < Entity
    include NamedCollection

    def initialize(model)
      super(model, model)
      @items = []
    end

    # A new, empty definition; a name in use gets a "#n" suffix.
    def add(name)
      definition = ComponentDefinition.send(:new, @model, @model, unique_name(String(name)))
      @items << definition
      definition
    end

    private

    def unique_name(base)
      return base unless @items.any? { |d| d.name == base }

      n = 1
      n += 1 while @items.any? { |d| d.name == "#{base}##{n}" }
      "#{base}##{n}"
    end

    def insert(definition)
      @items << definition
      definition
    end
  end
end
