# frozen_string_literal: true

# Finding the host's windows at load, for each host generation and the
# windows that stand in the way. Discovery runs once per process, so each
# desktop is built and probed in a fresh interpreter.
require "helper"

class HostDiscoveryTest < Minitest::Test
  # What the extension found, as names of the desktop's own windows.
  PROBE = <<~RUBY
    S = KAVRO::Sketchup
    names = { d.main_window => "main", d.viewport => "viewport", d.status_bar => "status",
              d.scenes_bar => "scenes" }
    d.dock_panes.each_with_index { |h, i| names[h] = "pane\#{i + 1}" }
    name = ->(h) { h.nil? ? nil : names.fetch(h, "other") }
    p [name[S.get_main_window], name[S.get_viewport], name[S.get_status_bar], name[S.get_scenes_bar],
       S.get_toolbar_containers.map(&name), S.get_menu_bar == d.menu_bar,
       S.get_thread_id == KavroSim.thread_id, S.get_process_id == Process.pid]
  RUBY

  def probe(build, extension: KavroTest::EXTENSION, before: "")
    code = <<~RUBY
      require "kavro_sim"
      #{before}
      d = KavroSim::Desktop.build(#{build})
      require "#{extension}"
      #{PROBE}
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    eval(out) # rubocop:disable Security/Eval
  end

  FOUR_PANES = %w[pane1 pane2 pane3 pane4].freeze

  def test_each_generation_finds_its_frame_bars_containers_and_viewport
    cases = {
      ":docking_pane" => ["main", "viewport", "status", "scenes", FOUR_PANES, true, true, true],
      ':docking_pane, version: "15.3.331"' => ["main", "viewport", "status", "scenes", FOUR_PANES, true, true, true],
      ":older_frame" => ["main", "viewport", "status", "scenes", FOUR_PANES, true, true, true],
      ':older_frame, version: "6.4.112"' => ["main", "viewport", "status", "scenes", FOUR_PANES, true, true, true],
      # Qt: no bars, no panes; the viewport is the last Qt window at depth 9.
      ":qt" => ["main", "viewport", nil, nil, [nil] * 4, true, true, true],
    }
    cases.each { |build, expected| assert_equal expected, probe(build), build }
  end

  # Ten dock panes: the first four are the toolbar containers, the next four
  # the tray dock panes (slots 5 to 8, which putting the trays away
  # collapses), the last two are counted and kept nowhere. Each pane holds a
  # window, so a pane in a wrong slot would be collapsed too.
  def test_ten_dock_panes_fill_the_eight_slots_in_order
    assert_equal FOUR_PANES, probe(":docking_pane, dock_panes: 10")[4]
    code = <<~RUBY
      require "kavro_sim"
      K = KavroSim
      d = K::Desktop.build(:docking_pane, version: "21.0.391", dock_panes: 10, docked_trays: %i[top bottom left right])
      d.dock_panes[8, 2].each do |pane|
        K.create_window("KvPaneContent", "", style: K::WS_CHILD | K::WS_VISIBLE, parent: pane, width: 20, height: 20)
      end
      require "#{KavroTest::EXTENSION}"
      before = d.dock_panes.map { |pane| K.rect(pane) }
      KAVRO::Sketchup.show_trays(false)
      p d.dock_panes.each_index.map { |i| K.rect(d.dock_panes[i]) != before[i] }
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "#{([false] * 4 + [true] * 4 + [false] * 2).inspect}\n", out
  end

  def test_owned_dialogs_and_decoys_lead_to_the_host_frame
    # Dialogs stand above the frame; an "Afx:" class without ":b:" and (on the
    # substitute) a host frame of another process stand above it too.
    found = probe(":docking_pane, dialogs: 2, decoys: true")
    assert_equal %w[main viewport status scenes], found[0, 4]
  end

  def test_the_reduced_variant_takes_only_the_older_qt_viewport_classes
    build = ':qt, qt_viewport_class: "Qt652QWindowIcon"'
    assert_equal "viewport", probe(build)[1]
    # The reduced variant passes the newer class over and keeps the last
    # window of the older classes at that depth.
    assert_equal "other", probe(build, extension: "kavrolib27_win64")[1]
  end

  def test_without_a_host_main_window_every_catalogue_entry_is_nil
    code = <<~RUBY
      require "kavro_sim"
      require "#{KavroTest::EXTENSION}"
      S = KAVRO::Sketchup
      p [S.get_main_window, S.get_viewport, S.get_status_bar, S.get_scenes_bar, S.get_toolbar_containers,
         S.get_menu_bar, S.get_module_handle, S.get_thread_id]
      o = Object.new
      p [S.add_observer(o), S.remove_observer(o)]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[nil, nil, nil, nil, [nil, nil, nil, nil], nil, nil, nil]\n[true, true]\n", out
  end

  def test_the_viewport_is_found_again_after_the_host_replaced_it
    code = <<~RUBY
      require "kavro_sim"
      d = KavroSim::Desktop.build(:docking_pane)
      require "#{KavroTest::EXTENSION}"
      old = KAVRO::Sketchup.get_viewport
      fresh = d.replace_viewport
      p [old == d.viewport, KAVRO::Sketchup.get_viewport == fresh, fresh != old]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[false, true, true]\n", out
  end
end
