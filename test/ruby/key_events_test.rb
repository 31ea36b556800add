# frozen_string_literal: true

# The host's keyboard as observers see it: the key events with their name,
# code and characters, vetoes that keep keys from the host, and the keys only
# the low-level hook reports (F1 and the Windows keys).
require "observer_support"

class KeyEventsTest < Minitest::Test
  include ObserverSupport

  KEY_EVENTS = %i[swp_on_key_down swp_on_key_extended swp_on_key_up].freeze
  A = "A".ord

  def setup
    super
    K.activate(main)
    K.clear_messages(main)
  end

  def keys_reached(*messages)
    K.messages(main).select { |m, *| messages.include?(m) }.map { |m, wp, _| [m, wp] }
  end

  def test_a_key_pressed_held_and_released
    o = Recorder.new(*KEY_EVENTS)
    observing(o) do
      K.key_down(A, repeats: 2)
      K.key_up(A)
      K.key_down(K::VK_SHIFT)
      K.key_down(A)
      K.key_up(A)
      K.key_up(K::VK_SHIFT)
    end
    held = [[:swp_on_key_down, "a", A, "a"], [:swp_on_key_extended, "a", A, "a"],
            [:swp_on_key_extended, "a", A, "a"], [:swp_on_key_up, "a", A, "a"]]
    assert_equal held, o.log.first(4)
    assert_includes o.log, [:swp_on_key_down, "A".downcase, A, "A"]
    assert_includes o.log, [:swp_on_key_down, "shift", 16, nil]
    # Observed keys still reach the host, each once.
    assert_equal 3, keys_reached(K::WM_CHAR).count { |_, c| c == "a".ord }
  end

  # Each observer has Strings of its own in each event: what one does to them
  # is seen neither by the next observer nor in the next event.
  def test_an_observer_changing_its_strings_leaves_the_others_and_the_next_events_alone
    changer = Recorder.new(*KEY_EVENTS) do |_, name, _, typed|
      name << "!"
      typed.upcase!
      nil
    end
    later = Recorder.new(*KEY_EVENTS)
    out = stdout_of { observing(changer, later) { 2.times { K.press_key(A) } } }
    assert_empty out
    assert_equal [[:swp_on_key_down, "a!", A, "A"], [:swp_on_key_up, "a!", A, "A"]] * 2, changer.log
    assert_equal [[:swp_on_key_down, "a", A, "a"], [:swp_on_key_up, "a", A, "a"]] * 2, later.log
  end

  def test_a_key_without_a_name_is_reported_by_its_code
    o = Recorder.new(*KEY_EVENTS)
    observing(o) { K.press_key(0x07) }
    assert_equal [[:swp_on_key_down, 7, 7, nil], [:swp_on_key_up, 7, 7, nil]], o.log
  end

  # A dead key waits for the next key; watching it must not take it away
  # from the user's typing.
  def test_a_dead_key_types_nothing_and_watching_it_leaves_accented_typing_alone
    K.keyboard_layout = :us_international
    skip "Wine's US-international layout has no dead keys" unless K.dead_keys?
    o = Recorder.new(:swp_on_key_down)
    observing(o) do
      K.press_key(K::VK_OEM_7)
      K.press_key("E".ord)
    end
    assert_equal [[:swp_on_key_down, "quote", 222, nil], [:swp_on_key_down, "e", 69, "\u00E9"]], o.log
    assert_equal [[K::WM_DEADCHAR, 0xB4], [K::WM_CHAR, 0xE9]], keys_reached(K::WM_DEADCHAR, K::WM_CHAR)
  ensure
    K.keyboard_layout = :us
  end

  def test_a_vetoed_key_never_reaches_the_host_while_its_release_does
    o = Recorder.new(*KEY_EVENTS) { |event, _, code, _| event == :swp_on_key_down && code == A ? 1 : nil }
    observing(o) { K.press_key(A) }
    assert_equal %i[swp_on_key_down swp_on_key_up], o.events
    assert_equal [[K::WM_KEYUP, A]], keys_reached(K::WM_KEYDOWN, K::WM_CHAR, K::WM_KEYUP)
  end

  def test_an_observer_that_raises_does_not_veto
    o = Recorder.new(:swp_on_key_down) { raise "broken observer" }
    out = stdout_of { observing(o) { K.press_key(A) } }
    assert_match(/broken observer/, out)
    assert_equal [[K::WM_KEYDOWN, A], [K::WM_KEYUP, A]], keys_reached(K::WM_KEYDOWN, K::WM_KEYUP)
  end

  def test_f1_is_reported_once_by_the_low_level_hook_and_can_be_vetoed
    o = Recorder.new(*KEY_EVENTS) { |event, name, *| event == :swp_on_key_down && name == "f1" ? 1 : nil }
    observing(o) do
      K.key_down(K::VK_F1, repeats: 1)
      K.key_up(K::VK_F1)
    end
    assert_equal [[:swp_on_key_down, "f1", 0x70, nil], [:swp_on_key_extended, "f1", 0x70, nil],
                  [:swp_on_key_up, "f1", 0x70, nil]], o.log
    # The vetoed press never reached the host; the repeat and the release did.
    assert_equal [[K::WM_KEYDOWN, 0x70], [K::WM_KEYUP, 0x70]], keys_reached(K::WM_KEYDOWN, K::WM_KEYUP)
  end

  def test_the_low_level_hook_reports_f1_also_when_another_program_has_the_focus
    skip "only the substitute simulates another program" unless K.capability?(:simulated_processes)
    other = K.create_process("C:/Program Files/Other/Other.exe")
    window = K.create_window("KvOtherProgram", "Other", style: K::WS_OVERLAPPEDWINDOW | K::WS_VISIBLE, process: other)
    K.activate(window)
    o = Recorder.new(*KEY_EVENTS)
    observing(o) do
      K.press_key(K::VK_F1)
      K.press_key(A) # the thread hook sees only the host's own keys
    end
    assert_equal [[:swp_on_key_down, "f1", 0x70, nil], [:swp_on_key_up, "f1", 0x70, nil]], o.log
    assert_equal [0x70, A], K.messages(window).select { |m, *| m == K::WM_KEYDOWN }.map { |_, wp, _| wp }
    assert_empty keys_reached(K::WM_KEYDOWN)
  ensure
    K.destroy_window(window) if window
  end

  def test_without_an_observer_keys_reach_the_host_untouched
    K.type_text("Hi!")
    assert_equal "Hi!".chars.map(&:ord), keys_reached(K::WM_CHAR).map(&:last)
  end

  def test_events_are_the_same_with_a_collection_at_every_allocation
    o = Recorder.new(*KEY_EVENTS)
    calls = [-> { K.press_key(A) }, -> { K.press_key(0x07) }]
    observing(o) { KavroTest.answers_under_gc_stress(calls) }
    assert_equal [[:swp_on_key_down, "a", A, "a"], [:swp_on_key_up, "a", A, "a"],
                  [:swp_on_key_down, 7, 7, nil], [:swp_on_key_up, 7, 7, nil]], o.log
  end
end
