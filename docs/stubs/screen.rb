module KAVRO
  # The size of the primary screen and of the virtual screen.
  #
  # The functions of this module are not in this build yet.
  module Screen
  end
end
