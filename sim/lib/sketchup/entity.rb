# frozen_string_literal: true

module KavroSim
  module Host
    # For classes and mixins of the model: readers (and writers, unless
    # writable is false) of text attributes that raise for a deleted entity,
    # as every named thing of a model does.
    module TextAttributes
      private

      def text_attributes(*names, writable: true)
        names.each do |name|
          define_method(name) do
            check_valid!
            instance_variable_get(:"@#{name}")
          end
          next unless writable

          define_method(:"#{name}=") do |value|
            check_valid!
            instance_variable_set(:"@#{name}", String(value).dup)
          end
        end
      end

      # A colour the entity keeps: the reader answers a copy, the writer
      # takes anything Sketchup::Color.new takes with one argument.
      def color_attribute(name)
        define_method(name) do
          check_valid!
          Sketchup::Color.new(instance_variable_get(:"@#{name}"))
        end
        define_method(:"#{name}=") do |value|
          check_valid!
          instance_variable_set(:"@#{name}", Sketchup::Color.new(value))
        end
      end
    end
  end
end

module Sketchup
  # Something that lives in a model and has an id. Entities are made by the
  # model's collections, never with new.
  class Entity
    private_class_method :new

    extend KavroSim::Host::TextAttributes

    def initialize(model = nil, parent = nil)
      @entity_id = KavroSim::Host.next_entity_id
      @model = model
      @parent = parent
      @deleted = false
    end

    # A number unique among the entities of this session.
    def entityID
      @entity_id
    end

    def persistent_id
      @entity_id
    end

    def valid?
      !@deleted
    end

    def deleted?
      @deleted
    end

    def model
      check_valid!
      @model
    end

    def parent
      check_valid!
      @parent
    end

    def typename
      self.class.name.split("::").last
    end

    # The short form: the default would walk the whole model.
    def inspect
      format("#<%s:0x%016x>", self.class.name, object_id)
    end
    alias to_s inspect

    private

    # Entities are deleted by their owner: after this every method but
    # valid?, deleted? and entityID raises.
    def mark_deleted!
      @deleted = true
    end

    def check_valid!
      raise TypeError, "reference to deleted #{typename}" if @deleted
    end
  end

  # An entity that is drawn: it has a layer, a material, visibility and
  # shadow settings, and bounds.
  class Drawingelement < Entity
    # owner: the collection that holds the element (the Entities of its
    # parent, or the model's definitions for a component definition).
    def initialize(owner, model = owner.model, parent = owner.parent)
      super(model, parent)
      @owner = owner
      @layer = nil
      @material = nil
      @visible = true
      @casts_shadows = true
      @receives_shadows = true
    end

    # The layer; entities start on the model's first layer ("Layer0").
    def layer
      check_valid!
      @layer || @model&.layers&.at(0)
    end

    # A Layer of the model or a layer name (added to the model if new).
    def layer=(value)
      check_valid!
      @layer = case value
               when Sketchup::Layer then value
               when String then model_for_assignment.layers.add(value)
               when nil then nil
               else raise TypeError, "wrong argument type (expected Sketchup::Layer)"
               end
    end

    def material
      check_valid!
      @material
    end

    # A Material, nil, or what names a material: a material name, or a
    # colour (a material of that colour is added to the model).
    def material=(value)
      check_valid!
      @material = value.nil? ? nil : model_for_assignment.materials.send(:material_for, value)
    end

    def visible?
      check_valid!
      @visible
    end

    def visible=(value)
      check_valid!
      @visible = value ? true : false
    end

    def hidden?
      !visible?
    end

    def hidden=(value)
      self.visible = !value
    end

    def casts_shadows?
      check_valid!
      @casts_shadows
    end

    def casts_shadows=(value)
      check_valid!
      @casts_shadows = value ? true : false
    end

    def receives_shadows?
      check_valid!
      @receives_shadows
    end

    def receives_shadows=(value)
      check_valid!
      @receives_shadows = value ? true : false
    end

    # The box around the element in its parent's coordinates.
    def bounds
      check_valid!
      Geom::BoundingBox.new
    end

    # Removes the element from its collection (an edge takes the faces it
    # bounds with it).
    def erase!
      check_valid!
      @owner.send(:erase_element, self)
      nil
    end

    private

    # Hidden itself or on a hidden layer.
    def hidden_in_view?
      !@visible || !layer.visible?
    end

    # A copy of the drawing properties onto another element.
    def copy_properties_to(other)
      other.instance_variable_set(:@layer, @layer)
      other.instance_variable_set(:@material, @material)
      other.instance_variable_set(:@visible, @visible)
      other.instance_variable_set(:@casts_shadows, @casts_shadows)
      other.instance_variable_set(:@receives_shadows, @receives_shadows)
      copy_attributes_to(other)
    end

    def model_for_assignment
      @model || Sketchup.active_model
    end
  end
end
