# Shared set-up of the Ruby tests. Each test file runs in its own process
# (the extension finds the host's windows once, when it loads), so a file
# builds the desktop it needs and only then requires the extension.
require "minitest/autorun"
require "rbconfig"
require "open3"
require "tmpdir"
require "fileutils"

module KavroTest
  ROOT = File.expand_path("../..", __dir__)
  BUILD_DIR = File.expand_path(ENV.fetch("KAVRO_BUILD_DIR", File.join(ROOT, "build")))
  SIM_LIB = File.join(ROOT, "sim", "lib")

  # The file name of the full extension.
  EXTENSION = "kavrolib32_win64"

  module_function

  # Runs Ruby code in a fresh interpreter with the build and the host
  # substitute on the load path; answers [stdout, stderr, success?].
  def ruby(code, load_path: [BUILD_DIR, SIM_LIB])
    args = load_path.map { |dir| "-I#{dir}" }
    out, err, status = Open3.capture3(RbConfig.ruby, "--disable-gems", *args, "-e", code)
    [out, err, status.success?]
  end
end
