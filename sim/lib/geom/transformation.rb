# frozen_string_literal: true

module Geom
  # A 4×4 matrix kept as sixteen Floats in column order: entries 0-3 are the
  # x axis, 4-7 the y axis, 8-11 the z axis and 12-15 the origin, each column
  # listing x, y, z, w. Entry 15 is the w factor: a uniform scaling keeps
  # 1/scale there, and transformed points are divided by their w.
  class Transformation
    C = KavroSim::Host::Coord
    private_constant :C

    IDENTITY_ENTRIES = [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0,
                        0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0].freeze
    private_constant :IDENTITY_ENTRIES

    # Transformation.new                       identity
    # Transformation.new(transformation)       copy
    # Transformation.new(array_of_16)          entries in to_a order
    # Transformation.new(point_or_vector)      translation (also [x, y, z])
    # Transformation.new(scale)                uniform scaling about the origin
    # Transformation.new(origin, zaxis)        axes with an arbitrary x and y
    # Transformation.new(point, axis, angle)   rotation (radians)
    # Transformation.new(origin, xaxis, yaxis) axes, z = x × y
    # Transformation.new(xaxis, yaxis, zaxis, origin)
    def initialize(*args)
      @m = Transformation.send(:entries_from_args, args)
    end

    def initialize_copy(other)
      super
      @m = other.to_a
    end

    class << self
      def translation(vector)
        from_entries(translation_entries(C.xyz(vector, "Geom::Vector3d")))
      end

      # scaling(scale), scaling(xscale, yscale, zscale),
      # scaling(point, scale), scaling(point, xscale, yscale, zscale).
      def scaling(*args)
        center = nil
        if args.size == 2 || args.size == 4
          center = C.xyz(args.first)
          args = args.drop(1)
        end
        unless args.size == 1 || args.size == 3
          raise ArgumentError, "wrong number of arguments (given #{args.size + (center ? 1 : 0)}, expected 1..4)"
        end

        factors = args.map { |a| C.num(a) }
        m = factors.size == 1 ? uniform_scaling_entries(factors[0]) : axis_scaling_entries(*factors)
        m = about_point(m, center) if center
        from_entries(m)
      end

      # Rotation by angle (radians, right hand) about the axis through point.
      def rotation(point, axis, angle)
        from_entries(rotation_entries(C.xyz(point), C.xyz(axis, "Geom::Vector3d"), C.num(angle)))
      end

      # The coordinate system with the given origin and axes (z defaults to
      # x × y). The vectors are used as given.
      def axes(origin, xaxis, yaxis, zaxis = nil)
        x = C.xyz(xaxis, "Geom::Vector3d")
        y = C.xyz(yaxis, "Geom::Vector3d")
        z = zaxis.nil? ? C.cross(x, y) : C.xyz(zaxis, "Geom::Vector3d")
        from_entries(axes_entries(C.xyz(origin), x, y, z))
      end

      # Entry-wise blend: weight 0 gives the first, 1 the second.
      def interpolate(first, second, weight)
        a = C.transformation(first).to_a
        b = C.transformation(second).to_a
        w = C.num(weight)
        from_entries(a.each_index.map { |i| a[i] * (1.0 - w) + b[i] * w })
      end

      private

      def from_entries(entries)
        t = allocate
        t.instance_variable_set(:@m, entries)
        t
      end

      def entries_from_args(args)
        case args.size
        when 0 then IDENTITY_ENTRIES.dup
        when 1 then entries_from_one(args[0])
        when 2
          z = C.xyz(args[1], "Geom::Vector3d")
          raise ArgumentError, "Cannot build axes from a zero length vector" if C.zero?(z)

          xa, ya, za = Geom::Vector3d.new(*z).axes.map(&:to_a)
          axes_entries(C.xyz(args[0]), xa, ya, za)
        when 3
          if args[2].is_a?(Numeric)
            rotation_entries(C.xyz(args[0]), C.xyz(args[1], "Geom::Vector3d"), C.num(args[2]))
          else
            x = C.xyz(args[1], "Geom::Vector3d")
            y = C.xyz(args[2], "Geom::Vector3d")
            raise ArgumentError, "Cannot build axes from a zero length vector" if C.zero?(x) || C.zero?(y)

            axes_entries(C.xyz(args[0]), x, y, C.cross(x, y))
          end
        when 4
          x, y, z = args[0, 3].map { |v| C.xyz(v, "Geom::Vector3d") }
          axes_entries(C.xyz(args[3]), x, y, z)
        else
          raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 0..4)"
        end
      end

      def entries_from_one(value)
        case value
        when Transformation then value.to_a
        when Numeric then uniform_scaling_entries(value.to_f)
        when Array
          if value.size == 16
            unless value.all? { |e| e.is_a?(Numeric) }
              raise ArgumentError, "Cannot convert argument to Geom::Transformation"
            end

            value.map(&:to_f)
          else
            translation_entries(C.xyz(value, "Geom::Transformation"))
          end
        when Geom::Point3d, Geom::Vector3d then translation_entries(C.xyz(value))
        else raise ArgumentError, "Cannot convert argument to Geom::Transformation"
        end
      end

      def translation_entries(v)
        m = IDENTITY_ENTRIES.dup
        m[12], m[13], m[14] = v
        m
      end

      # The host keeps a uniform scale in the w factor. A scale of 0 would
      # need an infinite w, so it is written out on the axes instead.
      def uniform_scaling_entries(s)
        return axis_scaling_entries(0.0, 0.0, 0.0) if s.zero?

        m = IDENTITY_ENTRIES.dup
        m[15] = 1.0 / s
        m
      end

      def axis_scaling_entries(sx, sy, sz)
        m = IDENTITY_ENTRIES.dup
        m[0] = sx
        m[5] = sy
        m[10] = sz
        m
      end

      def about_point(m, p)
        there = translation_entries(p)
        back = translation_entries(C.scale(p, -1.0))
        multiply(multiply(there, m), back)
      end

      def rotation_entries(point, axis, angle)
        raise ArgumentError, "Cannot rotate about a zero length axis" if C.zero?(axis)

        kx, ky, kz = C.unit(axis)
        c = Math.cos(angle)
        s = Math.sin(angle)
        t = 1.0 - c
        # Columns are the images of the unit axes (Rodrigues' formula).
        r = [t * kx * kx + c,      t * kx * ky + s * kz, t * kx * kz - s * ky, 0.0,
             t * kx * ky - s * kz, t * ky * ky + c,      t * ky * kz + s * kx, 0.0,
             t * kx * kz + s * ky, t * ky * kz - s * kx, t * kz * kz + c,      0.0,
             0.0, 0.0, 0.0, 1.0]
        about_point(r, point)
      end

      def axes_entries(o, x, y, z)
        [x[0], x[1], x[2], 0.0, y[0], y[1], y[2], 0.0,
         z[0], z[1], z[2], 0.0, o[0], o[1], o[2], 1.0]
      end

      # Product of two entry lists: a applied after b.
      def multiply(a, b)
        r = Array.new(16, 0.0)
        4.times do |col|
          4.times do |row|
            r[col * 4 + row] = a[row] * b[col * 4] + a[4 + row] * b[col * 4 + 1] +
                               a[8 + row] * b[col * 4 + 2] + a[12 + row] * b[col * 4 + 3]
          end
        end
        r
      end
    end

    def to_a
      @m.dup
    end

    # set!(anything Transformation.new takes with one argument); answers self.
    def set!(value)
      @m = Transformation.send(:entries_from_one, value)
      self
    end

    # transformation * transformation → Transformation (the right one first);
    # * point (or [x, y, z]) → Point3d; * vector → Vector3d.
    def *(other)
      case other
      when Transformation
        Transformation.send(:from_entries, Transformation.send(:multiply, @m, other.to_a))
      when Geom::Vector3d
        Geom::Vector3d.new(*transform_vector(C.xyz(other)))
      when Geom::Point3d
        Geom::Point3d.new(*transform_point(C.xyz(other)))
      when Array
        Geom::Point3d.new(*transform_point(C.xyz(other)))
      else
        raise ArgumentError, "Cannot multiply a Geom::Transformation by #{other.class}"
      end
    end

    # The inverse; a singular transformation raises ArgumentError.
    def inverse
      Transformation.send(:from_entries, inverse_entries)
    end

    def invert!
      @m = inverse_entries
      self
    end

    def origin
      Geom::Point3d.new(*w_divided([@m[12], @m[13], @m[14]]))
    end

    # Unit vectors along the transformed axes.
    def xaxis
      axis(0)
    end

    def yaxis
      axis(4)
    end

    def zaxis
      axis(8)
    end

    def identity?
      @m.each_with_index.all? { |v, i| (v - IDENTITY_ENTRIES[i]).abs <= 1.0e-10 }
    end

    private

    # Coordinates of a transformed point, divided by its w.
    def transform_point(p)
      x, y, z = p
      m = @m
      r = [m[0] * x + m[4] * y + m[8] * z + m[12],
           m[1] * x + m[5] * y + m[9] * z + m[13],
           m[2] * x + m[6] * y + m[10] * z + m[14]]
      w = m[3] * x + m[7] * y + m[11] * z + m[15]
      w.zero? || w == 1.0 ? r : C.scale(r, 1.0 / w)
    end

    # Coordinates of a transformed vector: the axes part only, divided by
    # the w factor so that a uniform scaling scales vectors too.
    def transform_vector(v)
      x, y, z = v
      m = @m
      r = [m[0] * x + m[4] * y + m[8] * z,
           m[1] * x + m[5] * y + m[9] * z,
           m[2] * x + m[6] * y + m[10] * z]
      w_divided(r)
    end

    def w_divided(v)
      w = @m[15]
      w.zero? || w == 1.0 ? v : C.scale(v, 1.0 / w)
    end

    def axis(start)
      Geom::Vector3d.new(*C.unit(w_divided(@m[start, 3])))
    end

    def inverse_entries
      m = @m
      inv = Array.new(16)
      inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
               m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10]
      inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
               m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10]
      inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
               m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9]
      inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
                m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9]
      inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
               m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10]
      inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
               m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10]
      inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
               m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9]
      inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
                m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9]
      inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
               m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6]
      inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
               m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6]
      inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
                m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5]
      inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
                m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5]
      inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
               m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6]
      inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
               m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6]
      inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
                m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5]
      inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
                m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5]
      det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12]
      raise ArgumentError, "Transformation is not invertible" if det.zero? || !det.finite?

      inv.map { |v| v / det }
    end
  end
end
