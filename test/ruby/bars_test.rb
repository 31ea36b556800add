# frozen_string_literal: true

# The bars around the drawing area: the status bar, the scenes bar and its
# tabs, the four toolbar containers, and the layout refresh that follows a
# change.
require "observer_support"

class BarsTest < Minitest::Test
  include ObserverSupport

  def status
    S.get_status_bar
  end

  def scenes
    S.get_scenes_bar
  end

  def containers
    S.get_toolbar_containers
  end

  def toolbar_of(container)
    K.children(container).first
  end

  def setup
    super
    @container_rects = containers.map { |c| K.rect(c) }
  end

  def teardown
    K.show_window(status, K::SW_SHOW)
    K.show_window(scenes, K::SW_SHOW)
    containers.each_with_index do |c, i|
      K.show_window(toolbar_of(c), K::SW_SHOW)
      K.show_window(c, K::SW_SHOW)
      l, t, r, b = @container_rects[i]
      K.move_window(c, *K.screen_to_client(main, l, t), r - l, b - t)
    end
    pages = Sketchup.active_model.pages
    pages.to_a.each { |page| pages.erase(page) }
  end

  def test_the_status_bar_is_shown_and_hidden_by_its_style_bit
    o = Recorder.new(:swo_on_status_bar_visibility_changed)
    observing(o) do
      assert_equal true, S.show_status_bar(false)
      assert_equal false, S.show_status_bar(nil)
      refute S.is_status_bar_visible?
      assert_equal 0, K.style(status) & K::WS_VISIBLE
      assert_equal true, S.show_status_bar(true, false)
      assert S.is_status_bar_visible?
    end
    assert_equal [[:swo_on_status_bar_visibility_changed, false], [:swo_on_status_bar_visibility_changed, true]],
                 o.log
    error = assert_raises(ArgumentError) { S.show_status_bar(true, true, true) }
    assert_equal "Wrong number of arguments! Expected 1..2 arguments.", error.message
  end

  def test_the_layout_refresh_follows_unless_the_caller_declines
    K.clear_messages(main)
    S.show_status_bar(false, false)
    refute reached(main, K::WM_SIZE).any? { |_, wp, lp| wp == K::SIZE_RESTORED && lp.zero? }
    S.show_status_bar(true)
    # The frame lays itself out while it takes no input, and is redrawn.
    assert_equal [[K::WM_SIZE, K::SIZE_RESTORED, 0]], reached(main, K::WM_SIZE)
    assert_equal [0, 1], reached(main, K::WM_ENABLE).map { |_, wp, _| wp }
    refute_empty reached(main, K::WM_NCPAINT)
    refute_empty reached(S.get_viewport, K::WM_PAINT)
    # A frame that was disabled stays disabled.
    K.set_style(main, K.style(main) | K::WS_DISABLED)
    S.show_status_bar(false)
    refute_equal 0, K.style(main) & K::WS_DISABLED
  ensure
    K.set_style(main, K.style(main) & ~K::WS_DISABLED)
  end

  def test_an_empty_scenes_bar_is_never_shown
    assert S.is_scenes_bar_empty?
    assert_equal true, S.show_scenes_bar(false)
    assert_equal false, S.show_scenes_bar(false)
    assert_equal false, S.show_scenes_bar(true)
    refute S.is_scenes_bar_visible?
    Sketchup.active_model.pages.add("One")
    assert S.is_scenes_bar_filled?
    refute S.is_scenes_bar_empty?
    assert_equal true, S.show_scenes_bar(true)
    assert S.is_scenes_bar_visible?
    error = assert_raises(ArgumentError) { S.show_scenes_bar }
    assert_equal "Wrong number of arguments! Expected 1..2 arguments.", error.message
  end

  def test_activating_a_scene_tab
    assert_equal false, S.activate_scenes_bar_tab(0) # no tabs
    pages = Sketchup.active_model.pages
    first = pages.add("One")
    second = pages.add("Two")
    pages.selected_page = first
    tabs = desktop.scene_tabs
    o = Recorder.new(:swo_on_page_selected)
    observing(o) do
      assert_equal true, S.activate_scenes_bar_tab(1)
      assert_equal 1, K.selected_tab(tabs)
      # An index outside the tabs changes nothing.
      K.clear_messages(tabs)
      [2, -1].each { |index| assert_equal false, S.activate_scenes_bar_tab(index) }
      assert_equal [K::TCM_GETITEMCOUNT], K.messages(tabs).map(&:first).uniq
      assert_equal 1, K.selected_tab(tabs)
    end
    assert_equal [[:swo_on_page_selected, first, second, 0, 1]], o.log
  end

  def test_a_container_is_fitted_to_its_toolbars_or_collapsed
    top, bottom, = containers
    _, top_of_top, = K.rect(top)
    _, _, _, toolbar_bottom = K.rect(toolbar_of(top))
    o = Recorder.new(:swo_on_toolbar_container_visibility_changed)
    observing(o) do
      assert_equal true, S.show_toolbar_container(1, false)
      refute K.visible?(top)
      _, t, _, b = K.rect(top)
      assert_equal [top_of_top, top_of_top], [t, b] # collapsed to its outer edge
      assert_equal true, S.show_toolbar_container(1, true)
      assert_equal [top_of_top, toolbar_bottom], K.rect(top).values_at(1, 3) # as tall as its toolbar
      assert_equal false, S.show_toolbar_container(1, true)
    end
    assert_equal [[:swo_on_toolbar_container_visibility_changed, 1, false],
                  [:swo_on_toolbar_container_visibility_changed, 1, true]], o.log

    # A bottom container without a visible toolbar keeps its outer edge and
    # gets no height, never a negative one.
    _, _, _, bottom_edge = K.rect(bottom)
    K.show_window(toolbar_of(bottom), K::SW_HIDE)
    assert_equal true, S.show_toolbar_container(2, true)
    assert_equal [bottom_edge, bottom_edge], K.rect(bottom).values_at(1, 3)
  end

  def test_bar_values_are_clamped_and_five_takes_only_filled_containers
    assert_equal true, S.show_toolbar_container(0, false) # the top one
    assert_equal [false, true, true, true], containers.map { |c| K.visible?(c) }
    K.show_window(toolbar_of(containers[2]), K::SW_HIDE) # the left one holds nothing
    assert_equal true, S.show_toolbar_container(5, false)
    assert_equal [false, false, true, false], containers.map { |c| K.visible?(c) }
    assert_equal true, S.show_toolbar_container(9, true) # all four
    assert_equal [true] * 4, containers.map { |c| K.visible?(c) }
    assert_equal false, S.show_toolbar_container(9, true, false)
  end

  def test_container_queries
    K.show_window(toolbar_of(containers[2]), K::SW_HIDE) # left: empty
    S.show_toolbar_container(4, false) # right: filled but hidden
    expected = {
      visible: { 1 => true, 2 => true, 3 => true, 4 => false, 5 => true, 6 => false, 7 => false },
      filled: { 1 => true, 2 => true, 3 => false, 4 => true, 5 => true, 6 => false },
      empty: { 1 => false, 2 => false, 3 => true, 4 => false, 5 => true, 6 => false }
    }
    got = expected.to_h do |kind, bars|
      [kind, bars.keys.to_h { |bar| [bar, S.public_send(:"is_toolbar_container_#{kind}?", bar)] }]
    end
    assert_equal expected, got
    # 7: every container that holds a visible toolbar is visible, also when none does.
    containers.each { |c| K.show_window(toolbar_of(c), K::SW_HIDE) }
    assert_equal true, S.is_toolbar_container_visible?(7)
    assert_equal true, S.is_toolbar_container_empty?(6)
  end

  def test_bar_value_errors
    { visible: [0, 8, -1], filled: [0, 7], empty: [0, 7] }.each do |kind, bars|
      highest = kind == :visible ? 7 : 6
      bars.each do |bar|
        error = assert_raises(TypeError) { S.public_send(:"is_toolbar_container_#{kind}?", bar) }
        assert_equal "Given bar value is invalid! Expected a Fixnum value between 1 and #{highest}.", error.message
      end
    end
    error = assert_raises(ArgumentError) { S.show_toolbar_container(1) }
    assert_equal "Wrong number of arguments! Expected 2..3 arguments.", error.message
  end

  def test_other_generations
    # Hosts before 13 hide a container but leave its size; Qt hosts have no
    # containers and answer false for any arguments, a wrong count included.
    { ":older_frame" => "[true, :error, :error, false, true, false]\n",
      ":qt" => "[false, false, false, nil, nil, true]\n" }.each do |generation, expected|
      code = <<~RUBY
        require "kavro_sim"
        d = KavroSim::Desktop.build(#{generation})
        require "#{KavroTest::EXTENSION}"
        S = KAVRO::Sketchup
        top = d.dock_panes.first
        before = top && KavroSim.rect(top)
        p [S.show_toolbar_container(1, false), (S.show_toolbar_container rescue :error),
           (S.show_toolbar_container(1, 2, 3, 4) rescue :error), top && KavroSim.visible?(top),
           top && KavroSim.rect(top) == before, S.is_toolbar_container_visible?(7)]
      RUBY
      out, err, ok = KavroTest.ruby(code)
      assert ok, err
      assert_equal expected, out, generation
    end
  end

  # A function that changes a window answers true only when it changed
  # something: without the window it would change (no host main window, the
  # menu bar and status bar a Qt host lacks, a container slot no pane fills)
  # it answers false however often it is called, and the queries tell what is
  # there. The layout refresh reaches no other program's window.
  def test_without_the_window_nothing_is_changed
    calls = {
      "nil" => "S.set_menu_bar(false), S.set_menu_bar(false), S.set_menu_bar(true), S.is_menu_bar_set?,
                S.show_status_bar(true), S.show_status_bar(true), S.is_status_bar_visible?, S.show_scenes_bar(true),
                S.is_scenes_bar_empty?, S.activate_scenes_bar_tab(0), S.show_toolbar_container(3, true),
                S.show_toolbar_container(6, true), S.is_toolbar_container_filled?(5), S.set_viewport_border(true),
                S.is_viewport_border_set?, S.is_full_screen?, S.switch_full_screen(false), S.switch_full_screen(true),
                S.maximize, S.minimize, S.restore, S.is_maximized?, S.is_minimized?, S.is_restored?",
      ":qt" => "S.set_menu_bar(false), S.set_menu_bar(false), S.set_menu_bar(true), S.is_menu_bar_set?,
                S.show_status_bar(true), S.show_status_bar(true), S.is_status_bar_visible?",
      ":docking_pane, dock_panes: 2" => "S.show_toolbar_container(3, true), S.show_toolbar_container(3, true),
                                        S.show_toolbar_container(4, false), S.is_toolbar_container_visible?(3)"
    }
    expected = {
      "nil" => [false, false, false, false, false, false, false, false, true, false, false, false, false, false,
                false, false, false, false, false, false, false, false, false, false],
      ":qt" => [false] * 7,
      ":docking_pane, dock_panes: 2" => [false] * 4
    }
    calls.each do |build, list|
      code = <<~RUBY
        require "kavro_sim"
        K = KavroSim
        #{build == 'nil' ? '' : "KavroSim::Desktop.build(#{build})"}
        # Another program's window: no layout refresh may reach it.
        other = K.create_window("OtherFrame", "Other", style: K::WS_OVERLAPPEDWINDOW | K::WS_VISIBLE,
                                                       x: 10, y: 10, width: 300, height: 200)
        require "#{KavroTest::EXTENSION}"
        S = KAVRO::Sketchup
        K.clear_messages(other)
        p [#{list}]
        p K.messages(other).map(&:first) & [K::WM_PAINT, K::WM_NCPAINT]
      RUBY
      out, err, ok = KavroTest.ruby(code)
      assert ok, err
      assert_equal "#{expected.fetch(build).inspect}\n[]\n", out, build
    end
  end
end
