module KAVRO
  # The mouse cursor: its position, clipping, visibility and shape.
  #
  # The functions of this module are not in this build yet.
  module Cursor
  end
end
