# frozen_string_literal: true

# Each way a plug-in's test could pass while testing nothing, run as a small
# test file of its own (the kit allows one host per process): the kit makes
# each one fail, with a message that says what happened.
require "helper"

class TestKitFailuresTest < Minitest::Test
  LOAD_PATH = [KavroTest::BUILD_DIR, KavroTest::SIM_LIB, KavroTest::LOADER].freeze

  # Runs a plug-in's test file: the kit, then the code; answers
  # [output, success?].
  def run_tests(code)
    source = "require \"minitest/autorun\"\nrequire \"kavro_sim/test_kit\"\n#{code}"
    out, err, ok = KavroTest.ruby(source, load_path: LOAD_PATH, gems: true)
    [out + err, ok]
  end

  def assert_fails_with(code, *patterns)
    out, ok = run_tests(code)
    refute ok, "the test file passed:\n#{out}"
    patterns.each { |pattern| assert_match(pattern, out) }
    out
  end

  # A test file's code: the host, what the plug-in does at load, and a test
  # class of the kit with the given methods.
  def fixture_file(methods, start: "KavroSim::TestKit.start(:qt)", load: "")
    "#{start}\n#{load}\nclass KitFixtureTest < Minitest::Test\n  include KavroSim::TestKit\n#{methods}\nend\n"
  end

  def assert_passes(code)
    out, ok = run_tests(code)
    assert ok, out
    out
  end

  # A plug-in observer and a test that can only pass if the host never saw
  # a right click.
  PLUGIN = <<~'RUBY'
    class Keeper
      def swp_on_rbutton_down(_x, _y)
        1
      end
    end
    class KeeperTest < Minitest::Test
      include KavroSim::TestKit
      def test_right_clicks_are_kept
        observing(Keeper.new) { click(viewport, 40, 50, button: :right) }
        assert_empty host_received(viewport, :WM_RBUTTONDOWN)
      end
    end
  RUBY

  def test_the_plugin_passes_on_a_host_that_keeps_its_clicks
    assert_passes("KavroSim::TestKit.start(:qt)\n#{PLUGIN}")
  end

  def test_kavrolib_loaded_before_the_host_is_refused
    assert_fails_with("require \"kavrolib\"\nKavroSim::TestKit.start(:qt)\n#{PLUGIN}",
                      /kavrolib is loaded already .*before KavroSim::TestKit\.start built the host.*call TestKit\.start at the top of the test file/m)
  end

  def test_an_extension_that_found_another_main_window_is_refused
    other = <<~RUBY
      KavroSim.create_window(KavroSim::Desktop::FRAME_CLASS, "Another frame", x: 0, y: 0, width: 400, height: 300,
                             style: KavroSim::WS_OVERLAPPEDWINDOW | KavroSim::WS_VISIBLE, ex_style: KavroSim::WS_EX_TOPMOST)
      KavroSim::TestKit.start(:docking_pane)
    RUBY
    assert_fails_with(other, /the extension found 0x\h+ as the host main window, not the desktop's 0x\h+/)
  end

  # The reduced build's narrower viewport lookup misses a newer Qt view
  # class: the kit clicks the desktop's viewport, not the window the
  # extension chose, so the test shows the fault.
  def test_clicks_go_to_the_desktops_viewport_whatever_the_extension_found
    start = "KavroSim::TestKit.start(:qt, version: \"23.1.340\", qt_viewport_class: \"Qt652QWindowIcon\")\n"
    assert_fails_with(start + PLUGIN, /Expected \[\[2, \d+\]\] to be empty/, /1 failures/)
  end

  CALLBACK_FAULTS = {
    "an observer" => ["def swp_on_rbutton_down(_x, _y)\n  Integer(\"one\")\nend",
                      "observing(self) { click(viewport, 4, 5, button: :right) }",
                      /ArgumentError: invalid value for Integer\(\): "one"\n  in swp_on_rbutton_down\(4, 5\) of #<KitFixtureTest>/],
    "a timer block" => ["", "KAVRO::Timer.start(10, false) { [].fetch(3) }\nrun_loop(30)",
                        /IndexError: index 3 outside of array bounds.*\n  in the block of KAVRO::Timer\.start\(10, false\)/],
    "a message-box block" => ["", "KAVRO::Sketchup.threaded_messagebox(\"Kit\", \"Oops\", 0) { |a| raise \"answered \#{a}\" }\n" \
                                  "box, = KavroSim.wait_for_message_box\nKavroSim.answer_message_box(box, 1)\n" \
                                  "KavroSim.run_loop_until { KavroSim.message_boxes.empty? }\nrun_loop",
                              /RuntimeError: answered 1\n  in the block of threaded_messagebox\("Kit", "Oops"\)/],
  }.freeze

  def test_an_exception_in_a_callback_fails_the_test_that_was_running
    CALLBACK_FAULTS.each do |what, (methods, body, pattern)|
      code = fixture_file("#{methods}\ndef test_it\n#{body}\nend")
      out = assert_fails_with(code, /(A callback|callbacks) raised/, pattern, /1 failures/)
      assert_match(/-e:\d+:in/, out, "#{what}: the backtrace leads to the plug-in's code")
    end
  end

  # What the simulated host runs on its own: a timer's block, a context menu
  # handler, a menu item's block, a tool's method. Each raising test fails
  # with where it raised; the one that expects its error passes.
  def test_an_exception_in_what_the_host_runs_fails_the_test_that_was_running
    code = fixture_file(<<~'RUBY', load: "class Pen\n  def onLButtonDown(_flags, x, _y, _view)\n    Integer(\"x\#{x}\")\n  end\nend")
      def test_timer
        UI.start_timer(0) { [].fetch(3) }
        run_loop(30)
      end
      def test_context_menu_handler
        UI.add_context_menu_handler { |menu| menu.add_item(:tally) { 1 } }
        host_ui.context_menu_items
      end
      def test_menu_item
        UI.menu("Extensions").add_submenu("Tally").add_item("Count") { {}.fetch(:tally) }
        host_ui.click_menu_item("Extensions", "Tally", "Count")
      end
      def test_tool
        Sketchup.active_model.select_tool(Pen.new)
        click(viewport, 7, 8)
      end
      def test_expected
        expect_callback_error(ZeroDivisionError) do
          UI.start_timer(0) { 1 / 0 }
          run_loop(30)
        end
      end
    RUBY
    out = assert_fails_with(code, /5 runs, .*4 failures/,
                            /IndexError: index 3 outside of array bounds.*\n  in the block of UI\.start_timer\(0, false\)\n    -e:\d+:in/,
                            /TypeError: wrong argument type \(expected String\)\n  in a context menu handler \(-e:\d+\)\n/,
                            /KeyError: key not found: :tally\n  in the menu item Extensions > Tally > Count\n    -e:\d+:in/,
                            /ArgumentError: invalid value for Integer\(\): "x7"\n  in onLButtonDown\(1, 7, 8, view\) of the tool #<Pen>\n    -e:\d+:in/)
    refute_match(/KitFixtureTest#test_expected/, out)
  end

  # Answers that no box took, and a box left unanswered whose error the
  # plug-in's own rescue would hide.
  def test_message_box_answers_that_cannot_mean_what_the_test_says
    code = fixture_file(<<~'RUBY')
      def test_an_answer_no_box_took
        host_ui.answer_messagebox(IDNO)
        host_ui.answer_messagebox(IDYES, to: /Delete/)
        assert_equal IDOK, UI.messagebox("Saved.")
      end
      def test_an_unanswered_box_in_a_plugin_that_rescues
        begin
          UI.messagebox("Delete the shelf?", MB_YESNO)
        rescue => e
          UI.messagebox("Shelf Maker failed: #{e.message}")
        end
      end
    RUBY
    assert_fails_with(code, /2 runs, .*1 failures, 1 errors/,
                      /test_an_answer_no_box_took.*\n.*Answers that no message box took \(a box with only OK takes none\): IDNO, IDYES for \/Delete\//,
                      /test_an_unanswered_box_in_a_plugin_that_rescues.*\n.*UnansweredMessageBox: A message box opened that the test did not answer: "Delete the shelf\?"/)
  end

  def test_an_expected_callback_error_passes_and_one_that_never_came_fails
    code = fixture_file(<<~'RUBY')
      def swp_on_lbutton_down(_x, _y)
        raise KeyError, "expected"
      end
      def test_expected
        expect_callback_error(KeyError) { observing(self) { click(viewport, 1, 1) } }
      end
      def test_never_came
        expect_callback_error(KeyError) { click(viewport, 1, 1) }
      end
    RUBY
    assert_fails_with(code, /2 runs, .*1 failures/, /KitFixtureTest#test_never_came.*\n.*expected a callback to raise KeyError, and none did/)
  end

  def test_misspelt_and_ill_fitting_observer_methods_are_reported
    load = <<~'RUBY'
      module Tool
        def self.swp_on_right_button_down(_x, _y)
          1
        end

        def self.swp_on_key_down(name)
          name
        end

        def self.swo_on_focus(*)
          nil
        end
      end
      KAVRO::Sketchup.add_observer(Tool)
    RUBY
    assert_fails_with(fixture_file("def test_any\n  assert true\nend", load: load),
                      /Tool\.swp_on_key_down cannot take the event's 3 arguments \(it is defined as swp_on_key_down\(name\)\)/,
                      /Tool\.swp_on_right_button_down is no observer event, so the extension never calls it \(did you mean swp_on_rbutton_down\?\)/)
  end

  def test_a_window_the_kit_cannot_make_again_fails_the_test_that_destroyed_it
    code = fixture_file("def test_destroys_the_status_bar\n  KavroSim.destroy_window(status_bar)\nend",
                      start: "KavroSim::TestKit.start(:docking_pane)")
    assert_fails_with(code, /could not bring the host back.*\n.*window 0x\h+ \(Afx:RibbonStatusBar[^)]*\) was destroyed/)
  end

  # ---- the build the kit loads

  def variant_loaded(start)
    out, ok = run_tests("#{start}\nputs KavroSim::TestKit.variant, KavroLib.loaded.first, " \
                        "KAVRO::Sketchup.respond_to?(:get_viewport_snapshot)")
    assert ok, out
    out.lines.first(3).map(&:chomp)
  end

  def test_the_host_gets_the_build_it_gets_in_real_life_or_the_one_asked_for
    {
      "KavroSim::TestKit.start(:docking_pane, version: \"21.0.391\")" => "kavrolib27_win64",
      "KavroSim::TestKit.start(:qt, version: \"23.1.340\")" => "kavrolib27_win64",
      "KavroSim::TestKit.start(:qt, version: \"24.0.594\")" => "kavrolib32_win64",
      "KavroSim::TestKit.start(:qt, version: \"24.0.594\", variant: :reduced)" => "kavrolib27_win64",
      "KavroSim::TestKit.start(:older_frame, variant: :full)" => "kavrolib32_win64",
    }.each do |start, build|
      assert_equal [build, build, (build == "kavrolib32_win64").to_s], variant_loaded(start), start
    end
  end

  def test_a_host_without_a_build_in_real_life_needs_one_asked_for
    assert_fails_with("KavroSim::TestKit.start(:docking_pane, version: \"20.0.363\")",
                      /kavrolib has no build for SketchUp 2020 .*ask for a build: TestKit\.start\(\.\.\., variant: :reduced\)/)
  end

  def test_what_the_reduced_build_lacks_says_so_and_a_second_build_cannot_load
    code = <<~'RUBY'
      KavroSim::TestKit.start(:qt, version: "23.1.340")
      [-> { KAVRO::Window.maximize(KavroSim::TestKit.desktop.main_window) },
       -> { KAVRO::Sketchup.get_viewport_snapshot("x.jpg") },
       -> { require "kavrolib32_win64" }].each do |call|
        begin
          call.call
        rescue NoMethodError, LoadError => e
          puts e.message.lines.first
        end
      end
      p KAVRO::Window.respond_to?(:maximize)
    RUBY
    out, ok = run_tests(code)
    assert ok, out
    lines = out.lines.map(&:chomp)
    assert_equal "KAVRO::Window.maximize is not in kavrolib27_win64, the build for SketchUp 2021 to 2023: only " \
                 "kavrolib32_win64 (SketchUp 2024 and later) has it", lines[0]
    assert_match(/\AKAVRO::Sketchup\.get_viewport_snapshot is not in kavrolib27_win64/, lines[1])
    assert_match(/\Akavrolib32_win64 cannot load: this process has loaded kavrolib27_win64 \(.*\) already/, lines[2])
    assert_equal "false", lines[3]
  end
end
