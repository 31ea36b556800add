# frozen_string_literal: true

# The gem plug-in authors install: built from this tree, installed with no
# network into a fresh GEM_HOME under a temporary folder, moved elsewhere, and
# the example plug-in's tests run from a folder outside the tree against it
# alone. Installing compiles everything the gem builds; KAVRO_JOBS sets how
# many compilers run (CTest gives 2).
require "minitest/autorun"
require "rubygems/package"
require "rbconfig"
require "open3"
require "tmpdir"
require "fileutils"
require "ripper"
require "yaml"

module GemFixture
  ROOT = File.expand_path("../..", __dir__)
  WORKFLOW = File.join(ROOT, "examples", "plugin-ci.yml")

  class << self
    def scratch
      @scratch ||= Dir.mktmpdir("kavrolib-gem-").tap { |dir| Minitest.after_run { FileUtils.rm_rf(dir) } }
    end

    # Runs a command with nothing of this tree's or the caller's Ruby setup in
    # its environment (and a HOME of its own, so no ~/.gemrc applies).
    def run_clean(env, *command, chdir: scratch)
      home = File.join(scratch, "home")
      FileUtils.mkdir_p(home)
      clean = { "HOME" => home, "RUBYLIB" => nil, "RUBYOPT" => nil, "GEM_HOME" => nil, "GEM_PATH" => nil,
                "BUNDLE_GEMFILE" => nil, "KAVRO_BUILD_DIR" => nil }
      out, status = Open3.capture2e(clean.merge(env), *command, chdir: chdir)
      [out, status.success?]
    end

    def gem_file
      @gem_file ||= begin
        out, ok = run_clean({}, RbConfig.ruby, File.join(ROOT, "gem", "build.rb"), File.join(scratch, "dist"))
        raise "gem/build.rb failed:\n#{out}" unless ok

        out.lines.last.strip
      end
    end

    # The GEM_HOME the gem was installed into, after moving it elsewhere.
    def installed
      @installed ||= begin
        home = File.join(scratch, "first", "gems")
        gem_command = File.join(RbConfig::CONFIG["bindir"], "gem")
        out, ok = run_clean({ "GEM_HOME" => home, "GEM_PATH" => home, "KAVRO_JOBS" => ENV.fetch("KAVRO_JOBS", "2") },
                            RbConfig.ruby, gem_command, "install", "--local", "--no-document", "--no-user-install", gem_file)
        raise "gem install failed:\n#{out}" unless ok

        moved = File.join(scratch, "elsewhere", "gems")
        FileUtils.mkdir_p(File.dirname(moved))
        FileUtils.mv(home, moved)
        moved
      end
    end

    # extconf.rb run in a folder of its own; answers [output, success?, files it left].
    def extconf(env)
      dir = Dir.mktmpdir("extconf-", scratch)
      out, ok = run_clean(env, RbConfig.ruby, File.join(ROOT, "gem", "extconf.rb"), chdir: dir)
      [out, ok, Dir.children(dir)]
    end

    # extconf.rb with nothing on PATH: every tool it needs is missing.
    def extconf_without_tools
      @extconf_without_tools ||= extconf("PATH" => File.join(scratch, "home"), "CC" => nil, "CXX" => nil, "MAKE" => nil)
    end
  end
end

