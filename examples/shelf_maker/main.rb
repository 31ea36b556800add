# Shelf Maker's code, loaded by the Extension Manager: the shelves, the tool
# that draws them and the plug-in's menus.
require "kavrolib"
require_relative "shelf"
require_relative "shelf_tool"
require_relative "menus"
