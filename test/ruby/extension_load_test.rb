# Loading the extension: the module tree, the entry names, and loading
# outside the host or without a host main window.
require "helper"

class ExtensionLoadTest < Minitest::Test
  SUBMODULES = %i[Geometry Group MultiLineText Cursor DLL Keyboard Menu MIDI Registry Screen Sketchup
                  System Timer Window].freeze

  # Prints the tree the extension defined, one name and kind per line.
  TREE_PROBE = <<~RUBY.freeze
    KAVRO.constants.sort.each { |c| v = KAVRO.const_get(c); puts "\#{c} \#{v.class}" }
  RUBY

  def expected_tree
    SUBMODULES.sort.map { |c| "#{c} #{c == :MultiLineText ? 'Class' : 'Module'}\n" }.join
  end

  def test_loads_without_a_host_main_window_and_defines_the_tree
    out, err, ok = KavroTest.ruby(%(require "kavro_sim"; require "#{KavroTest::EXTENSION}"; #{TREE_PROBE}))
    assert ok, err
    assert_equal expected_tree, out
  end

  def test_loads_into_a_desktop_of_the_docking_pane_generation
    code = <<~RUBY
      require "kavro_sim"
      KavroSim::Desktop.build(:docking_pane)
      require "#{KavroTest::EXTENSION}"
      #{TREE_PROBE}
      p KAVRO::MultiLineText.allocate.class
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal expected_tree + "KAVRO::MultiLineText\n", out
  end

  def test_outside_the_host_the_load_fails_with_name_error_before_any_submodule
    code = <<~RUBY
      begin
        require "#{KavroTest::EXTENSION}"
        puts "loaded"
      rescue NameError => e
        puts e.class, e.name.inspect, KAVRO.constants.inspect
      end
    RUBY
    out, err, ok = KavroTest.ruby(code, load_path: [KavroTest::BUILD_DIR])
    assert ok, err
    assert_equal "NameError\n:Sketchup\n[]\n", out
  end

  # Ruby calls the entry whose name matches the file name, so the library
  # loads under each of the names it is shipped as.
  ENTRY_NAMES = %w[kavrolib20_win32 kavrolib20_win64 kavrolib22_win64 kavrolib25_win64 kavrolib27_win64
                   kavrolib32_win64].freeze

  def test_each_variant_loads_under_each_of_its_file_names
    { "kavrolib32_win64" => ENTRY_NAMES, "kavrolib27_win64" => ENTRY_NAMES - ["kavrolib32_win64"] }.each do |built, names|
      source = File.join(KavroTest::BUILD_DIR, "#{built}.#{RbConfig::CONFIG['DLEXT']}")
      names.each do |name|
        dir = KavroTest.fresh_dir
        FileUtils.cp(source, File.join(dir, "#{name}.#{RbConfig::CONFIG['DLEXT']}"))
        code = %(require "kavro_sim"; require "#{name}"; #{TREE_PROBE})
        out, err, ok = KavroTest.ruby(code, load_path: [dir, KavroTest::BUILD_DIR, KavroTest::SIM_LIB])
        assert ok, "#{built} as #{name}: #{err}"
        assert_equal expected_tree, out, "#{built} as #{name}"
      end
    end
  end

  def test_the_reduced_variant_has_no_entry_for_the_newest_name
    source = File.join(KavroTest::BUILD_DIR, "kavrolib27_win64.#{RbConfig::CONFIG['DLEXT']}")
    dir = KavroTest.fresh_dir
    FileUtils.cp(source, File.join(dir, "kavrolib32_win64.#{RbConfig::CONFIG['DLEXT']}"))
    code = %(require "kavro_sim"; begin; require "kavrolib32_win64"; rescue LoadError; puts "no entry"; end)
    out, err, ok = KavroTest.ruby(code, load_path: [dir, KavroTest::BUILD_DIR, KavroTest::SIM_LIB])
    assert ok, err
    assert_equal "no entry\n", out
  end

  def test_exported_entry_names
    { "kavrolib32_win64" => ENTRY_NAMES, "kavrolib27_win64" => ENTRY_NAMES - ["kavrolib32_win64"] }.each do |built, names|
      path = File.join(KavroTest::BUILD_DIR, "#{built}.#{RbConfig::CONFIG['DLEXT']}")
      exported = KavroTest.exported_names(path).grep(/\AInit_/).sort
      assert_equal names.map { |n| "Init_#{n}" }.sort, exported, built
    end
  end
end
