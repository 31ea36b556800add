module KAVRO
  # Win32 windows of any process: state, showing and closing, relations, position and size, window values and messages, finding windows.
  #
  # The functions of this module are not in this build yet.
  module Window
  end
end
