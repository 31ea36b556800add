# frozen_string_literal: true

module Geom
  # Points and polygons over them, both numbered from 1. Points closer than
  # the host's tolerance are one point. In a polygon a negative index marks
  # the edge that starts at that point as hidden.
  class PolygonMesh
    C = KavroSim::Host::Coord
    private_constant :C

    # What Sketchup::Face#mesh fills in (flags may be combined).
    MESH_POINTS = 0
    MESH_UVQ_FRONT = 1
    MESH_UVQ_BACK = 2
    MESH_NORMALS = 4

    # How Entities#fill_from_mesh and #add_faces_from_mesh treat edges.
    NO_SMOOTH_OR_HIDE = 0
    HIDE_BASED_ON_INDEX = 1
    SOFTEN_BASED_ON_INDEX = 2
    AUTO_SOFTEN = 4
    SMOOTH_SOFT_EDGES = 8

    # The counts are capacity hints and change nothing.
    def initialize(_point_count = 0, _polygon_count = 0)
      @points = []
      @polygons = []
      @uvs = { true => [], false => [] }
      rebuild_grid
    end

    def initialize_copy(other)
      super
      @points = @points.map(&:dup)
      @polygons = @polygons.map(&:dup)
      @uvs = { true => @uvs[true].dup, false => @uvs[false].dup }
      rebuild_grid
    end

    # Adds a point, or finds the one already within tolerance; answers its
    # index.
    def add_point(point)
      p = C.xyz(point)
      found = find(p)
      return found if found

      @points << p
      @grid.add(@points.size)
    end

    # Index of the point within tolerance, or 0.
    def point_index(point)
      find(C.xyz(point)) || 0
    end

    def point_at(index)
      p = @points[slot(index)] if valid_index?(index, @points)
      p && Geom::Point3d.new(*p)
    end

    def set_point(index, point)
      raise IndexError, "point index #{index} out of range" unless valid_index?(index, @points)

      @points[slot(index)] = C.xyz(point)
      rebuild_grid
      self
    end

    def points
      @points.map { |p| Geom::Point3d.new(*p) }
    end

    def count_points
      @points.size
    end

    # add_polygon(i, j, k, ...) with point indices (negative hides the edge
    # that starts there), add_polygon(p, q, r, ...) with points, or either
    # list in one Array. Answers the polygon's index.
    def add_polygon(*args)
      if args.size == 1 && args.first.is_a?(Array)
        args = args.first
      elsif args.size < 3
        raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 1 or 3+)"
      end
      raise ArgumentError, "A polygon needs at least 3 points" if args.size < 3

      indices = args.map do |a|
        if a.is_a?(Integer)
          raise IndexError, "point index #{a} out of range" unless valid_index?(a, @points)

          a
        else
          add_point(a)
        end
      end
      @polygons << indices
      @polygons.size
    end

    def count_polygons
      @polygons.size
    end

    # The signed point indices of a polygon, or nil.
    def polygon_at(index)
      valid_index?(index, @polygons) ? @polygons[slot(index)].dup : nil
    end

    def polygons
      @polygons.map(&:dup)
    end

    def polygon_points_at(index)
      poly = polygon_at(index)
      poly && poly.map { |i| Geom::Point3d.new(*@points[i.abs - 1]) }
    end

    # The mean of the unit normals of the polygons using the point, or nil
    # for an unknown index.
    def normal_at(index)
      return nil unless valid_index?(index, @points)

      n = [0.0, 0.0, 0.0]
      @polygons.each do |poly|
        n = C.add(n, polygon_normal(poly)) if poly.any? { |i| i.abs == index.abs }
      end
      Geom::Vector3d.new(*C.unit(n))
    end

    # Texture coordinates (as a Point3d u, v, q) of a point, front or back.
    def uv_at(index, front)
      return nil unless valid_index?(index, @points)

      uv = @uvs[front ? true : false][slot(index)]
      uv && Geom::Point3d.new(*uv)
    end

    def set_uv(index, uv, front)
      store_uv(index, uv, front)
      nil
    end

    # The texture coordinates of every point, (0, 0, 0) where none are set.
    def uvs(front)
      list = @uvs[front ? true : false]
      Array.new(@points.size) { |i| Geom::Point3d.new(*(list[i] || [0.0, 0.0, 0.0])) }
    end

    def transform!(transformation)
      t = C.transformation(transformation)
      @points.map! { |p| C.xyz(t * Geom::Point3d.new(*p)) }
      rebuild_grid
      self
    end

    private

    # Texture coordinates of a point, for Face#mesh on any host version.
    def store_uv(index, uv, front)
      raise IndexError, "point index #{index} out of range" unless valid_index?(index, @points)

      @uvs[front ? true : false][slot(index)] = C.xyz(uv)
    end

    def slot(index)
      index.abs - 1
    end

    def valid_index?(index, list)
      index.is_a?(Integer) && index != 0 && index.abs <= list.size
    end

    # The lowest index of a stored point within tolerance of p.
    def find(p)
      @grid.find(p)
    end

    def rebuild_grid
      @grid = KavroSim::Host::PointGrid.new { |index| @points[index - 1] }
      (1..@points.size).each { |index| @grid.add(index) }
    end

    # Newell's method: a unit normal that also suits non-planar polygons.
    def polygon_normal(poly)
      n = [0.0, 0.0, 0.0]
      pts = poly.map { |i| @points[i.abs - 1] }
      pts.each_with_index do |a, k|
        b = pts[(k + 1) % pts.size]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
      end
      C.unit(n)
    end
  end
end
