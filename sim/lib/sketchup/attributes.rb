# frozen_string_literal: true

module KavroSim
  module Host
    # Named dictionaries of values that plug-ins keep on entities and models.
    # Values are stored as copies and answered as copies, as the host keeps
    # them in the model file: what a plug-in changes in an answer stays out
    # of the model.
    module Attributes
      # What a dictionary can hold (Arrays of these included).
      STORABLE = [NilClass, TrueClass, FalseClass, Integer, Float, Length, String, Time,
                  Geom::Point3d, Geom::Vector3d].freeze

      module_function

      # A copy of a value for storing; ArgumentError for what the model
      # cannot hold.
      def stored(value)
        copy(value) { |bad| raise ArgumentError, "Cannot store a #{bad.class} in an attribute dictionary" }
      end

      # A copy of a stored value for an answer.
      def answered(value)
        copy(value) { |v| v }
      end

      # Arrays, Strings, points and vectors copied; other storable values
      # as they are, anything else what the block gives for it.
      def copy(value, &other)
        case value
        when Array then value.map { |v| copy(v, &other) }
        when String then value.dup
        when Geom::Point3d, Geom::Vector3d then value.class.new(value.x, value.y, value.z)
        when *STORABLE then value
        else yield(value)
        end
      end

      def key(value)
        key = value.to_s
        raise ArgumentError, "An attribute key must not be empty" if key.empty?

        key
      end

      # The attribute methods of entities and of the model; the including
      # class calls attribute_owner_check before each.
      module Owner
        # The entity's dictionaries, or nil while it has none.
        def attribute_dictionaries
          attribute_owner_check
          @attribute_dictionaries&.send(:any?) ? @attribute_dictionaries : nil
        end

        # The dictionary of that name; with create, a new one when there is
        # none (else nil).
        def attribute_dictionary(name, create = false)
          attribute_owner_check
          dicts = attribute_dictionaries_for_write
          dicts[name.to_s] || (create ? dicts.send(:create, name.to_s) : nil)
        end

        def get_attribute(dict_name, key, default_value = nil)
          attribute_owner_check
          dict = @attribute_dictionaries && @attribute_dictionaries[dict_name.to_s]
          return default_value unless dict&.send(:key?, key.to_s)

          dict[key.to_s]
        end

        # Stores the value (creating the dictionary) and answers it. A value
        # or key the model cannot hold changes nothing.
        def set_attribute(dict_name, key, value)
          attribute_owner_check
          Attributes.key(key)
          Attributes.stored(value)
          attribute_dictionary(dict_name, true)[key] = value
          value
        end

        # Drops a dictionary, or with a key that key of it; answers whether
        # something was there.
        def delete_attribute(dict_name, key = nil)
          attribute_owner_check
          dict = @attribute_dictionaries && @attribute_dictionaries[dict_name.to_s]
          return false unless dict
          return @attribute_dictionaries.send(:remove, dict) if key.nil?
          return false unless dict.send(:key?, key.to_s)

          dict.delete_key(key.to_s)
          true
        end

        private

        def attribute_dictionaries_for_write
          @attribute_dictionaries ||= Sketchup::AttributeDictionaries.send(:new, self)
        end

        # Copies of every dictionary onto another owner (a copied group keeps
        # its data).
        def copy_attributes_to(other)
          @attribute_dictionaries&.each do |dict|
            dict.each { |k, v| other.set_attribute(dict.name, k, v) }
          end
          other
        end
      end
    end
  end
end

module Sketchup
  # The attribute dictionaries of one entity or model.
  class AttributeDictionaries < Entity
    include Enumerable
    include ItemCount

    def initialize(owner)
      model = owner.is_a?(Sketchup::Model) ? owner : owner.instance_variable_get(:@model)
      super(model, owner.is_a?(Sketchup::Model) ? owner : owner.instance_variable_get(:@parent))
      @dictionaries = []
    end

    def [](name)
      check_valid!
      @dictionaries.find { |d| d.name == name.to_s }
    end

    def each(&block)
      check_valid!
      return enum_for(:each) unless block

      @dictionaries.dup.each(&block)
      nil
    end

    # Removes a dictionary (or the one of that name); answers self.
    def delete(dict)
      check_valid!
      dict = self[dict] unless dict.is_a?(AttributeDictionary)
      remove(dict) if dict
      self
    end

    def length
      check_valid!
      @dictionaries.size
    end

    def size
      count
    end

    private

    def items_size
      @dictionaries.size
    end

    def any?
      !@dictionaries.empty?
    end

    def create(name)
      dict = AttributeDictionary.send(:new, self, name)
      @dictionaries << dict
      dict
    end

    def remove(dict)
      return false unless @dictionaries.delete(dict)

      dict.send(:mark_deleted!)
      true
    end
  end

  # One named dictionary of values.
  class AttributeDictionary < Entity
    include Enumerable
    include ItemCount

    def initialize(dictionaries, name)
      super(dictionaries.instance_variable_get(:@model), dictionaries.instance_variable_get(:@parent))
      @name = name.dup.freeze
      @values = {}
    end

    def name
      check_valid!
      @name
    end

    def [](key)
      check_valid!
      KavroSim::Host::Attributes.answered(@values[key.to_s])
    end

    def []=(key, value)
      check_valid!
      @values[KavroSim::Host::Attributes.key(key)] = KavroSim::Host::Attributes.stored(value)
    end

    # Removes a key; answers its value, or nil.
    def delete_key(key)
      check_valid!
      KavroSim::Host::Attributes.answered(@values.delete(key.to_s))
    end

    def keys
      check_valid!
      @values.keys.map(&:dup)
    end

    def values
      check_valid!
      @values.values.map { |v| KavroSim::Host::Attributes.answered(v) }
    end

    def each(&block)
      check_valid!
      return enum_for(:each) unless block

      @values.to_a.each { |k, v| yield [k.dup, KavroSim::Host::Attributes.answered(v)] }
      nil
    end
    alias each_pair each

    def each_key(&block)
      check_valid!
      return enum_for(:each_key) unless block

      keys.each(&block)
      nil
    end

    def length
      check_valid!
      @values.size
    end

    def size
      length
    end

    private

    def items_size
      @values.size
    end

    def key?(key)
      @values.key?(key)
    end
  end

  class Entity
    include KavroSim::Host::Attributes::Owner

    private

    def attribute_owner_check
      check_valid!
    end
  end
end
