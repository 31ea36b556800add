# frozen_string_literal: true

# The loader a plug-in requires: the build each host version gets, the
# Ruby it needs in the host, and the LoadError of everything else; and one
# build per process under the simulator.
require "helper"
require "kavro_sim"
KavroSim::Desktop.build(:qt)
$LOAD_PATH.push(KavroTest::LOADER)
require "kavrolib"

class LoaderTest < Minitest::Test
  FULL = "kavrolib32_win64"
  REDUCED = "kavrolib27_win64"
  HOST = "x64-mswin64_140"
  SUPPORTED = "it supports SketchUp 2024 and later with Ruby 3.2 (x64-mswin64_140) and SketchUp 2021 to 2023 " \
              "with Ruby 2.7 (x64-mswin64_140)"

  # host version, Ruby version, platform, simulated => build, or the LoadError's message
  CHOICES = {
    ["24.0.594", "3.2.2", HOST, false] => FULL,
    ["25.0.571", "3.2.2", HOST, false] => FULL,
    ["23.1.340", "2.7.7", HOST, false] => REDUCED,
    ["21.0.391", "2.7.1", HOST, false] => REDUCED,
    ["24.0.594", "2.7.7", HOST, false] =>
      "kavrolib has no build for SketchUp 2024 (version 24.0.594) running Ruby 2.7.7 (x64-mswin64_140): #{SUPPORTED}",
    ["24.0.594", "3.3.0", HOST, false] =>
      "kavrolib has no build for SketchUp 2024 (version 24.0.594) running Ruby 3.3.0 (x64-mswin64_140): #{SUPPORTED}",
    ["24.0.594", "3.2.2", "x64-mingw-ucrt", false] =>
      "kavrolib has no build for SketchUp 2024 (version 24.0.594) running Ruby 3.2.2 (x64-mingw-ucrt): #{SUPPORTED}",
    ["22.0.354", "3.2.2", HOST, false] =>
      "kavrolib has no build for SketchUp 2022 (version 22.0.354) running Ruby 3.2.2 (x64-mswin64_140): #{SUPPORTED}",
    ["22.0.354", "2.7.2", "x64-mingw32", false] =>
      "kavrolib has no build for SketchUp 2022 (version 22.0.354) running Ruby 2.7.2 (x64-mingw32): #{SUPPORTED}",
    ["20.0.363", "2.5.5", HOST, false] =>
      "kavrolib has no build for SketchUp 2020 (version 20.0.363) running Ruby 2.5.5 (x64-mswin64_140): #{SUPPORTED}",
    ["8.0.16846", "1.8.6", "i386-mswin32", false] =>
      "kavrolib has no build for SketchUp 8 (version 8.0.16846) running Ruby 1.8.6 (i386-mswin32): #{SUPPORTED}",
    # Under the simulator only the host version counts.
    ["24.0.594", "3.1.2", "x86_64-linux-gnu", true] => FULL,
    ["23.1.340", "3.1.2", "x64-mingw32", true] => REDUCED,
    ["21.0.391", "2.7.4", "x64-mingw32", true] => REDUCED,
    ["20.0.363", "3.1.2", "x86_64-linux-gnu", true] =>
      "kavrolib has no build for SketchUp 2020 (version 20.0.363): #{SUPPORTED}",
  }.freeze

  def test_the_build_for_each_host_version_and_ruby
    CHOICES.each do |(host, ruby, platform, simulated), want|
      case_name = "SketchUp #{host}, Ruby #{ruby} (#{platform})#{simulated ? ', simulated' : ''}"
      if want.start_with?("kavrolib has")
        error = assert_raises(LoadError, case_name) do
          KavroLib.choose(host, ruby_version: ruby, ruby_platform: platform, simulated: simulated)
        end
        assert_equal want, error.message, case_name
      else
        assert_equal want, KavroLib.choose(host, ruby_version: ruby, ruby_platform: platform, simulated: simulated),
                     case_name
      end
    end
  end

  # What `require "kavrolib"` loads in a simulated host of each version,
  # whatever Ruby runs the tests.
  def test_the_simulated_hosts_version_decides
    {
      [:older_frame, "8.0.16846"] => /no build for SketchUp 8 /,
      [:docking_pane, "20.0.363"] => /no build for SketchUp 2020 /,
      [:docking_pane, "21.0.391"] => REDUCED,
      [:docking_pane, "22.0.354"] => REDUCED,
      [:qt, "23.1.340"] => REDUCED,
      [:qt, "24.0.594"] => FULL,
      [:qt, "25.0.571"] => FULL,
    }.each do |(generation, version), want|
      out, err, ok = KavroTest.ruby(<<~RUBY, load_path: [KavroTest::BUILD_DIR, KavroTest::SIM_LIB, KavroTest::LOADER])
        require "kavro_sim"
        KavroSim::Desktop.build(#{generation.inspect}, version: #{version.inspect})
        begin
          require "kavrolib"
          puts KavroLib.loaded.first, KAVRO::Sketchup.get_main_window.is_a?(Integer)
        rescue LoadError => e
          puts e.message
        end
      RUBY
      assert ok, err
      if want.is_a?(Regexp)
        assert_match want, out, version
      else
        assert_equal "#{want}\ntrue\n", out, version
      end
    end
  end

  # Outside the simulator a process that is no host gets no build.
  def test_a_ruby_that_is_no_host_gets_a_load_error
    out, err, ok = KavroTest.ruby(<<~RUBY, load_path: [KavroTest::BUILD_DIR, KavroTest::LOADER])
      module Sketchup
        def self.version
          "24.0.594"
        end
      end
      ["require 'kavrolib'", "Object.send(:remove_const, :Sketchup); load 'kavrolib.rb'"].each do |code|
        begin
          eval(code)
        rescue LoadError => e
          puts e.message
        end
      end
    RUBY
    assert ok, err
    first, second = out.lines.map(&:chomp)
    if RbConfig::CONFIG["host_os"].match?(/mswin|mingw/)
      assert_equal "kavrolib has no build for SketchUp 2024 (version 24.0.594) running Ruby #{RUBY_VERSION} " \
                   "(#{RUBY_PLATFORM}): #{SUPPORTED}", first
    else
      assert_equal "kavrolib runs inside SketchUp on 64-bit Windows, or under its simulator (require \"kavro_sim\" " \
                   "first)", first
    end
    assert_match(/\Akavrolib runs inside SketchUp \(2021 or later\), or under its simulator: no Sketchup module/, second)
  end

  def test_a_loaded_build_is_kept_and_no_second_one_loads
    assert_equal FULL, KavroLib.loaded.first
    refute require("kavrolib"), "the loader has run"
    refute KavroLib.load_build, "a build is loaded already"
    refute require(FULL), "the same file again"
    copy = File.join(KavroTest.fresh_dir, "#{FULL}.#{RbConfig::CONFIG['DLEXT']}")
    FileUtils.cp(Dir[File.join(KavroTest::BUILD_DIR, "#{FULL}.*")].first, copy)
    [REDUCED, copy, "kavrolib20_win64"].each do |other|
      error = assert_raises(LoadError, other) { require other }
      assert_match(/\A#{File.basename(other, '.*')} cannot load: this process has loaded #{FULL} \(.*\) already, and a process holds one build of kavrolib/,
                   error.message)
    end
  end
end
