# frozen_string_literal: true

module Sketchup
  # A closed chain of vertices bounding a face: the outer loop runs
  # counter-clockwise about the face's normal, the loops of holes clockwise.
  class Loop < Entity
    def initialize(face, vertices)
      super(face.model, face.instance_variable_get(:@parent))
      @face = face
      @vertices = vertices
    end

    def face
      check_valid!
      @face
    end

    def vertices
      check_valid!
      @vertices.dup
    end

    def edges
      check_valid!
      owner = @face.send(:owner)
      @vertices.each_index.map { |i| owner.send(:find_edge, @vertices[i], @vertices[(i + 1) % @vertices.size]) }
    end

    def outer?
      check_valid!
      @face.send(:loop_list).first.equal?(self)
    end

    # True when no corner turns against the loop's direction.
    def convex?
      check_valid!
      n = @face.send(:unit_normal)
      pts = @vertices.map { |v| v.send(:xyz) }
      c = KavroSim::Host::Coord
      pts.each_index.all? do |i|
        a = pts[i - 1]
        b = pts[i]
        d = pts[(i + 1) % pts.size]
        c.dot(c.cross(c.sub(b, a), c.sub(d, b)), n) >= -1.0e-12
      end
    end

    private

    def vertex_list
      @vertices
    end
  end

  # A planar polygon bounded by edges, possibly with holes. Its front is the
  # side its normal points to.
  class Face < Drawingelement
    # What classify_point answers.
    PointUnknown = 0
    PointInside = 1
    PointOnVertex = 2
    PointOnEdge = 4
    PointOnFace = 8
    PointOutside = 16
    PointNotOnPlane = 32

    P2 = KavroSim::Host::Polygon2d
    C = KavroSim::Host::Coord
    private_constant :P2, :C

    # loops: Arrays of vertices, the outer one first, already ordered about
    # the unit normal.
    def initialize(owner, loops, normal)
      super(owner)
      @normal = normal
      @loops = loops.map { |vs| Loop.send(:new, self, vs) }
      @back_material = nil
    end

    # The vertices of the outer loop in loop order, then those of the holes.
    def vertices
      check_valid!
      @loops.flat_map { |l| l.send(:vertex_list) }
    end

    def edges
      check_valid!
      @loops.flat_map(&:edges).uniq
    end

    def loops
      check_valid!
      @loops.dup
    end

    def outer_loop
      check_valid!
      @loops.first
    end

    # Unit vector out of the front.
    def normal
      check_valid!
      Geom::Vector3d.new(*@normal)
    end

    # [a, b, c, d] with a·x + b·y + c·z + d = 0 and (a, b, c) the normal.
    def plane
      check_valid!
      [@normal[0], @normal[1], @normal[2], -C.dot(@normal, origin)]
    end

    # The area in square inches; with a transformation, of the transformed
    # face.
    def area(transformation = nil)
      check_valid!
      t = transformation && C.transformation(transformation)
      @loops.each_with_index.sum do |loop, i|
        pts = loop.send(:vertex_list).map { |v| t ? C.xyz(t * Geom::Point3d.new(*v.send(:xyz))) : v.send(:xyz) }
        a = C.length(P2.newell(pts)) / 2.0
        i.zero? ? a : -a
      end
    end

    def bounds
      check_valid!
      Geom::BoundingBox.new.add(vertices.map(&:position))
    end

    # Triangles covering the face, each counter-clockwise about the normal.
    # The points are the face's vertices in the order of #vertices; a
    # negative index marks a triangle side that is not an edge of the face.
    def mesh(flags = 0)
      check_valid!
      mesh = Geom::PolygonMesh.new
      vs = vertices
      index = {}.compare_by_identity
      vs.each { |v| index[v] = mesh.add_point(v.position) }
      triangles.each do |tri|
        corners = tri.map { |i| vs[i] }
        ids = corners.each_with_index.map do |v, k|
          nxt = corners[(k + 1) % 3]
          boundary_pair?(v, nxt) ? index[v] : -index[v]
        end
        mesh.add_polygon(*ids)
      end
      add_uvs(mesh, index, Integer(flags))
      mesh
    end

    # Where a point lies relative to the face: one of the Point* constants.
    def classify_point(point)
      check_valid!
      p = C.xyz(point)
      return PointNotOnPlane if (C.dot(@normal, p) - C.dot(@normal, origin)).abs > C::TOLERANCE
      return PointOnVertex if vertices.any? { |v| C.same_point?(v.send(:xyz), p) }

      o, u, v = frame
      loops2 = loops_2d(o, u, v)
      q = P2.project(p, o, u, v)
      return PointOnEdge if P2.on_boundary?(q, loops2)

      P2.classify(q, loops2) == :inside ? PointInside : PointOutside
    end

    # Every face and edge connected to this face through shared vertices,
    # this face first.
    def all_connected
      check_valid!
      @owner.send(:connected_from, self)
    end

    def back_material
      check_valid!
      @back_material
    end

    def back_material=(value)
      check_valid!
      @back_material = value.nil? ? nil : model_for_assignment.materials.send(:material_for, value)
    end

    # Turns the face over: the normal and the loop directions reverse.
    def reverse!
      check_valid!
      @box = nil
      @normal = C.scale(@normal, -1.0)
      @loops.each do |loop|
        vs = loop.send(:vertex_list)
        vs.replace([vs.first] + vs.drop(1).reverse)
      end
      self
    end

    private

    def owner
      @owner
    end

    def loop_list
      @loops
    end

    def unit_normal
      @normal
    end

    def origin
      @loops.first.send(:vertex_list).first.send(:xyz)
    end

    # [min, max] corners of the outer loop's box. Vertices never move, and
    # a vertex added to a loop lies on its edge, so only new loops change it.
    def box_xyz
      @box ||= begin
        pts = @loops.first.send(:vertex_list).map { |v| v.send(:xyz) }
        [(0..2).map { |i| pts.map { |q| q[i] }.min }, (0..2).map { |i| pts.map { |q| q[i] }.max }]
      end
    end

    # [origin, u, v]: the face's 2D frame, u × v being the normal.
    def frame
      u, v = P2.frame(@normal)
      [origin, u, v]
    end

    def loops_2d(o, u, v)
      @loops.map { |l| l.send(:vertex_list).map { |vx| P2.project(vx.send(:xyz), o, u, v) } }
    end

    # Index triples into #vertices.
    def triangles
      o, u, v = frame
      P2.triangulate(loops_2d(o, u, v))
    end

    # Texture coordinates when asked for: the point's place in the face's
    # plane frame, in inches (the back mirrored), as an untextured face has.
    def add_uvs(mesh, index, flags)
      front = (flags & Geom::PolygonMesh::MESH_UVQ_FRONT) != 0
      back = (flags & Geom::PolygonMesh::MESH_UVQ_BACK) != 0
      return unless front || back

      o, u, v = frame
      index.each do |vert, i|
        q = P2.project(vert.send(:xyz), o, u, v)
        mesh.send(:store_uv, i, [q[0], q[1], 1.0], true) if front
        mesh.send(:store_uv, i, [-q[0], q[1], 1.0], false) if back
      end
    end

    def boundary_pair?(a, b)
      @loops.any? do |loop|
        vs = loop.send(:vertex_list)
        vs.each_index.any? { |i| vs[i].equal?(a) && vs[(i + 1) % vs.size].equal?(b) }
      end
    end

    def copy_properties_to(other)
      super
      other.instance_variable_set(:@back_material, @back_material)
      other
    end

    # Loops replaced by the geometry code; the old Loop objects die.
    def replace_loops(vertex_lists)
      @loops.each { |l| l.send(:mark_deleted!) }
      @loops = vertex_lists.map { |vs| Loop.send(:new, self, vs) }
      @box = nil
    end
  end
end
