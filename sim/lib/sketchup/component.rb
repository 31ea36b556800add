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
    # the current one).
    def move!(transformation)
      self.transformation = transformation
      self
    end

    # Applies a transformation on top of the current one.
    def transform!(transformation)
      check_valid!
      @transformation = KavroSim::Host::Coord.transformation(transformation) * @transformation
      self
    end

    extend KavroSim::Host::TextAttributes
    text_attributes :name, :description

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

    # The box in the definition's own coordinates.
    def local_bounds
      check_valid!
      @definition.bounds
    end

    private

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

    def definition=(definition)
      check_valid!
      raise TypeError, "wrong argument type (expected Sketchup::ComponentDefinition)" unless definition.is_a?(ComponentDefinition)

      @definition.send(:instance_list).delete(self)
      @definition = definition
      definition.send(:instance_list) << self
    end
  end

  # A group: an instance of a definition of its own, whose entities can be
  # reached directly.
  class Group < Drawingelement
    include Placement

    def initialize(owner, definition, transformation = nil)
      super(owner)
      setup_placement(definition, transformation)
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
  end
end
