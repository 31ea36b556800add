# frozen_string_literal: true

module Sketchup
  # A straight line between two vertices; the faces it bounds share it.
  class Edge < Drawingelement
    def initialize(owner, start_vertex, end_vertex)
      super(owner)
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

    def other_vertex(vertex)
      check_valid!
      other_end(vertex)
    end

    def used_by?(element)
      check_valid!
      case element
      when Sketchup::Vertex then vertices.include?(element)
      when Sketchup::Face then @faces.include?(element)
      else false
      end
    end

    # The faces the edge bounds.
    def faces
      check_valid!
      @faces.dup
    end

    # Whether the edge runs against the loop direction in the face.
    def reversed_in?(face)
      check_valid!
      face.loops.each do |loop|
        vs = loop.vertices
        vs.each_index do |i|
          a = vs[i]
          b = vs[(i + 1) % vs.size]
          return false if a.equal?(@start) && b.equal?(@end)
          return true if a.equal?(@end) && b.equal?(@start)
        end
      end
      nil
    end

    # The length; with a transformation, of the edge it carries.
    def length(transformation = nil)
      check_valid!
      c = KavroSim::Host::Coord
      a = @start.send(:xyz)
      b = @end.send(:xyz)
      if transformation
        t = c.transformation(transformation)
        a = c.xyz(t * Geom::Point3d.new(*a))
        b = c.xyz(t * Geom::Point3d.new(*b))
      end
      Length.send(:of, c.length(c.sub(b, a)))
    end

    # [start point, unit direction].
    def line
      check_valid!
      [@start.position, @start.position.vector_to(@end.position).normalize]
    end

    def bounds
      check_valid!
      Geom::BoundingBox.new.add(@start.position, @end.position)
    end

    # Splits the edge at a point on it (or at a parameter between 0 and 1
    # from start to end). The edge keeps its start part; the new edge from
    # the point to the old end is answered.
    def split(point_or_param)
      check_valid!
      c = KavroSim::Host::Coord
      s = @start.send(:xyz)
      e = @end.send(:xyz)
      p = if point_or_param.is_a?(Numeric)
            c.add(s, c.scale(c.sub(e, s), point_or_param.to_f))
          else
            c.xyz(point_or_param)
          end
      t = c.dot(c.sub(p, s), c.sub(e, s)) / c.dot(c.sub(e, s), c.sub(e, s))
      on_line = c.length(c.sub(c.add(s, c.scale(c.sub(e, s), t)), p)) <= c::TOLERANCE
      unless on_line && !c.same_point?(p, s) && !c.same_point?(p, e) && t.positive? && t < 1.0
        raise ArgumentError, "The point is not inside the edge"
      end

      @owner.send(:split_edge, self, @owner.send(:vertex_at, p))
    end

    # Every edge and face connected to this one through shared vertices.
    def all_connected
      check_valid!
      @owner.send(:connected_from, self)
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

    private

    def other_end(vertex)
      if vertex.equal?(@start)
        @end
      elsif vertex.equal?(@end)
        @start
      end
    end

    def face_list
      @faces
    end

    def copy_properties_to(other)
      super
      other.instance_variable_set(:@smooth, @smooth)
      other.instance_variable_set(:@soft, @soft)
      other
    end
  end
end
