# frozen_string_literal: true

# KAVRO::Keyboard: key names and codes, the vocabulary as Hashes, key and
# button state as the host thread sees it, and synthetic input.
require "observer_support"

class KeyboardTest < Minitest::Test
  include ObserverSupport

  KB = KAVRO::Keyboard

  def setup
    super
    K.activate(main)
    K.clear_messages(main)
  end

  def test_the_vocabulary_as_fresh_hashes_in_the_tables_orders
    names = KB.get_virtual_key_names
    codes = KB.get_virtual_key_codes
    aliases = KB.get_virtual_key_codes2
    assert_equal [166, 169, 130], [names.size, codes.size, aliases.size]
    assert_equal names.keys.sort, names.keys
    assert_equal %w[0 1 2], codes.keys.first(3)
    assert_operator codes.keys.index("a"), :<, codes.keys.index("accept")
    assert_equal ["hangul", "hanji", nil], names.values_at(21, 25, 7)
    assert_equal [21, 21, 21, 25], codes.values_at("kana", "handuel", "hangul", "hanja")
    assert_equal [222, 220, 37], aliases.values_at("\"", "backslash", "\u2190")
    assert_equal Encoding::UTF_8, aliases.keys.find { |k| k == "\u2190" }.encoding

    # Each call makes new Hashes and Strings.
    names[65] << "!"
    refute_same codes, KB.get_virtual_key_codes
    assert_equal "a", KB.get_virtual_key_names[65]
  end

  def test_key_resolution_of_codes_names_aliases_and_characters
    to_str = Object.new.tap { |o| o.define_singleton_method(:to_str) { "Escape" } }
    cases = {
      "LShift" => 160, "lSHIFT" => 160, "hangul" => 21, "HANGUL" => 21, "kana" => 21, "hanja" => 25,
      "keypad+" => 107, "numpad+" => 107, "numpadplus" => 107, "\u2190" => 37, "LeftArrow" => 37,
      "A" => 65, "a" => 65, "a " => 0, " " => 32, "" => 0, "nokey" => 0, "\\" => 220, "shift" => 16,
      "shift".encode("UTF-16LE") => 16, "ctrl".b => 17, 13.7 => 13, 65.9 => 65, -1 => -1, 0x41 => 65,
      2**31 - 1 => 2**31 - 1, -2**31 => -2**31, to_str => 27
    }
    cases.each { |key, code| assert_equal code, KB.get_key_code(key), key.inspect }
  end

  def test_key_resolution_refuses_values_that_are_neither_numbers_nor_names
    # 32-bit arguments: a value beyond the 32-bit range raises, also 2**32 + 65.
    [2**32 + 65, 2**31, -2**31 - 1, 1e10].each do |key|
      assert_raises(RangeError, key.inspect) { KB.get_key_code(key) }
    end
    { :shift => "no implicit conversion of Symbol into String", nil => "no implicit conversion of nil into String",
      [1] => "no implicit conversion of Array into String", true => "no implicit conversion of true into String" }
      .each do |key, message|
        error = assert_raises(TypeError, key.inspect) { KB.get_key_code(key) }
        assert_equal message, error.message
      end
    assert_raises(ArgumentError) { KB.get_key_code("\xFF") }
  end

  def test_get_key_name_takes_codes_only
    assert_equal ["hangul", "hanji", nil, "backslash", "numpadplus"], [21, 25, 7, 220, 107].map { |c| KB.get_key_name(c) }
    assert_equal "a", KB.get_key_name(65.5)
    assert_nil KB.get_key_name(2**30 + 65) # the low 32 bits of a small Integer: no such code
    assert_raises(TypeError) { KB.get_key_name("a") }
    assert_raises(RangeError) { KB.get_key_name(2**32) }
    assert_raises(ArgumentError) { KB.get_key_name }
  end

  def test_key_state_follows_the_keys_the_host_thread_takes
    fixed = KB.singleton_methods.grep(/\A(l|r)?(shift|control|ctrl)_(down|up)\?\z/)
    assert_equal 18, fixed.size
    K.key_down(K::VK_LSHIFT)
    assert_equal [1, true, false, true], [KB.get_key_state("SHIFT"), KB.key_down?(16), KB.key_up?("shift"),
                                          KB.keys_down?("shift", "lshift")]
    assert_equal 1, KB.key(K::VK_LSHIFT)
    assert_equal 1, KB.get_keyboard_state[K::VK_SHIFT]
    answers = fixed.to_h { |m| [m, KB.public_send(m)] }
    assert_equal({ shift_down?: true, lshift_down?: true, rshift_down?: false, control_down?: false,
                   ctrl_down?: false }, answers.slice(:shift_down?, :lshift_down?, :rshift_down?, :control_down?,
                                                     :ctrl_down?))
    assert answers[:ctrl_up?] && answers[:lctrl_up?] && answers[:rcontrol_up?]
  ensure
    K.key_up(K::VK_LSHIFT)
    refute KB.shift_down?
    assert KB.keys_up?(:shift.to_s, "nokey")
  end

  def test_several_keys_are_tested_in_turn_up_to_the_first_that_fails
    assert KB.keys_down?
    assert KB.keys_up?
    assert KB.keys_up?("nokey", "a")
    # "nokey" is code 0, never down: the check stops there and never reads the Symbol.
    refute KB.keys_down?("nokey", :not_a_key)
    assert_raises(TypeError) { KB.keys_up?("nokey", :not_a_key) }
  end

  def test_a_toggled_key_reads_as_up_in_the_keyboard_state
    toggled = KB.key_toggled?("capslock")
    K.key_down(K::VK_CAPITAL)
    K.key_up(K::VK_CAPITAL)
    assert_equal !toggled, KB.key_toggled?("capslock")
    assert_equal 0, KB.get_keyboard_state[20]
    assert KB.get_keyboard_state.all? { |b| [0, 1].include?(b) }
    assert_equal 256, KB.get_keyboard_state.size
  ensure
    K.key_down(K::VK_CAPITAL)
    K.key_up(K::VK_CAPITAL)
  end

  def test_synthetic_keyboard_input_reaches_the_focused_window
    keyup = K::KEYEVENTF_KEYUP
    assert_equal 1, KB.send_keyboard_input(0x48, 0x23, 0, 0)
    assert_equal 1, KB.send_keyboard_input(0x48, 0x23, keyup, 0)
    assert_equal 1, KB.send_keyboard_input(0, 0x2764, K::KEYEVENTF_UNICODE, 0) # a character no key types
    K::Input.settle
    typed = K.messages(main).select { |m, *| [K::WM_KEYDOWN, K::WM_CHAR, K::WM_KEYUP].include?(m) }
    assert_equal [[K::WM_KEYDOWN, 0x48, 0x00230001], [K::WM_CHAR, "h".ord, 0x00230001],
                  [K::WM_KEYUP, 0x48, 0xC0230001]], typed.first(3)
    assert_equal [[K::WM_KEYDOWN, K::VK_PACKET], [K::WM_CHAR, 0x2764]], typed[3, 2].map { |m| m.first(2) }
  end

  def test_synthetic_mouse_and_hardware_input
    # The pointer is put over the viewport, a child of the focused main
    # window: Win32 documents the wheel as going to the focus window, Wine
    # gives it to the window under the pointer, whose default procedure hands
    # it on to its parent. Either way main hears it once, with the pointer's
    # screen position.
    viewport = desktop.viewport
    x, y = K.client_to_screen(viewport, 20, 20)
    assert_equal 1, KB.send_mouse_input(*normalised(x, y), 0, K::MOUSEEVENTF_MOVE | K::MOUSEEVENTF_ABSOLUTE, 0)
    K::Input.settle
    K.clear_messages(main)
    K.clear_messages(viewport)
    assert_equal 1, KB.send_mouse_input(0, 0, 120, K::MOUSEEVENTF_WHEEL, 0)
    K::Input.settle
    assert_equal [[120, (y << 16) | x]], reached(main, K::WM_MOUSEWHEEL).map { |_, wp, lp| [(wp >> 16) & 0xFFFF, lp] }
    # The substitute follows the documented rule: the viewport is passed over.
    assert_empty reached(viewport, K::WM_MOUSEWHEEL) if K.capability?(:substitute)

    sent = KB.send_hardware_input(K::WM_USER + 7, 1, 2)
    skip "Wine does not take hardware input records" if sent.zero? && !K.capability?(:substitute)
    assert_equal 1, sent
    K::Input.settle
    assert_equal [[K::WM_USER + 7, 0x20001, 0]], reached(main, K::WM_USER + 7)
  end

  def test_input_arguments_are_32_bit_numbers
    assert_raises(TypeError) { KB.send_keyboard_input("a", 0, 0, 0) }
    assert_raises(TypeError) { KB.send_mouse_input(0, 0, nil, 0, 0) }
    assert_raises(RangeError) { KB.send_hardware_input(2**32, 0, 0) }
    assert_raises(RangeError) { KB.send_keyboard_input(0, 0, -2**31 - 1, 0) }
    assert_raises(ArgumentError) { KB.send_keyboard_input(65, 0, 0) }
  end

  private

  # A screen point as an absolute mouse position (0 to 65535 across the
  # screen), rounded up so that it maps back to the same pixel.
  def normalised(x, y)
    left, top, right, bottom = K.rect(K.desktop_window)
    [((x - left) * 65_536 + right - left - 1) / (right - left), ((y - top) * 65_536 + bottom - top - 1) / (bottom - top)]
  end
end
