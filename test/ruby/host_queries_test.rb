# frozen_string_literal: true

# What a plug-in asks KAVRO::Sketchup about the host: its executable and
# registry root, the viewport's geometry, activation, the windows of the
# host process found by caption or class name, and the main window's caption
# and closing.
require "observer_support"
require "rbconfig"

class HostQueriesTest < Minitest::Test
  include ObserverSupport

  WINDOWS = RbConfig::CONFIG["host_os"].match?(/mswin|mingw|cygwin/)

  def same_path(a, b)
    WINDOWS ? a.casecmp?(b) : a == b
  end

  def test_the_host_executable_path_and_name
    path = S.get_executable_path
    name = S.get_executable_name
    refute_includes path, "\\"
    assert same_path(File.expand_path(RbConfig.ruby), path), "#{path} is not #{RbConfig.ruby}"
    assert same_path(File.basename(RbConfig.ruby), name)
    assert_equal Encoding::UTF_8, path.encoding
  end

  def test_the_executable_queries_answer_nil_when_the_process_cannot_be_opened
    skip "real Win32 lets a process always open itself" unless K.capability?(:simulated_processes)
    K.deny_process_access(Process.pid, K::PROCESS_VM_READ)
    assert_nil S.get_executable_path
    assert_nil S.get_executable_name
  ensure
    K.deny_process_access(Process.pid, 0) if K.capability?(:simulated_processes)
  end

  def test_the_registry_root_follows_the_major_version
    assert_equal "HKEY_CURRENT_USER/Software/SketchUp/SketchUp 2021/", S.get_registry_path
    code = <<~RUBY
      require "kavro_sim"
      KavroSim::Host.version = ARGV[0]
      require "#{KavroTest::EXTENSION}"
      print KAVRO::Sketchup.get_registry_path
    RUBY
    {
      "5.0.260" => "HKEY_CURRENT_USER/Software/Google/Google SketchUp5/",
      "6.4.112" => "HKEY_CURRENT_USER/Software/Google/SketchUp6/",
      "8.0.16846" => "HKEY_CURRENT_USER/Software/Google/SketchUp8/",
      "23.1.340" => "HKEY_CURRENT_USER/Software/SketchUp/SketchUp 2023/",
    }.each do |version, root|
      out, err, ok = KavroTest.ruby("ARGV.replace([#{version.inspect}])\n#{code}")
      assert ok, err
      assert_equal root, out, version
    end
  end

  # The viewport's client area on the screen, as the driver reads it.
  def client_area(window)
    left, top = K.client_to_screen(window, 0, 0)
    _, _, width, height = K.client_rect(window)
    [left, top, left + width, top + height]
  end

  def test_viewport_geometry_is_its_client_area_on_the_screen
    rect = client_area(desktop.viewport)
    assert_equal rect, S.get_viewport_rect
    assert_equal rect[0, 2], S.get_viewport_origin
    assert_equal [rect[2] - rect[0], rect[3] - rect[1]], S.get_viewport_size

    # An odd width halves toward zero; the centre is the viewport's own.
    left, top, right, bottom = K.rect(desktop.viewport)
    x, y = K.screen_to_client(main, left, top)
    edge_x = right - left - (rect[2] - rect[0])
    edge_y = bottom - top - (rect[3] - rect[1])
    K.move_window(desktop.viewport, x, y, 801 + edge_x, 601 + edge_y)
    assert_equal [801, 601], S.get_viewport_size
    assert_equal [400, 300], S.get_viewport_center
  ensure
    K.move_window(desktop.viewport, x, y, right - left, bottom - top) if x
  end

  def test_activation_of_the_host
    K.activate(main)
    assert S.is_main_window_active?
    assert S.is_active?
    dialog = K.create_window("#32770", "Dialog", style: K::WS_POPUP | K::WS_VISIBLE, owner: main, width: 50,
                                                 height: 50)
    K.activate(dialog)
    refute S.is_main_window_active?
    assert S.is_active?, "a window of the host process is active"
  ensure
    K.destroy_window(dialog) if dialog
    K.activate(main)
  end

  def test_searches_by_caption_full_partial_and_case
    caption = K.text(main) # "Untitled - SketchUp Pro 2021"
    longer = "#{caption} (read only)"
    cases = [
      [[caption], main],
      [[caption.upcase], nil],
      [[caption.upcase, true, false], main],
      [[longer], nil],
      [[longer, false], main], # the window's caption lies within the text given
      [[longer.downcase, false], nil],
      [[longer.downcase, false, false], main],
      [["SketchUp", false], nil], # a part of the caption is no match
    ]
    cases.each { |args, expected| assert_same expected, S.find_window_by_caption(*args), args.inspect }

    # A window of the host without a caption, ahead of the frame in the
    # enumeration, is no partial match for any text.
    blank = K.create_window("KvBlank", "", style: K::WS_POPUP | K::WS_VISIBLE, width: 10, height: 10)
    assert_equal main, S.find_window_by_caption(longer, false)
    assert_equal blank, S.find_window_by_class_name("KvBlank")
  ensure
    K.destroy_window(blank) if blank
  end

  def test_searches_by_class_name_and_among_children
    klass = K.class_name(main)
    assert_equal main, S.find_window_by_class_name(klass)
    assert_equal main, S.find_window_by_class_name("#{klass}!", false)
    tabs_class = K.class_name(desktop.scene_tabs)
    # The scene tabs are a grandchild of the frame: only found with descendants.
    assert_nil S.find_child_window_by_class_name(main, tabs_class)
    assert_equal desktop.scene_tabs, S.find_child_window_by_class_name(main, tabs_class, true)
    assert_equal desktop.scene_tabs, S.find_child_window_by_class_name(desktop.scenes_bar, tabs_class)
    assert_equal desktop.viewport, S.find_child_window_by_class_name(main, desktop.viewport_class.downcase, false,
                                                                     true, false)
  end

  def test_searches_stay_within_the_host_process
    skip "real Win32 has no processes that stand for other programs" unless K.capability?(:simulated_processes)

    other = K.create_process("C:\\Other\\other.exe")
    frame = K.create_window("OtherFrame", "Other frame", style: K::WS_OVERLAPPEDWINDOW | K::WS_VISIBLE,
                                                         process: other)
    child = K.create_window("OtherChild", "Other child", style: K::WS_CHILD | K::WS_VISIBLE, parent: frame,
                                                         process: other)
    assert_nil S.find_window_by_caption("Other frame")
    assert_nil S.find_child_window_by_caption(frame, "Other child")
    assert_nil S.find_child_window_by_class_name(frame, "OtherChild", true)
  ensure
    K.destroy_window(frame) if frame
  end

  def test_search_arguments
    e = assert_raises(ArgumentError) { S.find_window_by_caption }
    assert_equal "Wrong number of arguments! Expected 1..3 arguments.", e.message
    e = assert_raises(ArgumentError) { S.find_child_window_by_class_name(main) }
    assert_equal "Wrong number of arguments! Expected 2..5 arguments.", e.message
    assert_raises(TypeError) { S.find_window_by_caption(42) }
    gone = K.create_window("Gone", "", style: K::WS_POPUP)
    K.destroy_window(gone)
    e = assert_raises(TypeError) { S.find_child_window_by_caption(gone, "x") }
    assert_equal "Given handle does not reference a valid window!", e.message
    assert_nil S.find_child_window_by_caption(nil, "x")
  end

  def test_the_caption_is_read_and_set
    before = S.get_caption
    assert_equal K.text(main), before
    o = Recorder.new(:swo_on_caption_changed)
    observing(o) { assert_equal true, S.set_caption("Plan \u00e9 - SketchUp") }
    assert_equal "Plan \u00e9 - SketchUp", S.get_caption
    assert_equal [[:swo_on_caption_changed, "Plan \u00e9 - SketchUp"]], o.log
  ensure
    S.set_caption(before)
  end

  def test_refresh_lays_the_frame_out_again
    K.clear_messages(main)
    assert_equal true, S.refresh
    assert_equal 1, reached(main, K::WM_SIZE).size
    assert_equal 0, K.style(main) & K::WS_DISABLED, "the frame takes input again"
  end

  # The host decides; the desktop's frame closes when asked, which ends the
  # integration, so this runs in a process of its own.
  def test_close_asks_the_host_to_close
    code = <<~RUBY
      require "kavro_sim"
      d = KavroSim::Desktop.build(:docking_pane)
      require "#{KavroTest::EXTENSION}"
      o = Object.new
      def o.swo_on_quit
        puts("quit")
      end
      KAVRO::Sketchup.add_observer(o)
      p KAVRO::Sketchup.close
      p [KavroSim.window?(d.main_window), KAVRO::Sketchup.get_caption, KAVRO::Sketchup.close]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "quit\ntrue\n[false, nil, false]\n", out
  end

  def test_without_a_host_main_window
    code = <<~RUBY
      require "kavro_sim"
      require "#{KavroTest::EXTENSION}"
      S = KAVRO::Sketchup
      p [S.get_viewport_rect, S.get_viewport_origin, S.get_viewport_size, S.get_viewport_center]
      p [S.get_caption, S.set_caption("x"), S.close, S.is_main_window_active?, S.refresh]
      p [S.find_window_by_caption("x"), S.get_executable_name == File.basename(RbConfig.ruby)]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[nil, nil, nil, nil]\n[nil, false, false, false, false]\n[nil, true]\n", out
  end
end
