# frozen_string_literal: true

module Sketchup
  # A corner shared by edges.
  class Vertex < Entity
    def initialize(model, parent, position)
      super(model, parent)
      @position = Geom::Point3d.new(position)
      @edges = []
    end

    def position
      check_valid!
      @position.clone
    end

    def edges
      check_valid!
      @edges.dup
    end
  end

  # A straight line between two vertices.
  class Edge < Drawingelement
    def initialize(model, parent, start_vertex, end_vertex)
      super(model, parent)
      @start = start_vertex
      @end = end_vertex
      @faces = []
      @smooth = false
      @soft = false
    end

    def start
      check_valid!
      @start
    end

    def end
      check_valid!
      @end
    end

    def vertices
      check_valid!
      [@start, @end]
    end

    def faces
      check_valid!
      @faces.dup
    end

    def length
      check_valid!
      @start.position.distance(@end.position)
    end

    def line
      check_valid!
      [@start.position, @start.position.vector_to(@end.position).normalize]
    end

    def bounds
      check_valid!
      Geom::BoundingBox.new.add(@start.position, @end.position)
    end

    def smooth?
      check_valid!
      @smooth
    end

    def smooth=(value)
      check_valid!
      @smooth = value ? true : false
    end

    def soft?
      check_valid!
      @soft
    end

    def soft=(value)
      check_valid!
      @soft = value ? true : false
    end
  end

  # A planar polygon bounded by edges.
  class Face < Drawingelement
    # What classify_point answers.
    PointUnknown = 0
    PointInside = 1
    PointOnVertex = 2
    PointOnEdge = 4
    PointOnFace = 8
    PointOutside = 16
    PointNotOnPlane = 32
  end

  # A placed copy of a component definition.
  class ComponentInstance < Drawingelement
    def initialize(model, parent, definition, transformation)
      super(model, parent)
      @definition = definition
      @transformation = Geom::Transformation.new(transformation)
      @name = ""
    end

    def definition
      check_valid!
      @definition
    end

    def transformation
      check_valid!
      @transformation.clone
    end

    def transformation=(value)
      check_valid!
      @transformation = Geom::Transformation.new(value)
    end

    def name
      check_valid!
      @name
    end

    def name=(value)
      check_valid!
      @name = String(value).dup
    end

    # The definition's bounds carried by the transformation.
    def bounds
      check_valid!
      inner = @definition.bounds
      box = Geom::BoundingBox.new
      return box if inner.empty?

      (0..7).each { |i| box.add(@transformation * inner.corner(i)) }
      box
    end
  end

  # A group: an instance of a definition of its own.
  class Group < Drawingelement
    def initialize(model, parent, definition, transformation = nil)
      super(model, parent)
      @definition = definition
      @transformation = Geom::Transformation.new(*[transformation].compact)
      @name = ""
    end

    def entities
      check_valid!
      @definition.entities
    end

    def definition
      check_valid!
      @definition
    end

    def transformation
      check_valid!
      @transformation.clone
    end

    def transformation=(value)
      check_valid!
      @transformation = Geom::Transformation.new(value)
    end

    def name
      check_valid!
      @name
    end

    def name=(value)
      check_valid!
      @name = String(value).dup
    end

    def bounds
      check_valid!
      inner = @definition.bounds
      box = Geom::BoundingBox.new
      return box if inner.empty?

      (0..7).each { |i| box.add(@transformation * inner.corner(i)) }
      box
    end
  end

  # A text note, on the screen or with a leader to a point.
  class Text < Drawingelement
    def initialize(model, parent, text, point = nil, vector = nil)
      super(model, parent)
      @text = String(text).dup
      @point = point && Geom::Point3d.new(point)
      @vector = vector && Geom::Vector3d.new(vector)
    end

    def text
      check_valid!
      @text
    end

    def text=(value)
      check_valid!
      @text = String(value).dup
    end

    def set_text(value)
      self.text = value
      self
    end

    def point
      check_valid!
      @point&.clone
    end

    def vector
      check_valid!
      @vector&.clone
    end

    def has_leader?
      check_valid!
      !@point.nil?
    end
  end

  # A guide point.
  class ConstructionPoint < Drawingelement
    def initialize(model, parent, position)
      super(model, parent)
      @position = Geom::Point3d.new(position)
    end

    def position
      check_valid!
      @position.clone
    end

    def bounds
      check_valid!
      Geom::BoundingBox.new.add(@position)
    end
  end

  # A guide line, infinite or between two points.
  class ConstructionLine < Drawingelement
    def initialize(model, parent, position, direction, start_point = nil, end_point = nil)
      super(model, parent)
      @position = Geom::Point3d.new(position)
      @direction = Geom::Vector3d.new(direction).normalize
      @start = start_point && Geom::Point3d.new(start_point)
      @end = end_point && Geom::Point3d.new(end_point)
    end

    def position
      check_valid!
      @position.clone
    end

    def direction
      check_valid!
      @direction.clone
    end

    # The end points, nil where the line runs to infinity.
    def start
      check_valid!
      @start&.clone
    end

    def end
      check_valid!
      @end&.clone
    end
  end
end
