# frozen_string_literal: true

# A distance in inches that prints in the model's units. It stands in for
# its Float everywhere: arithmetic, comparison and Float's own methods all
# work on it (the answers are Floats), and it compares with the host's
# length tolerance.
class Length < Numeric
  # LengthFormat values of the model's units options.
  Decimal = 0
  Architectural = 1
  Engineering = 2
  Fractional = 3

  # LengthUnit values.
  Inches = 0
  Feet = 1
  Millimeter = 2
  Centimeter = 3
  Meter = 4
  Yard = 5

  # AreaUnit values.
  SquareInches = 0
  SquareFeet = 1
  SquareMillimeter = 2
  SquareCentimeter = 3
  SquareMeter = 4
  SquareYard = 5

  # VolumeUnit values.
  CubicInches = 0
  CubicFeet = 1
  CubicMillimeter = 2
  CubicCentimeter = 3
  CubicMeter = 4
  CubicYard = 5
  Liter = 6
  USGallon = 7

  TOLERANCE = 1.0e-3
  private_constant :TOLERANCE

  class << self
    private :new

    # A Length of this many inches (Numeric#to_l and the unit methods use it).
    def of(inches)
      new(inches)
    end
    private :of
  end

  def initialize(inches)
    super()
    @inches = Float(inches)
    freeze
  end

  def to_f
    @inches
  end

  def coerce(other)
    [Float(other), @inches]
  end

  def <=>(other)
    return nil unless other.is_a?(Numeric)

    o = other.to_f
    return 0 if (@inches - o).abs < TOLERANCE

    @inches <=> o
  end

  def ==(other)
    other.is_a?(Numeric) && (@inches - other.to_f).abs < TOLERANCE
  end

  def <(other)
    compare(other) == -1
  end

  def <=(other)
    compare(other) <= 0
  end

  def >(other)
    compare(other) == 1
  end

  def >=(other)
    compare(other) >= 0
  end

  # The length in inches, whatever the model's units.
  def inspect
    @inches.to_s
  end

  # The length in the model's units.
  def to_s
    KavroSim::Host::Units.format(@inches)
  end

  def hash
    @inches.hash
  end

  def eql?(other)
    other.is_a?(Length) && @inches.eql?(other.to_f)
  end

  private

  def compare(other)
    result = self <=> other
    raise ArgumentError, "comparison of Length with #{other.inspect} failed" if result.nil?

    result
  end

  # Everything else a Float answers.
  def method_missing(name, *args, &block)
    return super unless @inches.respond_to?(name)

    @inches.public_send(name, *args, &block)
  end

  def respond_to_missing?(name, include_all = false)
    @inches.respond_to?(name) || super
  end
end

# Unit conversions the host adds to numbers: 10.mm is a Length of 10
# millimetres (in inches), 12.to_feet is 1.0, 90.degrees is π/2.
class Numeric
  INCHES_PER = { inch: 1.0, feet: 12.0, yard: 36.0, mile: 63_360.0, mm: 1.0 / 25.4,
                 cm: 1.0 / 2.54, m: 1.0 / 0.0254, km: 1.0 / 0.0000254 }.freeze
  private_constant :INCHES_PER

  %i[inch feet yard mile mm cm m km].each do |unit|
    factor = INCHES_PER.fetch(unit)
    define_method(unit) { Length.send(:of, to_f * factor) }
    define_method(:"to_#{unit}") { to_f / factor }
  end

  def to_l
    Length.send(:of, to_f)
  end

  # Degrees to radians.
  def degrees
    to_f * Math::PI / 180.0
  end

  # Radians to degrees.
  def radians
    to_f * 180.0 / Math::PI
  end
end

class String
  # The length the text gives in the model's units ("2'6\"", "10mm",
  # "1.5m"; a bare number is in the model's length unit).
  def to_l
    inches = KavroSim::Host::Units.parse(self)
    raise ArgumentError, "Cannot convert \"#{self}\" to Length" if inches.nil?

    Length.send(:of, inches)
  end
end
