# Shelf Maker: the loader file of a plug-in, as it is installed in the host's
# Plugins folder beside the folder of its code. The host loads every loader
# at start; this one registers the plug-in with the Extension Manager, which
# loads shelf_maker/main.rb.
require "sketchup.rb"
require "extensions.rb"

module Woodshop
  module ShelfMaker
    unless file_loaded?(__FILE__)
      extension = SketchupExtension.new("Shelf Maker", File.join(__dir__, "shelf_maker", "main"))
      extension.description = "Shelves of boards, drawn with two clicks or typed sizes."
      extension.version = "1.0.0"
      extension.creator = "Woodshop"
      Sketchup.register_extension(extension, true)
      file_loaded(__FILE__)
    end
  end
end
