# frozen_string_literal: true

# The host loads its extension support with the Ruby API; plug-ins that
# require "extensions.rb" (or "extensions") find SketchupExtension so.
require "sketchup"
