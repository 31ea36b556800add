# kavrolib: loads the build of the extension made for this Ruby.
#
#   require "kavrolib"                                  # on the load path
#   require File.join(__dir__, "kavrolib")              # from a plug-in's folder
#
# SketchUp 2024 and later embed Ruby 3.2: they get kavrolib32_win64, the full
# extension. SketchUp 2021 to 2023 embed Ruby 2.7: they get kavrolib27_win64,
# the same sources without the viewport snapshot and the Window module's
# maximize, minimize and restore. The builds are looked for in the folder
# kavrolib/ beside this file (where the installed package puts them), then on
# the load path.
module KavroLib
  # The build for a Ruby version, or nil when there is none.
  def self.variant_for(ruby_version)
    major, minor = ruby_version.split(".").map(&:to_i)
    version = [major, minor]
    return "kavrolib32_win64" if (version <=> [3, 2]) >= 0
    return "kavrolib27_win64" if (version <=> [2, 7]) >= 0

    nil
  end

  def self.load_build
    variant = variant_for(RUBY_VERSION)
    unless variant
      raise LoadError, "kavrolib has no build for Ruby #{RUBY_VERSION}: it needs Ruby 2.7 or later " \
                       "(SketchUp 2021 or later)"
    end

    beside = File.join(__dir__, "kavrolib", variant)
    ext = RbConfig::CONFIG["DLEXT"]
    return require(beside) if File.file?("#{beside}.#{ext}")

    begin
      require variant
    rescue LoadError => e
      raise LoadError, "kavrolib has no #{variant} for Ruby #{RUBY_VERSION} (looked in #{File.dirname(beside)} " \
                       "and on the load path: #{e.message})"
    end
  end
end

require "rbconfig"
KavroLib.load_build
