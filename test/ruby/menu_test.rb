# frozen_string_literal: true

# KAVRO::Menu: the items of a menu read and changed, their states, and
# every command of a menu tree by its path.
require "observer_support"

class MenuTest < Minitest::Test
  include ObserverSupport

  M = KAVRO::Menu

  # "&Find\tCtrl+F" (11, checked), a separator, "&Edit" (a submenu holding
  # "&Copy\tCtrl+C", 21, grayed and disabled), "Gray" (12, grayed only),
  # "Off" (13, disabled only), and "&Find" again (14).
  def setup
    super
    @menu = K.create_popup_menu([["&Find\tCtrl+F", 11, K::MF_CHECKED], [nil],
                                 ["&Edit", [["&Copy\tCtrl+C", 21, K::MF_GRAYED | K::MF_DISABLED]]],
                                 ["Gray", 12, K::MF_GRAYED], ["Off", 13, K::MF_DISABLED], ["&Find", 14]])
  end

  def teardown
    K.destroy_menu(@menu)
  end

  def test_items_are_counted_identified_and_read_as_the_menu_holds_them
    edit = M.get_sub_menu(@menu, 2)
    assert M.is_valid?(edit)
    assert_equal [6, 1], [M.get_item_count(@menu), M.get_item_count(edit)]
    assert_equal [11, 0, -1, 12, -1], [0, 1, 2, 3, 99].map { |pos| M.get_item_id(@menu, pos) }
    assert_nil M.get_sub_menu(@menu, 0)
    assert_nil M.get_sub_menu(@menu, 99)
    assert_equal ["&Find\tCtrl+F", nil, "&Edit", nil], [0, 1, 2, 99].map { |pos| M.get_item_string_by_pos(@menu, pos) }
    assert_equal ["&Copy\tCtrl+C", "Off", nil], [21, 13, 999].map { |id| M.get_item_string_by_id(@menu, id) }
    assert_equal Encoding::UTF_8, M.get_item_string_by_pos(@menu, 0).encoding
  end

  def test_texts_are_set_as_plain_string_items
    assert M.set_item_string_by_pos(@menu, 1, "Was a separator")
    assert M.set_item_string_by_id(@menu, 21, "Kopieren \u2192")
    refute M.set_item_string_by_pos(@menu, 99, "Nowhere")
    refute M.set_item_string_by_id(@menu, 999, "Nowhere")
    assert_equal ["Was a separator", "Kopieren \u2192"], [M.get_item_string_by_pos(@menu, 1), M.get_item_string_by_id(@menu, 21)]
    assert_raises(TypeError) { M.set_item_string_by_pos(@menu, 0, nil) }
  end

  def test_checked_and_grayed_need_every_bit_of_their_state
    assert_equal [true, false, false], [11, 12, 21].map { |id| M.is_item_checked_by_id?(@menu, id) }
    assert_equal [true, false, false, false], [21, 12, 13, 11].map { |id| M.is_item_grayed_by_id?(@menu, id) }
    assert_equal [true, false, false], [0, 3, 99].map { |pos| M.is_item_checked_by_pos?(@menu, pos) }
    assert_equal [true, false, false], [1, 3, 99].map { |pos| M.is_item_grayed_by_pos?(@menu, pos) } # a separator cannot be chosen
  end

  def test_every_command_of_a_menu_tree_by_its_path
    edit = M.get_sub_menu(@menu, 2)
    commands = { "Edit" => edit, "Edit/Copy" => 21, "Find" => 14, "Gray" => 12, "Off" => 13 }
    assert_equal commands, M.get_commands(@menu) # the later "&Find" wins
    assert_equal commands.keys, M.get_commands(@menu).keys
    assert_equal commands.transform_keys { |k| "Tools/#{k}" }, M.get_commands(@menu, "Tools")
    assert_equal commands, M.get_commands(@menu, "")
    assert_equal({ "Copy" => 21 }, M.get_commands(edit))
    assert_includes M.get_commands(S.get_menu_bar), "File/File Item 1"
  end

  def test_menu_arguments_must_be_menus
    assert_equal [false, true], [M.is_valid?(0), M.is_valid?(@menu)]
    assert_raises(TypeError) { M.is_valid?(nil) }
    error = assert_raises(TypeError) { M.get_item_count(main) }
    assert_equal "Given handle does not reference a valid menu!", error.message
    assert_equal(-1, M.get_item_count(nil))
    assert_equal({}, M.get_commands(nil))
    error = assert_raises(ArgumentError) { M.get_commands(@menu, "a", "b") }
    assert_equal "Wrong number of arguments! Expected 1..2 arguments.", error.message
    assert_raises(ArgumentError) { M.get_commands }
    assert_raises(RangeError) { M.get_item_id(@menu, 2**31) }
    assert_raises(TypeError) { M.get_item_string_by_pos(@menu, "0") }
  end

  SC_KEYMENU = 0xF100

  # The main window's menu bar is tracked as when the user presses Alt; the
  # observer told the menu loop has begun ends it, and the loop is left with
  # no command. With no menu open Win32 documents a nonzero answer as well,
  # which the substitute gives; Wine answers 0 there until a menu has been
  # ended, so only the substitute is held to it.
  def test_end_closes_the_menu_being_tracked
    idle = M.end
    K.capability?(:substitute) ? assert_equal(true, idle) : assert_includes([true, false], idle)
    ends = []
    o = Recorder.new(:swo_on_enter_menu, :swo_on_exit_menu) do |event|
      ends << M.end if event == :swo_on_enter_menu
      nil
    end
    K.clear_messages(main)
    observing(o) do
      K.send_message(main, K::WM_SYSCOMMAND, SC_KEYMENU, 0)
      run_posts
    end
    assert_equal [true], ends
    assert_equal %i[swo_on_enter_menu swo_on_exit_menu], o.events
    assert_equal 1, reached(main, K::WM_EXITMENULOOP).size
    assert_empty reached(main, K::WM_COMMAND)
  end
end
