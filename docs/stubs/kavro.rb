# kavrolib's Ruby API, under one top-level module. A plug-in loads the
# extension with +require+ and calls every function on its module, for
# example <tt>KAVRO.round(x, 2)</tt> or <tt>KAVRO::Keyboard.key_down?("shift")</tt>.
#
# A function with a range of argument counts raises ArgumentError
# "Wrong number of arguments! Expected 1..2 arguments." (with its own bounds)
# or "Wrong number of arguments! Expected at least 2 arguments.". A failing
# Win32 call is never raised: the function answers +false+, +nil+ or 0.
#
# Integer arguments described as 32-bit take a Float truncated toward zero,
# raise RangeError for a value outside 32 bits and TypeError for a value that
# is not numeric (+nil+ included).
#
# @example
#   KAVRO.round(2.345, 2)                        # => 2.35
#   KAVRO.clamp_int(12, 0, 10)                   # => 10
#   KAVRO.inspect_element([1, "a", { k: nil }])  # => "[1, \"a\", {:k => nil}]"
#   KAVRO.is_bool?(nil)                          # => false
module KAVRO
  # The literal text of a value, as Ruby source would write it: +nil+,
  # booleans, Integers, Floats (infinities as <tt>1.0/0.0</tt>, NaN as
  # <tt>0.0/0.0</tt>), Strings, Symbols (as Symbol#inspect writes them, bare
  # or in quotes, and in quotes also where a bare name would end early, as
  # <tt>:"$,"</tt>), Arrays and Hashes, nested up to 512 levels. Text in an
  # encoding other than UTF-8, US-ASCII and ASCII-8BIT is written in UTF-8
  # (so <tt>"\u6F22"</tt> for a Shift_JIS String), where it has a UTF-8 form.
  # @param value [nil, Boolean, Integer, Float, String, Symbol, Array, Hash]
  # @return [String] UTF-8 text, e.g. <tt>[1, "a", {:k => nil}]</tt>
  # @raise [TypeError] "An element, %s, of type '%s' is not supported! Supported types are Nil, Boolean,
  #   Fixnum, Float, Bignum, String, Symbol, Array, and Hash." (the element's +to_s+ and class) for any
  #   other value, wherever it is
  # @raise [ArgumentError] "An element of type '%s' contains itself and cannot be written!" (its
  #   class) for an Array or Hash that contains itself
  # @raise [ArgumentError] "Elements nested deeper than 512 levels cannot be written!"
  def self.inspect_element(value); end

  # Checks that a value is of one of the given classes or modules
  # (+kind_of?+), tried in order.
  # @overload validate_type(value, type, *more_types)
  #   @param value [Object] the value to check
  #   @param type [Class, Module] an accepted type
  #   @param more_types [Array<Class, Module>] more accepted types
  # @overload validate_type(value, types)
  #   @param value [Object] the value to check
  #   @param types [Array<Class, Module>] the accepted types in an Array; arguments after it are ignored
  # @return [nil] when the value is of one of the types
  # @raise [TypeError] "Invalid parameter! Expected Integer, Float, or String but got NilClass." (the
  #   names of the given types and of the value's class) when it is of none
  # @raise [TypeError] "Expected at least one type to check against." for an empty Array of types
  def self.validate_type(value, type, *more_types); end

  # The value limited to the range min..max, as Floats. Each argument is
  # converted with its +to_f+ (+nil+ reads as 0.0, a String as the number it
  # begins with); a NaN value gives +min+.
  # @param value [Numeric]
  # @param min [Numeric]
  # @param max [Numeric]
  # @return [Float]
  def self.clamp_real(value, min, max); end

  # The smaller of two reals (converted with +to_f+).
  # @param a [Numeric]
  # @param b [Numeric]
  # @return [Float]
  def self.min_real(a, b); end

  # The larger of two reals (converted with +to_f+).
  # @param a [Numeric]
  # @param b [Numeric]
  # @return [Float]
  def self.max_real(a, b); end

  # The sign of a real (converted with +to_f+): -1 below zero, 1 otherwise
  # (zero and NaN included).
  # @param value [Numeric]
  # @return [Integer] -1 or 1
  def self.sign_real(value); end

  # The value limited to the range min..max, as 64-bit Integers.
  # @param value [Integer]
  # @param min [Integer]
  # @param max [Integer]
  # @return [Integer]
  # @raise [TypeError] for a value that is not numeric
  # @raise [RangeError] for a value outside 64 bits
  def self.clamp_int(value, min, max); end

  # The smaller of two 64-bit Integers.
  # @param a [Integer]
  # @param b [Integer]
  # @return [Integer]
  # @raise [TypeError] for a value that is not numeric
  # @raise [RangeError] for a value outside 64 bits
  def self.min_int(a, b); end

  # The larger of two 64-bit Integers.
  # @param a [Integer]
  # @param b [Integer]
  # @return [Integer]
  # @raise [TypeError] for a value that is not numeric
  # @raise [RangeError] for a value outside 64 bits
  def self.max_int(a, b); end

  # The sign of a 64-bit Integer: -1 below zero, 1 otherwise.
  # @param value [Integer]
  # @return [Integer] -1 or 1
  # @raise [TypeError] for a value that is not numeric
  # @raise [RangeError] for a value outside 64 bits
  def self.sign_int(value); end

  # A real rounded half away from zero to a number of decimal places.
  # @param value [Numeric] converted with +to_f+
  # @param digits [Integer] decimal places, 32-bit, limited to 0..10
  # @return [Float]
  def self.round(value, digits = 0); end

  # Whether the value is +true+ or +false+.
  # @param value [Object]
  # @return [Boolean]
  def self.is_bool?(value); end

  # The entity of the active model with an entity ID, searched in the
  # model's entities, then in every definition (the definition itself, its
  # instances and its entities, so groups and components at any depth), then
  # in the materials, layers, styles and scenes. A linear scan each call.
  # @param id [Integer] the entity ID, 32-bit
  # @return [Object, nil] the first entity found, +nil+ when none has the ID
  def self.get_entity_by_id(id); end

  # The entity among the active model's top-level entities with an entity
  # ID.
  # @param id [Integer] the entity ID, 32-bit
  # @return [Object, nil] the entity, +nil+ when none has the ID
  def self.get_top_entity_by_id(id); end

  class << self
    alias_method :is_boolean?, :is_bool?
  end
end
