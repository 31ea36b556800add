# frozen_string_literal: true

module Sketchup
  # The shared contents of component instances (or of one group).
  class ComponentDefinition < Drawingelement
    include Comparable

    # list: the model's definitions, which hold it.
    def initialize(list, name, group = false)
      super(list, list.model, list.model)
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

    # Definitions order by name.
    def <=>(other)
      return nil unless other.is_a?(ComponentDefinition)

      name <=> other.name
    end

    def ==(other)
      equal?(other)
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

    # The model's list keeps an index of the names in use.
    def name=(value)
      check_valid!
      old = @name
      @name = String(value).dup
      @model.definitions.send(:renamed, old, @name)
      @name
    end

    # The box around the definition's entities in its own coordinates.
    def bounds
      check_valid!
      box = Geom::BoundingBox.new
      @entities.to_a.each { |e| box.add(e.bounds) if e.is_a?(Drawingelement) }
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
      add_component_definition(String(name))
    end

    # Removes the definitions that nothing places; answers the list.
    def purge_unused
      @items.dup.each { |d| remove_definition(d) if d.instances.empty? && !used_by_other?(d) }
      self
    end

    # Removes a definition and its instances; answers whether it was here.
    def remove(definition)
      remove_with_instances(definition)
    end

    # The name itself when no definition uses it, else with "#n" added.
    def unique_name(base)
      base = String(base)
      return base unless name_in_use?(base)

      n = 1
      n += 1 while name_in_use?("#{base}##{n}")
      "#{base}##{n}"
    end

    private

    # A new definition under a name not in use.
    def add_component_definition(base)
      insert(ComponentDefinition.send(:new, self, unique_name(base), false))
    end

    # A definition erased by erase!.
    def erase_element(definition)
      remove_with_instances(definition)
    end

    def remove_with_instances(definition)
      return false unless @items.include?(definition)

      definition.instances.each { |i| i.erase! if i.valid? }
      remove_definition(definition)
      true
    end

    # How many definitions use each name, so that a free name is found
    # without going through the whole list.
    def name_counts
      @name_counts ||= Hash.new(0).tap { |counts| @items.each { |d| counts[d.name] += 1 } }
    end

    def name_in_use?(name)
      name_counts[name].positive?
    end

    def renamed(old, new)
      name_dropped(old)
      name_counts[new] += 1
    end

    # Group names are handed out from the lowest number that may be free.
    def name_dropped(name)
      counts = name_counts
      counts[name] -= 1
      counts.delete(name) unless counts[name].positive?
      number = name[/\AGroup#(\d+)\z/, 1]
      @group_cursor = number.to_i if number && number.to_i < (@group_cursor || 1)
    end

    def used_by_other?(definition)
      @items.any? do |d|
        !d.equal?(definition) && d.entities.any? do |e|
          (e.is_a?(Group) || e.is_a?(ComponentInstance)) && e.send(:placed_definition).equal?(definition)
        end
      end
    end

    # Groups' definitions are named "Group#1", "Group#2", ... (the lowest
    # number not in use).
    def add_group_definition
      n = @group_cursor || 1
      n += 1 while name_in_use?("Group##{n}")
      @group_cursor = n + 1
      insert(ComponentDefinition.send(:new, self, "Group##{n}", true))
    end

    # A new definition with copies of another's entities.
    def copy_definition(source)
      copy = if source.group?
               add_group_definition
             else
               add_component_definition(source.name.sub(/#\d+\z/, ""))
             end
      copy.description = source.description
      copy.entities.send(:copy_from, source.entities, Geom::Transformation.new)
      copy
    end

    # Takes a definition out of the model; it and its entities die.
    def remove_definition(definition)
      return unless @items.delete(definition)

      name_dropped(definition.name)
      definition.entities.send(:erase_all)
      definition.send(:mark_deleted!)
    end

    def insert(definition)
      counts = name_counts
      @items << definition
      counts[definition.name] += 1
      definition
    end
  end
end
