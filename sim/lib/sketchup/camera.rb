# frozen_string_literal: true

module Sketchup
  # Where the view looks from and how it projects.
  class Camera
    C = KavroSim::Host::Coord
    private_constant :C

    # Height of the 35 mm film frame that focal lengths refer to.
    FILM_HEIGHT_MM = 24.0
    private_constant :FILM_HEIGHT_MM

    # Camera.new, Camera.new(eye, target, up[, perspective[, fov]]).
    def initialize(*args)
      @perspective = true
      @fov = 35.0
      @height = 100.0
      @aspect_ratio = 0.0
      @image_width = 0.0
      if args.empty?
        set([0, 0, 0], [0, 1, 0], [0, 0, 1])
      elsif (3..5).cover?(args.size)
        set(*args[0, 3])
        @perspective = args[3] ? true : false if args.size >= 4
        self.fov = args[4] if args.size == 5
      else
        raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 0 or 3..5)"
      end
    end

    # Places the camera; the eye and target must differ.
    def set(eye, target, up)
      e = C.xyz(eye)
      t = C.xyz(target)
      u = C.xyz(up, "Geom::Vector3d")
      raise ArgumentError, "The eye and the target are the same point" if C.same_point?(e, t)
      raise ArgumentError, "The up vector has zero length" if C.zero?(u)

      @eye = e
      @target = t
      @up = u
      self
    end

    def eye
      Geom::Point3d.new(*@eye)
    end

    def target
      Geom::Point3d.new(*@target)
    end

    def up
      Geom::Vector3d.new(*@up)
    end

    # Unit vector from the eye towards the target.
    def direction
      Geom::Vector3d.new(*C.unit(C.sub(@target, @eye)))
    end

    # Screen right.
    def xaxis
      x = C.cross(C.unit(C.sub(@target, @eye)), @up)
      x = C.cross(C.unit(C.sub(@target, @eye)), [0.0, 1.0, 0.0]) if C.zero?(x)
      Geom::Vector3d.new(*C.unit(x))
    end

    # Screen up, perpendicular to the direction.
    def yaxis
      Geom::Vector3d.new(*C.unit(C.cross(C.xyz(xaxis), C.xyz(direction))))
    end

    def zaxis
      direction
    end

    def perspective?
      @perspective
    end

    def perspective=(value)
      @perspective = value ? true : false
    end

    # Field of view in degrees, measured across the view's height.
    attr_reader :fov

    def fov=(value)
      f = C.num(value)
      raise ArgumentError, "The field of view must be above 0 and below 180 degrees" unless f > 0.0 && f < 180.0

      @fov = f
    end

    def fov_is_height?
      true
    end

    # Focal length in mm of the 35 mm camera with this field of view.
    def focal_length
      FILM_HEIGHT_MM / 2.0 / Math.tan(@fov * Math::PI / 360.0)
    end

    def focal_length=(value)
      f = C.num(value)
      raise ArgumentError, "The focal length must be positive" unless f > 0.0

      self.fov = 360.0 / Math::PI * Math.atan(FILM_HEIGHT_MM / 2.0 / f)
    end

    # Height of the view of a parallel projection, in inches.
    attr_reader :height

    def height=(value)
      h = C.num(value)
      raise ArgumentError, "The height must be positive" unless h > 0.0

      @height = h
    end

    # Width over height of the image; 0.0 follows the viewport.
    attr_reader :aspect_ratio

    def aspect_ratio=(value)
      a = C.num(value)
      raise ArgumentError, "The aspect ratio must not be negative" if a.negative?

      @aspect_ratio = a
    end

    # Width in mm of the image plane; 0.0 when not set.
    attr_reader :image_width

    def image_width=(value)
      w = C.num(value)
      raise ArgumentError, "The image width must not be negative" if w.negative?

      @image_width = w
    end

    private

    # A camera like this one (scenes and the view keep copies).
    def copy
      Camera.new.tap { |c| c.send(:copy_from, self) }
    end

    def copy_from(other)
      set(other.eye, other.target, other.up)
      @perspective = other.perspective?
      @fov = other.fov
      @height = other.height
      @aspect_ratio = other.aspect_ratio
      @image_width = other.image_width
    end
  end
end
