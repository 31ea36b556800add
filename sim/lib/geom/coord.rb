# frozen_string_literal: true

module KavroSim
  module Host
    # Conversions and small vector helpers shared by the geometry classes.
    # Coordinates travel between them as plain [x, y, z] Arrays of Floats.
    module Coord
      # Two points closer than this (inches) are the same point; the same
      # tolerance applies to vector differences.
      TOLERANCE = 1.0e-3
      # Cosine at or above which two directions are parallel.
      PARALLEL_COS = 0.9999995
      # Squared length at or below which a vector is too short to have a
      # direction.
      ZERO_LENGTH_SQ = 1.0e-12

      module_function

      # The x, y and z of Point3d and Vector3d: readers, checked writers,
      # index access, set! and to_a. The including class names itself in
      # COORD_KIND for the messages of its conversions.
      module Components
        def x=(value)
          @x = Coord.num(value)
        end

        def y=(value)
          @y = Coord.num(value)
        end

        def z=(value)
          @z = Coord.num(value)
        end

        def [](index)
          case index
          when 0 then x
          when 1 then y
          when 2 then z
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

        # set!(x, y, z), set!(point_or_vector) or set!([x, y, z]); answers self.
        def set!(*args)
          unless args.size == 1 || args.size == 3
            raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 1 or 3)"
          end

          @x, @y, @z = Coord.from_args(args, self.class.const_get(:COORD_KIND))
          self
        end

        # The coordinates as Lengths.
        def to_a
          [Length.send(:of, @x), Length.send(:of, @y), Length.send(:of, @z)]
        end

        def x
          Length.send(:of, @x)
        end

        def y
          Length.send(:of, @y)
        end

        def z
          Length.send(:of, @z)
        end

        private

        # The coordinates as plain Floats, for the geometry code.
        def coords
          [@x, @y, @z]
        end

        public
      end

      # The three Floats of a Point3d or Vector3d constructor call.
      def from_args(args, kind)
        case args.size
        when 0 then [0.0, 0.0, 0.0]
        when 1
          value = args[0]
          value = value.position if kind == "Geom::Point3d" && value.is_a?(Sketchup::Vertex)
          xyz(value, kind)
        when 2, 3
          raise ArgumentError, "Cannot convert argument to #{kind}" unless args.all? { |a| a.is_a?(Numeric) }

          [args[0].to_f, args[1].to_f, (args[2] || 0).to_f]
        else
          raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 0..3)"
        end
      end

      # A Ruby number as a Float; anything else is a TypeError.
      def num(value)
        return value.to_f if value.is_a?(Numeric)

        desc = value.nil? ? "nil" : value.class.to_s
        raise TypeError, "no implicit conversion to float from #{desc}"
      end

      # Coordinates of a point-like value: a Point3d, a Vector3d, or an
      # Array of two or three numbers (z defaults to 0).
      def xyz(value, kind = "Geom::Point3d")
        case value
        when Geom::Point3d, Geom::Vector3d
          value.send(:coords)
        when Array
          unless (value.size == 2 || value.size == 3) && value.all? { |e| e.is_a?(Numeric) }
            raise ArgumentError, "Cannot convert argument to #{kind}"
          end

          [value[0].to_f, value[1].to_f, (value[2] || 0).to_f]
        else
          raise ArgumentError, "Cannot convert argument to #{kind}"
        end
      end

      # A Transformation, or what Transformation.new takes with one argument.
      def transformation(value)
        value.is_a?(Geom::Transformation) ? value : Geom::Transformation.new(value)
      end

      def point?(value)
        value.is_a?(Geom::Point3d) || value.is_a?(Geom::Vector3d) ||
          (value.is_a?(Array) && (value.size == 2 || value.size == 3) && value.all? { |e| e.is_a?(Numeric) })
      end

      def add(a, b)
        [a[0] + b[0], a[1] + b[1], a[2] + b[2]]
      end
      def sub(a, b)
        [a[0] - b[0], a[1] - b[1], a[2] - b[2]]
      end
      def scale(a, s)
        [a[0] * s, a[1] * s, a[2] * s]
      end
      def dot(a, b)
        a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
      end
      def length(a)
        Math.sqrt(dot(a, a))
      end

      def cross(a, b)
        [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
      end

      # Unit copy; a vector too short to have a direction stays as it is.
      def unit(a)
        sq = dot(a, a)
        sq > ZERO_LENGTH_SQ ? scale(a, 1.0 / Math.sqrt(sq)) : a.dup
      end

      def zero?(a)
        dot(a, a) <= ZERO_LENGTH_SQ
      end

      def same_point?(a, b)
        length(sub(a, b)) <= TOLERANCE
      end

      # Cosine of the angle between two vectors (0 when either is zero).
      def cos_between(a, b)
        return 0.0 if zero?(a) || zero?(b)

        (dot(a, b) / (length(a) * length(b))).clamp(-1.0, 1.0)
      end

      # A line given as [point, vector] or [point, point] (Arrays count as
      # points): answers [origin, direction] with a unit direction.
      def line(value)
        unless value.is_a?(Array) && value.size == 2
          raise ArgumentError, "Cannot convert argument to a line: expected [point, vector] or [point, point]"
        end

        origin = xyz(value[0])
        second = value[1]
        dir = second.is_a?(Geom::Vector3d) ? xyz(second, "Geom::Vector3d") : sub(xyz(second), origin)
        raise ArgumentError, "Line direction has zero length" if zero?(dir)

        [origin, unit(dir)]
      end

      # A plane given as [point, normal] or as the four coefficients
      # [a, b, c, d] of a·x + b·y + c·z + d = 0: answers [unit normal, d].
      def plane(value)
        unless value.is_a?(Array) && (value.size == 2 || value.size == 4)
          raise ArgumentError, "Cannot convert argument to a plane: expected [point, normal] or [a, b, c, d]"
        end

        if value.size == 4
          n = value[0, 3].map { |e| num(e) }
          d = num(value[3])
          len = length(n)
          raise ArgumentError, "Plane normal has zero length" if len * len <= ZERO_LENGTH_SQ

          [scale(n, 1.0 / len), d / len]
        else
          pt = xyz(value[0])
          n = xyz(value[1], "Geom::Vector3d")
          raise ArgumentError, "Plane normal has zero length" if zero?(n)

          n = unit(n)
          [n, -dot(n, pt)]
        end
      end

      def project_to_line(p, line)
        o, d = line
        add(o, scale(d, dot(sub(p, o), d)))
      end

      def project_to_plane(p, plane)
        n, d = plane
        sub(p, scale(n, dot(n, p) + d))
      end

      # Text of one coordinate the way the host prints them: whole numbers
      # without a fraction, others with up to six decimals.
      def fmt(value)
        v = value.to_f
        return v.to_s if v.nan? || v.infinite?

        r = v.round(6)
        r = 0.0 if r.zero?
        if r == r.round && r.abs < 1e15
          r.round.to_s
        else
          format("%.6f", r).sub(/0+\z/, "")
        end
      end
    end
  end
end
