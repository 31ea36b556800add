# frozen_string_literal: true

require "helper"
require "kavro_sim"

# The driver and the desktop it builds, seen from Ruby.
class SimDriverTest < Minitest::Test
  K = KavroSim

  # One desktop for the whole file, built on first use.
  def self.desktop
    @desktop ||= KavroSim::Desktop.build(:docking_pane)
  end

  def desktop
    self.class.desktop
  end

  def popup(class_name = "KvDriverTest", text = "")
    K.create_window(class_name, text, style: K::WS_POPUP)
  end

  def test_docking_pane_desktop_has_the_host_windows_in_place
    d = desktop
    main = d.main_window
    assert_match(/\AAfx:.*:b:/, K.class_name(main))
    assert_nil K.parent(main)
    assert K.visible?(main)
    assert_equal "Untitled - SketchUp Pro 2021", K.text(main)
    assert_equal d.menu_bar, K.menu(main)
    assert_equal [K.thread_id, K.process_id], K.thread_process(main)

    assert_equal "AfxFrameOrView140u", K.class_name(d.viewport)
    assert K.class_name(d.status_bar).start_with?("Afx:RibbonStatusBar")
    assert_equal "msctls_statusbar32", K.class_name(d.scenes_bar)
    assert_equal [d.scene_tabs], K.children(d.scenes_bar)
    assert_equal "SysTabControl32", K.class_name(d.scene_tabs)
    [d.viewport, d.status_bar, d.scenes_bar, *d.dock_panes].each do |h|
      assert_equal main, K.parent(h)
      assert K.visible?(h)
    end

    assert_equal 4, d.dock_panes.size
    assert_equal d.dock_panes, K.children(main).select { |h| K.class_name(h).start_with?("Afx:DockPane") }
    d.dock_panes.each do |pane|
      toolbars = K.children(pane)
      assert_equal 1, toolbars.size
      assert K.visible?(toolbars.first)
    end

    # Top and bottom panes span the frame, the side panes flank the view.
    top, bottom, left, right = d.dock_panes.map { |h| K.rect(h) }
    view = K.rect(d.viewport)
    assert_operator top[3], :<=, view[1]
    assert_operator bottom[1], :>=, view[3]
    assert_equal left[2], view[0]
    assert_equal right[0], view[2]
    main_rect = K.rect(main)
    assert(view.each_slice(2).all? { |x, y| x.between?(main_rect[0], main_rect[2]) && y.between?(main_rect[1], main_rect[3]) })
  end

  def test_version_comes_from_the_argument_then_the_host_then_the_default
    assert_equal "21.0.391", desktop.version
    assert_equal "21.0.391", Sketchup.version
    chosen = KavroSim::Desktop.build(version: "17.0.2")
    assert_equal "17.0.2", Sketchup.version
    assert_equal "Untitled - SketchUp Pro 2017", K.text(chosen.main_window)
    chosen.destroy
    refute K.window?(chosen.main_window)

    KavroSim::Host.version = "19.1.1"
    preset = KavroSim::Desktop.build
    assert_equal "19.1.1", preset.version
    preset.destroy
  ensure
    KavroSim::Host.version = "21.0.391"
  end

  def test_unknown_generations_and_options_are_refused
    assert_raises(ArgumentError) { KavroSim::Desktop.build(:nope) }
    assert_raises(ArgumentError) { KavroSim::Desktop.build(:docking_pane, dock_panes: 40) }
    e = assert_raises(ArgumentError) { KavroSim::Desktop.build(:docking_pane, version: "23.1.340") }
    assert_match(/no docking_pane host/, e.message)
  end

  def test_older_frame_and_qt_desktops
    older = KavroSim::Desktop.build(:older_frame, version: "7.1.2")
    assert_equal "AfxFrameOrView80u", K.class_name(older.viewport)
    assert_equal %w[msctls_statusbar32] * 2, [older.status_bar, older.scenes_bar].map { |h| K.class_name(h) }
    assert_empty K.children(older.status_bar)
    assert_equal ["AfxControlBar80u"] * 4, older.dock_panes.map { |h| K.class_name(h) }
    older.destroy

    KavroSim::Host.version = nil
    qt = KavroSim::Desktop.build(:qt)
    assert_equal "24.0.594", qt.version
    depth = 0
    w = qt.viewport
    depth += 1 while (w = K.parent(w)) != qt.main_window
    assert_equal 9, depth
    assert_equal "Qt5155QWindowIcon", K.class_name(qt.viewport)
    assert_empty qt.dock_panes
    assert_nil qt.status_bar
    qt.destroy
  ensure
    KavroSim::Host.version = "21.0.391"
  end

  def test_scene_tabs_follow_the_pages_and_clicks_select_pages
    tabs = desktop.scene_tabs
    pages = Sketchup.active_model.pages
    a = pages.add("A")
    b = pages.add("B")
    assert_equal [2, 1, %w[A B]], [K.tab_count(tabs), K.selected_tab(tabs), [K.tab_text(tabs, 0), K.tab_text(tabs, 1)]]
    pages.selected_page = a
    assert_equal 0, K.selected_tab(tabs)
    K.click_tab(tabs, 1)
    assert_equal [1, b], [K.selected_tab(tabs), pages.selected_page]
    pages.erase(a)
    assert_equal [1, "B"], [K.tab_count(tabs), K.tab_text(tabs, 0)]
    pages.erase(b)
    assert_equal 0, K.tab_count(tabs)
  end

  def test_menu_bars_with_nested_submenus
    bar = K.create_menu_bar(["File", ["Edit", [["&Undo\tCtrl+Z", 201], [nil], ["More", [["Deep", 202]]]]]])
    h = popup
    assert K.set_menu(h, bar)
    assert_equal bar, K.menu(h)
    assert_raises(TypeError) { K.create_menu_bar([["Edit", [[1, 2]]]]) }
    K.destroy_window(h)
  end

  def test_keys_typed_and_keys_a_window_handles_itself
    h = K.create_window("KvDriverTest", "", style: K::WS_POPUP | K::WS_VISIBLE, width: 100, height: 100)
    K.activate(h)
    K.clear_messages(h)
    K.type_text("a!\u2764")
    K.host_handles(h, "S".ord, 555, ctrl: true)
    K.press_key("S".ord, ctrl: true)
    K.press_key("S".ord)
    chars = K.messages(h).select { |m, *| m == K::WM_CHAR }.map { |_, wp, _| wp }
    assert_equal ["a".ord, "!".ord, 0x2764, 0x13, "s".ord], chars # Ctrl+S types a control character too
    assert_equal [555], K.commands(h)
    assert_raises(ArgumentError) { K.keyboard_layout = :dvorak }
  ensure
    K.host_handles(h, "S".ord, nil, ctrl: true)
    K.destroy_window(h)
  end

  def test_message_log_survives_the_window
    h = popup("KvDriverTest", "first")
    log = K.messages(h).map(&:first)
    assert_equal [K::WM_NCCREATE, K::WM_NCCALCSIZE, K::WM_CREATE, K::WM_SIZE, K::WM_MOVE], log

    K.clear_messages(h)
    assert_equal 1, K.send_message(h, K::WM_SETTEXT, 0, "Ünïcode")
    assert_equal "Ünïcode", K.text(h)
    assert_equal [K::WM_SETTEXT], K.messages(h).map(&:first)

    assert K.destroy_window(h)
    refute K.window?(h)
    assert_equal [K::WM_DESTROY, K::WM_NCDESTROY], K.messages(h).map(&:first).last(2)
    refute K.destroy_window(h)
  end

  def test_built_in_classes_are_logged_through_a_subclass
    parent = popup
    tabs = K.create_window("SysTabControl32", "", style: K::WS_CHILD, parent: parent, id: 12)
    K.send_message(tabs, K::WM_USER + 1, 2, 3)
    assert_equal [[K::WM_USER + 1, 2, 3]], K.messages(tabs)
    assert_equal parent, K.parent(tabs)
    K.destroy_window(parent)
  end

  def test_posted_message_arrives_when_the_loop_runs
    h = popup
    K.clear_messages(h)
    assert K.post_message(h, K::WM_USER + 5, 7, -3)
    assert_empty K.messages(h)
    dispatched = K.pump(0)
    # Real Win32 has messages of its own waiting too.
    K.capability?(:virtual_clock) ? assert_equal(1, dispatched) : assert_operator(dispatched, :>=, 1)
    assert_equal [[K::WM_USER + 5, 7, -3]], K.messages(h)
    K.destroy_window(h)
    refute K.post_message(h, K::WM_USER, 0, 0)
  end

  def test_timer_fires_while_the_loop_runs
    h = popup
    K.clear_messages(h)
    assert_equal 9, K.set_timer(h, 9, 100)
    start = K.tick_count
    K.pump(350)
    timers = K.messages(h)
    if K.capability?(:virtual_clock)
      # The substitute's clock moves only with the loop, so the count is exact.
      assert_equal start + 350, K.tick_count
      assert_equal [[K::WM_TIMER, 9, 0]] * 3, timers
    else
      assert_operator K.tick_count, :>=, start + 350
      assert_includes 2..4, timers.size
      assert_equal [[K::WM_TIMER, 9, 0]], timers.uniq
    end
    assert K.kill_timer(h, 9)
    K.pump(300)
    assert_equal timers.size, K.messages(h).size
    K.destroy_window(h)
  end

  def test_windows_of_simulated_processes_and_threads
    unless K.capability?(:simulated_processes)
      assert_raises(NotImplementedError) { K.create_process("C:/Program Files/Other/other.exe") }
      skip "real Win32 has no processes that stand for other programs"
    end
    pid = K.create_process("C:/Program Files/Other/other.exe")
    refute_equal K.process_id, pid
    tid = K.create_thread(pid)
    h = K.create_window("KvOther", "Other", style: K::WS_POPUP, process: pid)
    t = K.create_window("KvOther", "Other 2", style: K::WS_POPUP, process: pid, thread: tid)
    assert_equal [K.primary_thread(pid), pid], K.thread_process(h)
    assert_equal [tid, pid], K.thread_process(t)
    assert_equal Process.pid, K.process_id
    assert K.destroy_window(h)
    assert K.destroy_window(t)
    assert_raises(ArgumentError) { K.create_window("KvOther", process: 4) }
    assert_raises(ArgumentError) { K.create_thread(4) }
  end

  def test_bad_arguments_raise_before_anything_is_created
    assert_raises(ArgumentError) { K.create_window("KvDriverTest", style: K::WS_CHILD) }
    assert_raises(ArgumentError) { K.create_window("KvDriverTest", colour: 1) }
    assert_raises(TypeError) { K.create_window("KvDriverTest", parent: "main") }
    assert_raises(ArgumentError) { K.create_window("") }
  end
end
