# frozen_string_literal: true

module Sketchup
  # A paint: a colour with an opacity, optionally a texture.
  class Material < Entity
    include Comparable
    MATERIAL_SOLID = 0
    MATERIAL_TEXTURED = 1
    MATERIAL_COLORIZED_TEXTURED = 2

    def initialize(model, parent, name)
      super(model, parent)
      @name = String(name).dup
      @color = Sketchup::Color.new(255, 255, 255)
      @alpha = 1.0
      @use_alpha = false
    end

    text_attributes :name

    # Materials order by name.
    def <=>(other)
      return nil unless other.is_a?(Material)

      name <=> other.name
    end

    def ==(other)
      equal?(other)
    end

    def display_name
      name
    end

    color_attribute :color

    # Opacity, 0.0 (clear) to 1.0 (opaque).
    def alpha
      check_valid!
      @alpha
    end

    def alpha=(value)
      check_valid!
      a = KavroSim::Host::Coord.num(value)
      raise ArgumentError, "alpha must be between 0.0 and 1.0" unless (0.0..1.0).cover?(a)

      @alpha = a
      @use_alpha = a < 1.0
      a
    end

    def use_alpha?
      check_valid!
      @use_alpha
    end

    def texture
      check_valid!
      nil
    end

    def materialType
      MATERIAL_SOLID
    end
  end

  # The model's materials.
  class Materials < Entity
    include NamedCollection

    def initialize(model)
      super(model, model)
      @items = []
      @current = nil
    end

    # A new white material; a name in use gets a number appended.
    def add(name)
      base = String(name)
      unique = base
      n = 0
      unique = "#{base}#{n += 1}" while @items.any? { |m| m.name == unique }
      material = Material.send(:new, @model, @model, unique)
      @items << material
      material
    end

    def remove(material)
      material = self[material] unless material.is_a?(Material)
      return false unless material && @items.delete(material)

      @current = nil if @current.equal?(material)
      material.send(:mark_deleted!)
      true
    end

    def current
      @current
    end

    def current=(material)
      @current = material.nil? ? nil : material_for(material)
    end

    private

    # The material that a value names: a Material, a material name, or a
    # colour (a new material of that colour).
    def material_for(value)
      return value if value.is_a?(Material)

      if value.is_a?(String)
        found = self[value]
        return found if found
      end
      color = Sketchup::Color.new(value)
      material = add(value.is_a?(String) ? value : "Color_#{format('%02X%02X%02X', color.red, color.green, color.blue)}")
      material.color = color
      material
    end
  end
end
