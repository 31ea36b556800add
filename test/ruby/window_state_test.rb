# frozen_string_literal: true

# The state of the host main window: full screen and back, maximized,
# minimized and restored, the menu bar and the viewport's border.
require "observer_support"

class WindowStateTest < Minitest::Test
  include ObserverSupport

  FRAME_STYLE = 0x14CFC000 # what leaving full screen gives back on hosts before 23

  def setup
    super
    @normal_rect = K.rect(main)
  end

  def teardown
    back_to_normal
    K.set_menu(main, desktop.menu_bar)
    run_posts
  end

  # The frame as the desktop made it: out of full screen, opened (a frame
  # marked to come back maximized opens maximized, then restores) and with
  # its own style.
  def back_to_normal
    S.switch_full_screen(false, 0) if S.is_full_screen?
    2.times { K.show_window(main, K::SW_RESTORE) }
    K.set_style(main, K::WS_OVERLAPPEDWINDOW | K::WS_VISIBLE | K::WS_CLIPCHILDREN | K::WS_CLIPSIBLINGS)
  end

  def frame_rect
    K.rect(main)
  end

  def primary_monitor
    K.monitors.find { |m| m[:primary] }
  end

  def test_full_screen_and_back_with_each_restore_mode
    # start maximized?, restore mode => maximized after?
    cases = { [false, 2] => false, [false, 0] => false, [false, 1] => true,
              [true, 2] => true, [true, 0] => false, [true, 1] => true }
    cases.each do |(start_maximized, mode), comes_back_maximized|
      what = "from #{start_maximized ? 'maximized' : 'normal'}, restore mode #{mode}"
      K.show_window(main, start_maximized ? K::SW_SHOWMAXIMIZED : K::SW_RESTORE)
      o = Recorder.new(:swo_on_switch_full_screen)
      observing(o) do
        assert_equal true, S.switch_full_screen(true), what
        assert S.is_full_screen?, what
        refute S.is_maximized?, what
        refute S.is_restored?, what
        assert_equal primary_monitor[:area], frame_rect, what
        assert_equal false, S.switch_full_screen(true), what

        assert_equal true, S.switch_full_screen(false, mode), what
        assert_equal false, S.switch_full_screen(false, mode), what
      end
      assert_equal [[:swo_on_switch_full_screen, true], [:swo_on_switch_full_screen, false]], o.log, what
      refute S.is_full_screen?, what
      assert_equal comes_back_maximized, S.is_maximized?, what
      assert_equal !comes_back_maximized, S.is_restored?, what
      # The host's own frame style comes back, whatever bits the frame had
      # before (this frame had WS_CLIPCHILDREN).
      assert_equal FRAME_STYLE, K.style(main) & ~K::WS_MAXIMIZE, what
      if comes_back_maximized
        # Windows leaves a window that is maximized by its style where it
        # is: over the screen area; restoring it takes the normal rectangle
        # the placement kept.
        assert_equal primary_monitor[:area], frame_rect, what
        assert_equal true, S.restore, what
      end
      assert_equal @normal_rect, frame_rect, what
    end
  end

  def test_entering_full_screen_paints_the_client_area_dark
    l, t, r, b = frame_rect
    S.switch_full_screen(true)
    skip "Wine's null display driver gives a resized window new pixels" unless K.capability?(:substitute)
    # The middle of the frame was client area before the frame changed; the
    # pixels stay where they were drawn, relative to the window's corner.
    assert_equal 0x101010, K.window_pixel(main, (r - l) / 2, (b - t) / 2)
  end

  # Two monitors side by side, the frame on the second, so that each mode
  # gives another rectangle: every monitor, the frame's own, the primary.
  def test_screen_area_modes
    # With one monitor (Wine's null display driver, where a test cannot add
    # another) every mode gives the same rectangle and tells nothing.
    skip "one monitor only: every screen area mode gives the same rectangle" unless K.capability?(:monitor_layout)
    K.set_monitors([{ area: [0, 0, 1920, 1080], work: [0, 0, 1920, 1040] }, { area: [1920, 0, 3200, 1024] }])
    K.drag_window(main, 2000, 0)
    areas = { 2 => [0, 0, 3200, 1080], 1 => [1920, 0, 3200, 1024], 0 => [0, 0, 1920, 1080], 7 => [0, 0, 1920, 1080] }
    areas.each do |mode, area|
      assert S.switch_full_screen(true, 2, mode)
      assert_equal area, frame_rect, "screen area mode #{mode}"
      S.switch_full_screen(false)
    end
  ensure
    if K.capability?(:monitor_layout)
      K.set_monitors([{ area: [0, 0, 1920, 1080], work: [0, 0, 1920, 1040] }])
      K.drag_window(main, -2000, 0)
    end
  end

  def test_maximize_minimize_and_restore
    assert_equal true, S.maximize
    assert S.is_maximized?
    assert_equal false, S.maximize
    assert_equal true, S.restore
    assert S.is_restored?
    assert_equal true, S.restore # already restored: still acted
    assert_equal true, S.minimize
    assert S.is_minimized?
    assert_equal false, S.minimize
    # A minimized frame stays minimized.
    assert_equal false, S.restore
    assert S.is_minimized?
  end

  def test_maximize_and_restore_leave_full_screen_and_minimize_keeps_it
    S.switch_full_screen(true)
    assert_equal true, S.maximize
    refute S.is_full_screen?
    assert S.is_maximized?

    S.switch_full_screen(true)
    assert_equal true, S.restore
    refute S.is_full_screen?
    assert S.is_restored?
    assert_equal @normal_rect, frame_rect

    S.switch_full_screen(true)
    assert_equal true, S.minimize
    assert S.is_minimized?
    assert S.is_full_screen?
    # Minimized in full screen, the frame stays so for restore; maximize
    # opens it, out of full screen, maximized and no longer minimized.
    assert_equal false, S.restore
    assert S.is_minimized?
    assert_equal true, S.maximize
    refute S.is_full_screen?
    refute S.is_minimized?
    assert S.is_maximized?
    assert_equal true, S.restore
    assert_equal @normal_rect, frame_rect
  end

  # A minimized frame is opened (as Windows opens it) before it enters full
  # screen: the frame covers the screen area and leaves full screen as it
  # was before it was minimized.
  def test_entering_full_screen_from_a_minimized_frame
    [false, true].each do |start_maximized|
      what = "minimized from #{start_maximized ? 'maximized' : 'normal'}"
      K.show_window(main, K::SW_SHOWMAXIMIZED) if start_maximized
      assert_equal true, S.minimize, what
      assert_equal true, S.switch_full_screen(true), what
      assert S.is_full_screen?, what
      refute S.is_minimized?, what
      assert_equal primary_monitor[:area], frame_rect, what
      assert_equal true, S.switch_full_screen(false), what
      assert_equal start_maximized, S.is_maximized?, what
      assert_equal !start_maximized, S.is_restored?, what
      back_to_normal
      assert_equal @normal_rect, frame_rect, what
    end
  end

  # Minimized in full screen, the frame holds the full-screen style, which
  # says maximized: Windows marks it to come back maximized. Leaving full
  # screen brings it back as the restore mode says all the same.
  def test_leaving_full_screen_from_a_frame_minimized_in_it
    # start maximized?, restore mode => maximized after?
    cases = { [false, 0] => false, [false, 2] => false, [false, 1] => true,
              [true, 0] => false, [true, 2] => true }
    cases.each do |(start_maximized, mode), comes_back_maximized|
      what = "from #{start_maximized ? 'maximized' : 'normal'}, restore mode #{mode}"
      K.show_window(main, start_maximized ? K::SW_SHOWMAXIMIZED : K::SW_RESTORE)
      S.switch_full_screen(true)
      assert_equal true, S.minimize, what
      assert_equal true, S.switch_full_screen(false, mode), what
      refute S.is_full_screen?, what
      refute S.is_minimized?, what
      assert_equal comes_back_maximized, S.is_maximized?, what
      assert_equal !comes_back_maximized, S.is_restored?, what
      assert_equal @normal_rect, frame_rect, what unless comes_back_maximized
      back_to_normal
    end
  end

  def test_leaving_a_full_screen_never_entered_keeps_the_frame_in_place
    code = <<~RUBY
      require "kavro_sim"
      d = KavroSim::Desktop.build(:docking_pane)
      m = d.main_window
      # The host starts without a caption: in full screen, from its own doing.
      KavroSim.set_style(m, KavroSim.style(m) & ~KavroSim::WS_CAPTION)
      before = KavroSim.rect(m)
      require "#{KavroTest::EXTENSION}"
      S = KAVRO::Sketchup
      p [S.is_full_screen?, S.switch_full_screen(false), S.is_full_screen?, KavroSim.rect(m) == before]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[true, true, false, true]\n", out
  end

  def test_qt_hosts_keep_their_children_clipped
    code = <<~RUBY
      require "kavro_sim"
      d = KavroSim::Desktop.build(:qt)
      m = d.main_window
      require "#{KavroTest::EXTENSION}"
      S = KAVRO::Sketchup
      clip = ->() { KavroSim.style(m) & KavroSim::WS_CLIPCHILDREN != 0 }
      S.switch_full_screen(true)
      entered = clip.()
      S.switch_full_screen(false, 0)
      p [entered, clip.(), KavroSim.style(m) & ~KavroSim::WS_CLIPCHILDREN == #{FRAME_STYLE}]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[true, true, true]\n", out
  end

  def test_activate_and_the_menu_bar
    assert_equal true, S.activate
    assert_equal true, S.bring_to_top
    o = Recorder.new(:swo_on_menu_bar_changed)
    observing(o) do
      assert S.is_menu_bar_set?
      assert_equal false, S.set_menu_bar(true)
      assert_equal true, S.set_menu_bar(false)
      refute S.is_menu_bar_set?
      assert_nil K.menu(main)
      assert_equal false, S.set_menu_bar(nil)
      assert_equal true, S.set_menu_bar(:yes)
      assert_equal desktop.menu_bar, K.menu(main)
    end
    assert_equal [[:swo_on_menu_bar_changed, false], [:swo_on_menu_bar_changed, true]], o.log
  end

  def test_the_viewport_border_keeps_the_other_extended_styles
    viewport = S.get_viewport
    K.set_ex_style(viewport, K.ex_style(viewport) | K::WS_EX_STATICEDGE)
    o = Recorder.new(:swo_on_viewport_border_changed)
    observing(o) do
      assert S.is_viewport_border_set?
      assert_equal false, S.set_viewport_border(true)
      assert_equal true, S.set_viewport_border(false)
      refute S.is_viewport_border_set?
      assert_equal K::WS_EX_STATICEDGE, K.ex_style(viewport) & (K::WS_EX_STATICEDGE | K::WS_EX_CLIENTEDGE)
      assert_equal true, S.set_viewport_border(true)
    end
    assert_equal K::WS_EX_STATICEDGE | K::WS_EX_CLIENTEDGE, K.ex_style(viewport) & 0xFFFF_FFFF & ~K::WS_EX_WINDOWEDGE
    assert_equal [[:swo_on_viewport_border_changed, false], [:swo_on_viewport_border_changed, true]], o.log
  ensure
    K.set_ex_style(viewport, K::WS_EX_CLIENTEDGE)
  end

  def test_argument_counts
    [[], [true, 2, 1, 0]].each do |args|
      error = assert_raises(ArgumentError) { S.switch_full_screen(*args) }
      assert_equal "Wrong number of arguments! Expected 1..3 arguments.", error.message
    end
    assert_raises(TypeError) { S.switch_full_screen(true, nil) }
    refute S.is_full_screen?
  end
end
