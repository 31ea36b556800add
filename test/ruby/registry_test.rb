# frozen_string_literal: true

# KAVRO::Registry: values by registry type both ways, paths with and without
# a root, default values, deleting and listing, and the messages. Keys are
# seeded and checked through the driver, which calls the same Win32
# functions; each test works below a key of its own and removes it.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"

class RegistryTest < Minitest::Test
  R = KAVRO::Registry
  K = KavroSim

  # The host's own key for the default host version (24).
  HOST_KEY = "HKEY_CURRENT_USER\\Software\\SketchUp\\SketchUp 2024"

  def setup
    @key = "KavroTest-#{Process.pid}-#{name}"  # relative to the host's key
    @path = "#{HOST_KEY}\\#{@key}"              # the same key with its root
  end

  def teardown
    K.registry_delete_tree(@path)
  end

  def seed(name, type, bytes, key: @path)
    K.registry_write(key, name, type, bytes&.b)
  end

  def utf16(text)
    text.encode("UTF-16LE").b
  end

  def test_functions_take_one_or_two_arguments_and_write_two_or_three
    names = %i[read get write set delete remove get_keys get_values]
    assert_equal names.to_h { |n| [n, -1] }, names.to_h { |n| [n, R.method(n).arity] }
    one_or_two = "Wrong number of arguments! Expected 1..2 arguments."
    two_or_three = "Wrong number of arguments! Expected 2..3 arguments."
    calls = {
      -> { R.read } => one_or_two,
      -> { R.get("a", true, 1) } => one_or_two,
      -> { R.delete } => one_or_two,
      -> { R.remove("a", true, 1) } => one_or_two,
      -> { R.get_keys } => one_or_two,
      -> { R.get_values("a", true, 1) } => one_or_two,
      -> { R.write("a") } => two_or_three,
      -> { R.set("a", 1, true, 1) } => two_or_three,
    }
    calls.each { |call, message| assert_equal message, assert_raises(ArgumentError) { call.call }.message }

    # The second names of each function do the same.
    assert_equal true, R.set("#{@key}/v", 1)
    assert_equal 1, R.get("#{@key}/v")
    assert_equal true, R.remove("#{@key}/v")
    assert_nil R.read("#{@key}/v")
  end

  def test_write_stores_each_kind_of_value_as_its_type
    cases = [
      # value, type and bytes stored, read back
      [5, K::REG_DWORD, [5].pack("V"), 5],
      [-1, K::REG_DWORD, [0xFFFFFFFF].pack("V"), 0xFFFFFFFF],
      [2**30 - 1, K::REG_DWORD, [2**30 - 1].pack("V"), 2**30 - 1],
      [-2**30, K::REG_DWORD, [-2**30].pack("l<"), 2**32 - 2**30],
      # Beyond Windows' immediate Integers: the whole value, nothing cut off.
      [2**30, K::REG_QWORD, [2**30].pack("q<"), 2**30],
      [2**40, K::REG_QWORD, [2**40].pack("q<"), 2**40],
      [-2**40, K::REG_QWORD, [-2**40].pack("q<"), -2**40],
      [2**63 - 1, K::REG_QWORD, [2**63 - 1].pack("q<"), 2**63 - 1],
      ["h\u00e9llo \u{1F600}", K::REG_SZ, utf16("h\u00e9llo \u{1F600}\0"), "h\u00e9llo \u{1F600}"],
      ["", K::REG_SZ, "\0\0".b, nil],
      [nil, K::REG_NONE, "".b, nil],
    ]
    cases.each_with_index do |(value, type, bytes, read_back), i|
      assert_equal true, R.write("#{@key}/v#{i}", value), value.inspect
      assert_equal [type, bytes], K.registry_read(@path, "v#{i}"), value.inspect
      read_back.nil? ? assert_nil(R.read("#{@key}/v#{i}")) : assert_equal(read_back, R.read("#{@key}/v#{i}"))
    end

    text = Object.new
    def text.to_str
      "as text"
    end
    assert_equal true, R.write("#{@key}/t", text)
    assert_equal "as text", R.read("#{@key}/t")
  end

  def test_write_refuses_what_it_cannot_store_before_making_any_key
    { 2**64 => RangeError, -2**70 => RangeError, true => TypeError, false => TypeError, 1.5 => TypeError,
      :sym => TypeError, [1] => TypeError }.each do |value, error|
      assert_raises(error, value.inspect) { R.write("#{@key}/Sub/v", value) }
      assert_nil K.registry_keys(@path), "#{value.inspect} left a key behind"
    end
    assert_raises(TypeError) { R.write(:path, 1) }
    assert_raises(TypeError) { R.read(nil) }
  end

  def test_read_and_get_values_give_each_registry_type
    dword = [0xFFFFFFFF].pack("V")
    cases = [
      # name, type, bytes, read, get_values (:absent: left out)
      ["sz", K::REG_SZ, utf16("text\0"), "text", "text"],
      ["sz unterminated", K::REG_SZ, utf16("text"), "text", "text"],
      ["sz empty", K::REG_SZ, "", nil, nil],
      ["binary", K::REG_BINARY, "abc", "\u6261", "\u6261"],  # code units, an odd byte dropped
      ["link", K::REG_LINK, utf16("target"), "target", "target"],
      ["multi", K::REG_MULTI_SZ, utf16("one\0two\0\0"), "one\0two\0", "one\0two\0"],
      ["dword", K::REG_DWORD, dword, 4_294_967_295, -1],
      ["qword", K::REG_QWORD, [-2].pack("q<"), -2, -2],
      # Data shorter than its type holds no number.
      ["short dword", K::REG_DWORD, "\x01\x02", nil, :absent],
      ["short qword", K::REG_QWORD, dword, nil, :absent],
      ["none", K::REG_NONE, nil, nil, :absent],
      ["other", 12_345, "abcd", nil, :absent],
    ]
    cases.each { |name, type, bytes| seed(name, type, bytes) }
    listed = R.get_values(@key)
    cases.each do |name, _type, _bytes, read, listing|
      read.nil? ? assert_nil(R.read("#{@key}/#{name}"), name) : assert_equal(read, R.read("#{@key}/#{name}"), name)
      if listing == :absent
        refute listed.key?(name), name
      else
        assert listed.key?(name), name
        listing.nil? ? assert_nil(listed[name], name) : assert_equal(listing, listed[name], name)
      end
    end
    assert_equal Encoding::UTF_8, listed["sz"].encoding
  end

  def test_expandable_text_has_its_environment_variables_expanded
    ENV["KAVRO_REG_TEST"] = "expanded"
    ENV["KAVRO_REG_LONG"] = "x" * 5000
    cases = {
      "a%kavro_reg_test%b\0" => "aexpandedb",
      "a%KAVRO_REG_TEST%b" => "aexpandedb",  # stored without its terminator
      "%KAVRO_REG_NONE%" => "%KAVRO_REG_NONE%",
      "<%KAVRO_REG_LONG%>\0" => "<#{'x' * 5000}>",  # longer than the first buffer
    }
    cases.each_with_index do |(stored, expanded), i|
      seed("e#{i}", K::REG_EXPAND_SZ, utf16(stored))
      assert_equal expanded, R.read("#{@key}/e#{i}"), stored
      assert_equal expanded, R.get_values(@key)["e#{i}"], stored
    end
  ensure
    ENV.delete("KAVRO_REG_TEST")
    ENV.delete("KAVRO_REG_LONG")
  end

  def test_default_values_and_subkeys_read_as_values
    seed(nil, K::REG_SZ, utf16("own default\0"))
    seed(nil, K::REG_SZ, utf16("sub default\0"), key: "#{@path}\\Sub")
    K.registry_create_key("#{@path}\\Bare")
    seed("v", K::REG_DWORD, [1].pack("V"))

    assert_equal({ nil => "own default", "v" => 1 }, R.get_values(@key))
    # A name that is no value but a subkey: that subkey's default text.
    assert_equal "sub default", R.read("#{@key}/Sub")
    assert_nil R.read("#{@key}/Bare")
    assert_nil R.read("#{@key}/Nothing")
    assert_nil R.read("#{@key}/Nothing/v")
    assert_equal({}, R.get_values("#{@key}/Bare"))
  end

  def test_paths_with_and_without_a_root_name_the_same_key
    assert_equal true, R.write("#{@key}/Settings/Size", 7)
    assert_equal [K::REG_DWORD, [7].pack("V")], K.registry_read("#{@path}\\Settings", "Size")
    absolute = "#{HOST_KEY}\\#{@key}\\Settings\\Size"
    [absolute, absolute.tr("\\", "/").sub("HKEY_CURRENT_USER", "hkey_current_user"), "#{absolute}\\"].each do |path|
      assert_equal 7, R.read(path, false), path
      assert_equal 7, R.read(path, nil), path
    end
    assert_equal ["Settings"], R.get_keys("#{@key}/")
    assert_equal ["Settings"], R.get_keys("#{@path}/", false)
    assert_includes R.get_keys("hkey_current_user/Software", false), "SketchUp"

    invalid = ["/#{@key}", "#{@key}//Settings", "#{@key}/Settings//Size"]
    invalid_absolute = ["HKCU\\Software", "hkey_current_user//Software", "/hkey_current_user", "Software\\x", ""]
    calls = [->(p, rel) { R.read(p, rel) }, ->(p, rel) { R.write(p, 1, rel) }, ->(p, rel) { R.delete(p, rel) },
             ->(p, rel) { R.get_keys(p, rel) }, ->(p, rel) { R.get_values(p, rel) }]
    calls.each do |call|
      invalid.each { |p| assert_nil call.call(p, true), p }
      invalid_absolute.each { |p| assert_nil call.call(p, false), p }
    end
    assert_equal({ "Size" => 7 }, R.get_values("#{@key}/Settings"))
  end

  # The prefix alone would name the host's own key as a value of its parent:
  # read would give its default text, write would add a value beside it, and
  # a second delete would take the whole key with its values.
  def test_an_empty_relative_path_names_no_value
    parent, own = HOST_KEY.split(/\\(?=[^\\]+\z)/)
    existed = !K.registry_keys(HOST_KEY).nil?
    seed("Kept", K::REG_DWORD, [7].pack("V"), key: HOST_KEY)
    seed(nil, K::REG_SZ, utf16("host default\0"), key: HOST_KEY)
    assert_nil R.read("")
    assert_nil R.get("", true)
    assert_nil R.write("", 1)
    2.times { assert_nil R.delete("") }
    assert_nil K.registry_read(parent, own), "a value named after the host's key"
    assert_equal [K::REG_DWORD, [7].pack("V")], K.registry_read(HOST_KEY, "Kept")
    # The listings still name the host's key itself.
    assert_equal 7, R.get_values("")["Kept"]
    assert_equal R.get_keys("#{HOST_KEY}\\", false), R.get_keys("")
  ensure
    existed ? R.delete("Kept") : K.registry_delete_tree(HOST_KEY)
  end

  def test_delete_removes_a_value_or_else_a_subkey_without_subkeys
    R.write("#{@key}/v", 1)
    R.write("#{@key}/Leaf/v", 1)
    R.write("#{@key}/Branch/Leaf/v", 1)
    assert_equal true, R.delete("#{@key}/v")
    assert_equal false, R.delete("#{@key}/v")
    assert_equal true, R.delete("#{@key}/Leaf")  # its values go with it
    assert_equal false, R.delete("#{@key}/Branch")  # it has a subkey
    assert_equal ["Branch"], R.get_keys(@key)
    assert_nil R.delete("#{@key}/Nothing/v")
  end

  def test_get_keys_lists_subkeys_in_name_order_without_regard_to_case
    %w[beta Alpha gamma ALPHA2 delta].each { |name| K.registry_create_key("#{@path}\\#{name}") }
    assert_equal %w[Alpha ALPHA2 beta delta gamma], R.get_keys(@key)
    assert_equal [], R.get_keys("#{@key}/Nothing")
    assert_equal({}, R.get_values("#{@key}/Nothing"))
  end

  def test_get_values_keeps_values_with_long_names_and_data
    long_name = "n" * 300
    long_text = "t" * 3000  # 6002 bytes with its terminator
    R.write("#{@key}/#{long_name}", long_text)
    R.write("#{@key}/short", 1)
    assert_equal({ long_name => long_text, "short" => 1 }, R.get_values(@key))
  end

  def test_conversions_hold_under_gc_stress
    seed("sz", K::REG_SZ, utf16("text\0"))
    seed(nil, K::REG_EXPAND_SZ, utf16("%KAVRO_REG_NONE%\0"))
    K.registry_create_key("#{@path}\\Sub")
    calls = [-> { R.write("#{@key}/w", "written") }, -> { R.read("#{@key}/w") }, -> { R.read("#{@key}/sz") },
             -> { R.get_values(@key) }, -> { R.get_keys(@key) }]
    assert_equal calls.map(&:call), KavroTest.answers_under_gc_stress(calls)
  end

  def test_relative_paths_follow_the_host_version
    out, err, ok = KavroTest.ruby(<<~RUBY)
      require "kavro_sim"
      KavroSim::Host.version = "8.0.100"
      require "kavrolib32_win64"
      key = "HKEY_CURRENT_USER\\\\Software\\\\Google\\\\SketchUp8\\\\#{@key}"
      KAVRO::Registry.write("#{@key}/Size", 3)
      p KavroSim.registry_read(key, "Size")
      KavroSim.registry_delete_tree(key)
    RUBY
    assert ok, err
    assert_equal "[4, \"\\x03\\x00\\x00\\x00\"]\n", out
  end
end
