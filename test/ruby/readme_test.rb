# frozen_string_literal: true

# The README's Ruby snippets do what the README says they do: each runs, in
# a process of its own, followed by the check of what its section promises.
# A snippet without a check fails, so a new snippet gets one.
require "helper"

class ReadmeTest < Minitest::Test
  README = File.join(KavroTest::ROOT, "README.md")
  LOAD_PATH = [KavroTest::BUILD_DIR, KavroTest::SIM_LIB, KavroTest::LOADER].freeze

  # The ```ruby blocks of the README, each with the heading it stands under.
  def self.snippets
    heading = nil
    snippets = []
    File.read(README).scan(/^(\#{2,4} [^\n]+)$|^```ruby\n(.*?)^```$/m) do |title, code|
      if title
        heading = title.sub(/\A#+ /, "")
      else
        snippets << [heading, code]
      end
    end
    snippets
  end

  # A test file: the simulated host first, then the snippet as a plug-in
  # loads it, then a test of what the section says.
  def self.plugin_test(check)
    lambda do |code|
      <<~RUBY
        require "minitest/autorun"
        require "kavro_sim/test_kit"
        KavroSim::TestKit.start(:qt)
        #{code}
        class ReadmeSnippetTest < Minitest::Test
          include KavroSim::TestKit
          def test_what_the_readme_says
            #{check}
          end
        end
      RUBY
    end
  end

  # What each section's snippet must do, by heading.
  CHECKS = {
    "Load" => plugin_test(<<~'RUBY'),
      assert_equal "kavrolib32_win64", KavroLib.loaded.first
      assert_equal main_window, KAVRO::Sketchup.get_main_window
    RUBY
    "The first observer, in a few lines" => plugin_test(<<~'RUBY'),
      out, = capture_io do
        click(viewport, 10, 20, button: :right)
        press_key(:f5)
        press_key(:f6)
      end
      assert_equal "right click at 10, 20\n", out
      assert_empty host_received(viewport, :WM_RBUTTONDOWN), "the right click is kept from the host"
      assert_equal [0x75], host_received_keys, "F5 is for the plug-in alone"
    RUBY
    # The snippet is a test file of its own, of the plug-in in the fixture.
    "Testing a plug-in without SketchUp" => :test_file,
    "What a test can do" => :test_file,
  }.freeze

  def run_snippet(heading, code)
    check = CHECKS.fetch(heading) { flunk("the README's snippet under \"#{heading}\" has no check in #{__FILE__}") }
    dir = KavroTest.fresh_dir
    FileUtils.cp(File.join(__dir__, "fixtures", "my_plugin.rb"), dir)
    file = File.join(dir, "snippet_test.rb")
    File.write(file, check == :test_file ? code : check.call(code))
    out, err, ok = KavroTest.ruby("load #{file.dump}", load_path: LOAD_PATH, gems: true)
    assert ok, "the README's snippet under \"#{heading}\":\n#{code}\n#{out}#{err}"
    assert_match(/ 0 failures, 0 errors/, out, heading) if out.include?("runs,")
  end

  snippets.each_with_index do |(heading, code), i|
    define_method("test_snippet_#{i + 1}_#{heading.downcase.gsub(/\W+/, '_')}") { run_snippet(heading, code) }
  end

  def test_every_section_with_a_check_still_has_its_snippet
    assert_empty CHECKS.keys - self.class.snippets.map(&:first)
  end
end
