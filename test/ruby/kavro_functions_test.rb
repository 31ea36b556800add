# The functions of KAVRO itself: the element writer, type validation, the
# numeric helpers and the lookup of entities by their IDs.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"
require "non_local_exits"

class KavroFunctionsTest < Minitest::Test
  include NonLocalExits
  UNSUPPORTED = "An element, %s, of type '%s' is not supported! Supported types are Nil, Boolean, Fixnum, " \
                "Float, Bignum, String, Symbol, Array, and Hash."

  def test_functions_are_registered_with_their_argument_counts
    counts = { inspect_element: 1, validate_type: -1, clamp_real: 3, min_real: 2, max_real: 2, sign_real: 1,
               clamp_int: 3, min_int: 2, max_int: 2, sign_int: 1, round: -1, is_bool?: 1, is_boolean?: 1,
               get_entity_by_id: 1, get_top_entity_by_id: 1 }
    assert_equal counts, counts.keys.to_h { |name| [name, KAVRO.method(name).arity] }
    assert_raises(ArgumentError) { KAVRO.clamp_real(1, 2) }
  end

  # ---- inspect_element --------------------------------------------------

  def test_inspect_element_writes_literal_text
    big = 2**70
    cases = {
      [1, 2.5, "a\"b", :sym, nil, true, { 1 => [false] }] => '[1, 2.5, "a\"b", :sym, nil, true, {1 => [false]}]',
      [] => "[]",
      {} => "{}",
      nil => "nil",
      false => "false",
      -12 => "-12",
      big => big.to_s,
      -big => "-#{big}",
      [Float::INFINITY, -Float::INFINITY, Float::NAN] => "[1.0/0.0, -1.0/0.0, 0.0/0.0]",
      [1.0e20, 1.0e-5, -0.0, 0.1] => "[1.0e+20, 1.0e-05, -0.0, 0.1]",
      # Symbols as Symbol#inspect writes them; and in quotes where a bare name
      # would not read back: :$, would end at the comma, Ruby's :"= would open quotes.
      [:"foo bar", :"a\"b", :[]=, :"x]", :$;, :"$,", :"\"="] => '[:"foo bar", :"a\"b", :[]=, :"x]", :$;, :"$,", :"\"="]',
      "tab\t\#{x} \\ \"q\"" => '"tab\t\#{x} \\\\ \"q\""',
      "\xFF\x00".b => '"\xFF\x00"',
      { "b" => 1, :a => { [1] => nil } } => '{"b" => 1, :a => {[1] => nil}}',
      Hash.new(7).merge(k: 1) => "{:k => 1}",
    }
    cases.each do |value, text|
      result = KAVRO.inspect_element(value)
      assert_equal text.b, result.b, value.inspect
      assert_equal Encoding::UTF_8, result.encoding
    end

    # Text beyond ASCII as String#inspect gives it (raw or escaped, by the default
    # encodings), its bytes appended as they are.
    text = "caf\u00e9 \u{1F600}"
    assert_equal "[#{text.inspect}]".b, KAVRO.inspect_element([text]).b

    shared = [1]
    assert_equal "[[1], {[1] => [1]}]", KAVRO.inspect_element([shared, { shared => shared }])
  end

  def test_inspect_element_refuses_other_values_wherever_they_are
    struct = Struct.new(:a).new(1)
    odd = Object.new
    def odd.to_s
      "odd"
    end
    cases = [
      [1..2, "1..2", "Range"],
      [struct, struct.to_s, struct.class.to_s],
      [[1, [2, [3, 2r]]], "2/1", "Rational"],
      [{ 1 => { key: 1i } }, "0+1i", "Complex"],
      [{ Object => 1 }, "Object", "#<Class:Object>"],
      [odd, "odd", odd.singleton_class.to_s],  # the class its header names: the singleton class
    ]
    cases.each do |value, text, klass|
      error = assert_raises(TypeError) { KAVRO.inspect_element(value) }
      assert_equal format(UNSUPPORTED, text, klass), error.message
    end
  end

  # A throw, break or return out of a value's own methods goes on through
  # the writer to the caller's catch or frame, as it would in plain Ruby.
  def test_a_non_local_exit_from_an_elements_methods_goes_on_to_the_caller
    KINDS.each do |kind|
      %i[to_s inspect].each do |method|
        result = leave_by(kind) do |leave|
          value = method == :to_s ? Object.new : Class.new(String).new("text")
          value.define_singleton_method(method) { leave.call }
          KAVRO.inspect_element([1, value])
        end
        assert_equal :left, result, "#{kind} from #{method}"
      end
    end
  end

  # The text Ruby itself gives for a plain value; the writer must match it byte for byte.
  def ruby_text(value)
    case value
    when Float
      return "0.0/0.0" if value.nan?
      return value.positive? ? "1.0/0.0" : "-1.0/0.0" if value.infinite?

      value.to_s
    when String then in_utf8?(value) ? utf8_inspect(value) : value.inspect
    when Symbol
      name = value.to_s
      return value.inspect unless in_utf8?(name)

      value.inspect.start_with?(':"') ? ":#{utf8_inspect(name)}" : ":#{name.encode(Encoding::UTF_8)}"
    else value.to_s
    end
  end

  # Text beyond ASCII in an encoding other than UTF-8, US-ASCII and
  # ASCII-8BIT (a String, a Symbol's name) is written in UTF-8, when it has a
  # UTF-8 form.
  def in_utf8?(text)
    return false if [Encoding::UTF_8, Encoding::US_ASCII, Encoding::BINARY].include?(text.encoding)
    return false if text.encoding.ascii_compatible? && text.ascii_only?

    text.encode(Encoding::UTF_8)
    true
  rescue EncodingError
    false
  end

  # Ruby's inspect of the text in UTF-8, its printable characters kept as they
  # are where Ruby keeps them for the text itself: when the result encoding is
  # the text's own.
  def utf8_inspect(text)
    saved = [Encoding.default_external, Encoding.default_internal]
    own = (saved[1] || saved[0]) == text.encoding
    Encoding.default_internal = nil
    Encoding.default_external = own ? Encoding::UTF_8 : Encoding::US_ASCII
    text.encode(Encoding::UTF_8).inspect
  ensure
    Encoding.default_external, Encoding.default_internal = saved
  end

  def assert_written_as_ruby_writes(values)
    values.each_slice(500) do |slice|
      expected = "[#{slice.map { |v| ruby_text(v).b }.join(', ')}]"
      next if expected == KAVRO.inspect_element(slice).b

      slice.each do |v|
        assert_equal ruby_text(v).b, KAVRO.inspect_element(v).b,
                     "#{v.inspect} (#{v.class}, #{v.encoding if v.is_a?(String)}); KAVRO_SEED=#{random.seed}"
      end
    end
  end

  # Random cases, reproducible with the KAVRO_SEED a failure names.
  def random
    @random ||= Random.new(ENV.fetch("KAVRO_SEED", Random.new_seed).to_i)
  end

  def test_numbers_are_written_as_ruby_writes_them
    floats = [0.0, -0.0, 0.1, 2.5, 100.0, 1.0e20, 1.0e-5, 0.0001, 0.00012345, 1.0e15, 1.0e16, 1000000000000000.2,
              123456789012345.6, 1234567890123456.0, 9007199254740993.0, 1.0e23, 5.0e-324, 2.2250738585072014e-308,
              Float::MAX, -Float::MAX, 1.0 / 3, 0.1 + 0.2, Float::INFINITY, -Float::INFINITY, Float::NAN]
    (-1074..1023).step(7) { |e| floats.push(2.0**e, (2.0**e).prev_float, -(2.0**e).next_float) }
    (-323..308).step(3) { |e| floats.push("1e#{e}".to_f, "9.999999999999999e#{e}".to_f) }
    floats += Array.new(20_000) { random.bytes(8).unpack1("D") }
    floats += Array.new(5_000) { (random.rand(-10**9..10**9) / 10.0**random.rand(0..12)) }

    # Fixnums on both sides of the 31-bit (Win64) and 63-bit limits, and Bignums.
    integers = [0, -1, 9, 10, 99, 100, 2**30 - 1, 2**30, -(2**30), -(2**30) - 1, 2**31, -(2**31), 2**62 - 1, 2**62,
                -(2**62), -(2**62) - 1, 2**63 - 1, 2**63, -(2**63), 2**64, 10**18, 10**19 - 1, -(10**19), 10**40]
    integers += Array.new(5_000) { random.rand(-(2**random.rand(1..80))..2**random.rand(1..80)) }

    assert_written_as_ruby_writes(floats + integers)
  end

  def test_symbols_and_strings_are_written_as_ruby_writes_them
    symbols = [:a, :"", :[]=, :+@, :"foo bar", :"caf\u00e9", :"\u{1F600}", :"a\nb", "\xFF".b.to_sym,
               "dynamic #{random.rand}".to_sym, :"\"q\""]
    strings = ["", "plain", "q\"b\\s", '#a #{x} #$y #@z #', "\n\r\t\f\v\b\a\e\0\x01\x1F\x7F", "caf\u00e9 \u{1F600}",
               "\u0085\u00a0\u200e\u2028\ufeff\ue000\u{10FFFF}", # printable or not, by Ruby's tables
               "\xE3\x81", "\xED\xA0\x80", "\xC0\x80", "\xF4\x90\x80\x80", "a\xFFb", "\xE3\x81\x82\xE3",
               "\xFF\x00 \x80".b, "\xE9t\xE9 \x7F".force_encoding("US-ASCII"),
               "\xE9t\xE9 \#{x}".force_encoding("Windows-1252"), "caf\u00e9".encode("UTF-16LE"),
               Class.new(String).new("subclass \u00e9"), "\t\u6f22\u5b57 \u3042".encode("Shift_JIS"),
               "\u6f22\u5b57".encode("Windows-31J"), "\u4e2d\u6587".encode("GBK"), "\uc548".encode("EUC-KR"),
               "\u6f22\u5b57".encode("EUC-JP"), "\u4e2d".encode("Big5"), "a\x81".b.force_encoding("Shift_JIS"),
               "ascii #".encode("UTF-32LE")]
    symbols += ["\u6f22\u5b57".encode("Windows-31J").to_sym, "\u00e9 t".encode("ISO-8859-1").to_sym]
    # Random text in the three encodings written here, valid or not.
    alphabet = ["a", "#", "{", "\"", "\\", "\n", "\x00", "\x7F", "\u00e9", "\u20ac", "\u{1F600}", "\u0085"]
    strings += Array.new(2_000) do
      text = Array.new(random.rand(0..12)) { random.rand < 0.8 ? alphabet.sample(random: random) : random.bytes(1) }
      text.map(&:b).join.force_encoding([Encoding::UTF_8, Encoding::BINARY, Encoding::US_ASCII].sample(random: random))
    end

    saved = [Encoding.default_external, Encoding.default_internal]
    [[Encoding::UTF_8, nil], [Encoding::US_ASCII, nil], [Encoding::BINARY, nil], [Encoding::US_ASCII, Encoding::UTF_8],
     [Encoding::Windows_31J, nil]]
      .each do |external, internal|
        Encoding.default_external = external
        Encoding.default_internal = internal
        assert_written_as_ruby_writes(symbols + strings)
      end
  ensure
    Encoding.default_external, Encoding.default_internal = saved
  end

  def test_plain_strings_and_hashes_of_a_class_of_their_own_are_asked
    log = []
    text = Class.new(String) { define_method(:inspect) { log << :inspect; '"own"' } }.new("x")
    table = Class.new(Hash) { define_method(:keys) { log << :keys; [:b] } }[a: 1, b: 2]
    assert_equal '["own", {:b => 2}]', KAVRO.inspect_element([text, table])
    assert_equal %i[inspect keys], log
  end

  def test_unsupported_values_are_named_without_asking_them
    silent = Class.new(BasicObject)
    stubborn = Class.new do
      def to_s
        raise IOError, "no to_s"
      end

      def inspect
        raise IOError, "no inspect"
      end
    end
    named = Object.const_set(:KavroStubborn, stubborn)
    cases = [
      [BasicObject.new, "#<BasicObject>", "BasicObject"],
      [[1, { k: BasicObject.new }], "#<BasicObject>", "BasicObject"],
      [silent.new, "#<#{silent.inspect}>", silent.inspect],
      [named.new, "#<KavroStubborn>", "KavroStubborn"],
    ]
    cases.each do |value, text, klass|
      error = assert_raises(TypeError) { KAVRO.inspect_element(value) }
      assert_equal format(UNSUPPORTED, text, klass), error.message
    end
  ensure
    Object.send(:remove_const, :KavroStubborn) if Object.const_defined?(:KavroStubborn)
  end

  def test_inspect_element_refuses_values_that_contain_themselves_and_too_deep_nesting
    array = [1]
    array << [array]
    hash = { a: 1 }
    hash[:b] = [hash]
    { array => "Array", hash => "Hash" }.each do |value, klass|
      error = assert_raises(ArgumentError) { KAVRO.inspect_element(value) }
      assert_equal "An element of type '#{klass}' contains itself and cannot be written!", error.message
    end

    deep = 1
    512.times { deep = [deep] }
    assert_equal "#{'[' * 512}1#{']' * 512}", KAVRO.inspect_element(deep)
    error = assert_raises(ArgumentError) { KAVRO.inspect_element([deep]) }
    assert_equal "Elements nested deeper than 512 levels cannot be written!", error.message
  end

  def test_errors_of_the_values_own_methods_pass_through
    text = +"x"
    def text.inspect
      raise IOError, "from inspect"
    end
    hash = { 1 => 2 }
    def hash.keys
      raise KeyError, "from keys"
    end
    assert_equal "from inspect", assert_raises(IOError) { KAVRO.inspect_element([1, text]) }.message
    assert_equal "from keys", assert_raises(KeyError) { KAVRO.inspect_element([hash]) }.message
  end

  # ---- validate_type ----------------------------------------------------

  def test_validate_type_accepts_a_match
    [[5, Integer], [5, [String, Integer], Float], [5, Comparable], [nil, String, NilClass], [[], [Hash, Array]]]
      .each { |args| assert_nil KAVRO.validate_type(*args), args.inspect }
  end

  def test_validate_type_messages
    odd = Object.new
    def odd.x; end
    cases = [
      [[5, String], "Expected String but got Integer."],
      [[nil, String, Symbol], "Expected String or Symbol but got NilClass."],
      [[nil, String, Symbol, Array], "Expected String, Symbol, or Array but got NilClass."],
      [[2.5, [String, Symbol, Array]], "Expected String, Symbol, or Array but got Float."],
      [[5, [String, Symbol, Array, Enumerable]], "Expected String, Symbol, Array, or Enumerable but got Integer."],
      [[odd, String], "Expected String but got Object."],
    ]
    cases.each do |args, message|
      error = assert_raises(TypeError) { KAVRO.validate_type(*args) }
      assert_equal "Invalid parameter! #{message}", error.message
    end
  end

  def test_validate_type_argument_errors
    error = assert_raises(ArgumentError) { KAVRO.validate_type(5) }
    assert_equal "Wrong number of arguments! Expected at least 2 arguments.", error.message
    error = assert_raises(TypeError) { KAVRO.validate_type(5, []) }
    assert_equal "Expected at least one type to check against.", error.message
    assert_raises(TypeError) { KAVRO.validate_type(5, String, 42) }  # Ruby's own kind_of? error
    assert_nil KAVRO.validate_type(5, Integer, 42)                  # found before the bad type is tried
  end

  # ---- real and integer helpers -----------------------------------------

  NAN = Float::NAN
  INF = Float::INFINITY

  # [function, arguments, result]; results compared with their Float sign bits, NaN as NaN.
  NUMERIC_CASES = [
    [:clamp_real, [0.5, 0, 1], 0.5], [:clamp_real, [5, 0, 1], 1.0], [:clamp_real, [-1, 0, 1], 0.0],
    [:clamp_real, [NAN, 0, 1], 0.0], [:clamp_real, [0.5, NAN, 1], 1.0], [:clamp_real, [0.5, 0, NAN], NAN],
    [:clamp_real, [0.5, 1, 0], 0.0], [:clamp_real, [nil, -1, 1], 0.0], [:clamp_real, ["2.5 m", 0, 10], 2.5],
    [:min_real, [1, 2], 1.0], [:min_real, [2, 1], 1.0], [:min_real, [NAN, 1], 1.0], [:min_real, [1, NAN], NAN],
    [:min_real, [-0.0, 0.0], 0.0], [:min_real, [0.0, -0.0], -0.0],
    [:max_real, [1, 2], 2.0], [:max_real, [NAN, 1], 1.0], [:max_real, [1, NAN], NAN], [:max_real, [0.0, -0.0], -0.0],
    [:sign_real, [-2], -1], [:sign_real, [0], 1], [:sign_real, [-0.0], 1], [:sign_real, [NAN], 1],
    [:sign_real, [-INF], -1], [:sign_real, [nil], 1],
    [:clamp_int, [5, 10, 0], 0], [:clamp_int, [3_000_000_000, 0, 4_000_000_000], 3_000_000_000],
    [:clamp_int, [-5, 0, 10], 0], [:clamp_int, [20, 0, 10], 10], [:clamp_int, [2.9, 0, 10], 2],
    [:clamp_int, [-(2**63), -(2**63), 2**63 - 1], -(2**63)],
    [:min_int, [3, 7], 3], [:min_int, [2**63 - 1, -(2**63)], -(2**63)], [:max_int, [-(2**40), 2**40], 2**40],
    [:max_int, [7, 3], 7],
    [:sign_int, [0], 1], [:sign_int, [-7], -1], [:sign_int, [2**40], 1], [:sign_int, [-(2**40)], -1],
    [:sign_int, [-0.5], 1], [:sign_int, [-1.5], -1],
    [:round, [2.5], 3.0], [:round, [-2.5], -3.0], [:round, [1.005, 2], 1.0], [:round, [-0.4], -0.0],
    [:round, [0.125, 2], 0.13], [:round, [1234.5678, -3], 1235.0],
    # 12 digits count as 10, and the scaling back multiplies: 12345678901 * 1e-10.
    [:round, [1.23456789012345, 12], 1.2345678901000001],
    [:round, [NAN], NAN], [:round, [1e308, 10], INF], [:round, [-1e308, 10], -INF], [:round, ["3.7"], 4.0],
    [:round, [nil], 0.0], [:round, [1.23456, 2.9], 1.23],
    [:round, [1.23456, 2**30 - 1], 1.23456],  # digits above 10 count as 10
  ].freeze

  def same_number?(expected, actual)
    return actual.is_a?(Float) && actual.nan? if expected.is_a?(Float) && expected.nan?
    return false unless expected.instance_of?(actual.class)

    expected.is_a?(Float) ? [expected].pack("G") == [actual].pack("G") : expected == actual
  end

  def test_numeric_helpers
    NUMERIC_CASES.each do |name, args, expected|
      actual = KAVRO.public_send(name, *args)
      assert same_number?(expected, actual), "#{name}(#{args.inspect}) gave #{actual.inspect}, not #{expected.inspect}"
    end
  end

  # An argument that writes down when it is converted.
  class Probe
    def initialize(log, name, value)
      @log = log
      @name = name
      @value = value
    end

    def to_f
      @log << @name
      @value.to_f
    end

    def to_int
      @log << @name
      @value.to_i
    end
  end

  def test_arguments_are_converted_from_the_last_to_the_first
    { clamp_real: 3, clamp_int: 3, min_real: 2, max_real: 2, min_int: 2, max_int: 2, round: 2 }.each do |name, n|
      log = []
      args = (1..n).map { |i| Probe.new(log, i, i) }
      KAVRO.public_send(name, *args)
      assert_equal (1..n).to_a.reverse, log, name
    end
  end

  def test_numeric_argument_errors
    assert_raises(NoMethodError) { KAVRO.clamp_real(Object.new, 0, 1) }
    bad = Object.new
    def bad.to_f
      "x"
    end
    assert_raises(TypeError) { KAVRO.sign_real(bad) }
    assert_raises(TypeError) { KAVRO.sign_int(nil) }
    assert_raises(TypeError) { KAVRO.min_int("5", 1) }
    assert_raises(RangeError) { KAVRO.max_int(2**64, 1) }
    assert_raises(RangeError) { KAVRO.clamp_int(1e30, 0, 1) }
    [[], [1, 2, 3]].each do |args|
      error = assert_raises(ArgumentError) { KAVRO.round(*args) }
      assert_equal "Wrong number of arguments! Expected 1..2 arguments.", error.message
    end
  end

  def test_is_bool
    { true => true, false => true, nil => false, 0 => false, "true" => false }.each do |value, expected|
      assert_equal expected, KAVRO.is_bool?(value), value.inspect
      assert_equal expected, KAVRO.is_boolean?(value), value.inspect
    end
  end

  # ---- entity lookup ------------------------------------------------------

  def test_entity_lookup_searches_the_active_model
    model = Sketchup.active_model
    outer = model.entities.add_group
    inner = outer.entities.add_group
    deep_face = inner.entities.add_face([0, 0, 0], [1, 0, 0], [1, 1, 0])
    top_face = model.entities.add_face([5, 0, 0], [6, 0, 0], [6, 1, 0])
    material = model.materials.add("Brick")
    layer = model.layers.add("Walls")
    page = model.pages.add("Front")
    style = model.styles[0]

    [deep_face, top_face, outer, inner, inner.definition, material, layer, page, style].each do |object|
      assert_same object, KAVRO.get_entity_by_id(object.entityID), object.inspect
    end
    assert_same deep_face, KAVRO.get_entity_by_id(deep_face.entityID.to_f)
    assert_raises(RangeError) { KAVRO.get_entity_by_id(2**32) }  # IDs are signed 32-bit arguments

    assert_same top_face, KAVRO.get_top_entity_by_id(top_face.entityID)
    assert_same outer, KAVRO.get_top_entity_by_id(outer.entityID)
    [deep_face, inner, material, page].each { |object| assert_nil KAVRO.get_top_entity_by_id(object.entityID) }

    unused = [deep_face, top_face, outer, inner, material, layer, page, style].map(&:entityID).max + 1000
    assert_nil KAVRO.get_entity_by_id(unused)
    assert_nil KAVRO.get_top_entity_by_id(unused)
    assert_raises(TypeError) { KAVRO.get_entity_by_id("1") }
  end
end
