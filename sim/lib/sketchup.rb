# frozen_string_literal: true

# The host's Ruby API as plug-ins see it: the Sketchup, Geom and UI modules,
# LanguageHandler, SketchupExtension, lengths and units, and the constants,
# as the host's published API has them (kavro_sim/published_api.rb).

require "kavro_sim/host"
require "kavro_sim/published_api"
require "kavro_sim/host_ui"

require "geom/coord"
require "geom/length"
require "geom/point_grid"
require "geom/point3d"
require "geom/vector3d"
require "geom/transformation"
require "geom/bounding_box"
require "geom/polygon_mesh"
require "geom/geom"
require "geom/array"
require "geom/polygon2d"

require "sketchup/color"
require "sketchup/language_handler"
require "sketchup/entity"
require "sketchup/named_collection"
require "sketchup/attributes"
require "sketchup/entities"
require "sketchup/topology"
require "sketchup/intersect"
require "sketchup/vertex"
require "sketchup/edge"
require "sketchup/face"
require "sketchup/component"
require "sketchup/text"
require "sketchup/construction"
require "sketchup/definitions"
require "sketchup/materials"
require "sketchup/collections"
require "sketchup/camera"
require "sketchup/view"
require "sketchup/model"
require "sketchup/raytest"
require "sketchup/modeling"
require "sketchup/units"
require "sketchup/preferences"
require "sketchup/tools"
require "sketchup/ui"
require "sketchup/extension"
require "sketchup/constants"

module Sketchup
  class << self
    # The host's version, "major.minor.build".
    def version
      KavroSim::Host.effective_version.dup
    end

    # The version as one Integer: major · 10^8 + minor · 10^6 + build.
    def version_number
      major, minor, build = version.split(".").map { |part| part.to_i }
      (major || 0) * 100_000_000 + (minor || 0) * 1_000_000 + (build || 0)
    end

    # The model of the process (there is one; it is made on first use), or
    # nil while the host has no active model.
    def active_model
      KavroSim::Host.active_model? ? KavroSim::Host.model : nil
    end

    # The keyboard shortcuts, each "keys\tmenu/path".
    def get_shortcuts
      KavroSim::Host.shortcuts.map(&:dup)
    end

    def platform
      :platform_win
    end

    def is_pro?
      true
    end
  end
end

# Methods and forms later host versions added answer only when the
# simulated host is of such a version.
KavroSim::Host::PublishedApi.guard!
