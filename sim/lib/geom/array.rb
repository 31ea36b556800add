# frozen_string_literal: true

# The host lets an Array of three numbers stand for a point or a vector and
# gives Array the matching methods. Lines and planes are given as the
# Point3d methods take them (one Array) or spread over the arguments:
# distance_to_line(point, vector), distance_to_plane(point, normal),
# distance_to_plane(point1, point2, point3), distance_to_plane(a, b, c, d).
class Array
  def x
    self[0]
  end

  def x=(value)
    self[0] = value
  end

  def y
    self[1]
  end

  def y=(value)
    self[1] = value
  end

  def z
    self[2]
  end

  def z=(value)
    self[2] = value
  end

  def distance(point)
    Geom::Point3d.new(self).distance(point)
  end

  def distance_to_line(*line)
    Length.send(:of, Geom::Point3d.new(self).distance_to_line(Array.send(:line_of, line)))
  end

  def distance_to_plane(*plane)
    Length.send(:of, Geom::Point3d.new(self).distance_to_plane(Array.send(:plane_of, plane)))
  end

  def dot(vector)
    Geom::Vector3d.new(self).dot(vector)
  end

  def cross(vector)
    Geom::Vector3d.new(self).cross(vector)
  end

  def normalize
    Geom::Vector3d.new(self).normalize.send(:coords)
  end

  def normalize!
    replace(normalize)
  end

  def offset(vector, length = nil)
    Geom::Point3d.new(self).offset(vector, length).to_a
  end

  def offset!(vector, length = nil)
    replace(offset(vector, length))
  end

  def on_line?(*line)
    Geom::Point3d.new(self).on_line?(Array.send(:line_of, line))
  end

  def on_plane?(*plane)
    Geom::Point3d.new(self).on_plane?(Array.send(:plane_of, plane))
  end

  def project_to_line(*line)
    Geom::Point3d.new(self).project_to_line(Array.send(:line_of, line)).to_a
  end

  def project_to_plane(*plane)
    Geom::Point3d.new(self).project_to_plane(Array.send(:plane_of, plane)).to_a
  end

  def transform(transformation)
    Geom::Point3d.new(self).transform(transformation).to_a
  end

  def transform!(transformation)
    replace(transform(transformation))
  end

  def vector_to(point)
    Geom::Point3d.new(self).vector_to(point)
  end

  class << self
    private

    # A line from the arguments: one [point, vector] Array, or the two.
    def line_of(args)
      return args[0] if args.size == 1
      return args if args.size == 2

      raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 1..2)"
    end

    # A plane from the arguments: one Array, or its two, three or four parts.
    def plane_of(args)
      case args.size
      when 1 then args[0]
      when 2, 4 then args
      when 3 then Geom.fit_plane_to_points(*args)
      else raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 1..4)"
      end
    end
  end
end
