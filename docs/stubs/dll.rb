module KAVRO
  # Loading and freeing dynamic-link libraries in the host process, so that
  # a plug-in can keep a library of its own loaded.
  #
  # @example A library of the plug-in's own, kept loaded while it is used
  #   handle = KAVRO::DLL.load_library("C:/Program Files/Acme/acme_native.dll")
  #   KAVRO::DLL.free_library(handle) if handle
  module DLL
    # Loads a library.
    # @param path [String] the library file
    # @return [Integer, nil] the module handle; +nil+ when it could not be loaded
    # @raise [TypeError] when the path is not a String (Ruby's own)
    def self.load_library(path); end

    # Frees a library that {load_library} loaded.
    # @param handle [Integer, nil] the module handle
    # @return [Boolean] +true+ on success (+false+ for +nil+)
    def self.free_library(handle); end
  end
end
