# frozen_string_literal: true

# KAVRO::Window's window lists and its searches by caption and class name.
require "helper"
require "kavro_sim"

class WindowListsAndSearchesTest < Minitest::Test
  DESKTOP = KavroSim::Desktop.build(:docking_pane)
  require KavroTest::EXTENSION
  W = KAVRO::Window
  K = KavroSim

  # A parent with a child and a grandchild, each with a caption; and a
  # captionless top-level window made first, so that it comes last.
  def setup
    @blank = K.create_window("KvSearchBlank", "", style: K::WS_POPUP)
    @top = K.create_window("KvSearchTop", "Layer Manager - Beta", style: K::WS_POPUP)
    @kid = K.create_window("KvSearchKid", "Layer list", style: K::WS_CHILD, parent: @top)
    @grandkid = K.create_window("KvSearchGrandkid", "Layer row 1", style: K::WS_CHILD, parent: @kid)
  end

  def teardown
    [@top, @blank].each { |h| K.destroy_window(h) if K.window?(h) }
  end

  def test_lists_of_windows
    all = W.get_windows
    assert_includes all, @top
    assert_includes all, DESKTOP.main_window
    refute_includes all, @kid
    assert_equal all, W.get_windows(false), "the flag changes nothing"
    mine = W.get_process_windows(K.process_id)
    assert_includes mine, @top
    assert_equal all.select { |h| W.get_process_id(h) == K.process_id }, mine
    assert_equal all.select { |h| W.get_thread_id(h) == K.thread_id }, W.get_thread_windows(K.thread_id, true)
    assert_equal [], W.get_thread_windows(0)
    assert_equal [@kid], W.get_child_windows(@top)
    assert_equal [@kid, @grandkid], W.get_child_windows(@top, true, false)
    assert_equal [], W.get_child_windows(@grandkid)
    assert_equal "Wrong number of arguments! Expected 1..3 arguments.",
                 assert_raises(ArgumentError) { W.get_child_windows }.message
    assert_equal "Wrong number of arguments! Expected 0..1 arguments.",
                 assert_raises(ArgumentError) { W.get_windows(1, 2) }.message
  end

  # nil is the null window, which is no window's parent (a top-level
  # window's is the desktop window): its direct children are none.
  def test_the_null_window_has_no_direct_children
    assert_equal [], W.get_child_windows(nil)
    assert_nil W.find_child_window_by_caption(nil, "Layer Manager - Beta")
    assert_nil W.find_child_window_by_class_name(nil, "KvSearchTop")
  end

  def test_searches_by_class_name
    assert_equal @top, W.find_window_by_class_name("KvSearchTop")
    assert_nil W.find_window_by_class_name("kvsearchtop")
    assert_equal @top, W.find_window_by_class_name("kvsearchtop", true, false)
    assert_nil W.find_window_by_class_name("KvNoSuchClass")
    assert_nil W.find_child_window_by_class_name(@top, "KvSearchGrandkid")
    assert_equal @grandkid, W.find_child_window_by_class_name(@top, "KvSearchGrandkid", true)
  end

  # A partial search finds the window whose whole caption lies inside the
  # text given; a window without a caption is no partial match.
  def test_searches_by_caption
    cases = [
      # text, full_match, case_sensitive, expected
      ["Layer Manager - Beta", true, true, :top],
      ["layer manager - beta", true, true, nil],
      ["layer manager - beta", true, false, :top],
      ["Layer Manager - Beta (2 layers)", false, true, :top],
      ["LAYER MANAGER - BETA (2 layers)", false, false, :top],
      ["Layer Manager", false, true, nil],
      ["", false, true, nil],
      ["Nothing like any caption", false, false, nil],
    ]
    cases.each do |text, full, sensitive, expected|
      found = W.find_window_by_caption(text, full, sensitive)
      message = [text, full, sensitive].inspect
      expected ? assert_equal(instance_variable_get("@#{expected}"), found, message) : assert_nil(found, message)
    end
    assert_nil W.find_child_window_by_caption(@top, "Layer row 1")
    assert_equal @grandkid, W.find_child_window_by_caption(@top, "Layer row 1", true)
    assert_equal @kid, W.find_child_window_by_caption(@top, "the Layer list here", false, false)
    assert_equal "Wrong number of arguments! Expected 2..5 arguments.",
                 assert_raises(ArgumentError) { W.find_child_window_by_caption(@top) }.message
    assert_equal "Wrong number of arguments! Expected 1..3 arguments.",
                 assert_raises(ArgumentError) { W.find_window_by_caption }.message
    assert_raises(TypeError) { W.find_window_by_caption(5) }
  end
end
