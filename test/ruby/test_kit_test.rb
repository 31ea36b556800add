# frozen_string_literal: true

# The test kit as a plug-in's tests use it: its readings, the user's actions
# and what the host received, and the reset that lets tests run in any order.
# What makes a test fail is tested in test_kit_failures_test.rb, in processes
# of their own.
require "helper"
require "kavro_sim/test_kit"
require "recorder"

KavroSim::TestKit.start(:docking_pane, version: "22.0.354", dialogs: 1)
START_RECT = KavroSim.rect(KavroSim::TestKit.desktop.main_window)

# An observer the "plug-in" adds at load: it stays for every test.
module LoadTimeObserver
  @clicks = 0

  class << self
    attr_accessor :clicks

    def swp_on_lbutton_down(_x, _y)
      self.clicks += 1
      nil
    end
  end
end
KAVRO::Sketchup.add_observer(LoadTimeObserver)

# And what it puts into the host's UI at load: a menu, a context menu
# handler, a preference and a repeating timer; they stay for every test.
module LoadTimeUI
  @ticks = 0

  class << self
    attr_accessor :ticks
  end

  MENU = UI.menu("Extensions").add_submenu("Load Time")
  ITEM = MENU.add_item("Stays") { :stays }
  UI.add_context_menu_handler { |menu| menu.add_item("Load-time context") { :context } }
  Sketchup.write_default("Kit Test", "kept", 1)
  TIMER = UI.start_timer(0.02, true) { self.ticks += 1 }
end

