# frozen_string_literal: true

# Drawing modes of View#draw, as the host defines them at top level.
GL_POINTS = 0
GL_LINES = 1
GL_LINE_LOOP = 2
GL_LINE_STRIP = 3
GL_TRIANGLES = 4
GL_TRIANGLE_STRIP = 5
GL_TRIANGLE_FAN = 6
GL_QUADS = 7
GL_QUAD_STRIP = 8
GL_POLYGON = 9

# The world origin, axes and the identity transformation.
ORIGIN = Geom::Point3d.new(0, 0, 0)
X_AXIS = Geom::Vector3d.new(1, 0, 0)
Y_AXIS = Geom::Vector3d.new(0, 1, 0)
Z_AXIS = Geom::Vector3d.new(0, 0, 1)
IDENTITY = Geom::Transformation.new

# What a scene keeps of the view (Pages#add).
PAGE_USE_CAMERA = 1
PAGE_USE_RENDERING_OPTIONS = 2
PAGE_USE_SHADOWINFO = 4
PAGE_USE_SKETCHCS = 8
PAGE_USE_HIDDEN = 16
PAGE_USE_LAYER_VISIBILITY = 32
PAGE_USE_SECTION_PLANES = 64
PAGE_USE_HIDDEN_GEOMETRY = 128
PAGE_USE_HIDDEN_OBJECTS = 256
PAGE_USE_ALL = 4095
PAGE_NO_CAMERA = 4094
