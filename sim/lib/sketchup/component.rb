# frozen_string_literal: true

module Sketchup
  # What groups and component instances share: a definition placed by a
  # transformation.
  module Placement
    def definition
      check_valid!
      @definition
    end

    def transformation
      check_valid!
      Geom::Transformation.new(@transformation)
    end

    # Anything that converts to a transformation (a point or vector is a
    # translation).
    def transformation=(value)
      check_valid!
      @transformation = Geom::Transformation.new(KavroSim::Host::Coord.transformation(value))
    end

    # Places the element at the given transformation (not applied on top of
    # the current one). A group answers itself, an instance true.
    def move!(transformation)
      self.transformation = transformation
      placement_answer
    end

    # Applies a transformation on top of the current one.
    def transform!(transformation)
      check_valid!
      @transformation = KavroSim::Host::Coord.transformation(transformation) * @transformation
      placement_answer
    end

    def name
      check_valid!
      @name
    end

    # A 22-character identifier that stays with the element.
    def guid
      check_valid!
      format("%022x", entityID)
    end

    def locked?
      check_valid!
      @locked
    end

    def locked=(value)
      check_valid!
      @locked = value ? true : false
    end

    # Gives the element a definition of its own when others share its
    # definition; answers the element.
    def make_unique
      check_valid!
      return self if @definition.instances.size <= 1

      copy = model.definitions.send(:copy_definition, @definition)
      @definition.send(:instance_list).delete(self)
      @definition = copy
      copy.send(:instance_list) << self
      self
    end

    # Replaces the element by copies of its definition's entities placed
    # in its parent; answers the new entities.
    def explode
      check_valid!
      created = @owner.send(:copy_from, @definition.entities, @transformation)
      erase!
      created
    end

    # The definition's box carried by the transformation (all eight corners).
    def bounds
      check_valid!
      inner = @definition.bounds
      box = Geom::BoundingBox.new
      return box if inner.empty?

      (0..7).each { |i| box.add(@transformation * inner.corner(i)) }
      box
    end

    private

    # The definition, for the substitute's own code on any host version.
    def placed_definition
      @definition
    end

    def setup_placement(definition, transformation)
      @definition = definition
      @transformation = Geom::Transformation.new(KavroSim::Host::Coord.transformation(transformation || Geom::Transformation.new))
      @name = ""
      @description = ""
      @locked = false
      definition.send(:instance_list) << self
    end

    def copy_properties_to(other)
      super
      other.instance_variable_set(:@name, @name.dup)
      other
    end
  end
  private_constant :Placement

  # A placed copy of a component definition.
  class ComponentInstance < Drawingelement
    include Placement

    def initialize(owner, definition, transformation)
      super(owner)
      setup_placement(definition, transformation)
    end

    # Answers the instance.
    def name=(value)
      check_valid!
      @name = String(value).dup
      self
    end

    def definition=(definition)
      check_valid!
      raise TypeError, "wrong argument type (expected Sketchup::ComponentDefinition)" unless definition.is_a?(ComponentDefinition)

      @definition.send(:instance_list).delete(self)
      @definition = definition
      definition.send(:instance_list) << self
      definition
    end

    private

    def placement_answer
      true
    end
  end

  # A group: an instance of a definition of its own, whose entities can be
  # reached directly.
  class Group < Drawingelement
    include Placement
    extend KavroSim::Host::TextAttributes
    text_attributes :description

    def initialize(owner, definition, transformation = nil)
      super(owner)
      setup_placement(definition, transformation)
    end

    def name=(value)
      check_valid!
      @name = String(value).dup
    end

    # The box in the group's own coordinates.
    def local_bounds
      check_valid!
      @definition.bounds
    end

    # Turns the group into an instance of a new component definition with
    # the group's contents, in the group's place; the group is gone.
    def to_component
      check_valid!
      definitions = model.definitions
      definition = definitions.send(:add_component_definition, "Component")
      definition.entities.send(:copy_from, @definition.entities, Geom::Transformation.new)
      instance = @owner.add_instance(definition, @transformation)
      copy_properties_to(instance)
      erase!
      instance
    end

    def entities
      check_valid!
      @definition.entities
    end

    # A new group beside this one with the same contents and placement.
    def copy
      check_valid!
      group = @owner.add_instance(@definition, @transformation)
      copy_properties_to(group)
      group
    end

    private

    def placement_answer
      self
    end
  end
end
