# frozen_string_literal: true

# The host's dialogs, trays and floating toolbars: listed, put away and
# brought back, closed, and left alone on request; and the same kinds of
# windows of another program, which are never touched.
require "helper"
require "kavro_sim"

class DialogsTest < Minitest::Test
  DESKTOP = KavroSim::Desktop.build(:docking_pane, version: "21.0.391", dialogs: 2,
                                                   docked_trays: %i[right right left], floating_trays: 2,
                                                   toolbars: 2, sliders: 1, foreign: true)
  require KavroTest::EXTENSION
  S = KAVRO::Sketchup
  K = KavroSim

  def d
    DESKTOP
  end

  def main
    d.main_window
  end

  def foreign
    d.foreign_windows.values
  end

  def setup
    @pane_rects = d.tray_panes.map { |p| K.rect(p) }
  end

  def teardown
    S.show_dialogs(true)
    S.show_toolbars(true)
    (d.dialogs + d.toolbars).each do |w|
      S.include_dialog(w)
      S.include_toolbar(w)
    end
  end

  # Runs code in a fresh process with a desktop of its own; answers what it printed.
  def in_own_process(code)
    out, err, ok = KavroTest.ruby("require 'kavro_sim'\n#{code}")
    assert ok, err
    out
  end

  def test_dialogs_and_trays_are_listed_with_trays_seen_as_their_frames
    right_shown, right_tab, left = d.docked_trays
    everything = (d.dialogs + d.docked_trays + d.floating_trays).sort
    assert_equal everything, S.get_dialogs
    # The hidden tab tray counts as shown: it lines up with its pane.
    assert_equal everything, S.get_visible_dialogs
    assert_equal everything, S.get_active_dialogs
    # A hidden docked tray elsewhere is no longer shown.
    K.move_window(right_tab, 0, 0, 100, 100)
    refute_includes S.get_visible_dialogs, right_tab
    assert_includes S.get_dialogs, right_tab
    assert (foreign & S.get_dialogs).empty?
    assert [right_shown, left].all? { |t| K.visible?(t) }
  ensure
    l, t, r, b = K.rect(d.tray_panes[3])
    K.move_window(right_tab, *K.screen_to_client(main, l, t), r - l, b - t)
  end

  def test_hiding_and_showing_again
    right_shown, right_tab, left = d.docked_trays
    shown = d.dialogs + [right_shown, left] + d.floating_trays
    # Two dialogs, two docked trays and two floating ones.
    assert_equal 6, S.show_dialogs(false)
    assert(shown.none? { |w| K.visible?(w) })
    assert_empty S.get_visible_dialogs
    assert_equal shown.sort, S.get_active_dialogs
    # The tray panes collapse to their outer edges, the slider hides.
    assert_equal [[0, :height], [0, :height], [0, :width], [0, :width]],
                 d.tray_panes.each_with_index.map { |p, i| extent(p, i) }
    refute K.visible?(d.sliders.first)
    assert(foreign.all? { |w| K.visible?(w) })
    # Hiding again finds nothing, and the panes keep the sizes taken first.
    assert_equal 0, S.show_trays(false)

    assert_equal 6, S.show_dialogs(true)
    assert(shown.all? { |w| K.visible?(w) })
    refute K.visible?(right_tab)
    assert_equal @pane_rects, d.tray_panes.map { |p| K.rect(p) }
    assert K.visible?(d.sliders.first)
    # Nothing more to bring back.
    assert_equal 0, S.show_dialogs(true)
  end

  def extent(pane, index)
    l, t, r, b = K.rect(pane)
    index < 2 ? [b - t, :height] : [r - l, :width]
  end

  def test_ignored_dialogs
    first, second = d.dialogs
    assert_equal true, S.ignore_dialog(second)
    assert_equal true, S.ignore_dialog(second)
    refute_includes S.get_dialogs, second
    assert_equal true, S.include_dialog(second)
    assert_equal false, S.include_dialog(second)
    assert_equal false, S.include_dialog(first) # never ignored
    assert_equal false, S.ignore_dialog(nil)
    error = assert_raises(TypeError) { S.ignore_dialog(0x0FFF_FFF0) }
    assert_equal "Given handle does not reference a valid window!", error.message
    assert_equal false, S.ignore_dialog(d.foreign_windows[:dialog]) if K.capability?(:simulated_processes)

    # Ignored once put away: not brought back, and no longer remembered.
    S.show_dialogs(false)
    S.ignore_dialog(second)
    S.show_dialogs(true)
    assert K.visible?(first)
    refute K.visible?(second)
    S.include_dialog(second)
    assert_equal 0, S.show_dialogs(true)
    refute K.visible?(second)
  ensure
    K.show_window(second, K::SW_SHOW)
  end

  def test_toolbars
    first, second = d.toolbars.sort # listed in ascending handle order
    assert_equal [first, second], S.get_toolbars
    assert_equal [first, second], S.get_visible_toolbars
    assert_empty foreign & S.get_toolbars
    # A tray's mini frame is no toolbar on hosts from 16.
    assert_empty d.floating_trays & S.get_toolbars

    assert_equal 2, S.show_toolbars(false)
    assert_equal [first, second], S.get_toolbars
    assert_empty S.get_visible_toolbars
    assert_equal [first, second], S.get_active_toolbars
    assert_equal true, S.ignore_toolbar(first)
    assert_equal [second], S.get_active_toolbars
    assert_equal 1, S.show_toolbars(true)
    refute K.visible?(first)
    assert K.visible?(second)
    assert_equal true, S.include_toolbar(first)
    assert_equal false, S.include_toolbar(first)
    assert_equal false, S.ignore_toolbar(d.foreign_windows[:toolbar]) if K.capability?(:simulated_processes)
  ensure
    K.show_window(first, K::SW_SHOW)
  end

  def test_a_remembered_toolbar_that_is_gone
    extra = K.create_window(KavroSim::Desktop::MINI_FRAME_CLASS, "Extra", style: K::WS_POPUP | K::WS_VISIBLE,
                                                                         owner: main, width: 100, height: 30)
    K.create_window(KavroSim::Desktop::TOOLBAR_CLASS, "", style: K::WS_CHILD | K::WS_VISIBLE, parent: extra,
                                                          width: 100, height: 30)
    S.show_toolbars(false)
    K.destroy_window(extra)
    # Still remembered (a dialog that is gone is not).
    assert_includes S.get_active_toolbars, extra
    assert_equal 2, S.show_toolbars(true)
  end

  def test_closing
    out = in_own_process(<<~RUBY)
      d = KavroSim::Desktop.build(:docking_pane, version: "21.0.391", dialogs: 2, docked_trays: [:right],
                                                 floating_trays: 1, toolbars: 2, sliders: 1)
      require "#{KavroTest::EXTENSION}"
      S = KAVRO::Sketchup
      K = KavroSim
      first, second = d.dialogs
      pane = d.tray_panes[3]
      before = K.rect(pane)
      hidden = S.show_dialogs(false)
      # The user opens the first dialog again: it is put away and shown, so
      # it is asked to close twice.
      K.show_window(first, K::SW_SHOW)
      closed = S.close_dialogs
      K.pump(10)
      tray_frame = d.floating_trays.first
      docked = d.docked_trays.first
      S.show_toolbars(false)
      K.show_window(d.toolbars.first, K::SW_SHOW)
      toolbars_closed = S.close_toolbars
      K.pump(10)
      p [hidden, closed, K.window?(first), K.window?(second), K.window?(tray_frame),
         K.window?(docked) && !K.visible?(docked), S.show_trays(true), K.rect(pane) == before,
         K.visible?(d.sliders.first), toolbars_closed, d.toolbars.map { |t| K.window?(t) }]
    RUBY
    # 2 dialogs + 2 trays put away; 3 close requests for the dialogs, then
    # the docked tray hidden and the floating one closed; nothing left to
    # bring back, but the pane gets its size again; the slider stays hidden.
    assert_equal "[4, 5, false, false, false, true, 0, true, false, 3, [false, false]]\n", out
  end

  def test_hosts_before_16_toggle_their_own_tool_dialogs
    out = in_own_process(<<~RUBY)
      KavroSim::Host.set_strings("Localizable.strings", "Entity Info" => "Entitätsinformationen")
      d = KavroSim::Desktop.build(:docking_pane, version: "15.3.331", tool_dialogs: ["Entity Info", "Materials"],
                                                 dialogs: 1, floating_trays: 1)
      K = KavroSim
      # Captioned as the host's dialog in English, but this host speaks German.
      stranger = K.create_window("#32770", "Entity Info", style: K::WS_POPUP | K::WS_CAPTION | K::WS_VISIBLE,
                                                         owner: d.main_window, width: 100, height: 100)
      require "#{KavroTest::EXTENSION}"
      S = KAVRO::Sketchup
      toggles = -> { K.messages(d.main_window).count { |m, wp| m == K::WM_COMMAND && wp == 21926 } }
      shown = -> { (d.tool_dialogs + d.dialogs + [stranger]).map { |w| K.visible?(w) } }
      answers = []
      answers << [S.show_dialogs(false), toggles.(), shown.()]
      K.clear_messages(d.main_window)
      answers << [S.show_dialogs(true), toggles.(), shown.()]
      # The host has put its dialogs away; the user opens one again. The
      # toggle then shows the host's dialogs first, and is sent once more.
      K.send_message(d.main_window, K::WM_COMMAND, 21926, 0)
      K.show_window(d.tool_dialogs.first, K::SW_SHOW)
      K.clear_messages(d.main_window)
      answers << [S.show_dialogs(false), toggles.(), shown.()]
      answers << [S.show_trays(false), S.close_trays, K.visible?(d.floating_trays.first)]
      p answers
    RUBY
    assert_equal [[4, 1, [false, false, false, false]], [4, 1, [true, true, true, true]],
                  [3, 2, [false, false, false, false]], [0, 0, true]].inspect + "\n", out
  end

  def test_floating_toolbars_of_each_generation
    # Which of the toolbars and tray frames are toolbars.
    { ":older_frame" => "[[true, true], [true]]",
      ':docking_pane, version: "15.3.331"' => "[[true, true], [true]]",
      ':docking_pane, version: "21.0.391"' => "[[true, true], [false]]",
      ":qt" => "[[true, true], [false]]" }.each do |build, expected|
      out = in_own_process(<<~RUBY)
        d = KavroSim::Desktop.build(#{build}, toolbars: 2, floating_trays: 1, dialogs: 2)
        require "#{KavroTest::EXTENSION}"
        S = KAVRO::Sketchup
        found = S.get_toolbars
        raise "dialogs not found: \#{S.get_dialogs}" unless (d.dialogs - S.get_dialogs).empty?
        p [d.toolbars.map { |t| found.include?(t) }, d.floating_trays.map { |t| found.include?(t) }]
      RUBY
      assert_equal "#{expected}\n", out, build
    end
  end
end
