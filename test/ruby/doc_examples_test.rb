# frozen_string_literal: true

# Every example of the API reference runs: those of the extension's modules
# and observer events (docs/stubs), of the driver (docs/driver) and of the
# simulator and test kit (sim/lib). An example runs inside a test of the kit,
# against a host with the full build, and each "# => value" it claims is
# checked; an example that is a whole script runs in a process of its own.
require "helper"
require "kavro_sim/test_kit"
require "doc_examples"

KavroSim::TestKit.start(:docking_pane, version: "22.0.354", variant: :full, dialogs: 1)
require_relative "fixtures/my_plugin"

class DocExamplesTest < Minitest::Test
  include KavroSim::TestKit

  SOURCES = (Dir[File.join(KavroTest::ROOT, "docs", "{stubs,driver}", "*.rb")] +
             Dir[File.join(KavroTest::SIM_LIB, "kavro_sim", "**", "*.rb")]).sort

  def check(line, value, expected)
    return assert_nil(value, "line #{line}") if expected.nil?

    assert_equal expected, value, "line #{line}"
  end

  # A script, with the plug-in its test file requires beside it.
  def run_script(example)
    dir = KavroTest.fresh_dir
    FileUtils.cp(File.join(__dir__, "fixtures", "my_plugin.rb"), dir)
    file = File.join(dir, "example.rb")
    File.write(file, example.code)
    out, err, ok = KavroTest.ruby("load #{file.dump}", gems: true,
                                  load_path: [KavroTest::BUILD_DIR, KavroTest::SIM_LIB, KavroTest::LOADER])
    assert ok, "#{example.name} failed:\n#{out}#{err}"
  end

  DocExamples.in_files(SOURCES).each do |example|
    define_method("test_#{example.name}") do
      skip "the substitute only" if example.substitute_only? && !KavroSim.capability?(:virtual_clock)
      next run_script(example) if example.script?

      instance_eval(DocExamples.with_checks(example.code, example.line), example.path, example.line)
    end
  end

  def test_every_module_of_kavro_and_the_observer_events_have_an_example
    stubs = Dir[File.join(KavroTest::ROOT, "docs", "stubs", "*.rb")]
    documented = stubs.flat_map do |path|
      lines = File.readlines(path, chomp: true)
      nested = lines.any? { |l| l.include?("@!parse") }
      # The module or class each example documents: the first line after
      # it that is code (inside a "@!parse" block: code in a comment).
      code = lines.map { |l| (nested ? l.sub(/\A\s*#/, "") : l).strip }
      code.each_index.select { |i| code[i].match?(/\A#\s*@example/) }.map do |i|
        code[i..-1].find { |l| l.match?(/\A(module|class) \w+/) }
      end
    end
    [KAVRO, *KAVRO.constants.map { |c| KAVRO.const_get(c) }].each do |mod|
      assert_includes documented, "#{mod.is_a?(Class) ? 'class' : 'module'} #{mod.name.split('::').last}",
                      "#{mod} has no example"
    end
    assert_includes documented, "class Observer"
  end
end
