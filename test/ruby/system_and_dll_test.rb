# frozen_string_literal: true

# KAVRO::System (the Windows version, metrics, adapter addresses) and
# KAVRO::DLL (loading and freeing a library by path).
require "helper"
require "kavro_sim"
require KavroTest::EXTENSION

class SystemAndDllTest < Minitest::Test
  SYS = KAVRO::System
  DLL = KAVRO::DLL
  K = KavroSim

  def settable?
    K.capability?(:system_settings)
  end

  def teardown
    K.use_machine_adapters
  end

  def test_the_windows_version_is_major_plus_a_tenth_of_minor
    if settable?
      [[6, 1, 6.1], [10, 0, 10.0], [6, 3, 6.3]].each do |major, minor, expected|
        K.set_windows_version(major, minor)
        assert_equal expected, SYS.get_windows_version
      end
    else
      major, minor = K.windows_version
      assert_equal major + minor * 0.1, SYS.get_windows_version
    end
  end

  def test_metrics_are_the_screen_metrics
    assert_equal KAVRO::Screen.resolution[0], SYS.get_metrics(0)
    assert_equal KAVRO::Screen.resolution[1], SYS.get_metrics(1)
    assert_raises(TypeError) { SYS.get_metrics(nil) }
  end

  def test_addresses_of_a_set_adapter_list
    skip "the adapter list can only be set on the substitute" unless settable?
    assert K.set_adapters([["Ethernet Adapter", [0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E]],
                           ["Tunnel", []],
                           ["Wi-Fi \u00e9", [0xAB, 0xCD]],
                           ["Ethernet Adapter", [1, 2, 3, 4, 5, 6]]])
    addresses = SYS.get_mac_addresses
    assert_equal({ "Ethernet Adapter" => "01:02:03:04:05:06", "Tunnel" => "", "Wi-Fi \u00e9" => "AB:CD" }, addresses)
    assert(addresses.keys.all? { |k| k.encoding == Encoding::UTF_8 })
    assert_equal ["Ethernet Adapter", "Tunnel", "Wi-Fi \u00e9"], addresses.keys, "list order; a later twin replaces"
    assert K.set_adapters([])
    assert_equal({}, SYS.get_mac_addresses)
  end

  # The machine's own interfaces: on the substitute, those Linux lists (the
  # loopback has no hardware address and is left out).
  def test_addresses_of_the_machine
    addresses = SYS.get_mac_addresses
    addresses.each_value { |mac| assert_match(/\A(\h\h(:\h\h)*)?\z/, mac) }
    assert_equal addresses.values.map(&:upcase), addresses.values
    return unless settable? && File.directory?("/sys/class/net")

    expected = Dir["/sys/class/net/*"].to_h do |dir|
      [File.basename(dir), File.read(File.join(dir, "address")).strip.upcase]
    end
    expected.delete("lo")
    assert_equal expected, addresses
  end

  def library_path
    Dir[File.join(KavroTest::BUILD_DIR, "kavro_test_library.{so,dll}")].first || flunk("the test library is not built")
  end

  def test_load_and_free_the_test_library_twice
    2.times do
      handle = DLL.load_library(library_path)
      assert_kind_of Integer, handle
      assert DLL.free_library(handle)
      refute DLL.free_library(handle), "a second free of one load fails"
    end
    # Two loads of one library are two frees.
    a = DLL.load_library(library_path)
    b = DLL.load_library(library_path.tr("\\", "/"))
    assert_equal a, b
    assert DLL.free_library(a)
    assert DLL.free_library(b)
    refute DLL.free_library(a)
  end

  def test_what_was_never_loaded_is_never_freed
    refute DLL.free_library(nil)
    refute DLL.free_library(0)
    refute DLL.free_library(0x1234_0000)
    assert_nil DLL.load_library(File.join(KavroTest.scratch_dir, "no-such-library.dll"))
    assert_raises(TypeError) { DLL.load_library(42) }
  end
end
