# frozen_string_literal: true

# What the host main window reports: its size state, full screen, menus,
# caption, activation, moving and sizing, commands; and the end of the
# integration when the window is destroyed.
require "observer_support"

class MainWindowEventsTest < Minitest::Test
  include ObserverSupport

  STATE_EVENTS = %i[swo_on_restore swo_on_minimize swo_on_maximize swo_on_switch_full_screen].freeze

  def restore_frame
    K.show_window(main, K::SW_RESTORE)
    K.set_style(main, K.style(main) | K::WS_CAPTION)
    K.send_message(main, K::WM_SIZE, K::SIZE_RESTORED, 0)
  end

  def teardown
    restore_frame
  end

  def test_size_state_changes_are_reported_once_each
    o = Recorder.new(*STATE_EVENTS)
    observing(o) do
      2.times { K.show_window(main, K::SW_MINIMIZE) }
      # The layout refresh sends SIZE_RESTORED to a minimised frame: no restore.
      K.send_message(main, K::WM_SIZE, K::SIZE_RESTORED, 0)
      K.show_window(main, K::SW_RESTORE)
      K.show_window(main, K::SW_MAXIMIZE)
      K.show_window(main, K::SW_MAXIMIZE)
      K.show_window(main, K::SW_RESTORE)
    end
    assert_equal %i[swo_on_minimize swo_on_restore swo_on_maximize swo_on_restore], o.events
  end

  def test_full_screen_follows_the_caption_and_hides_maximizing
    o = Recorder.new(*STATE_EVENTS)
    observing(o) do
      K.set_style(main, K.style(main) & ~K::WS_CAPTION)
      K.send_message(main, K::WM_SIZE, K::SIZE_MAXIMIZED, 0) # maximizing in full screen: nothing
      K.set_style(main, K.style(main) | K::WS_CAPTION)
      K.send_message(main, K::WM_SIZE, K::SIZE_RESTORED, 0) # the state follows with the next WM_SIZE
    end
    assert_equal [[:swo_on_switch_full_screen, true], [:swo_on_switch_full_screen, false], [:swo_on_restore]],
                 o.log
  end

  def test_the_full_screen_state_is_kept_when_nobody_listens
    K.set_style(main, K.style(main) & ~K::WS_CAPTION)
    K.set_style(main, K.style(main) | K::WS_CAPTION)
    o = Recorder.new(*STATE_EVENTS)
    # Recorded as full screen, so the next restored size is a change.
    observing(o) { K.send_message(main, K::WM_SIZE, K::SIZE_RESTORED, 0) }
    assert_equal [[:swo_on_restore]], o.log
  end

  def test_menu_bar_caption_menu_loop_and_activation_events
    names = %i[swo_on_menu_bar_changed swo_on_caption_changed swo_on_enter_menu swo_on_exit_menu swo_on_focus
               swo_on_blur]
    o = Recorder.new(*names)
    other = K.create_window("KvOtherApplication", "Other", style: K::WS_OVERLAPPEDWINDOW | K::WS_VISIBLE)
    K.activate(main)
    observing(o) do
      K.set_menu(main, nil)
      K.set_menu(main, desktop.menu_bar)
      K.send_message(main, K::WM_SETTEXT, 0, "Drawing - SketchUp")
      K.send_message(main, K::WM_SETTEXT, 0, 0) # SetWindowTextW(h, NULL)
      K.menu_command(main)
      K.activate(other)
      K.activate(main)
    end
    assert_equal [[:swo_on_menu_bar_changed, false], [:swo_on_menu_bar_changed, true],
                  [:swo_on_caption_changed, "Drawing - SketchUp"], [:swo_on_caption_changed, ""],
                  [:swo_on_enter_menu], [:swo_on_exit_menu], [:swo_on_blur], [:swo_on_focus]], o.log
  ensure
    K.destroy_window(other) if other
  end

  # A Qt host has no Win32 menu bar: a change of its frame is no detach, and
  # no shortcut table is built for it.
  def test_a_frame_that_never_had_a_menu_bar_reports_no_change_of_it
    code = <<~RUBY
      require "kavro_sim"
      d = KavroSim::Desktop.build(:qt)
      require "#{KavroTest::EXTENSION}"
      asked = 0
      Sketchup.singleton_class.prepend(Module.new { define_method(:get_shortcuts) { asked += 1; super() } })
      log = []
      o = Object.new
      o.define_singleton_method(:swo_on_menu_bar_changed) { |*args| log << args }
      KAVRO::Sketchup.add_observer(o)
      KavroSim.move_window(d.main_window, 20, 20, 800, 600)
      KavroSim.pump(KavroSim.capability?(:virtual_clock) ? 11 : 60)
      p [log, asked]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[[], 0]\n", out
  end

  def test_moving_and_sizing_report_the_rectangles
    o = Recorder.new(:swo_on_enter_size_move, :swo_on_size_move, :swo_on_exit_size_move)
    left, top, right, bottom = K.rect(main)
    w = right - left
    h = bottom - top
    observing(o) do
      K.drag_window(main, 30, 20)
      # Smaller: a frame may not grow past the screen (Wine's is 1024x768).
      K.size_window(main, K::WMSZ_BOTTOMRIGHT, -40, -10)
    end
    assert_equal [[:swo_on_enter_size_move, left, top, w, h],
                  [:swo_on_size_move, left + 30, top + 20, w, h],
                  [:swo_on_exit_size_move, left + 30, top + 20, w, h],
                  [:swo_on_enter_size_move, left + 30, top + 20, w, h],
                  [:swo_on_size_move, left + 30, top + 20, w - 40, h - 10],
                  [:swo_on_exit_size_move, left + 30, top + 20, w - 40, h - 10]], o.log
  ensure
    K.drag_window(main, -30, -20)
    K.size_window(main, K::WMSZ_BOTTOMRIGHT, 40, 10)
  end

  def test_commands_can_be_vetoed_and_the_host_command_passes_unseen
    o = Recorder.new(:swp_on_command) { |_, id| id == 101 ? 1 : nil }
    K.clear_messages(main)
    observing(o) do
      K.menu_command(main, 101)
      K.menu_command(main, 102)
      K.send_message(main, K::WM_COMMAND, 24_214, 0)
    end
    assert_equal [[:swp_on_command, 101], [:swp_on_command, 102]], o.log
    assert_equal [102, 24_214], reached(main, K::WM_COMMAND).map { |_, wp, _| wp }
  end
end
