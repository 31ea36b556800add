# frozen_string_literal: true

module Sketchup
  # A run of edges drawn as one: a polyline, an arc or a circle. The edges
  # know their curve; erasing one of them does not change the curve's list
  # here.
  class Curve < Entity
    def initialize(owner, edges, polygon)
      super(owner.model, owner.parent)
      @owner = owner
      @edges = edges.dup
      @polygon = polygon
    end

    def edges
      check_valid!
      @edges.select(&:valid?)
    end

    def count_edges
      edges.size
    end

    def each_edge(&block)
      check_valid!
      return enum_for(:each_edge) unless block

      edges.each(&block)
      self
    end

    def first_edge
      edges.first
    end

    def last_edge
      edges.last
    end

    # The vertices in curve order (a closed curve lists its first one once).
    def vertices
      list = edges
      return [] if list.empty?

      verts = [list.first.start]
      list.each { |e| verts << e.other_vertex(verts.last) }
      verts.pop if verts.last.equal?(verts.first) && verts.size > 1
      verts
    end

    def length
      Length.send(:of, edges.sum { |e| e.length.to_f })
    end

    # Drawn as a polygon (add_ngon) rather than as a smooth curve.
    def is_polygon?
      check_valid!
      @polygon
    end
  end

  # An arc or a circle: a curve that knows its centre, radius and plane.
  class ArcCurve < Curve
    C = KavroSim::Host::Coord
    private_constant :C

    def initialize(owner, edges, center, xaxis, normal, radius, start_angle, end_angle, polygon)
      super(owner, edges, polygon)
      @center = center
      @xaxis = xaxis
      @normal = normal
      @radius = radius
      @start_angle = start_angle
      @end_angle = end_angle
    end

    def center
      check_valid!
      Geom::Point3d.new(*@center)
    end

    def radius
      check_valid!
      Length.send(:of, @radius)
    end

    def normal
      check_valid!
      Geom::Vector3d.new(*@normal)
    end

    # The direction of angle 0, as long as the radius.
    def xaxis
      check_valid!
      Geom::Vector3d.new(*C.scale(@xaxis, @radius))
    end

    # The direction of angle π/2, as long as the radius.
    def yaxis
      check_valid!
      Geom::Vector3d.new(*C.scale(C.cross(@normal, @xaxis), @radius))
    end

    def start_angle
      check_valid!
      @start_angle
    end

    def end_angle
      check_valid!
      @end_angle
    end

    # [a, b, c, d] of the arc's plane.
    def plane
      check_valid!
      [@normal[0], @normal[1], @normal[2], -C.dot(@normal, @center)]
    end
  end

  class Edge
    # The curve the edge was drawn in, or nil.
    def curve
      check_valid!
      @curve&.valid? ? @curve : nil
    end
  end

  class Entities
    # A circle of edges around the centre, in the plane of the normal.
    def add_circle(center, normal, radius, numsegs = 24)
      arc_edges(center, nil, normal, radius, 0.0, 2.0 * Math::PI, numsegs, false)
    end

    # A regular polygon of numsides edges.
    def add_ngon(center, normal, radius, numsides = 24)
      arc_edges(center, nil, normal, radius, 0.0, 2.0 * Math::PI, numsides, true)
    end

    # An arc from start_angle to end_angle (radians, from xaxis towards
    # normal × xaxis).
    def add_arc(center, xaxis, normal, radius, start_angle, end_angle, num_segments = nil)
      a0 = C.num(start_angle)
      a1 = C.num(end_angle)
      segments = num_segments || [(12.0 * (a1 - a0).abs / Math::PI).ceil, 1].max
      arc_edges(center, xaxis, normal, radius, a0, a1, segments, false)
    end

    # Moves the given entities (one, or an Array of them) by the
    # transformation: groups and instances are transformed, loose geometry
    # has its vertices moved (each once). Answers false for an empty list.
    def transform_entities(transformation, entities)
      t = C.transformation(transformation)
      list = (entities.is_a?(Array) ? entities.flatten : [entities]).select { |e| e.is_a?(Sketchup::Entity) && e.valid? }
      return false if list.empty?

      vertices = {}.compare_by_identity
      list.each do |e|
        case e
        when Group, ComponentInstance then e.transform!(t)
        when Vertex then vertices[e] = true
        when Edge then e.vertices.each { |v| vertices[v] = true }
        when Face then e.vertices.each { |v| vertices[v] = true }
        when Text, ConstructionPoint, ConstructionLine then e.send(:move_by, t)
        end
      end
      move_vertices(vertices.keys, t) unless vertices.empty?
      true
    end

    private

    def arc_edges(center, xaxis, normal, radius, a0, a1, segments, polygon)
      c = C.xyz(center)
      n = C.xyz(normal, "Geom::Vector3d")
      raise ArgumentError, "The normal has zero length" if C.zero?(n)

      r = C.num(radius)
      raise ArgumentError, "The radius must be positive" unless r.positive?

      count = Integer(segments)
      raise ArgumentError, "At least one segment is needed" if count < 1
      raise ArgumentError, "A closed curve needs at least three segments" if count < 3 && (a1 - a0).abs >= 2 * Math::PI

      n = C.unit(n)
      x = xaxis.nil? ? C.xyz(Geom::Vector3d.new(*n).axes[0]) : C.xyz(xaxis, "Geom::Vector3d")
      x = C.sub(x, C.scale(n, C.dot(x, n)))
      raise ArgumentError, "The x axis lies along the normal" if C.zero?(x)

      x = C.unit(x)
      y = C.cross(n, x)
      closed = (a1 - a0).abs >= 2 * Math::PI - 1.0e-12
      points = (0..count).map do |k|
        a = a0 + (a1 - a0) * k / count
        C.add(c, C.add(C.scale(x, r * Math.cos(a)), C.scale(y, r * Math.sin(a))))
      end
      points[-1] = points[0] if closed
      edges = add_edges(*points.map { |p| Geom::Point3d.new(*p) })
      curve = ArcCurve.send(:new, self, edges, c, x, n, r, a0, a1, polygon)
      edges.each { |e| e.instance_variable_set(:@curve, curve) }
      edges
    end

    # Moves vertices, and with them the faces and edges that use them.
    def move_vertices(vertices, t)
      faces = {}.compare_by_identity
      vertices.each do |v|
        v.instance_variable_set(:@position, C.xyz(t * Geom::Point3d.new(*v.send(:xyz))))
        v.send(:edge_list).each { |e| e.send(:face_list).each { |f| faces[f] = true } }
      end
      @vertex_grid = nil
      @vertices.each { |v| vertex_grid.add(v) }
      faces.each_key { |f| f.send(:moved!) }
    end
  end

  class Face
    # Pushes (a positive distance, along the normal) or pulls the face into
    # a solid: the face moves by the distance, side faces join it to where
    # it was, and a face stays at the start when the face bounded nothing
    # else or when copy is set. Answers nil.
    def pushpull(distance, copy = false)
      check_valid!
      d = KavroSim::Host::Coord.num(distance)
      return nil if d.abs <= KavroSim::Host::Coord::TOLERANCE

      @owner.send(:push_face, self, d, copy ? true : false)
      nil
    end

    private

    # The vertices moved: the plane and the box follow them.
    def moved!
      n = KavroSim::Host::Polygon2d.newell(@loops.first.send(:vertex_list).map { |v| v.send(:xyz) })
      @normal = KavroSim::Host::Coord.unit(n) unless KavroSim::Host::Coord.zero?(n)
      @box = nil
    end
  end

  class Entities
    private

    def push_face(face, d, copy)
      n = face.send(:unit_normal)
      offset = C.scale(n, d)
      free = face.edges.all? { |e| e.send(:face_list).size == 1 }
      loops = face.send(:loop_list).map { |l| l.send(:vertex_list).map { |v| v.send(:xyz) } }
      moved = loops.map { |l| l.map { |p| C.add(p, offset) } }
      # The solid lies on the normal's side of the face for a push, on the
      # other side for a pull; every new face looks out of it.
      out = d.positive? ? 1.0 : -1.0
      top_loops = moved.map { |l| d.positive? ? l : [l.first] + l.drop(1).reverse }
      top = create_face(top_loops.map { |l| loop_vertices(l) }, d.positive? ? n : C.scale(n, -1.0))
      face.send(:copy_properties_to, top)
      loops.each_with_index do |l, k|
        l.each_index do |i|
          a = l[i]
          b = l[(i + 1) % l.size]
          quad = [a, b, moved[k][(i + 1) % l.size], moved[k][i]]
          quad = quad.reverse if out.negative?
          side_normal = C.unit(C.cross(C.sub(quad[1], quad[0]), C.sub(quad[3], quad[0])))
          create_face([loop_vertices(quad)], side_normal)
        end
      end
      if free || copy
        face.reverse! if d.positive?
      else
        erase_element(face)
      end
    end

    def loop_vertices(points)
      points.each_with_index.flat_map { |p, i| add_segment(p, points[(i + 1) % points.size])[0][0...-1] }
    end
  end

  class Text
    private

    def move_by(t)
      @point = C.xyz(t * Geom::Point3d.new(*@point))
    end
  end

  class ConstructionPoint
    private

    def move_by(t)
      @position = KavroSim::Host::Coord.xyz(t * position)
    end
  end

  class ConstructionLine
    private

    def move_by(t)
      @position = C.xyz(t * Geom::Point3d.new(*@position))
      @direction = C.unit(C.xyz(t * Geom::Vector3d.new(*@direction), "Geom::Vector3d"))
      @start &&= C.xyz(t * Geom::Point3d.new(*@start))
      @end &&= C.xyz(t * Geom::Point3d.new(*@end))
    end
  end
end
