# frozen_string_literal: true

require "helper"
require "sketchup"

# The extension's own calls into the host, held against the host's published
# API: what the extension's tests make it call (recorded by
# host_call_recorder.rb, method, class, argument count and host version)
# is all published, in that form, on that version; and every host method
# the extension's sources name is among what those tests make it call.
class ExtensionHostCallsTest < Minitest::Test
  API = KavroSim::Host::PublishedApi
  # The test files that drive the extension's host calls.
  DRIVERS = %w[
    extension_load_test geometry_points_test geometry_transitions_test geometry_transformations_test
    geometry_raytest_test group_walk_test group_edit_test multi_line_text_test midi_test
    kavro_functions_test host_queries_test menu_shortcuts_test dialogs_test
  ].freeze
  # Methods the extension calls on Ruby's own objects, not on the host's.
  # (reverse! turns the point lists the host answered.)
  RUBY_METHODS = %w[to_i to_f to_s puts inspect backtrace call pack unpack key keys index class message
                    compare_by_identity reverse!].freeze
  RECORDER = File.join(__dir__, "host_call_recorder.rb")

  # The calls the driving test files make the extension make, in processes
  # of their own (and the processes they start), a few at a time; one at a
  # time under Wine, where each test file has the desktop to itself.
  def self.recorded
    @recorded ||= Dir.mktmpdir("host-calls") do |dir|
      queue = Queue.new
      DRIVERS.each { |name| queue << name }
      failures = Queue.new
      workers = Array.new(Gem.win_platform? ? 1 : 4) do |w|
        Thread.new do
          while (name = (queue.pop(true) rescue nil))
            env = { "KAVRO_HOST_CALLS" => File.join(dir, "calls-#{w}.txt"),
                    "RUBYOPT" => "#{ENV['RUBYOPT']} -r#{RECORDER}".strip, "KAVRO_GC_COMPACT" => nil }
            cmd = [RbConfig.ruby, "-W0", "-I#{KavroTest::BUILD_DIR}", "-I#{KavroTest::SIM_LIB}", "-I#{__dir__}",
                   File.join(__dir__, "#{name}.rb")]
            log, status = Open3.capture2e(env, *cmd, in: File::NULL)
            failures << "#{name} failed under the recorder:\n#{log}" unless status.success?
          end
        end
      end
      workers.each(&:join)
      raise failures.pop unless failures.empty?

      Dir.glob(File.join(dir, "calls-*.txt")).flat_map { |f| File.readlines(f, chomp: true) }.uniq.map(&:split)
    end
  end

  # The host method names the extension's sources call (host.ids.NAME).
  def self.named_in_sources
    dirs = %w[core host geometry group text midi registry win32 keyboard].map { |d| File.join(KavroTest::ROOT, d) }
    defs = File.read(File.join(KavroTest::ROOT, "core/method_names.def")).scan(/KV_METHOD\((\w+), "([^"]+)"\)/).to_h
    used = Dir.glob(dirs.map { |d| File.join(d, "**", "*.{cpp,hpp}") }).flat_map do |f|
      File.read(f).scan(/\b(?:host|h)\.ids\.(\w+)/).flatten
    end
    used.uniq.map { |field| defs.fetch(field) }
  end

  # The calls do not depend on where the heap puts things: the plain leg
  # records them, the compaction leg need not run every driving file again.
  def setup
    skip "recorded on the plain leg" if ENV["KAVRO_GC_COMPACT"] == "1"
  end

  def test_every_call_the_extension_makes_is_published_in_that_form
    wrong = self.class.recorded.reject do |owner, kind, name, count, version|
      entry = API.lookup(kind, owner, name)
      entry && entry.forms.any? { |f| f.accepts?(count.to_i) && API.present_in_host?(f.version, version) }
    end
    assert_empty wrong.map { |o, k, n, c, v| "#{o}#{k == 'imethod' ? '#' : '.'}#{n}/#{c} on #{v}" }
  end

  def test_every_host_method_the_sources_name_is_published_and_called
    names = self.class.named_in_sources - RUBY_METHODS
    published = API.entries.values.map(&:name)
    assert_empty names - published, "named in the sources, not in the host's API"
    called = self.class.recorded.map { |r| r[2] }
    assert_empty names - called, "named in the sources, never called by the tests that drive them"
  end
end