class GemTest < Minitest::Test
  ROOT = GemFixture::ROOT

  def test_the_gem_carries_the_sources_the_kit_and_the_loader_and_nothing_built_or_only_for_tests
    files = Gem::Package.new(GemFixture.gem_file).contents
    %w[gem/extconf.rb loader/kavrolib.rb sim/lib/kavro_sim/test_kit.rb sim/lib/sketchup.rb CMakeLists.txt
       cmake/Ruby.cmake platform/substitute/window_lifetime.cpp sim/driver.cpp core/method_names.def LICENSE].each do |file|
      assert_includes files, file
    end
    assert_empty files.grep(%r{\A(test|build|dist|bench|fuzz|docs|tools|examples)/|_win32\.cpp\z|\.(so|o|a|dll|gem)\z})
  end

  def test_a_plugin_s_tests_pass_from_outside_the_tree_against_the_installed_gem_moved_elsewhere
    plugin = File.join(GemFixture.scratch, "my_plugin")
    FileUtils.mkdir_p(plugin)
    FileUtils.cp(File.join(ROOT, "examples", "plugin_test.rb"), plugin)
    # Written after the tests have run: what this process loaded, and from where.
    File.write(File.join(plugin, "loaded_report.rb"), <<~RUBY)
      at_exit do
        mapped = File.readlines("/proc/self/maps").map { |line| line.split[5] }.compact.uniq
        File.write("loaded.txt", ($LOADED_FEATURES + mapped).join("\\n"))
      end
    RUBY
    home = GemFixture.installed
    minitest = Gem::Specification.find_by_name("minitest").base_dir
    out, ok = GemFixture.run_clean({ "GEM_HOME" => home, "GEM_PATH" => [home, minitest].join(File::PATH_SEPARATOR) },
                                   RbConfig.ruby, "-r./loaded_report", "plugin_test.rb", chdir: plugin)
    assert ok, out
    assert_match(/ 0 failures, 0 errors/, out)

    loaded = File.read(File.join(plugin, "loaded.txt")).lines.map(&:chomp).uniq - [File.join(plugin, "loaded_report.rb")]
    assert_empty loaded.select { |path| path.start_with?("#{ROOT}/") }
    ours = loaded.select { |path| path.sub(GemFixture.scratch, "") =~ /kavro|sketchup|geom/ }
    gem_dir = File.join(home, "gems", File.basename(GemFixture.gem_file, ".gem"))
    assert_empty ours.reject { |path| path.start_with?("#{gem_dir}/") }
    %w[kavro_sim/test_kit.rb kavrolib.rb sketchup.rb kavro_sim.so].each do |feature|
      assert(ours.any? { |path| path.end_with?("/#{feature}") }, "#{feature} was not loaded: #{ours}")
    end
    assert(loaded.grep(/kavrolib(27|32)_win64\.so\z/).one?, "one build of the extension: #{loaded}")
    driver = loaded.grep(%r{/kavro_sim\.so\z}).first
    assert_equal [File.join(File.dirname(driver), "libkavrowin32.so")], loaded.grep(/libkavrowin32/)
  end

  def test_the_installed_libraries_look_for_the_substitute_beside_themselves_only
    readelf = ENV.fetch("PATH", "").split(File::PATH_SEPARATOR).map { |dir| File.join(dir, "readelf") }
                 .find { |path| File.executable?(path) }
    skip "readelf is not installed" unless readelf
    name = File.basename(GemFixture.gem_file, ".gem")
    libraries = Dir.glob(File.join(GemFixture.installed, "extensions", "*", "*", name, "*.so"))
    assert_equal %w[kavro_sim.so kavrolib27_win64.so kavrolib32_win64.so libkavrowin32.so],
                 libraries.map { |path| File.basename(path) }.sort
    libraries.each do |path|
      dynamic, = Open3.capture2(readelf, "-d", path)
      search = dynamic.scan(/\((?:RPATH|RUNPATH)\).*\[(.*)\]/).flatten
      assert_equal ["$ORIGIN"], search, path
    end
  end

  # [environment, what the report must name]
  MISSING = [
    [{ "PATH" => :empty },
     ["cmake 3.16 or later (Debian/Ubuntu package: cmake)", "make (Debian/Ubuntu package: make)",
      "a C compiler (Debian/Ubuntu package: gcc)", "(GCC 11 or later) (Debian/Ubuntu package: g++)",
      "sudo apt-get install cmake make gcc g++"]],
    [{ "CXX" => "/bin/false" },
     ["(GCC 11 or later) (Debian/Ubuntu package: g++)", "/bin/false: failed", "sudo apt-get install g++\n"]]
  ].freeze

  def test_extconf_names_what_is_missing_with_its_package_and_leaves_no_build_behind
    MISSING.each do |env, expected|
      out, ok, left = env["PATH"] == :empty ? GemFixture.extconf_without_tools : GemFixture.extconf(env)
      refute ok, out
      expected.each { |text| assert_includes out, text }
      assert_includes out, "then install the gem again"
      assert_empty left, out
    end
  end

  def test_the_readme_shows_the_workflow_file_which_parses_and_installs_what_extconf_asks_for
    workflow = File.read(GemFixture::WORKFLOW)
    assert File.read(File.join(ROOT, "README.md")).include?("```yaml\n#{workflow}```"),
           "the README shows examples/plugin-ci.yml as it is"
    steps = YAML.safe_load(workflow).fetch("jobs").values.flat_map { |job| job.fetch("steps") }
    commands = steps.map { |step| step["run"] }.compact.join("\n")
    installed_packages = commands[/apt-get install (.*)$/, 1].split
    asked_for = GemFixture.extconf_without_tools[0][/sudo apt-get install (.*)$/, 1].split + %w[ruby-dev libjpeg-dev]
    assert_empty asked_for - installed_packages
    assert_match(%r{gem install .*--local .*\.gem}, commands)
  end

  # What Ruby 2.7 cannot read: endless methods, shorthand hash values,
  # anonymous block arguments, pattern matching; and methods it lacks.
  def newer_syntax(node, found = [])
    return found unless node.is_a?(Array)

    case node[0]
    when :def, :defs
      body = node.last
      found << "an endless method" if body[0] == :bodystmt && body[1][0].is_a?(Symbol)
    when :assoc_new then found << "a shorthand hash value" if node[2].nil?
    when :blockarg then found << "an anonymous block argument" if node[1].nil?
    when :in then found << "pattern matching"
    end
    node.each { |child| newer_syntax(child, found) }
    found
  end

  def test_the_gem_s_ruby_and_the_example_read_as_ruby_2_7
    files = Gem::Package.new(GemFixture.gem_file).contents.grep(/\.rb\z/) + ["examples/plugin_test.rb"]
    problems = files.flat_map do |file|
      source = File.read(File.join(ROOT, file))
      tree = Ripper.sexp(source) or next ["#{file}: does not parse"]
      calls = source.scan(/\.(except|intersect\?|ceildiv)\(|\b(Data\.define)\b/).map { |m| "a call of #{m.compact.first}" }
      found = newer_syntax(tree) + calls
      found.uniq.map { |what| "#{file}: #{what}" }
    end
    assert_empty problems
  end
end
