module KAVRO
  # The screen and its monitors: sizes, work areas and pixel colours.
  #
  # The functions of this module are not in this build yet.
  module Screen
  end
end