class TestKitTest < Minitest::Test
  include KavroSim::TestKit
  K = KavroSim

  Recorder = KavroTest::Recorder

  def virtual_clock?
    K.capability?(:virtual_clock)
  end

  # ---- readings and actions on no window

  def test_every_action_and_reading_raises_for_nil_zero_and_a_destroyed_window
    gone = K.create_window("KitTestGone", "", style: K::WS_OVERLAPPEDWINDOW)
    K.destroy_window(gone)
    calls = {
      "click" => ->(w) { click(w, 1, 2) },
      "mouse_move" => ->(w) { mouse_move(w, 1, 2) },
      "button_down" => ->(w) { button_down(w, 1, 2) },
      "wheel" => ->(w) { wheel(w, 1, 2, 1) },
      "menu_command" => ->(w) { menu_command(5, window: w) },
      "minimize" => ->(w) { minimize(w) },
      "drag_window" => ->(w) { drag_window(1, 1, window: w) },
      "activate" => ->(w) { activate(w) },
      "click_tab" => ->(w) { click_tab(0, tabs: w) },
      "host_received" => ->(w) { host_received(w, :WM_COMMAND) },
      "clear_received" => ->(w) { clear_received(w) },
    }
    calls.each do |name, call|
      [nil, 0, gone].each do |window|
        next if name == "clear_received" && window.nil? # forgets every window's messages
        error = assert_raises(ArgumentError, "#{name}(#{window.inspect})") { call.call(window) }
        assert_match(/\Aexpected a window, got (nil|0)\z|\A0x\h+ is no window \(destroyed, or never one\)\z/,
                     error.message)
      end
    end
  end

  def test_the_readings_are_the_desktops_own_windows
    assert_equal [desktop.main_window, desktop.viewport, desktop.status_bar, desktop.scenes_bar, desktop.scene_tabs,
                  desktop.dock_panes.first(4), desktop.menu_bar],
                 [main_window, viewport, status_bar, scenes_bar, scene_tabs, toolbar_containers, menu_bar]
    assert_equal "kavrolib27_win64", variant
  end

  # ---- the mouse

  def test_buttons_with_modifiers_the_double_click_and_the_wheel
    keys = Recorder.new(:swp_on_key_down, :swp_on_key_up)
    mouse = Recorder.new(:swp_on_rbutton_down, :swp_on_lbutton_double_click, :swp_on_xbutton2_up,
                         :swp_on_mouse_wheel_rotate, :swp_on_mouse_wheel_tilt)
    observing(keys, mouse) do
      click(viewport, 30, 40, button: :right, ctrl: true)
      click(viewport, 5, 6, double: true)
      click(viewport, 7, 8, button: :x2)
      wheel(viewport, 10, 20, -1)
      wheel(viewport, 10, 20, 2, horizontal: true, shift: true)
    end
    assert_equal [[:swp_on_rbutton_down, 30, 40], [:swp_on_lbutton_double_click, 5, 6], [:swp_on_xbutton2_up, 7, 8],
                  [:swp_on_mouse_wheel_rotate, 10, 20, -1], [:swp_on_mouse_wheel_tilt, 10, 20, 1]], mouse.log
    assert_equal [[:swp_on_key_down, "control"], [:swp_on_key_up, "control"], [:swp_on_key_down, "shift"],
                  [:swp_on_key_up, "shift"]], keys.log.map { |event, name, *| [event, name] }
    right_down, = host_received(viewport, :WM_RBUTTONDOWN)
    assert_equal 0x0002 | 0x0008, right_down.first & 0xFFFF, "MK_RBUTTON | MK_CONTROL"
    tilt, = host_received(viewport, :WM_MOUSEHWHEEL)
    assert_equal [240, 0x0004], [tilt.first >> 16, tilt.first & 0xFFFF], "two notches, MK_SHIFT"
  end

  # ---- the keyboard

  def test_keys_pressed_held_and_typed_reach_the_host_whichever_window_has_the_focus
    keys = Recorder.new(:swp_on_key_down, :swp_on_key_extended, :swp_on_key_up)
    set_up_pages("One")
    click_tab(0) # the tab control takes the focus
    assert_equal scene_tabs, K.focus
    observing(keys) do
      press_key("s", ctrl: true)
      hold_key(:right, repeats: 2)
      release_key(:right)
    end
    type_text("Hi")
    assert_equal [[:swp_on_key_down, "control"], [:swp_on_key_down, "s"], [:swp_on_key_up, "s"],
                  [:swp_on_key_up, "control"], [:swp_on_key_down, "right"], [:swp_on_key_extended, "right"],
                  [:swp_on_key_extended, "right"], [:swp_on_key_up, "right"]],
                 keys.log.map { |event, name, *| [event, name] }
    assert_equal [K::VK_CONTROL, "S".ord, K::VK_RIGHT, K::VK_RIGHT, K::VK_RIGHT, K::VK_SHIFT, "H".ord, "I".ord],
                 host_received_keys
    assert_equal "\u0013Hi", host_received_text, "Ctrl+S types the control character"

    assert_empty host_received(main_window, :WM_KEYDOWN), "the keys went to the tab control"
  end

  def test_a_vetoed_key_is_missing_from_what_the_host_received
    observing(Recorder.new(:swp_on_key_down, answer: 1)) { press_key(:f5) }
    assert_empty host_received_keys(:down)
    assert_equal [K::VK_F5], host_received_keys(:up)
  end

  def test_key_names_and_codes
    [[:f5, 0x74], ["F12", 0x7B], ["a", 0x41], ["7", 0x37], [:ctrl, 0x11], ["lwin", 0x5B], [K::VK_RIGHT, 0x27],
     [:numpad3, 0x63]].each do |key, code|
      assert_equal code, K::Input.key_code(key), key.inspect
    end
    [:nokey, 0, 255, "ab", 1.5].each do |key|
      assert_raises(ArgumentError, key.inspect) { K::Input.key_code(key) }
    end
  end

  # ---- windows

  def test_the_users_window_actions
    rec = Recorder.new(:swo_on_minimize, :swo_on_maximize, :swo_on_restore, :swo_on_switch_full_screen,
                       :swo_on_enter_size_move, :swo_on_exit_size_move, :swo_on_focus, :swo_on_blur)
    left, top, = K.rect(main_window)
    sized = nil
    observing(rec) do
      activate(main_window)
      minimize
      restore
      maximize
      restore
      drag_window(30, 20)
      size_window(:bottom_right, 10, 5)
      sized = K.rect(main_window)
      enter_full_screen
      leave_full_screen
      activate(desktop.dialogs.first)
    end
    # Minimizing deactivates the frame, restoring activates it; leaving full
    # screen restores it.
    assert_equal %i[swo_on_minimize swo_on_restore swo_on_maximize swo_on_restore swo_on_enter_size_move
                    swo_on_exit_size_move swo_on_enter_size_move swo_on_exit_size_move swo_on_switch_full_screen
                    swo_on_switch_full_screen swo_on_restore], rec.events - %i[swo_on_focus swo_on_blur]
    assert_equal %i[swo_on_focus swo_on_blur], [rec.events.first, rec.events.last]
    assert_equal [[true], [false]], rec.log.select { |e, *| e == :swo_on_switch_full_screen }.map { |_, *a| a }
    moved, size_done = rec.log.select { |e, *| e == :swo_on_exit_size_move }.map { |_, *rect| rect }
    assert_equal [left + 30, top + 20], moved.first(2)
    assert_equal [sized[0], sized[1], sized[2] - sized[0], sized[3] - sized[1]], size_done
  end

  # ---- scenes and menus

  def test_a_click_on_a_tab_is_a_preview_and_setting_the_selection_is_not
    rec = Recorder.new(:swp_on_page_selected, :swo_on_page_selected, :swo_on_scenes_bar_filled)
    pages = nil
    observing(rec) do
      pages = set_up_pages("Front", "Top")
      rec.log.clear
      click_tab(0)
      select_page("Top")
    end
    assert_equal [[:swp_on_page_selected, pages[1], pages[0], 1, 0], [:swo_on_page_selected, pages[0], pages[1], 0, 1]],
                 rec.log
    assert_equal pages[1], Sketchup.active_model.pages.selected_page
  end

  def test_menu_commands_and_a_menu_left_without_choosing
    rec = Recorder.new(:swo_on_enter_menu, :swo_on_exit_menu, :swp_on_command)
    observing(rec) do
      open_menu
      menu_command(102)
    end
    assert_equal [:swo_on_enter_menu, :swo_on_exit_menu, :swo_on_enter_menu, :swo_on_exit_menu, :swp_on_command],
                 rec.events
    assert_equal [102], host_commands
  end

  # ---- callbacks

  def test_an_expected_callback_error_is_answered_and_does_not_fail_the_test
    raiser = Object.new
    def raiser.swp_on_lbutton_down(_x, _y)
      raise KeyError, "no such tool"
    end
    error = nil
    out = capture_io do
      error = expect_callback_error(KeyError, /tool/) { observing(raiser) { click(viewport, 3, 4) } }
    end.first
    assert_equal "no such tool", error.error.message
    assert_match(/swp_on_lbutton_down\(3, 4\) of #<Object>/, error.source)
    assert_match(/no such tool/, out, "the extension still reports it on $stdout")
  end

  # The events the kit checks observers against are the reference's, with
  # their argument counts (the reference is checked against the extension).
  def test_the_kits_observer_events_are_the_documented_ones
    doc = File.read(File.join(KavroTest::ROOT, "docs", "stubs", "sketchup_observer.rb"))
    documented = doc.scan(/^#\s+def (sw[op]_\w+)\(([^)]*)\)/).map { |name, args| [name, args.split(",").size] }.to_h
    assert_equal documented, KavroSim::TestKit::Watch::EVENTS
  end

  # ---- the message logs

  def test_a_log_keeps_its_newest_messages_and_a_reading_of_a_cut_log_raises
    limit = K.message_log_limit
    K.message_log_limit = 50
    120.times { |i| K.send_message(main_window, K::WM_USER, i, 0) }
    kept = K.messages(main_window).select { |m, *| m == K::WM_USER }.map { |_, wp, _| wp }
    assert_equal (70...120).to_a, kept
    assert_equal 70, K.messages_dropped(main_window)
    error = assert_raises(KavroSim::TestKit::Error) { host_received(main_window, :WM_USER) }
    assert_match(/let go of 70 older messages/, error.message)
    type_text("abcdefghijklmnopqrstuvwxyz")
    assert_raises(KavroSim::TestKit::Error) { host_received_keys }
    clear_received
    assert_equal [0, 0], [K.messages_dropped(main_window), K.key_messages_dropped]
    assert_empty host_received(main_window, :WM_USER)
  ensure
    K.message_log_limit = limit
  end

  # ---- the reset: each of these two finds the host as it was before the
  # first test and then changes all of it; whichever runs second shows the
  # reset took every change back.

  Leftovers = Struct.new(:observer, :ticks, :answers, :host_ticks)
  LEFTOVERS = Leftovers.new(nil, [], [], [])

  def test_the_host_is_as_it_started_and_is_then_changed_all_over_1
    host_is_as_it_started
    change_everything
  end

  def test_the_host_is_as_it_started_and_is_then_changed_all_over_2
    host_is_as_it_started
    change_everything
  end

  HOST_KEY = "HKEY_CURRENT_USER\\Software\\SketchUp\\SketchUp 2022"

  def host_is_as_it_started
    assert_nil K.registry_values("#{HOST_KEY}\\Kit Test")
    assert_equal 0, Sketchup.active_model.pages.size
    assert_equal 0, K.tab_count(scene_tabs)
    assert_equal K::WS_CAPTION, K.style(main_window) & K::WS_CAPTION
    assert_equal 0, K.style(main_window) & (0x20000000 | 0x01000000), "neither minimized nor maximized"
    assert_equal START_RECT, K.rect(main_window)
    assert [status_bar, scenes_bar, *toolbar_containers].all? { |bar| K.visible?(bar) }, "the bars are shown"
    assert_equal menu_bar, K.menu(main_window)
    assert_equal [desktop.dialogs.first] * 2, [K.foreground, K.focus]
    assert K.visible?(desktop.dialogs.first)
    assert_nil K::Input.pointer_window
    assert_empty K::Input.held_keys
    assert_empty K.message_boxes
    assert_empty host_received(main_window, :WM_COMMAND)
    refute KavroSim.dead_keys? if virtual_clock?

    # The host's UI holds what the plug-in put there at load, and only that.
    assert_equal ["Load Time"], host_ui.menu_items("Extensions")
    assert_equal ["Stays"], host_ui.menu_items("Extensions", "Load Time")
    assert_equal MF_ENABLED, host_ui.menu_item_state("Extensions", "Load Time", "Stays")
    assert_empty host_ui.menu_items("Tools")
    assert_equal ["Load-time context"], host_ui.context_menu_items
    assert_equal [1, nil], [Sketchup.read_default("Kit Test", "kept"), Sketchup.read_default("Kit Test", "size")]
    assert_nil Sketchup.active_model.tools.active_tool

    # The observer added at load is still there, and so is the timer started
    # at load; the observer of the other test, its timers and its message
    # box are gone.
    clicks = LoadTimeObserver.clicks
    host_ticks = LoadTimeUI.ticks
    leftover = LEFTOVERS.observer
    leftover&.log&.clear
    LEFTOVERS.ticks.clear
    LEFTOVERS.host_ticks.clear
    click(viewport, 1, 1)
    run_loop(virtual_clock? ? 50 : 200)
    assert_equal clicks + 1, LoadTimeObserver.clicks
    assert_operator LoadTimeUI.ticks, :>, host_ticks, "the timer started at load runs again"
    assert_empty leftover.log if leftover
    assert_empty LEFTOVERS.ticks, "the other test's timer was stopped"
    assert_empty LEFTOVERS.host_ticks, "the other test's host timer was stopped"
    assert_equal [2], LEFTOVERS.answers unless LEFTOVERS.answers.empty? # answered Cancel by the reset
    LEFTOVERS.answers.clear
  end

  def change_everything
    KAVRO::Registry.write("Kit Test/size", 5)
    set_up_pages("Front", "Top")
    LEFTOVERS.observer = Recorder.new(:swp_on_lbutton_down)
    KAVRO::Sketchup.add_observer(LEFTOVERS.observer)
    KAVRO::Timer.start(10, true) { |count, _| LEFTOVERS.ticks << count }
    KAVRO::Sketchup.threaded_messagebox("Kit test", "Leave me open", 1) { |answer| LEFTOVERS.answers << answer }
    K.wait_for_message_box
    KAVRO::Sketchup.show_status_bar(false)
    KAVRO::Sketchup.show_scenes_bar(false)
    KAVRO::Sketchup.set_menu_bar(false)
    KAVRO::Sketchup.switch_full_screen(true)
    KAVRO::Sketchup.close_dialogs
    use_keyboard_layout(:us_international) if virtual_clock?
    hold_key(:shift)
    button_down(viewport, 5, 5)
    menu_command(101)
    K.set_cursor_pos(300, 200)
    refute K.window?(desktop.dialogs.first)

    LoadTimeUI::MENU.add_item("Added") { :added }
    LoadTimeUI::MENU.set_validation_proc(LoadTimeUI::ITEM) { MF_GRAYED }
    UI.menu("Tools").add_item("Test's own") { :own }
    UI.add_context_menu_handler { |menu| menu.add_item("Test's context") { :context } }
    Sketchup.write_default("Kit Test", "kept", 2)
    Sketchup.write_default("Kit Test", "size", 5)
    Sketchup.active_model.select_tool(Object.new)
    UI.start_timer(0.01, true) { LEFTOVERS.host_ticks << 1 }
    UI.stop_timer(LoadTimeUI::TIMER)
  end
end
