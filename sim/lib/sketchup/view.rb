# frozen_string_literal: true

module Sketchup
  # The model's drawing area.
  class View
    private_class_method :new

    C = KavroSim::Host::Coord
    private_constant :C

    def initialize(model)
      @model = model
      @camera = Sketchup::Camera.new([-1000, -1000, 1000], [0, 0, 0], [0, 0, 1])
    end

    attr_reader :model

    # The view's own camera: changes to it show in the view.
    attr_reader :camera

    def camera=(value)
      raise TypeError, "wrong argument type (expected Sketchup::Camera)" unless value.is_a?(Sketchup::Camera)

      @camera = value.send(:copy)
    end

    # Size in pixels of the drawing area.
    def vpwidth
      KavroSim::Host.viewport_size[0]
    end

    def vpheight
      KavroSim::Host.viewport_size[1]
    end

    # The ray through a pixel of the view: [eye point, unit direction] for
    # a perspective camera, [point on the image plane, view direction] for
    # a parallel one. pickray(x, y) or pickray([x, y]); pixels count from
    # the top left corner.
    def pickray(*args)
      args = args.first.to_a[0, 2] if args.size == 1
      raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 1..2)" unless args.size == 2

      x, y = args.map { |a| C.num(a) }
      nx, ny, half_w, half_h = screen_frame(x, y)
      eye = C.xyz(@camera.eye)
      xa = C.xyz(@camera.xaxis)
      ya = C.xyz(@camera.yaxis)
      za = C.xyz(@camera.zaxis)
      if @camera.perspective?
        dir = C.add(za, C.add(C.scale(xa, nx * half_w), C.scale(ya, ny * half_h)))
        [Geom::Point3d.new(*eye), Geom::Vector3d.new(*C.unit(dir))]
      else
        origin = C.add(eye, C.add(C.scale(xa, nx * half_w), C.scale(ya, ny * half_h)))
        [Geom::Point3d.new(*origin), Geom::Vector3d.new(*za)]
      end
    end

    # The pixel where a point of the model appears, as a Point3d (x, y, 0).
    # A point behind a perspective camera gives nil.
    def screen_coords(point)
      xy = project(C.xyz(point))
      xy && Geom::Point3d.new(xy[0], xy[1], 0.0)
    end

    # The pixel at the middle of the view.
    def center
      [vpwidth / 2, vpheight / 2]
    end

    def invalidate
      self
    end

    def refresh
      self
    end

    private

    def size
      [[vpwidth, 1].max.to_f, [vpheight, 1].max.to_f]
    end

    # Pixel to image coordinates from -1 to 1 (y up), with the half extents
    # of the image: in units of distance from the eye for a perspective
    # camera, in inches for a parallel one. The field of view spans the
    # height.
    def screen_frame(x, y)
      w, h = size
      half_h = if @camera.perspective?
                 Math.tan(@camera.fov * Math::PI / 360.0)
               else
                 @camera.height / 2.0
               end
      [2.0 * x / w - 1.0, 1.0 - 2.0 * y / h, half_h * w / h, half_h]
    end

    # [x, y] pixel of a model point, or nil behind the eye.
    def project(p)
      w, h = size
      _, _, half_w, half_h = screen_frame(0, 0)
      rel = C.sub(p, C.xyz(@camera.eye))
      px = C.dot(rel, C.xyz(@camera.xaxis))
      py = C.dot(rel, C.xyz(@camera.yaxis))
      if @camera.perspective?
        depth = C.dot(rel, C.xyz(@camera.zaxis))
        return nil unless depth > 1.0e-9

        px /= depth
        py /= depth
      end
      [(px / half_w + 1.0) * w / 2.0, (1.0 - py / half_h) * h / 2.0]
    end
  end
end
