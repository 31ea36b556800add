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

    # The groups or component instances placing this definition.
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

    text_attributes :name, :description

    # The box around the definition's entities in its own coordinates.
    def bounds
      check_valid!
      box = Geom::BoundingBox.new
      @entities.each { |e| box.add(e.bounds) if e.is_a?(Drawingelement) }
      box
    end

    private

    def instance_list
      @instances
    end
  end

  # The model's component definitions, the definitions of groups included.
  class DefinitionList < Entity
    include NamedCollection

    def initialize(model)
      super(model, model)
      @items = []
    end

    # A new, empty definition; a name in use gets a "#n" suffix.
    def add(name)
      insert(ComponentDefinition.send(:new, @model, @model, unique_name(String(name))))
    end

    # Removes the definitions that nothing places; answers nil.
    def purge_unused
      @items.dup.each { |d| remove_definition(d) if d.instances.empty? && !used_by_other?(d) }
      nil
    end

    private

    def used_by_other?(definition)
      @items.any? do |d|
        !d.equal?(definition) && d.entities.any? do |e|
          (e.is_a?(Group) || e.is_a?(ComponentInstance)) && e.definition.equal?(definition)
        end
      end
    end

    def unique_name(base)
      return base unless @items.any? { |d| d.name == base }

      n = 1
      n += 1 while @items.any? { |d| d.name == "#{base}##{n}" }
      "#{base}##{n}"
    end

    # Groups' definitions are named "Group#1", "Group#2", ...
    def add_group_definition
      n = 1
      n += 1 while @items.any? { |d| d.name == "Group##{n}" }
      insert(ComponentDefinition.send(:new, @model, @model, "Group##{n}", true))
    end

    # A new definition with copies of another's entities.
    def copy_definition(source)
      copy = if source.group?
               add_group_definition
             else
               base = source.name.sub(/#\d+\z/, "")
               insert(ComponentDefinition.send(:new, @model, @model, unique_name(base), false))
             end
      copy.description = source.description
      copy.entities.send(:copy_from, source.entities, Geom::Transformation.new)
      copy
    end

    # Takes a definition out of the model; it and its entities die.
    def remove_definition(definition)
      return unless @items.delete(definition)

      definition.entities.send(:erase_all)
      definition.send(:mark_deleted!)
    end

    def insert(definition)
      @items << definition
      definition
    end
  end
end
