# Shelf Maker's own tests, run without SketchUp through the test kit: the
# host is simulated, the extension is the real one, and the plug-in is
# loaded as the host loads it, from its loader file.
#
#   ruby -Ibuild -Isim/lib -Iloader examples/shelf_maker_test.rb   (make test runs it)
require "minitest/autorun"
require "kavro_sim/test_kit"

KavroSim::TestKit.start(:qt, version: "24.0.594")
require_relative "shelf_maker"

class ShelfMakerTest < Minitest::Test
  include KavroSim::TestKit
  ShelfMaker = Woodshop::ShelfMaker

  # The kit brings the rest of the host back between tests (the plug-in's
  # menus as it added them, the preferences, the active tool); the model
  # is the test's to start afresh.
  def setup
    KavroSim::Host.reset_model!
    @model = Sketchup.active_model
  end

  def shelves
    ShelfMaker::Shelf.shelves(@model)
  end

  def board_count(shelf)
    shelf.get_attribute(ShelfMaker::Shelf::DICTIONARY, "boards")
  end

  def test_the_loader_registers_the_plugin_and_its_menus_once
    extension = Sketchup.extensions["Shelf Maker"]
    assert extension.loaded?
    assert_equal "1.0.0", extension.version
    assert_equal ["Shelf Maker"], host_ui.menu_items("Extensions")
    assert_equal ["Draw Shelf", "-", "More Boards", "Fewer Boards", "Report"],
                 host_ui.menu_items("Extensions", "Shelf Maker")
    load File.join(__dir__, "shelf_maker.rb")
    load File.join(__dir__, "shelf_maker", "menus.rb")
    assert_equal ["Shelf Maker"], host_ui.menu_items("Extensions"), "loading again adds nothing"
    assert_equal 5, host_ui.menu_items("Extensions", "Shelf Maker").size
  end

  def test_two_clicks_in_the_view_draw_a_shelf
    host_ui.click_menu_item("Extensions", "Shelf Maker", "Draw Shelf")
    assert_equal ShelfMaker::ShelfTool::PROMPT_FIRST, host_ui.status_text
    click(viewport, 600, 400)
    assert_equal ShelfMaker::ShelfTool::PROMPT_SECOND, host_ui.status_text
    click(viewport, 700, 380)
    assert_equal 1, shelves.size
    shelf = shelves.first
    assert_equal 3, board_count(shelf), "the default number of boards"
    assert_equal 3, shelf.entities.grep(Sketchup::Group).size
    width = shelf.get_attribute(ShelfMaker::Shelf::DICTIONARY, "width")
    assert_instance_of Length, width
    assert_operator width, :>, 0
    assert_equal ShelfMaker::ShelfTool::PROMPT_FIRST, host_ui.status_text, "ready for the next one"
  end

  def test_sizes_typed_in_any_unit
    @model.select_tool(ShelfMaker::ShelfTool.new)
    assert host_ui.type_in_vcb("600mm, 30cm")
    shelf = shelves.first
    assert_equal 600.mm, shelf.get_attribute(ShelfMaker::Shelf::DICTIONARY, "width")
    assert_equal 300.mm, shelf.get_attribute(ShelfMaker::Shelf::DICTIONARY, "depth")
    box = shelf.bounds
    assert_equal [600.mm, 300.mm], [box.width, box.height]
    assert_equal 2 * 350.mm + 18.mm, box.depth, "three boards 350 mm apart, 18 mm thick"

    assert host_ui.type_in_vcb("2', 1'")
    assert_equal 24.0, shelves.last.get_attribute(ShelfMaker::Shelf::DICTIONARY, "width")

    host_ui.type_in_vcb("wide, deep")
    assert_equal [["Shelf Maker cannot read \"wide, deep\" as a width and a depth.", MB_OK]], host_ui.messageboxes
    assert_equal 2, shelves.size
  end

  def test_the_board_count_is_kept_in_the_preferences
    2.times { host_ui.click_menu_item("Extensions", "Shelf Maker", "More Boards") }
    assert_equal 5, Sketchup.read_default(ShelfMaker::Shelf::PREFERENCES, "boards")
    @model.select_tool(ShelfMaker::ShelfTool.new)
    host_ui.type_in_vcb("1m, 40cm")
    assert_equal 5, board_count(shelves.first)
  end

  def test_a_selected_shelf_has_a_report_and_a_context_menu
    shelf = ShelfMaker::Shelf.build(@model.entities, [100, 0, 0], 800.mm, 300.mm, 2)
    assert_equal MF_GRAYED, host_ui.menu_item_state("Extensions", "Shelf Maker", "Report"), "nothing selected"
    assert_empty host_ui.context_menu_items
    @model.selection.add(shelf)
    assert_equal ["-", "Add a Board", "Delete Shelf"], host_ui.context_menu_items

    host_ui.click_menu_item("Extensions", "Shelf Maker", "Report")
    text, type = host_ui.messageboxes.last
    assert_equal MB_OK, type
    assert_equal "2 boards of ~ 2' 7 1/2\" by ~ 11 13/16\"; centre of mass at (~ 9' 7 3/4\", ~ 5 7/8\", ~ 7 1/4\")",
                 text, "in the model's units"

    host_ui.click_context_menu_item("Add a Board")
    assert_equal 3, board_count(shelf)
    host_ui.answer_messagebox(IDNO, to: "Delete this shelf?")
    host_ui.click_context_menu_item("Delete Shelf")
    assert shelf.valid?, "the user said no"
    host_ui.answer_messagebox(IDYES, to: "Delete this shelf?")
    host_ui.click_context_menu_item("Delete Shelf")
    refute shelf.valid?
  end
end
