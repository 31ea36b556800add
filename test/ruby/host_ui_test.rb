# frozen_string_literal: true

# What the simulated host shows a plug-in's user and what the user does with
# it, read and answered through KavroSim::HostUI: menus, the context menu,
# message boxes, the status bar, timers, and tools hearing the view.
require "observer_support"

class HostUITest < Minitest::Test
  include ObserverSupport
  UI_ = KavroSim::HostUI

  def setup
    super
    UI_.reset!
    KavroSim::Host.reset_model!
  end

  def teardown
    UI_.reset!
    Sketchup.active_model.select_tool(nil)
  end

  def test_menu_items_are_recorded_and_chosen_as_the_user_does
    chosen = []
    plugins = UI.menu("Plugins")
    assert_same UI.menu("Extensions"), plugins, "Plugins is the older name"
    shelf = plugins.add_submenu("Shelf Maker")
    build = shelf.add_item("Build") { chosen << :build; :built }
    shelf.add_separator
    settings = shelf.add_item("Settings") { chosen << :settings }
    refute_equal build, settings
    assert_same shelf, plugins.add_submenu("Shelf Maker")
    assert_equal ["Shelf Maker"], UI_.menu_items("Extensions")
    assert_equal %w[Build - Settings], UI_.menu_items("Plugins", "Shelf Maker")
    assert_equal :built, UI_.click_menu_item("Extensions", "Shelf Maker", "Build")

    state = MF_GRAYED
    assert_equal settings, shelf.set_validation_proc(settings) { state }
    assert_equal MF_GRAYED, UI_.menu_item_state("Extensions", "Shelf Maker", "Settings")
    assert_raises(ArgumentError) { UI_.click_menu_item("Extensions", "Shelf Maker", "Settings") }
    state = MF_CHECKED
    UI_.click_menu_item("Extensions", "Shelf Maker", "Settings")
    assert_equal %i[build settings], chosen

    assert_raises(ArgumentError) { UI_.click_menu_item("Extensions", "Shelf Maker", "Paint") }
    shelf.add_item("Broken") { raise "broken item" }
    out = stdout_of { assert_nil UI_.click_menu_item("Extensions", "Shelf Maker", "Broken") }
    assert_match(/broken item/, out, "the host writes the error to its console")
    assert_equal ["broken item"], UI_.errors.map(&:message)
    assert_raises(ArgumentError) { UI.menu("Favourites") }
    assert_raises(ArgumentError, "an item does something") { plugins.add_item("Nothing") }
  end

  def test_the_context_menu_is_built_afresh_by_every_handler
    face = Sketchup.active_model.entities.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1])
    picked = []
    assert_equal 1, UI.add_context_menu_handler { |menu| menu.add_item("Count") { picked << :count } }
    count = UI.add_context_menu_handler do |menu|
      sel = Sketchup.active_model.selection
      menu.add_item("Measure face") { picked << sel.first } if sel.first.is_a?(Sketchup::Face)
    end
    assert_equal 2, count
    assert_equal ["Count"], UI_.context_menu_items
    Sketchup.active_model.selection.add(face)
    assert_equal ["Count", "Measure face"], UI_.context_menu_items
    UI_.click_context_menu_item("Measure face")
    assert_equal [face], picked

    UI.add_context_menu_handler { |_| raise "broken handler" }
    out = stdout_of { assert_equal ["Count", "Measure face"], UI_.context_menu_items }
    assert_match(/broken handler/, out, "the host writes the error to its console")
    assert_equal ["broken handler"], UI_.errors.map(&:message)
  end

  def test_message_boxes_are_answered_by_the_test_in_order
    UI_.answer_messagebox(IDNO, IDYES)
    assert_equal IDOK, UI.messagebox("Saved."), "a box with only OK takes no answer"
    assert_equal IDOK, UI.messagebox("Long\ntext", MB_MULTILINE, "Notes")
    assert_equal IDNO, UI.messagebox("Delete the shelf?", MB_YESNO)
    assert_equal IDYES, UI.messagebox("Really?", MB_YESNOCANCEL)
    error = assert_raises(KavroSim::HostUI::UnansweredMessageBox) { UI.messagebox("Replace?", MB_OKCANCEL) }
    assert_equal "A message box opened that the test did not answer: \"Replace?\" (MB_OKCANCEL: IDOK, IDCANCEL)",
                 error.message
    assert_raises(ArgumentError) { UI.messagebox("Title?", MB_OK, "Title") }
    assert_equal [["Saved.", MB_OK], ["Long\ntext", MB_MULTILINE], ["Delete the shelf?", MB_YESNO],
                  ["Really?", MB_YESNOCANCEL], ["Replace?", MB_OKCANCEL]], UI_.messageboxes
  end

  def test_an_answer_for_a_box_by_its_text_goes_before_those_for_any_box
    assert_equal 1, UI_.answer_messagebox(IDCANCEL)
    assert_equal 2, UI_.answer_messagebox(IDNO, to: "Delete the shelf?")
    assert_equal 3, UI_.answer_messagebox(IDRETRY, to: /disk/)
    assert_equal ["IDCANCEL", "IDNO for \"Delete the shelf?\"", "IDRETRY for /disk/"], UI_.waiting_answers
    assert_equal IDNO, UI.messagebox("Delete the shelf?", MB_YESNO)
    assert_equal IDCANCEL, UI.messagebox("Delete the shelf and its boards?", MB_YESNOCANCEL), "the whole text"
    assert_equal IDRETRY, UI.messagebox("The disk is full.", MB_RETRYCANCEL)
    assert_empty UI_.waiting_answers
  end

  def test_an_answer_the_box_has_no_button_for_is_refused
    {
      [MB_YESNO, IDRETRY] => "(MB_YESNO: IDYES, IDNO) has no button for the answer IDRETRY",
      [MB_OKCANCEL, IDYES] => "(MB_OKCANCEL: IDOK, IDCANCEL) has no button for the answer IDYES",
      [MB_ABORTRETRYIGNORE, IDCANCEL] => "(MB_ABORTRETRYIGNORE: IDABORT, IDRETRY, IDIGNORE) has no button for the " \
                                         "answer IDCANCEL",
      [MB_RETRYCANCEL, IDOK] => "(MB_RETRYCANCEL: IDRETRY, IDCANCEL) has no button for the answer IDOK",
      [MB_YESNOCANCEL, IDOK] => "(MB_YESNOCANCEL: IDYES, IDNO, IDCANCEL) has no button for the answer IDOK",
    }.each do |(type, answer), text|
      UI_.answer_messagebox(answer)
      error = assert_raises(KavroSim::HostUI::ImpossibleAnswer) { UI.messagebox("Delete?", type) }
      refute_kind_of StandardError, error, "a plug-in's own rescue does not hide it"
      assert_equal "The message box \"Delete?\" #{text}", error.message
    end
    assert_raises(ArgumentError) { UI_.answer_messagebox(42) }
    assert_raises(ArgumentError) { UI_.answer_messagebox(IDYES, to: 3) }
    assert_raises(ArgumentError) { UI.messagebox("Try again?", 6) }
    assert_empty UI_.waiting_answers
  end

  def test_status_bar_texts
    Sketchup.status_text = "Pick the first corner"
    Sketchup.set_status_text("Depth", SB_VCB_LABEL)
    Sketchup.set_status_text("12\"", SB_VCB_VALUE)
    assert_equal ["Pick the first corner", "Depth", "12\""], [UI_.status_text, UI_.vcb_label, UI_.vcb_value]
    assert_raises(ArgumentError) { Sketchup.set_status_text("x", 7) }
  end

  def test_timers_run_while_the_loop_runs
    once = 0
    again = 0
    UI.start_timer(0.02) { once += 1 }
    repeating = UI.start_timer(0.02, true) { again += 1 }
    K.pump(K.capability?(:virtual_clock) ? 70 : 300)
    assert_equal 1, once
    assert_operator again, :>=, 2
    UI.stop_timer(repeating)
    seen = again
    K.pump(K.capability?(:virtual_clock) ? 70 : 200)
    assert_equal seen, again, "stopped"
    assert_empty UI_.timers

    UI.start_timer(0) { raise "broken timer" }
    out = stdout_of { K.pump(K.capability?(:virtual_clock) ? 20 : 200) } # Win32 timers take 10 ms at least
    assert_match(/broken timer/, out)
    assert_equal ["broken timer"], UI_.errors.map(&:message)
  end

  # A tool of a plug-in: what the host calls while it is active.
  class Tool
    attr_reader :log

    def initialize
      @log = []
    end

    def activate
      @log << [:activate]
    end

    %i[deactivate suspend resume].each { |event| define_method(event) { |_view| @log << [event] } }

    def onLButtonDown(flags, x, y, view)
      @log << [:down, flags, x, y, view.class]
    end

    def onUserText(text, _view)
      @log << [:text, text.to_l]
    end
  end

  def test_the_active_tool_hears_what_reaches_the_view
    tool = Tool.new
    model = Sketchup.active_model
    assert_same model, model.select_tool(tool)
    assert_same tool, model.tools.active_tool
    assert_equal "RubyTool", model.tools.active_tool_name
    K.click(S.get_viewport, 30, 40)
    assert UI_.type_in_vcb("25mm")
    assert_equal [[:activate], [:down, 1, 30, 40, Sketchup::View], [:text, 25.mm]], tool.log

    tool.log.clear
    keeper = Recorder.new(:swp_on_lbutton_down, answer: 1)
    observing(keeper) { K.click(S.get_viewport, 5, 5) }
    assert_equal [[:swp_on_lbutton_down, 5, 5]], keeper.log
    assert_empty tool.log, "a click the extension keeps from the host never reaches the tool"

    other = Tool.new
    model.tools.push_tool(other)
    model.tools.pop_tool
    model.select_tool(nil)
    assert_equal [[:suspend], [:resume], [:deactivate]], tool.log
    assert_nil model.tools.active_tool
    refute UI_.type_in_vcb("1m"), "no tool to take it"
  end
end
