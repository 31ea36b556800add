# frozen_string_literal: true

module KavroSim
  module Host
    # Lengths as text in the model's units (its "UnitsOptions"): formatting
    # for Length#to_s and Sketchup.format_length, parsing for String#to_l
    # and Sketchup.parse_length.
    module Units
      # Inches per unit, by LengthUnit value, with the unit's suffix.
      UNITS = {
        Length::Inches => [1.0, "\""], Length::Feet => [12.0, "'"],
        Length::Millimeter => [1.0 / 25.4, "mm"], Length::Centimeter => [1.0 / 2.54, "cm"],
        Length::Meter => [1.0 / 0.0254, "m"], Length::Yard => [36.0, "yd"]
      }.freeze

      # Suffixes a typed length may carry, with inches per unit.
      SUFFIXES = {
        "\"" => 1.0, "in" => 1.0, "inch" => 1.0, "inches" => 1.0,
        "'" => 12.0, "ft" => 12.0, "foot" => 12.0, "feet" => 12.0,
        "yd" => 36.0, "yard" => 36.0, "yards" => 36.0, "mi" => 63_360.0, "mile" => 63_360.0,
        "mm" => 1.0 / 25.4, "cm" => 1.0 / 2.54, "m" => 1.0 / 0.0254, "km" => 1.0 / 0.0000254
      }.freeze

      NUMBER = /[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:e[+-]?\d+)?/i.freeze
      FRACTION = %r{(\d+)\s*/\s*(\d+)}.freeze

      module_function

      # The units options of the active model (those of a new model when
      # there is none).
      def options
        model = Sketchup.active_model
        model ? model.options["UnitsOptions"] : Sketchup::OptionsProvider.send(:units_defaults)
      end

      # The length as the model shows it: "1' 2 1/2\"", "25.4mm", "~ 3mm"
      # for a rounded value. precision overrides the model's (a negative one
      # drops trailing zeros of a decimal format).
      def format(inches, precision = nil)
        opts = options
        fmt = opts["LengthFormat"]
        unit = opts["LengthUnit"]
        digits = precision.nil? ? opts["LengthPrecision"] : Integer(precision)
        suppress = opts["SuppressUnitsDisplay"]
        value = inches.to_f
        case fmt
        when Length::Architectural then architectural(value, digits.abs)
        when Length::Fractional then fractional_inches(value, digits.abs)
        when Length::Engineering then decimal(value, 12.0, "'", digits, false)
        else
          factor, suffix = UNITS.fetch(unit, UNITS[Length::Inches])
          decimal(value, factor, suffix, digits, suppress && unit != Length::Inches && unit != Length::Feet)
        end
      end

      # Inches that the text gives, or nil when it is not a length. A bare
      # number is in the model's length unit (inches for the architectural
      # and fractional formats).
      def parse(text)
        s = text.to_s.strip
        return nil if s.empty?

        negative = s.start_with?("-")
        s = s.sub(/\A[+-]\s*/, "")
        inches = feet_and_inches(s) || with_suffix(s)
        return nil if inches.nil?

        negative ? -inches : inches
      end

      # "2'6\"", "2' 6 1/2\"", "6 1/2\"", "1/2\"", "3'".
      def feet_and_inches(s)
        m = s.match(/\A(?:(#{NUMBER})\s*'\s*)?(?:(\d+(?:\.\d+)?)?\s*(?:#{FRACTION})?\s*")?\z/o)
        return nil if m.nil? || (m[1].nil? && m[2].nil? && m[3].nil?)
        return nil if !s.include?("'") && !s.include?("\"")

        feet = m[1] ? m[1].to_f : 0.0
        inches = m[2] ? m[2].to_f : 0.0
        inches += m[3].to_f / m[4].to_f if m[3] && m[4].to_f.positive?
        feet * 12.0 + inches
      end

      def with_suffix(s)
        m = s.match(/\A(#{NUMBER})(?:\s+(#{FRACTION}))?\s*([a-z"']*)\z/io)
        if m.nil?
          f = s.match(/\A#{FRACTION}\s*([a-z"']*)\z/io)
          return nil if f.nil?

          value = f[1].to_f / f[2].to_f
          unit = f[3]
        else
          value = m[1].to_f
          value += m[3].to_f / m[4].to_f if m[3] && m[4].to_f.positive?
          unit = m[5]
        end
        factor = unit.empty? ? bare_unit_factor : SUFFIXES[unit.downcase]
        factor && value * factor
      end

      def bare_unit_factor
        opts = options
        return 1.0 if [Length::Architectural, Length::Fractional].include?(opts["LengthFormat"])
        return 12.0 if opts["LengthFormat"] == Length::Engineering

        UNITS.fetch(opts["LengthUnit"], UNITS[Length::Inches])[0]
      end

      def decimal(inches, factor, suffix, digits, suppress)
        value = inches / factor
        places = digits.abs.clamp(0, 6)
        rounded = value.round(places)
        text = Kernel.format("%.#{places}f", rounded)
        text = text.sub(/\.?0+\z/, "") if digits.negative? && text.include?(".")
        text = "0" if text =~ /\A-0(\.0*)?\z/
        text += suffix unless suppress
        approximate?(rounded, value, factor) ? "~ #{text}" : text
      end

      # Whole feet, then inches to the nearest 1/2^digits.
      def architectural(inches, digits)
        steps = 2**digits.clamp(0, 6)
        total = (inches.abs * steps).round
        approx = approximate?(total.to_f / steps, inches.abs, 1.0)
        feet, rest = total.divmod(12 * steps)
        whole, frac = rest.divmod(steps)
        inch_text = inch_text(whole, frac, steps)
        text = if feet.zero? then inch_text
               elsif rest.zero? then "#{feet}'"
               else "#{feet}' #{inch_text}"
               end
        text = "-#{text}" if inches.negative? && total.positive?
        approx ? "~ #{text}" : text
      end

      def fractional_inches(inches, digits)
        steps = 2**digits.clamp(0, 6)
        total = (inches.abs * steps).round
        whole, frac = total.divmod(steps)
        text = inch_text(whole, frac, steps)
        text = "-#{text}" if inches.negative? && total.positive?
        approximate?(total.to_f / steps, inches.abs, 1.0) ? "~ #{text}" : text
      end

      def inch_text(whole, frac, steps)
        return "#{whole}\"" if frac.zero?

        g = frac.gcd(steps)
        fraction = "#{frac / g}/#{steps / g}"
        whole.zero? ? "#{fraction}\"" : "#{whole} #{fraction}\""
      end

      def approximate?(shown, exact, factor)
        (shown - exact).abs * factor > 1.0e-9
      end
    end
  end
end

module Sketchup
  # The model's named groups of settings ("UnitsOptions").
  class OptionsManager
    include Enumerable
    include ItemCount
    private_class_method :new

    def initialize
      @providers = { "UnitsOptions" => OptionsProvider.send(:new, "UnitsOptions", OptionsProvider.send(:units_defaults_hash)) }
    end

    # The provider of that name or index, or nil.
    def [](key)
      key.is_a?(Integer) ? @providers.values[key] : @providers[key.to_s]
    end

    def keys
      @providers.keys
    end

    private def items_size
      @providers.size
    end

    def each(&block)
      return enum_for(:each) unless block

      @providers.each_value(&block)
      nil
    end

    def size
      @providers.size
    end

    def length
      @providers.size
    end
  end

  # One named group of settings, key => value. Only the keys of the
  # group can be set, each with a value of the type it has.
  class OptionsProvider
    include Enumerable
    include ItemCount
    private_class_method :new

    UNITS_DEFAULTS = {
      "LengthFormat" => Length::Architectural, "LengthUnit" => Length::Inches, "LengthPrecision" => 4,
      "SuppressUnitsDisplay" => false, "ForceInchDisplay" => false, "LengthSnapEnabled" => true,
      "LengthSnapLength" => 0.25, "AnglePrecision" => 1, "AngleSnapEnabled" => true, "SnapAngle" => 15.0,
      "AreaUnit" => Length::SquareInches, "VolumeUnit" => Length::CubicInches
    }.freeze
    private_constant :UNITS_DEFAULTS

    def initialize(name, values)
      @name = name
      @values = values
    end

    attr_reader :name

    def [](key)
      @values[key.is_a?(Integer) ? @values.keys[key] : key.to_s]
    end

    def []=(key, value)
      key = key.to_s
      raise ArgumentError, "No option #{key.inspect} in #{@name}" unless @values.key?(key)

      old = @values[key]
      ok = case old
           when true, false then [true, false].include?(value)
           when Integer then value.is_a?(Integer)
           when Float then value.is_a?(Numeric)
           else true
           end
      raise TypeError, "The option #{key} takes a #{old.class}, not #{value.inspect}" unless ok

      @values[key] = old.is_a?(Float) ? value.to_f : value
    end

    def keys
      @values.keys
    end

    def has_key?(key)
      @values.key?(key.to_s)
    end

    private def items_size
      @values.size
    end
    alias key? has_key?

    def each(&block)
      return enum_for(:each) unless block

      @values.each { |k, v| yield [k, v] }
      nil
    end
    alias each_pair each

    def each_key(&block)
      return enum_for(:each_key) unless block

      @values.each_key(&block)
      nil
    end

    def each_value(&block)
      return enum_for(:each_value) unless block

      @values.each_value(&block)
      nil
    end

    def size
      @values.size
    end

    def length
      @values.size
    end

    class << self
      private

      def units_defaults_hash
        UNITS_DEFAULTS.dup
      end

      def units_defaults
        new("UnitsOptions", units_defaults_hash)
      end
    end
  end

  class << self
    # The length in the model's units; precision overrides the model's.
    def format_length(*args)
      unless args.size == 1 || args.size == 2
        raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 1..2)"
      end

      KavroSim::Host::Units.format(KavroSim::Host::Coord.num(args[0]), args[1])
    end

    # Inches that the text gives (a Float), or nil when it is no length.
    def parse_length(text)
      KavroSim::Host::Units.parse(String(text))
    end
  end
end
