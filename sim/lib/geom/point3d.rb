# frozen_string_literal: true

module Geom
  # A point in model space, in inches.
  class Point3d
    C = KavroSim::Host::Coord
    private_constant :C

    # Point3d.new, Point3d.new(x, y), Point3d.new(x, y, z),
    # Point3d.new([x, y]), Point3d.new([x, y, z]), Point3d.new(point_or_vector).
    def initialize(*args)
      @x, @y, @z = Point3d.coords_from_args(args, "Geom::Point3d")
    end

    # Shared by Point3d and Vector3d: the three Floats of a constructor call.
    def self.coords_from_args(args, kind)
      case args.size
      when 0 then [0.0, 0.0, 0.0]
      when 1 then C.xyz(args[0], kind)
      when 2, 3
        unless args.all? { |a| a.is_a?(Numeric) }
          raise ArgumentError, "Cannot convert argument to #{kind}"
        end

        [args[0].to_f, args[1].to_f, (args[2] || 0).to_f]
      else
        raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 0..3)"
      end
    end

    # weight1 · point1 + weight2 · point2.
    def self.linear_combination(weight1, point1, weight2, point2)
      w1 = C.num(weight1)
      w2 = C.num(weight2)
      new(*C.add(C.scale(C.xyz(point1), w1), C.scale(C.xyz(point2), w2)))
    end

    attr_reader :x, :y, :z

    def x=(value)
      @x = C.num(value)
    end

    def y=(value)
      @y = C.num(value)
    end

    def z=(value)
      @z = C.num(value)
    end

    def [](index)
      case index
      when 0 then @x
      when 1 then @y
      when 2 then @z
      else raise IndexError, "index #{index.inspect} out of range"
      end
    end

    def []=(index, value)
      case index
      when 0 then self.x = value
      when 1 then self.y = value
      when 2 then self.z = value
      else raise IndexError, "index #{index.inspect} out of range"
      end
    end

    # set!(x, y, z), set!(point) or set!([x, y, z]); answers self.
    def set!(*args)
      @x, @y, @z = Point3d.coords_from_args(args, "Geom::Point3d")
      self
    end

    def to_a
      [@x, @y, @z]
    end

    # point + vector → Point3d (an Array is taken as a vector).
    def +(other)
      Point3d.new(*C.add(to_a, C.xyz(other, "Geom::Vector3d")))
    end

    # point - vector → Point3d; point - point (or Array) → Vector3d.
    def -(other)
      if other.is_a?(Geom::Vector3d)
        Point3d.new(*C.sub(to_a, other.to_a))
      else
        Geom::Vector3d.new(*C.sub(to_a, C.xyz(other)))
      end
    end

    # Equal within the host's tolerance; an Array of numbers compares as a
    # point, anything else is unequal.
    def ==(other)
      return false unless other.is_a?(Point3d) || C.point?(other)

      C.same_point?(to_a, C.xyz(other))
    end

    # Lexicographic order on x, then y, then z, each within tolerance.
    def <(other)
      o = C.xyz(other)
      a = to_a
      3.times do |i|
        next if (a[i] - o[i]).abs <= C::TOLERANCE

        return a[i] < o[i]
      end
      false
    end

    def distance(other)
      C.length(C.sub(to_a, C.xyz(other)))
    end

    def vector_to(other)
      Geom::Vector3d.new(*C.sub(C.xyz(other), to_a))
    end

    def distance_to_line(line)
      C.length(C.sub(to_a, C.project_to_line(to_a, C.line(line))))
    end

    def distance_to_plane(plane)
      n, d = C.plane(plane)
      (C.dot(n, to_a) + d).abs
    end

    def project_to_line(line)
      Point3d.new(*C.project_to_line(to_a, C.line(line)))
    end

    def project_to_plane(plane)
      Point3d.new(*C.project_to_plane(to_a, C.plane(plane)))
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
      C.add(to_a, v)
    end
  end
end
