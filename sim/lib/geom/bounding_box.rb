# frozen_string_literal: true

module Geom
  # An axis-aligned box. An empty box has its minimum at +1e30 and its
  # maximum at -1e30 in every coordinate, so the first point added becomes
  # both corners.
  class BoundingBox
    C = KavroSim::Host::Coord
    private_constant :C

    EMPTY_MIN = [1.0e30, 1.0e30, 1.0e30].freeze
    EMPTY_MAX = [-1.0e30, -1.0e30, -1.0e30].freeze
    private_constant :EMPTY_MIN, :EMPTY_MAX

    def initialize
      clear
    end

    def initialize_copy(other)
      super
      @min = @min.dup
      @max = @max.dup
    end

    # add(point, ...), add([point, ...]), add(bounding_box, ...): grows the
    # box to hold them all and answers self. Empty boxes add nothing.
    def add(*items)
      raise ArgumentError, "wrong number of arguments (given 0, expected 1+)" if items.empty?

      items.each { |item| add_item(item) }
      self
    end

    def clear
      @min = EMPTY_MIN.dup
      @max = EMPTY_MAX.dup
      self
    end

    def empty?
      @min[0] > @max[0] || @min[1] > @max[1] || @min[2] > @max[2]
    end

    def valid?
      !empty?
    end

    def min
      Geom::Point3d.new(*@min)
    end

    def max
      Geom::Point3d.new(*@max)
    end

    def center
      return Geom::Point3d.new if empty?

      Geom::Point3d.new(*C.scale(C.add(@min, @max), 0.5))
    end

    # Extent along x.
    def width
      extent(0)
    end

    # Extent along y.
    def height
      extent(1)
    end

    # Extent along z.
    def depth
      extent(2)
    end

    def diagonal
      Length.send(:of, empty? ? 0.0 : C.length(C.sub(@max, @min)))
    end

    # Corner 0 is the minimum, 7 the maximum; bit 0 of the index picks the
    # maximum x, bit 1 the maximum y, bit 2 the maximum z.
    def corner(index)
      i = Integer(index)
      raise IndexError, "corner index #{i} out of range 0..7" unless (0..7).cover?(i)

      Geom::Point3d.new(i & 1 == 0 ? @min[0] : @max[0],
                        i & 2 == 0 ? @min[1] : @max[1],
                        i & 4 == 0 ? @min[2] : @max[2])
    end

    # True when the point, or the whole of the other box, lies inside
    # (borders included, within tolerance).
    def contains?(item)
      return false if empty?

      if item.is_a?(BoundingBox)
        return false if item.empty?

        inside?(C.xyz(item.min)) && inside?(C.xyz(item.max))
      else
        inside?(C.xyz(item))
      end
    end

    # The common part of two boxes (empty when they do not meet).
    def intersect(other)
      raise ArgumentError, "Cannot convert argument to Geom::BoundingBox" unless other.is_a?(BoundingBox)

      box = BoundingBox.new
      return box if empty? || other.empty?

      lo = @min.zip(C.xyz(other.min)).map(&:max)
      hi = @max.zip(C.xyz(other.max)).map(&:min)
      return box if (0..2).any? { |i| lo[i] > hi[i] }

      box.add(lo, hi)
    end

    private

    def extent(axis)
      Length.send(:of, empty? ? 0.0 : @max[axis] - @min[axis])
    end

    def inside?(p)
      (0..2).all? { |i| p[i] >= @min[i] - C::TOLERANCE && p[i] <= @max[i] + C::TOLERANCE }
    end

    def add_item(item)
      case item
      when BoundingBox
        return if item.empty?

        add_point(C.xyz(item.min))
        add_point(C.xyz(item.max))
      when Array
        if C.point?(item)
          add_point(C.xyz(item))
        else
          item.each { |e| add_item(e) }
        end
      else
        add_point(C.xyz(item))
      end
    end

    def add_point(p)
      3.times do |i|
        @min[i] = p[i] if p[i] < @min[i]
        @max[i] = p[i] if p[i] > @max[i]
      end
    end
  end
end
