module KAVRO
  # Timers that run a Ruby block on the host's user-interface thread.
  #
  # The functions of this module are not in this build yet.
  module Timer
  end
end
