# frozen_string_literal: true

# Geometry helpers of the host: lines are [point, vector] or [point, point],
# planes are [point, normal] or [a, b, c, d].
module Geom
  C = KavroSim::Host::Coord
  private_constant :C

  module_function

  # The point where two lines cross, or nil when they are parallel or skew.
  def intersect_line_line(line1, line2)
    pa, pb = closest(C.line(line1), C.line(line2))
    return nil if pa.nil? || !C.same_point?(pa, pb)

    Geom::Point3d.new(*pa)
  end

  # The point where a line meets a plane, or nil when it runs parallel.
  def intersect_line_plane(line, plane)
    o, d = C.line(line)
    n, dist = C.plane(plane)
    denom = C.dot(n, d)
    return nil if denom.abs <= 1.0e-10

    t = -(C.dot(n, o) + dist) / denom
    Geom::Point3d.new(*C.add(o, C.scale(d, t)))
  end

  # The line [point, vector] where two planes meet, or nil when they are
  # parallel.
  def intersect_plane_plane(plane1, plane2)
    n1, d1 = C.plane(plane1)
    n2, d2 = C.plane(plane2)
    dir = C.cross(n1, n2)
    return nil if C.dot(dir, dir) <= 1.0e-12

    # The point of the line nearest the origin.
    p = C.scale(C.add(C.scale(C.cross(dir, n2), -d1), C.scale(C.cross(n1, dir), -d2)), 1.0 / C.dot(dir, dir))
    [Geom::Point3d.new(*p), Geom::Vector3d.new(*C.unit(dir))]
  end

  # The two points, one on each line, that are closest to each other; for
  # parallel lines the first line's origin and its projection.
  def closest_points(line1, line2)
    l1 = C.line(line1)
    l2 = C.line(line2)
    pa, pb = closest(l1, l2)
    if pa.nil?
      pa = l1[0]
      pb = C.project_to_line(pa, l2)
    end
    [Geom::Point3d.new(*pa), Geom::Point3d.new(*pb)]
  end

  # The least-squares plane through three or more points (given one by one
  # or in one Array), as [point, unit normal].
  def fit_plane_to_points(*args)
    if args.size == 1 && args.first.is_a?(Array) && !C.point?(args.first)
      args = args.first
    elsif args.size < 3
      raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 1 or 3+)"
    end
    pts = args.map { |p| C.xyz(p) }
    raise ArgumentError, "At least 3 points are needed to fit a plane" if pts.size < 3

    centroid = C.scale(pts.reduce([0.0, 0.0, 0.0]) { |s, p| C.add(s, p) }, 1.0 / pts.size)
    n = [0.0, 0.0, 0.0]
    pts.each_with_index do |a, k|
      b = pts[(k + 1) % pts.size]
      n[0] += (a[1] - b[1]) * (a[2] + b[2])
      n[1] += (a[2] - b[2]) * (a[0] + b[0])
      n[2] += (a[0] - b[0]) * (a[1] + b[1])
    end
    n = best_normal(pts, centroid) if C.zero?(n)
    raise ArgumentError, "The points are collinear" if n.nil? || C.zero?(n)

    n = C.unit(n)
    [Geom::Point3d.new(*centroid), Geom::Vector3d.new(*n)]
  end

  # Whether a point lies inside a polygon, both taken in the x-y plane
  # (z ignored); with check_border a point on the border counts as inside.
  def point_in_polygon_2D(point, polygon, check_border)
    p = C.xyz(point)
    pts = polygon.map { |q| C.xyz(q) }
    raise ArgumentError, "A polygon needs at least 3 points" if pts.size < 3

    on_border = pts.each_index.any? do |k|
      on_segment_2d?(p, pts[k], pts[(k + 1) % pts.size])
    end
    return check_border ? true : false if on_border

    KavroSim::Host::Polygon2d.odd_crossings?(p, pts)
  end

  # weight1 · point1 + weight2 · point2.
  def linear_combination(weight1, point1, weight2, point2)
    Geom::Point3d.linear_combination(weight1, point1, weight2, point2)
  end

  class << self
    private

    # Closest points of two infinite lines, or nil for parallel lines.
    def closest(l1, l2)
      o1, d1 = l1
      o2, d2 = l2
      b = C.dot(d1, d2)
      denom = 1.0 - b * b
      return nil if denom.abs <= 1.0e-12

      w = C.sub(o1, o2)
      d = C.dot(d1, w)
      e = C.dot(d2, w)
      s = (b * e - d) / denom
      t = (e - b * d) / denom
      [C.add(o1, C.scale(d1, s)), C.add(o2, C.scale(d2, t))]
    end

    # A normal from the first non-collinear triple around the centroid.
    def best_normal(pts, centroid)
      pts.each do |a|
        pts.each do |b|
          n = C.cross(C.sub(a, centroid), C.sub(b, centroid))
          return n unless C.zero?(n)
        end
      end
      nil
    end

    def on_segment_2d?(p, a, b)
      ab = [b[0] - a[0], b[1] - a[1]]
      ap = [p[0] - a[0], p[1] - a[1]]
      len_sq = ab[0]**2 + ab[1]**2
      return Math.hypot(*ap) <= C::TOLERANCE if len_sq <= 1.0e-12

      t = ((ap[0] * ab[0] + ap[1] * ab[1]) / len_sq).clamp(0.0, 1.0)
      Math.hypot(ap[0] - ab[0] * t, ap[1] - ab[1] * t) <= C::TOLERANCE
    end
  end
end
