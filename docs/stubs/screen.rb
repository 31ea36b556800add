module KAVRO
  # The size of the primary screen and of the virtual screen (all monitors).
  #
  # @example
  #   width, height = KAVRO::Screen.resolution
  #   puts "the primary screen is #{width} by #{height}"
  module Screen
    # The primary screen's size in pixels.
    # @return [Array(Integer, Integer)] width, height
    def self.resolution; end

    # The virtual screen's size in pixels: the bounding box of all monitors.
    # @return [Array(Integer, Integer)] width, height
    def self.virtual_resolution; end
  end
end
