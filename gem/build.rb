# frozen_string_literal: true

# Builds the gem from the source tree into a folder and prints its path.
#
#   ruby gem/build.rb dist        (make gem)
require "rubygems"
require "rubygems/package"
require "fileutils"

out_dir = File.expand_path(ARGV.fetch(0) { abort "usage: ruby gem/build.rb OUT_DIR" })
root = File.expand_path("..", __dir__)
spec = Gem::Specification.load(File.join(__dir__, "kavrolib-sim.gemspec")) or abort "gem/kavrolib-sim.gemspec: unreadable"
FileUtils.mkdir_p(out_dir)
path = File.join(out_dir, spec.file_name)
Dir.chdir(root) { Gem::Package.build(spec, false, false, path) }
puts path
