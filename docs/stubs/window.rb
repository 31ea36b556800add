module KAVRO
  # Win32 windows of any process: finding them, their texts, classes, styles, rectangles, parents and children, showing, moving, activating and closing them, and sending them messages.
  #
  # The functions of this module are not in this build yet.
  module Window
  end
end
