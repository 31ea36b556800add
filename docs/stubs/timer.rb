module KAVRO
  # Runs a Ruby block after a delay, once or repeatedly, on the host's
  # user-interface thread (from its message loop), without blocking the host.
  # A block stays alive while its timer runs, even when nothing else refers
  # to it.
  #
  # @example
  #   id = KAVRO::Timer.start(100, true) do |count, _time|
  #     KAVRO::Timer.stop(id) if count == 10
  #   end
  module Timer
    # Starts a timer. An exception the block raises is written with
    # $stdout.puts (its message, then the first backtrace line) and the timer
    # goes on (repeating) or ends (one-shot); so is a throw, break or return
    # out of the block, as "non-local exit (throw) from a timer block".
    # @param interval [Integer] milliseconds, unsigned 32-bit
    # @param repeat [Boolean] repeating unless +nil+ or +false+; else it fires once
    # @yield [count, time] at each firing
    # @yieldparam count [Integer] 1 at the first firing, then 2, 3, ...
    # @yieldparam time [Integer] the system time of the firing, milliseconds
    # @return [Integer, nil] the timer id for {stop}; +nil+ when no timer could be made
    # @raise [ArgumentError] "Expected a block, a timer procedure, in addition to all the parameters!"
    # @raise [TypeError] for an interval that is not numeric
    def self.start(interval, repeat); end

    # Stops a timer.
    # @param id [Integer] the id {start} answered
    # @return [Boolean] +true+ when a running timer was stopped, +false+ when there is none
    def self.stop(id); end
  end
end
