module KAVRO
  # The mouse cursor: its position, confining it to a rectangle, showing and hiding it.
  #
  # The functions of this module are not in this build yet.
  module Cursor
  end
end
