module KAVRO
  # About the machine: the Windows version, system metrics and the hardware
  # addresses of the network adapters.
  #
  # @example
  #   puts "Windows #{KAVRO::System.get_windows_version}"
  #   screen_width = KAVRO::System.get_metrics(0)   # SM_CXSCREEN
  module System
    # The Windows version the host process is told.
    # @return [Float] major + minor · 0.1, e.g. 6.2
    def self.get_windows_version; end

    # A system metric (+GetSystemMetrics+).
    # @param index [Integer] an +SM_+ index, signed 32-bit
    # @return [Integer]
    def self.get_metrics(index); end

    # The hardware addresses of the network adapters.
    # @return [Hash{String => String}] adapter description to address, e.g. "00:1A:2B:3C:4D:5E"; empty
    #   when the adapter information is unavailable
    def self.get_mac_addresses; end
  end
end
