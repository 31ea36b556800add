# frozen_string_literal: true

# The package a plug-in author installs: its layout, and the loader picking
# the build for the running host from a freshly unpacked folder.
require "helper"
require_relative "../../tools/rbz"

class PackageTest < Minitest::Test
  def package
    @package ||= File.join(KavroTest.fresh_dir, "kavrolib.rbz").tap do |path|
      KavroRbz.package(*KavroRbz.builds_in(KavroTest::BUILD_DIR), path)
    end
  end

  def test_the_loader_stands_at_the_root_and_the_rest_in_the_folder_beside_it
    ext = File.extname(Dir[File.join(KavroTest::BUILD_DIR, "kavrolib32_win64.*")].first)
    assert_equal ["kavrolib.rb", "kavrolib/kavrolib32_win64#{ext}", "kavrolib/kavrolib27_win64#{ext}",
                  "kavrolib/LICENSE.txt", "kavrolib/README.txt"], KavroRbz.read(package).keys
  end

  def test_an_unpacked_package_loads_the_way_a_plugin_loads_it
    plugins = KavroTest.fresh_dir
    KavroRbz.unpack(package, plugins)
    out, err, ok = KavroTest.ruby(<<~RUBY, load_path: [KavroTest::BUILD_DIR, KavroTest::SIM_LIB])
      require "kavro_sim"
      KavroSim::Desktop.build(:docking_pane)
      $LOAD_PATH.delete("#{KavroTest::BUILD_DIR}") # only the package's builds
      require File.join(#{plugins.inspect}, "kavrolib")
      p $LOADED_FEATURES.grep(/kavrolib(27|32)_win64/).map { |f| File.dirname(f) == File.join(#{plugins.inspect}, "kavrolib") }
      main = KAVRO::Sketchup.get_main_window
      p [KAVRO.round(2.345, 2), KAVRO::Geometry.scale_point(Geom::Point3d.new(1, 2, 3), 2).to_a,
         main.is_a?(Integer), KAVRO::Registry.read("HKEY_CURRENT_USER/Software/kavrolib package test/none", false),
         KAVRO::MultiLineText.instance_method(:initialize).owner == KAVRO::MultiLineText]
      # One function of every other module.
      p [KAVRO::Window.is_valid?(main), KAVRO::Menu.is_valid?(0), KAVRO::Cursor.get_pos.size,
         KAVRO::Screen.resolution.size, KAVRO::System.get_windows_version.is_a?(Float),
         KAVRO::DLL.free_library(0), KAVRO::Timer.stop(0), KAVRO::Keyboard.get_key_code("A"),
         KAVRO::Group.get_definition(nil), KAVRO::MIDI.is_device_open?]
    RUBY
    assert ok, err
    assert_equal "[true]\n[2.35, [2.0, 4.0, 6.0], true, nil, true]\n" \
                 "[true, false, 2, 2, true, false, false, 65, nil, false]\n",
                 out
  end
end
