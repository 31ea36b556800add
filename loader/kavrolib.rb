# kavrolib: loads the build of the extension made for the running host.
#
#   require "kavrolib"                                  # on the load path
#   require File.join(__dir__, "kavrolib")              # from a plug-in's folder
#
# Each SketchUp version embeds one Ruby, and a build loads only in the Ruby it
# was made for: SketchUp 2024 and later embed Ruby 3.2 and get
# kavrolib32_win64, the full extension; SketchUp 2021 to 2023 embed Ruby 2.7
# and get kavrolib27_win64, the same sources without the viewport snapshot and
# the Window module's maximize, minimize and restore. Older hosts get no build.
# Both hosts' Rubies are MSVC builds for x64 (RUBY_PLATFORM
# "x64-mswin64_140"); in the host the loader checks the Ruby too, and anything
# else gets a LoadError that names the host version, the Ruby found and the
# ones supported.
#
# Under the simulator (the driver KavroSim and its host substitute loaded
# first) the simulated host's version decides the same way, whatever Ruby runs
# the tests. A build loaded already (the test kit may have chosen one) is kept.
#
# The builds are looked for in the folder kavrolib/ beside this file (where
# the installed package puts them), then on the load path.
require "rbconfig"

module KavroLib
  FULL = "kavrolib32_win64"
  REDUCED = "kavrolib27_win64"
  # The file names the extension loads under, one for each of its entry points.
  FILE_NAMES = %w[kavrolib20_win32 kavrolib20_win64 kavrolib22_win64 kavrolib25_win64 kavrolib27_win64
                  kavrolib32_win64].freeze
  # What each build needs of the host: its first major version, the Ruby
  # minor version the host embeds, and the platform that Ruby reports.
  BUILDS = [
    { name: FULL, hosts: "SketchUp 2024 and later", from_major: 24, ruby: "3.2", platform: "x64-mswin64_140" },
    { name: REDUCED, hosts: "SketchUp 2021 to 2023", from_major: 21, ruby: "2.7", platform: "x64-mswin64_140" },
  ].freeze
  # The functions the reduced build lacks, by module.
  FULL_ONLY = { "Sketchup" => %i[get_viewport_snapshot], "Window" => %i[maximize minimize restore] }.freeze

  # The build a host version gets ("24.0.594" => kavrolib32_win64), or nil.
  def self.variant_for_host(host_version)
    build = build_for(host_version)
    build && build[:name]
  end

  def self.build_for(host_version)
    major = host_version.to_s.to_i
    BUILDS.find { |b| major >= b[:from_major] }
  end

  # The build to load for this host and Ruby; raises LoadError when there is
  # none. Under the simulator only the host version counts.
  def self.choose(host_version, ruby_version: RUBY_VERSION, ruby_platform: RUBY_PLATFORM, simulated: simulated?)
    build = build_for(host_version)
    return build[:name] if build && (simulated || (ruby_version.start_with?("#{build[:ruby]}.") &&
                                                   ruby_platform == build[:platform]))

    found = simulated ? "" : " running Ruby #{ruby_version} (#{ruby_platform})"
    supported = BUILDS.map { |b| "#{b[:hosts]} with Ruby #{b[:ruby]} (#{b[:platform]})" }.join(" and ")
    raise LoadError, "kavrolib has no build for #{host_name(host_version)} (version #{host_version})#{found}: " \
                     "it supports #{supported}"
  end

  def self.host_name(host_version)
    major = host_version.to_s.to_i
    major >= 13 ? "SketchUp #{2000 + major}" : "SketchUp #{major}"
  end

  # Whether the host is the simulator's: its driver and host substitute are loaded.
  def self.simulated?
    defined?(::KavroSim::Host) && ::KavroSim.respond_to?(:pump) ? true : false
  end

  # The build of kavrolib this process has loaded ([file name, path]), or nil.
  def self.loaded
    $LOADED_FEATURES.each do |feature|
      name = File.basename(feature, ".*")
      return [name, feature] if FILE_NAMES.include?(name) && File.extname(feature) != ".rb"
    end
    nil
  end

  def self.load_build
    if (current = loaded)
      explain_missing(current.first)
      return false
    end
    unless defined?(::Sketchup) && ::Sketchup.respond_to?(:version)
      raise LoadError, "kavrolib runs inside SketchUp (2021 or later), or under its simulator: no Sketchup " \
                       "module is loaded (for tests, require \"kavro_sim\" and build a desktop first)"
    end
    if !simulated? && RbConfig::CONFIG["host_os"] !~ /mswin|mingw|cygwin/
      raise LoadError, "kavrolib runs inside SketchUp on 64-bit Windows, or under its simulator " \
                       "(require \"kavro_sim\" first)"
    end

    variant = choose(::Sketchup.version.to_s)
    beside = File.join(__dir__, "kavrolib", variant)
    begin
      if File.file?("#{beside}.#{RbConfig::CONFIG['DLEXT']}")
        require beside
      else
        require variant
      end
    rescue LoadError => e
      raise LoadError, "kavrolib could not load #{variant} for #{host_name(::Sketchup.version)} (looked in " \
                       "#{File.dirname(beside)} and on the load path): #{e.message}"
    end
    explain_missing(variant)
    true
  end

  # Calls of what the reduced build lacks say so, instead of a bare
  # NoMethodError; respond_to? still answers false for them.
  def self.explain_missing(variant)
    return unless variant == REDUCED && defined?(::KAVRO)

    FULL_ONLY.each_key do |module_name|
      next unless ::KAVRO.const_defined?(module_name, false)

      target = ::KAVRO.const_get(module_name, false).singleton_class
      target.prepend(MissingInReduced) unless target.include?(MissingInReduced)
    end
  end

  # Raises NoMethodError naming the build that has the function.
  module MissingInReduced
    def method_missing(name, *args, &block)
      return super unless FULL_ONLY.fetch(self.name.to_s.split("::").last, []).include?(name)

      raise NoMethodError.new("#{self}.#{name} is not in #{REDUCED}, the build for SketchUp 2021 to 2023: " \
                              "only #{FULL} (SketchUp 2024 and later) has it", name)
    end
  end
end

KavroLib.load_build
