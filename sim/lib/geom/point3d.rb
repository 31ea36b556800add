# frozen_string_literal: true

module Geom
  # A point in model space, in inches.
  class Point3d
    C = KavroSim::Host::Coord
    private_constant :C
    COORD_KIND = "Geom::Point3d"
    private_constant :COORD_KIND
    include C::Components

    # Point3d.new, Point3d.new(x, y), Point3d.new(x, y, z),
    # Point3d.new([x, y]), Point3d.new([x, y, z]), Point3d.new(point_or_vector).
    def initialize(*args)
      @x, @y, @z = C.from_args(args, COORD_KIND)
    end

    # weight1 · point1 + weight2 · point2.
    def self.linear_combination(weight1, point1, weight2, point2)
      w1 = C.num(weight1)
      w2 = C.num(weight2)
      new(*C.add(C.scale(C.xyz(point1), w1), C.scale(C.xyz(point2), w2)))
    end


    # point + vector → Point3d (an Array is taken as a vector).
    def +(other)
      Point3d.new(*C.add(coords, C.xyz(other, "Geom::Vector3d")))
    end

    # point - vector → Point3d; point - point (or Array) → Vector3d.
    def -(other)
      if other.is_a?(Geom::Vector3d)
        Point3d.new(*C.sub(coords, C.xyz(other)))
      else
        Geom::Vector3d.new(*C.sub(coords, C.xyz(other)))
      end
    end

    # Equal within the host's tolerance; an Array of numbers compares as a
    # point, anything else is unequal.
    def ==(other)
      return false unless other.is_a?(Point3d) || C.point?(other)

      C.same_point?(coords, C.xyz(other))
    end

    # Lexicographic order on x, then y, then z, each within tolerance.
    def <(other)
      o = C.xyz(other)
      a = coords
      3.times do |i|
        next if (a[i] - o[i]).abs <= C::TOLERANCE

        return a[i] < o[i]
      end
      false
    end

    def distance(other)
      Length.send(:of, C.length(C.sub(coords, C.xyz(other))))
    end

    def vector_to(other)
      Geom::Vector3d.new(*C.sub(C.xyz(other), coords))
    end

    def distance_to_line(line)
      C.length(C.sub(coords, C.project_to_line(coords, C.line(line))))
    end

    def distance_to_plane(plane)
      n, d = C.plane(plane)
      (C.dot(n, coords) + d).abs
    end

    def project_to_line(line)
      Point3d.new(*C.project_to_line(coords, C.line(line)))
    end

    def project_to_plane(plane)
      Point3d.new(*C.project_to_plane(coords, C.plane(plane)))
    end

    def on_line?(line)
      distance_to_line(line) <= C::TOLERANCE
    end

    def on_plane?(plane)
      distance_to_plane(plane) <= C::TOLERANCE
    end

    # The point moved along a vector, by the vector's length or by the
    # given distance.
    def offset(vector, distance = nil)
      Point3d.new(*offset_coords(vector, distance))
    end

    def offset!(vector, distance = nil)
      @x, @y, @z = offset_coords(vector, distance)
      self
    end

    def transform(transformation)
      C.transformation(transformation) * self
    end

    def transform!(transformation)
      set!(transform(transformation))
    end

    def inspect
      "Point3d(#{C.fmt(@x)}, #{C.fmt(@y)}, #{C.fmt(@z)})"
    end
    alias to_s inspect

    private

    def offset_coords(vector, distance)
      v = C.xyz(vector, "Geom::Vector3d")
      unless distance.nil?
        raise ArgumentError, "Cannot offset by a zero length vector" if C.zero?(v)

        v = C.scale(C.unit(v), C.num(distance))
      end
      C.add(coords, v)
    end
  end
end
