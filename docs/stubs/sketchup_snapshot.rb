module KAVRO
  module Sketchup
    # Writes what the viewport shows to a JPEG file. Not in the reduced
    # variant (kavrolib27_win64).
    # @overload get_viewport_snapshot(path)
    #   The whole viewport window (its border included when set).
    # @overload get_viewport_snapshot(path, width, height)
    #   A crop of that size from the centre of the viewport; 0 or below for
    #   either gives the whole viewport.
    # @param path [String] the JPEG file
    # @param width [Integer] 32-bit
    # @param height [Integer] 32-bit
    # @return [Boolean] +true+ when the file was written; +false+ without a
    #   viewport, for a crop larger than the viewport window, or when any
    #   step fails (the file cannot be written, for one)
    # @raise [ArgumentError] "Wrong number of arguments! Expected 1 or 3 arguments."
    def self.get_viewport_snapshot(path, width = nil, height = nil); end
  end
end
