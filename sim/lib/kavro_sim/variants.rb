# frozen_string_literal: true

module KavroSim
  # One build of kavrolib per process, as in the host, where the build made
  # for the other Ruby cannot load at all. Here both builds load into the
  # same Ruby, and a second one would attach itself to the host's windows
  # a second time: every event would come twice and every answer would be
  # the later build's. So while the driver is loaded, requiring a build of
  # kavrolib (under any of its six file names) when another file of them is
  # loaded already raises LoadError, naming both.
  #
  # @example The reduced build, in a process that holds the full one
  #   error = assert_raises(LoadError) { require "kavrolib27_win64" }
  #   error.message.include?("this process has loaded kavrolib32_win64")   # => true
  module Variants
    # The full build (SketchUp 2024 and later).
    FULL = "kavrolib32_win64"
    # The reduced build (SketchUp 2021 to 2023).
    REDUCED = "kavrolib27_win64"
    # The file names the extension loads under, one for each of its entry points.
    NAMES = %w[kavrolib20_win32 kavrolib20_win64 kavrolib22_win64 kavrolib25_win64 kavrolib27_win64
               kavrolib32_win64].freeze

    module_function

    # The build of kavrolib loaded in this process, as [file name, path], or nil.
    #
    # @example
    #   name, path = KavroSim::Variants.loaded
    #   name   # => "kavrolib32_win64"
    # @return [Array(String, String), nil]
    def loaded
      $LOADED_FEATURES.each do |feature|
        name = File.basename(feature, ".*")
        return [name, feature] if NAMES.include?(name) && File.extname(feature) != ".rb"
      end
      nil
    end

    # Raises LoadError when +feature+ names a build of kavrolib other than
    # the file loaded already; answers nil otherwise (requiring the same
    # file again is no error: require answers false).
    #
    # @param feature [String] what require was given
    # @return [nil]
    # @raise [LoadError] when another build of kavrolib is loaded
    # @api private
    def check(feature)
      name = File.basename(feature.to_s, ".*")
      return nil unless NAMES.include?(name) && File.extname(feature.to_s) != ".rb"

      current_name, current_path = loaded
      return nil unless current_path

      target = resolve(feature.to_s)
      return nil if target && same_file?(target, current_path)

      raise LoadError, "#{name} cannot load: this process has loaded #{current_name} (#{current_path}) already, " \
                       "and a process holds one build of kavrolib (test another variant in a process of its own)"
    end

    # The file require would load for a build's name, or nil when none is found.
    # @api private
    def resolve(feature)
      file = File.extname(feature).empty? ? "#{feature}.#{RbConfig::CONFIG['DLEXT']}" : feature
      return File.expand_path(file) if file.start_with?("/", "./", "../", "~") || file.match?(%r{\A[A-Za-z]:[/\\]})

      $LOAD_PATH.each do |dir|
        path = File.expand_path(file, dir.to_s)
        return path if File.file?(path)
      end
      nil
    end

    # @api private
    def same_file?(one, other)
      File.realpath(one) == File.realpath(other)
    rescue SystemCallError
      File.expand_path(one) == File.expand_path(other)
    end
  end
end

require "rbconfig"

# Ruby's require, made to refuse a second build of kavrolib.
# @api private
module Kernel
  alias_method :kavro_sim_require_any_build, :require
  private :kavro_sim_require_any_build

  # Requires as before, refusing a second build of kavrolib (KavroSim::Variants).
  def require(feature)
    KavroSim::Variants.check(feature)
    kavro_sim_require_any_build(feature)
  end
  private :require
end
