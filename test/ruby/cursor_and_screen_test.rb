# frozen_string_literal: true

# KAVRO::Cursor (position, clip rectangle, display counter, what the cursor
# is over) and KAVRO::Screen, on a host desktop.
require "helper"
require "kavro_sim"

class CursorAndScreenTest < Minitest::Test
  DESKTOP = KavroSim::Desktop.build(:docking_pane)
  require KavroTest::EXTENSION
  C = KAVRO::Cursor
  K = KavroSim

  def main
    DESKTOP.main_window
  end

  def viewport
    DESKTOP.viewport
  end

  def teardown
    C.clear_clip
  end

  # The viewport's client area on the screen.
  def viewport_rect
    _, _, width, height = K.client_rect(viewport)
    left, top = K.client_to_screen(viewport, 0, 0)
    [left, top, left + width, top + height]
  end

  # What of a rectangle lies on the screen: Windows keeps the cursor and its
  # clip rectangle there (the host's frame may reach past a small screen).
  def on_screen(rect)
    width, height = KAVRO::Screen.virtual_resolution
    l, t, r, b = rect
    [[l, 0].max, [t, 0].max, [r, width].min, [b, height].min]
  end

  # The display counter, read without changing it.
  def counter
    K.show_cursor(true) - 1
  ensure
    K.show_cursor(false)
  end

  def test_positions_in_screen_and_viewport_coordinates
    left, top, = viewport_rect
    assert C.set_pos(3, 4, 2)
    assert_equal [left + 3, top + 4], K.cursor_pos
    assert_equal [3, 4], C.get_pos(2)
    assert C.set_pos(left, top)
    assert_equal [0, 0], C.get_pos(2)
    [[], [1], [3]].each { |mode| assert_equal [left, top], C.get_pos(*mode), "mode #{mode.inspect}" }
    assert C.set_pos(5, 6, 3)
    assert_equal [5, 6], K.cursor_pos
  end

  def test_clip_rectangles
    vp = viewport_rect
    held = on_screen(vp)
    assert C.set_clip_rect(0, 0, 0, 0, 2)
    assert_equal held, K.clip_rect
    assert_equal held.zip(vp).map { |a, b| a - b }, C.get_clip_rect(2)
    assert_equal [0, 0, 0, 0], C.get_clip_rect(2) if held == vp
    assert_equal held, C.get_clip_rect
    assert C.set_clip_rect(2, 3, -4, -5, 2)
    assert_equal on_screen([vp[0] + 2, vp[1] + 3, vp[2] - 4, vp[3] - 5]), K.clip_rect
    assert_equal [2, 3, -4, -5], C.get_clip_rect(2) if held == vp

    assert C.clip_to_main_window
    assert_equal on_screen(K.rect(main)), K.clip_rect
    C.set_pos(0, 0)
    assert_equal K.clip_rect[0, 2], K.cursor_pos, "the cursor is held inside"
    assert C.clip_to_viewport
    assert_equal held, K.clip_rect
    assert C.clear_clip
    screen = [0, 0, *KAVRO::Screen.resolution]
    assert_equal screen, C.get_clip_rect if KAVRO::Screen.virtual_resolution == KAVRO::Screen.resolution
  end

  # An edge plus the viewport's edge beyond the 32-bit range is given to
  # Win32 as Windows computes it, wrapped around: here a right or bottom
  # edge before the left or top one, which Win32 refuses, leaving the clip
  # rectangle as it was, and a point far to the left, where the cursor
  # stops at the screen's edge.
  def test_viewport_edges_beyond_32_bits_wrap_around
    before = K.clip_rect
    refute C.set_clip_rect(0, 0, 2_147_483_647, 0, 2)
    refute C.set_clip_rect(0, 0, 0, 2_147_483_647, 2)
    assert_equal before, K.clip_rect
    _, top, = viewport_rect
    assert C.set_pos(2_147_483_647, 0, 2)
    assert_equal [0, top], K.cursor_pos
  end

  # Without a viewport there is nothing to be relative to: viewport
  # coordinates answer false and nil, and the cursor stays as it is.
  def test_viewport_coordinates_without_a_viewport
    code = <<~RUBY
      require "kavro_sim"
      require "#{KavroTest::EXTENSION}"
      C = KAVRO::Cursor
      C.clear_clip
      C.set_pos(7, 8)
      clip = KavroSim.clip_rect
      p [C.set_clip_rect(0, 0, 0, 0, 2), C.set_pos(1, 2, 2), C.get_pos(2), C.get_clip_rect(2),
         KavroSim.cursor_pos, KavroSim.clip_rect == clip, C.get_pos(1)]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[false, false, nil, nil, [7, 8], true, [7, 8]]\n", out
  end

  def test_what_the_cursor_is_over
    left, top, right, bottom = viewport_rect
    [[left, top], [right, bottom], [right, top], [left, bottom]].each do |x, y|
      C.set_pos(x, y)
      assert C.is_viewport_target?, "on the edge at #{[x, y]}"
    end
    C.set_pos(left + 1, top + 1)
    refute C.is_main_window_target?, "the viewport is a child window"
    C.set_pos(left - 1, top)
    refute C.is_viewport_target?
    # The frame of the main window is the main window itself.
    wl, wt, wr, = K.rect(main)
    C.set_pos((wl + wr) / 2, wt + 2)
    assert C.is_main_window_target?
    refute C.is_viewport_target?
  end

  def test_show_moves_the_display_counter_only_as_far_as_needed
    assert K.cursor_showing?
    before = counter
    refute C.show(true), "already showing"
    assert_equal before, counter
    assert C.is_visible?
    assert C.show(false)
    assert_operator counter, :<, 0
    refute K.cursor_showing?
    refute C.is_visible?
    refute C.show(false)
    assert C.show(true)
    assert_operator counter, :>=, 0
    assert C.is_visible?
  end

  def test_argument_counts_and_kinds
    {
      -> { C.get_pos(1, 2) } => "Wrong number of arguments! Expected 0..1 arguments.",
      -> { C.get_clip_rect(1, 2) } => "Wrong number of arguments! Expected 0..1 arguments.",
      -> { C.set_pos(1) } => "Wrong number of arguments! Expected 2..3 arguments.",
      -> { C.set_clip_rect(1, 2, 3) } => "Wrong number of arguments! Expected 4..5 arguments.",
    }.each { |call, message| assert_equal message, assert_raises(ArgumentError) { call.call }.message }
    assert_raises(TypeError) { C.set_pos("1", 2) }
    assert_raises(TypeError) { C.set_clip_rect(0, nil, 0, 0) }
  end

  def test_screen_resolutions_on_two_monitors
    skip "the monitors can only be laid out on the substitute" unless K.capability?(:monitor_layout)
    saved = K.monitors.map { |m| { area: m[:area], work: m[:work] } }
    K.set_monitors([{ area: [0, 0, 1920, 1080] }, { area: [-1280, 56, 0, 1080] }])
    assert_equal [1920, 1080], KAVRO::Screen.resolution
    assert_equal [3200, 1080], KAVRO::Screen.virtual_resolution
    assert_equal 3200, KAVRO::System.get_metrics(78) # SM_CXVIRTUALSCREEN
  ensure
    K.set_monitors(saved) if saved
  end

  def test_screen_resolutions
    width, height = KAVRO::Screen.resolution
    vwidth, vheight = KAVRO::Screen.virtual_resolution
    assert_operator width, :>, 0
    assert_operator vwidth, :>=, width
    assert_operator vheight, :>=, height
  end
end
