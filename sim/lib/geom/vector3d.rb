# frozen_string_literal: true

module Geom
  # A direction with a length, in inches.
  class Vector3d
    C = KavroSim::Host::Coord
    private_constant :C
    COORD_KIND = "Geom::Vector3d"
    private_constant :COORD_KIND
    include C::Components

    # Vector3d.new, Vector3d.new(x, y, z), Vector3d.new([x, y]),
    # Vector3d.new([x, y, z]), Vector3d.new(vector_or_point).
    def initialize(*args)
      raise ArgumentError, "wrong number of arguments (given 2, expected 0, 1 or 3)" if args.size == 2

      @x, @y, @z = C.from_args(args, COORD_KIND)
    end

    # w1·v1 + w2·v2 (+ w3·v3).
    def self.linear_combination(*args)
      unless args.size == 4 || args.size == 6
        raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 4 or 6)"
      end

      sum = [0.0, 0.0, 0.0]
      args.each_slice(2) do |w, v|
        sum = C.add(sum, C.scale(C.xyz(v, "Geom::Vector3d"), C.num(w)))
      end
      new(*sum)
    end


    def +(other)
      Vector3d.new(*C.add(coords, C.xyz(other, "Geom::Vector3d")))
    end

    def -(other)
      Vector3d.new(*C.sub(coords, C.xyz(other, "Geom::Vector3d")))
    end

    # vector * vector is the cross product; vector * number scales.
    def *(other)
      return Vector3d.new(*C.scale(coords, other.to_f)) if other.is_a?(Numeric)

      cross(other)
    end

    # vector % vector is the dot product.
    def %(other)
      dot(other)
    end

    def cross(other)
      Vector3d.new(*C.cross(coords, C.xyz(other, "Geom::Vector3d")))
    end

    def dot(other)
      C.dot(coords, C.xyz(other, "Geom::Vector3d"))
    end

    # Equal when the difference is shorter than the host's tolerance.
    def ==(other)
      return false unless other.is_a?(Vector3d) || C.point?(other)

      C.same_point?(coords, C.xyz(other, "Geom::Vector3d"))
    end

    def length
      Length.send(:of, C.length(coords))
    end

    # Rescales to the given length; a zero vector has no direction to keep.
    def length=(value)
      len = C.num(value)
      raise ArgumentError, "Cannot set the length of a zero length vector" if C.zero?(coords)

      @x, @y, @z = C.scale(C.unit(coords), len)
      value
    end

    # A unit copy; a zero vector stays zero.
    def normalize
      Vector3d.new(*C.unit(coords))
    end

    def normalize!
      @x, @y, @z = C.unit(coords)
      self
    end

    def reverse
      Vector3d.new(-@x, -@y, -@z)
    end

    def reverse!
      @x = -@x
      @y = -@y
      @z = -@z
      self
    end

    def valid?
      !C.zero?(coords)
    end

    def unitvector?
      (length - 1.0).abs <= 1.0e-6
    end

    def parallel?(other)
      C.cos_between(coords, C.xyz(other, "Geom::Vector3d")).abs >= C::PARALLEL_COS
    end

    def samedirection?(other)
      C.cos_between(coords, C.xyz(other, "Geom::Vector3d")) >= C::PARALLEL_COS
    end

    def perpendicular?(other)
      o = C.xyz(other, "Geom::Vector3d")
      return false if C.zero?(coords) || C.zero?(o)

      C.cos_between(coords, o).abs <= Math.sqrt(1.0 - C::PARALLEL_COS**2)
    end

    # Unsigned angle in radians, 0..π.
    def angle_between(other)
      o = C.unit(C.xyz(other, "Geom::Vector3d"))
      Math.acos(C.dot(C.unit(coords), o).clamp(-1.0, 1.0))
    end

    # Three axes with this vector's direction as z: x and y come from the
    # arbitrary-axis rule (the world y axis is used to build x when the
    # vector is nearly vertical, else the world z axis).
    def axes
      z = C.unit(coords)
      raise ArgumentError, "Cannot compute axes of a zero length vector" if C.zero?(z)

      ref = z[0].abs < 1.0 / 64 && z[1].abs < 1.0 / 64 ? [0.0, 1.0, 0.0] : [0.0, 0.0, 1.0]
      x = C.unit(C.cross(ref, z))
      y = C.unit(C.cross(z, x))
      [Vector3d.new(*x), Vector3d.new(*y), Vector3d.new(*z)]
    end

    def transform(transformation)
      C.transformation(transformation) * self
    end

    def transform!(transformation)
      set!(transform(transformation))
    end

    def inspect
      "Vector3d(#{C.fmt(@x)}, #{C.fmt(@y)}, #{C.fmt(@z)})"
    end
    alias to_s inspect
  end
end
