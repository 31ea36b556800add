# frozen_string_literal: true

# The host lets an Array of three numbers stand for a point or a vector and
# gives Array the matching methods.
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

  def distance_to_line(line)
    Geom::Point3d.new(self).distance_to_line(line)
  end

  def distance_to_plane(plane)
    Geom::Point3d.new(self).distance_to_plane(plane)
  end

  def dot(vector)
    Geom::Vector3d.new(self).dot(vector)
  end

  def cross(vector)
    Geom::Vector3d.new(self).cross(vector).to_a
  end

  def normalize
    Geom::Vector3d.new(self).normalize.to_a
  end

  def normalize!
    replace(normalize)
  end

  def offset(vector, distance = nil)
    Geom::Point3d.new(self).offset(vector, distance).to_a
  end

  def offset!(vector, distance = nil)
    replace(offset(vector, distance))
  end

  def on_line?(line)
    Geom::Point3d.new(self).on_line?(line)
  end

  def on_plane?(plane)
    Geom::Point3d.new(self).on_plane?(plane)
  end

  def project_to_line(line)
    Geom::Point3d.new(self).project_to_line(line).to_a
  end

  def project_to_plane(plane)
    Geom::Point3d.new(self).project_to_plane(plane).to_a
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
end
