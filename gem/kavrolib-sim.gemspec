# frozen_string_literal: true

# The gem plug-in authors install to test their plug-ins on Linux: the test
# kit, the simulated host and the loader as Ruby, and the sources of the Win32
# substitute, the driver and both builds of the extension, which gem/extconf.rb
# compiles with CMake when the gem is installed. Built by `make gem`
# (gem/build.rb).
root = File.expand_path("..", __dir__)

sources = %w[core host win32 keyboard geometry group text midi registry platform platform/substitute sim]
          .flat_map { |dir| Dir.glob("#{dir}/*.{cpp,hpp,inl,def}", base: root) }
          .reject { |file| file.end_with?("_win32.cpp") } # the driver's Windows half

Gem::Specification.new do |spec|
  spec.name = "kavrolib-sim"
  spec.version = "0.1.0"
  spec.summary = "Tests for kavrolib plug-ins without SketchUp: a simulated host, the Win32 substitute and the test kit"
  spec.description = "Builds kavrolib's Win32 substitute, its driver and both builds of the extension for the Ruby " \
                     "it is installed on, and gives require \"kavro_sim/test_kit\", \"kavro_sim\" and \"kavrolib\" " \
                     "to a plug-in's tests. Linux only (Debian or Ubuntu); needs cmake, a C++17 compiler, Ruby's " \
                     "headers and libjpeg's headers."
  spec.authors = ["the kavrolib developers"]
  spec.license = "MIT"
  spec.required_ruby_version = ">= 2.7"

  spec.require_paths = ["sim/lib", "loader"]
  spec.extensions = ["gem/extconf.rb"]
  spec.files = [
    "LICENSE", "README.md", "gem/extconf.rb", "loader/kavrolib.rb",
    "CMakeLists.txt", "cmake/Ruby.cmake", "platform/CMakeLists.txt", "sim/CMakeLists.txt",
    *Dir.glob("sim/lib/**/*.{rb,tsv}", base: root), *sources
  ].sort
end
