# frozen_string_literal: true

# What the viewport, the scene tabs, the status and scenes bars and the
# toolbar containers report, once an observer asks for their events.
require "observer_support"

class ViewportAndBarsEventsTest < Minitest::Test
  include ObserverSupport

  def viewport
    S.get_viewport
  end

  def procedure_of(window)
    KAVRO::Window.get_long(window, K::GWLP_WNDPROC)
  end

  def test_the_viewport_is_subclassed_only_while_an_observer_wants_it
    o = Recorder.new(:swp_on_lbutton_down)
    observing(o) { K.click(viewport, 5, 6) }
    K.click(viewport, 7, 8)
    assert_equal [[:swp_on_lbutton_down, 5, 6]], o.log
  end

  # An observer whose respond_to? adds another observer while its own
  # add_observer decides what to subclass: the viewport is subclassed once,
  # its messages reach the host, and it gets its own procedure back.
  def test_an_observer_added_while_the_interest_is_evaluated
    own = procedure_of(viewport)
    added = Recorder.new(:swp_on_lbutton_down)
    adding = Recorder.new(:swp_on_lbutton_down)
    adding.define_singleton_method(:respond_to?) do |name, include_all = false|
      S.add_observer(added) if name == :swp_on_lbutton_down
      super(name, include_all)
    end
    K.clear_messages(viewport)
    observing(adding) { K.click(viewport, 3, 4) }
    S.remove_observer(added)
    assert_equal [[:swp_on_lbutton_down, 3, 4]], adding.log
    assert_equal [[:swp_on_lbutton_down, 3, 4]], added.log
    assert_equal 1, reached(viewport, K::WM_LBUTTONDOWN).size
    assert_equal own, procedure_of(viewport)
  end

  # The host creates its new view before it destroys the old one: the new
  # one becomes the viewport and is subclassed at once, and the old one gets
  # its own procedure back.
  def test_a_new_view_created_while_the_old_one_still_exists
    old = viewport
    own = procedure_of(old)
    left, top, right, bottom = K.rect(old)
    x, y = K.screen_to_client(main, left, top)
    o = Recorder.new(:swp_on_lbutton_down)
    fresh = nil
    observing(o) do
      fresh = K.create_window(K.class_name(old), "", style: K.style(old), ex_style: K.ex_style(old), parent: main,
                                                     x: x, y: y, width: right - left, height: bottom - top,
                                                     id: KavroSim::Desktop::VIEW_ID)
      assert_equal fresh, viewport
      K.click(fresh, 1, 2)
      K.click(old, 5, 6)
    end
    assert_equal [[:swp_on_lbutton_down, 1, 2]], o.log
    assert_equal own, procedure_of(old)
    assert_equal own, procedure_of(fresh)
    K.clear_messages(old)
    K.click(old, 7, 8)
    assert_equal 1, reached(old, K::WM_LBUTTONDOWN).size, "the old view's messages reach it"
  ensure
    if fresh
      K.destroy_window(old)
      KavroSim::Host.viewport_window = fresh if KavroSim::Host.viewport_window == old
    end
  end

  # On Qt hosts the viewport can go while it is subclassed, and the lookup
  # then finds another window: that one is subclassed from its own
  # procedure and gets it back.
  def test_a_qt_viewport_destroyed_while_subclassed
    code = <<~RUBY
      require "kavro_sim"
      K = KavroSim
      K::Desktop.build(:qt)
      require "#{KavroTest::EXTENSION}"
      S = KAVRO::Sketchup
      procedure_of = ->(w) { KAVRO::Window.get_long(w, K::GWLP_WNDPROC) }
      log = []
      o = Object.new
      o.define_singleton_method(:swp_on_lbutton_down) { |x, y| log << [x, y] }
      old = S.get_viewport
      parent = K.parent(old)
      cls = K.class_name(old)
      S.add_observer(o)
      K.destroy_window(old)
      fresh = K.create_window(cls, "", style: K::WS_CHILD | K::WS_VISIBLE, parent: parent, width: 400, height: 300)
      K.watch_user_messages(fresh) # a procedure of its own
      own = procedure_of.call(fresh)
      later = Object.new
      S.add_observer(later)
      K.click(fresh, 9, 9)
      S.remove_observer(later)
      S.remove_observer(o)
      p [S.get_viewport == fresh, log, procedure_of.call(fresh) == own]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[true, [[9, 9]], true]\n", out
  end

  def test_pointer_enter_move_leave_and_buttons_with_vetoes
    buttons = %i[swp_on_lbutton_down swp_on_lbutton_up swp_on_lbutton_double_click swp_on_rbutton_down
                 swp_on_rbutton_up swp_on_mbutton_down swp_on_mbutton_up swp_on_xbutton1_down swp_on_xbutton1_up
                 swp_on_xbutton2_down swp_on_xbutton2_up]
    o = Recorder.new(:swp_on_mouse_enter, :swp_on_mouse_move, :swp_on_mouse_leave, *buttons) do |event, *|
      event == :swp_on_lbutton_down ? 1 : nil
    end
    observing(o) do
      # The pointer starts outside, having left the viewport.
      K.mouse_move(viewport, 1, 1)
      K.mouse_out
      o.log.clear
      K.clear_messages(viewport)
      K.mouse_move(viewport, 10, 10)
      K.mouse_move(viewport, -3, 12) # coordinates are signed
      K.click(viewport, 20, 30)
      K.click(viewport, 21, 31, double: true)
      K.click(viewport, 22, 32, button: :right)
      K.click(viewport, 23, 33, button: :middle)
      K.click(viewport, 24, 34, button: :x1)
      K.click(viewport, 25, 35, button: :x2)
      K.mouse_out
      K.mouse_move(viewport, 40, 41)
    end
    assert_equal [[:swp_on_mouse_enter, 10, 10], [:swp_on_mouse_move, -3, 12], [:swp_on_mouse_move, 20, 30],
                  [:swp_on_lbutton_down, 20, 30], [:swp_on_lbutton_up, 20, 30], [:swp_on_mouse_move, 21, 31],
                  [:swp_on_lbutton_down, 21, 31], [:swp_on_lbutton_up, 21, 31],
                  [:swp_on_lbutton_double_click, 21, 31], [:swp_on_lbutton_up, 21, 31],
                  [:swp_on_mouse_move, 22, 32], [:swp_on_rbutton_down, 22, 32], [:swp_on_rbutton_up, 22, 32],
                  [:swp_on_mouse_move, 23, 33], [:swp_on_mbutton_down, 23, 33], [:swp_on_mbutton_up, 23, 33],
                  [:swp_on_mouse_move, 24, 34], [:swp_on_xbutton1_down, 24, 34], [:swp_on_xbutton1_up, 24, 34],
                  [:swp_on_mouse_move, 25, 35], [:swp_on_xbutton2_down, 25, 35], [:swp_on_xbutton2_up, 25, 35],
                  [:swp_on_mouse_leave, 25, 35], [:swp_on_mouse_enter, 40, 41]], o.log
    # The vetoed presses never reached the host; their releases did.
    assert_equal 0, reached(viewport, K::WM_LBUTTONDOWN).size
    assert_equal 3, reached(viewport, K::WM_LBUTTONUP).size
  end

  def test_wheel_positions_are_relative_to_the_viewport_client_area
    o = Recorder.new(:swp_on_mouse_wheel_rotate, :swp_on_mouse_wheel_tilt)
    observing(o) do
      K.wheel(viewport, 15, 25, 120)
      K.wheel(viewport, 16, 26, -120) # towards the user
      K.wheel(viewport, 17, 27, 240, horizontal: true)
    end
    assert_equal [[:swp_on_mouse_wheel_rotate, 15, 25, 1], [:swp_on_mouse_wheel_rotate, 16, 26, -1],
                  [:swp_on_mouse_wheel_tilt, 17, 27, 1]], o.log
  end

  def test_viewport_border_and_size
    o = Recorder.new(:swo_on_viewport_border_changed, :swo_on_viewport_size)
    ex = K.ex_style(viewport)
    l, t, r, b = K.client_rect(viewport)
    observing(o) do
      K.set_ex_style(viewport, ex & ~K::WS_EX_CLIENTEDGE)
      K.set_ex_style(viewport, ex)
      K.send_message(viewport, K::WM_SIZE, 0, (300 << 16) | 400)
      K.send_message(viewport, K::WM_SIZE, 0, 0) # no size: nothing
    end
    assert_equal [[:swo_on_viewport_border_changed, false], [:swo_on_viewport_border_changed, true],
                  [:swo_on_viewport_size, 400, 300]], o.log
    assert_equal [l, t, r, b], K.client_rect(viewport)
  end

  def test_scene_tabs_filled_emptied_and_pages_selected
    o = Recorder.new(:swo_on_scenes_bar_filled, :swo_on_scenes_bar_emptied, :swo_on_page_selected)
    pages = Sketchup.active_model.pages
    tabs = desktop.scene_tabs
    observing(o) do
      first = pages.add("One")
      second = pages.add("Two")
      assert_equal 1, o.events.count(:swo_on_scenes_bar_filled)
      o.log.clear
      pages.selected_page = first
      assert_equal [[:swo_on_page_selected, second, first, 1, 0]], o.log
      o.log.clear
      # Selecting no tab, which the control takes, is a selection too.
      assert_equal 0, K.select_tab(tabs, -1)
      assert_equal [[:swo_on_page_selected, first, nil, 0, -1]], o.log
      o.log.clear
      pages.erase(second)
      pages.erase(first)
      # A deletion that fails and a selection the control refuses report nothing.
      K.delete_tab(tabs, 0)
      K.select_tab(tabs, 5)
      run_posts
      assert_equal [:swo_on_scenes_bar_emptied], o.events
    end
  end

  def test_a_vetoed_tab_click_swallows_the_press_and_its_release
    pages = Sketchup.active_model.pages
    first = pages.add("First")
    second = pages.add("Second")
    pages.selected_page = first
    veto = true
    o = Recorder.new(:swp_on_page_selected) { veto ? 1 : nil }
    tabs = desktop.scene_tabs
    observing(o) do
      K.clear_messages(tabs)
      K.click_tab(tabs, 1)
      assert_equal 0, K.selected_tab(tabs)
      assert_empty reached(tabs, K::WM_LBUTTONDOWN) + reached(tabs, K::WM_LBUTTONUP)
      veto = false
      K.click_tab(tabs, 1)
      assert_equal 1, K.selected_tab(tabs)
    end
    assert_equal [[:swp_on_page_selected, first, second, 0, 1]] * 2, o.log
    assert_equal second, pages.selected_page
  ensure
    pages.erase(second)
    pages.erase(first)
  end

  def test_page_events_without_an_active_model_give_no_pages
    o = Recorder.new(:swo_on_page_selected)
    tabs = desktop.scene_tabs
    K.insert_tab(tabs, 0, "A")
    K.insert_tab(tabs, 1, "B")
    KavroSim::Host.active_model = false
    observing(o) { K.select_tab(tabs, 1) }
    assert_empty o.log
  ensure
    KavroSim::Host.active_model = true
    K.delete_tab(tabs, 1)
    K.delete_tab(tabs, 0)
  end

  def test_status_bar_and_scenes_bar_visibility
    o = Recorder.new(:swo_on_status_bar_visibility_changed, :swo_on_scenes_bar_visibility_changed)
    status = S.get_status_bar
    style = K.style(status)
    observing(o) do
      K.show_window(status, K::SW_HIDE)
      K.show_window(status, K::SW_SHOW)
      # The status bar hears of a change of its style bit too.
      K.set_style(status, style & ~K::WS_VISIBLE)
      K.set_style(status, style)
      K.show_window(S.get_scenes_bar, K::SW_HIDE)
      K.show_window(S.get_scenes_bar, K::SW_SHOW)
    end
    assert_equal [[:swo_on_status_bar_visibility_changed, false], [:swo_on_status_bar_visibility_changed, true]] * 2 +
                 [[:swo_on_scenes_bar_visibility_changed, false], [:swo_on_scenes_bar_visibility_changed, true]],
                 o.log
  end

  def test_toolbar_containers_filled_emptied_and_visibility
    o = Recorder.new(:swo_on_toolbar_container_filled, :swo_on_post_toolbar_container_filled,
                     :swo_on_toolbar_container_emptied, :swo_on_toolbar_container_visibility_changed)
    top = S.get_toolbar_containers[0]
    toolbar = K.children(top).first
    l, t, r, b = K.client_rect(top)
    observing(o) do
      K.show_window(toolbar, K::SW_HIDE)
      K.send_message(top, K::WM_SIZE, 0, 0) # shrunk to nothing ...
      run_posts
      K.show_window(toolbar, K::SW_SHOW)
      K.send_message(top, K::WM_SIZE, 0, ((b - t) << 16) | (r - l))
      run_posts
      # ... and a change undone within 10 ms reports nothing.
      K.show_window(toolbar, K::SW_HIDE)
      K.send_message(top, K::WM_SIZE, 0, 0)
      K.show_window(toolbar, K::SW_SHOW)
      K.send_message(top, K::WM_SIZE, 0, ((b - t) << 16) | (r - l))
      run_posts
      K.show_window(top, K::SW_HIDE)
      K.show_window(top, K::SW_SHOW)
    end
    assert_equal [[:swo_on_toolbar_container_emptied, 1], [:swo_on_toolbar_container_filled, 1],
                  [:swo_on_post_toolbar_container_filled, 1], [:swo_on_toolbar_container_visibility_changed, 1, false],
                  [:swo_on_toolbar_container_visibility_changed, 1, true]], o.log
  end
end
