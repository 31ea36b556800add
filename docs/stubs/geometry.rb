module KAVRO
  # Fast geometry over the host's +Geom+ values: points, vectors, planes and
  # polygons, transitions, colours and curves, ray tests that look past the
  # first hit, and transformation queries and edits.
  #
  # A point or vector argument is anything that answers +x+, +y+ and +z+: a
  # +Geom::Point3d+, a +Geom::Vector3d+ or an Array of three numbers. A number argument is converted with its +to_f+.
  # Lists of points are merged through a host polygon mesh, which decides
  # which points coincide.
  #
  # @example
  #   KAVRO::Geometry.scale_point(Geom::Point3d.new(1, 2, 3), 2).to_a         # => [2.0, 4.0, 6.0]
  #   KAVRO::Geometry.points_collinear?([[0, 0, 0], [1, 1, 1], [2, 2, 2]])   # => true
  module Geometry
    # @!group Points, vectors, planes and polygons

    # A point with each coordinate multiplied by a factor.
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param factor [Numeric]
    # @return [Geom::Point3d]
    def self.scale_point(point, factor); end

    # A vector with each component multiplied by a factor.
    # @param vector [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param factor [Numeric]
    # @return [Geom::Vector3d]
    def self.scale_vector(vector, factor); end

    # The component-wise product of two vectors.
    # @param a [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param b [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @return [Geom::Vector3d] (a.x·b.x, a.y·b.y, a.z·b.z)
    def self.product_vectors(a, b); end

    # A vector rotated about an axis (which need not be a unit vector).
    # @param vector [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param axis [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param angle [Numeric] radians
    # @return [Geom::Vector3d]
    def self.rotate_vector(vector, axis, angle); end

    # The angle between two vectors: unsigned with two arguments, signed
    # about an axis (from a to b) with three.
    # @param a [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param b [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param axis [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @return [Float] radians
    def self.angle_between_vectors(a, b, axis = nil); end

    # The distinct points of a list, first occurrences in list order.
    # @param points [Array<Geom::Point3d>]
    # @return [Array<Geom::Point3d>]
    # @raise [TypeError] "Expected an array!"
    def self.get_unique_points(points); end

    # Whether the distinct points of a list lie on one line.
    # @param points [Array<Geom::Point3d>]
    # @return [Boolean]
    # @raise [TypeError] "Expected an array!"
    def self.points_collinear?(points); end

    # Three distinct points of a list that span a plane: the first two and
    # the first one off their line.
    # @param points [Array<Geom::Point3d>]
    # @return [Array(Geom::Point3d, Geom::Point3d, Geom::Point3d), nil] +nil+ when all lie on one line
    # @raise [TypeError] "Expected an array!"
    def self.get_noncollinear_points(points); end

    # The unit normal of the plane through the first three points, taken as
    # they are (no merging).
    # @param points [Array<Geom::Point3d>] at least three points
    # @return [Geom::Vector3d] (0, 0, 0) for three points on one line
    # @raise [TypeError] "Expected an array of at least three points!"
    def self.get_plane_normal(points); end

    # Whether the distinct points of a list lie in one plane.
    # @param points [Array<Geom::Point3d>]
    # @return [Boolean]
    # @raise [TypeError] "Expected an array!"
    def self.points_coplanar?(points); end

    # The distinct points of a planar polygon in order of their angle around
    # the centroid. A point at the centroid is left out; of two at the same
    # angle the later one is kept.
    # @param points [Array<Geom::Point3d>]
    # @return [Array<Geom::Point3d>]
    # @raise [TypeError] "Expected an array!"
    def self.sort_polygon_points(points); end

    # The centre of an edge (of its bounding box, as the host computes it).
    # @param edge [Sketchup::Edge]
    # @return [Geom::Point3d]
    def self.calc_edge_centre(edge); end

    # The area-weighted centroid of a face.
    # @param face [Sketchup::Face]
    # @return [Geom::Point3d]
    def self.calc_face_centre(face); end

    # Whether a point lies on an edge (within 1e-6 along and across it).
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param edge [Sketchup::Edge]
    # @return [Boolean]
    def self.is_point_on_edge?(point, edge); end

    # Whether a point lies on a face: inside, on an edge or on a vertex, as
    # the face classifies it.
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param face [Sketchup::Face]
    # @return [Boolean]
    def self.is_point_on_face?(point, face); end

    # Whether a point, projected onto a triangle's plane, lies strictly
    # inside the triangle (not on a side or corner; a degenerate triangle
    # holds nothing).
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param a [Geom::Point3d, Array(Numeric, Numeric, Numeric)] a corner
    # @param b [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param c [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @return [Boolean]
    def self.is_point_on_triangle?(point, a, b, c); end

    # Where a ray meets a triangle.
    # @param origin [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param a [Geom::Point3d, Array(Numeric, Numeric, Numeric)] a corner
    # @param b [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param c [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @return [Geom::Point3d, nil] +nil+ when the ray runs parallel to the plane, misses, or meets it at
    #   or behind the origin
    def self.intersect_ray_triangle(origin, direction, a, b, c); end

    # @!endgroup
    # @!group Transitions, colours and curves

    # A point of a cubic Bézier curve.
    # @param t [Numeric] 0 at p0, 1 at p3
    # @param p0 [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param p1 [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param p2 [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param p3 [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @return [Geom::Point3d]
    def self.calc_cubic_bezier_point(t, p0, p1, p2, p3); end

    # The slope (derivative) of a cubic Bézier curve.
    # @param t [Numeric]
    # @param p0 [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param p1 [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param p2 [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param p3 [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @return [Geom::Vector3d]
    def self.calc_cubic_bezier_slope(t, p0, p1, p2, p3); end

    # The number a + (b − a)·t.
    # @param a [Numeric]
    # @param b [Numeric]
    # @param t [Numeric]
    # @return [Float]
    def self.transition_number(a, b, t); end

    # The point a + (b − a)·t.
    # @param a [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param b [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param t [Numeric]
    # @return [Geom::Point3d]
    def self.transition_point(a, b, t); end

    # A vector between two vectors: its direction turns from a's to b's and
    # its length goes from a's to b's.
    # @param a [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param b [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param t [Numeric]
    # @return [Geom::Vector3d]
    def self.transition_vector(a, b, t); end

    # A transformation between two: origins, axes and scales interpolated.
    # @param a [Geom::Transformation]
    # @param b [Geom::Transformation]
    # @param t [Numeric]
    # @return [Geom::Transformation]
    def self.transition_transformation(a, b, t); end

    # A colour between two, channel by channel (alpha included).
    # @param a [Sketchup::Color]
    # @param b [Sketchup::Color]
    # @param t [Numeric] clamped to 0..1
    # @return [Sketchup::Color]
    def self.transition_color(a, b, t); end

    # A camera between two: the eye moves and the view turns from a's to b's;
    # the aspect ratio is interpolated, and for two cameras of the same
    # projection (both perspective or both not) their other settings too.
    # @param a [Sketchup::Camera]
    # @param b [Sketchup::Camera]
    # @param t [Numeric] clamped to 0..1
    # @return [Sketchup::Camera] a new camera
    def self.transition_camera(a, b, t); end

    # A colour along a list of colours.
    # @param colors [Array<Sketchup::Color>]
    # @param t [Numeric] 0 at the first colour, 1 at the last; clamped to 0..1
    # @return [Sketchup::Color]
    # @raise [TypeError] "Expected an array for the 'colors' parameter!"
    # @raise [TypeError] "Expected at least one color but got none!"
    def self.blend_colors(colors, t); end

    # Points on a circle in the plane z = centre.z.
    # @param centre [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param radius [Numeric]
    # @param count [Integer] the number of points, unsigned 32-bit
    # @param offset [Numeric] the angle of the first point, radians
    # @return [Array<Geom::Point3d>]
    # @raise [RangeError] "The count of points must be from 0 to 16777216!"
    def self.get_points_on_circle2d(centre, radius, count = 16, offset = 0.0); end

    # Points on a circle in the plane through the centre perpendicular to a
    # normal.
    # @param centre [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param normal [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param radius [Numeric]
    # @param count [Integer] the number of points, unsigned 32-bit
    # @param offset [Numeric] the angle of the first point, radians
    # @return [Array<Geom::Point3d>]
    # @raise [RangeError] "The count of points must be from 0 to 16777216!"
    def self.get_points_on_circle3d(centre, normal, radius, count = 16, offset = 0.0); end

    # @!endgroup
    # @!group Ray tests
    #
    # A hit is the host's ray-test answer unchanged: [point, path], the path
    # the containers from the outside in, then the entity hit. The walk asks
    # the host again from each hit onward; it ends when the host answers a
    # hit that is not beyond the start of the ray, and after 100,000 hits
    # whatever the host answers. Hidden geometry is hit
    # only when +include_hidden+ is exactly +true+.

    # The first hit whose path contains one of the entities.
    # @param entities [Array<Sketchup::Entity>]
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)] where the ray starts
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param include_hidden [Boolean] exactly +true+ to hit hidden geometry too
    # @return [Array(Geom::Point3d, Array<Sketchup::Entity>), nil]
    # @raise [TypeError] "Expected an array for the 'entities' parameter!"
    def self.raytest1(entities, point, direction, include_hidden = false); end

    # The first hit whose path contains none of the entities.
    # @param entities [Array<Sketchup::Entity>]
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param include_hidden [Boolean] exactly +true+ to hit hidden geometry too
    # @return [Array(Geom::Point3d, Array<Sketchup::Entity>), nil]
    # @raise [TypeError] "Expected an array for the 'entities' parameter!"
    def self.raytest2(entities, point, direction, include_hidden = false); end

    # The first hit that stops light: anything but a face, or a face whose
    # material on the side the ray meets (or the one it inherits) is opaque
    # or missing.
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param include_hidden [Boolean] exactly +true+ to hit hidden geometry too
    # @return [Array(Geom::Point3d, Array<Sketchup::Entity>), nil]
    def self.raytest3(point, direction, include_hidden = false); end

    # Every hit along the ray.
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param include_hidden [Boolean] exactly +true+ to hit hidden geometry too
    # @return [Array<Array(Geom::Point3d, Array<Sketchup::Entity>)>] possibly empty
    def self.deepray1(point, direction, include_hidden = false); end

    # Every hit whose path contains one of the entities.
    # @param entities [Array<Sketchup::Entity>]
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param include_hidden [Boolean] exactly +true+ to hit hidden geometry too
    # @return [Array<Array(Geom::Point3d, Array<Sketchup::Entity>)>]
    # @raise [TypeError] "Expected an array for the 'entities' parameter!"
    def self.deepray2(entities, point, direction, include_hidden = false); end

    # Every hit whose path contains none of the entities.
    # @param entities [Array<Sketchup::Entity>]
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @param include_hidden [Boolean] exactly +true+ to hit hidden geometry too
    # @return [Array<Array(Geom::Point3d, Array<Sketchup::Entity>)>]
    # @raise [TypeError] "Expected an array for the 'entities' parameter!"
    def self.deepray3(entities, point, direction, include_hidden = false); end

    # @!endgroup
    # @!group Transformations

    # The scale of each axis: their lengths, divided by the w factor.
    # @param transformation [Geom::Transformation]
    # @return [Geom::Vector3d]
    def self.get_matrix_scale(transformation); end

    # A transformation with each axis multiplied by a factor; the origin stays.
    # @param transformation [Geom::Transformation]
    # @param scale [Geom::Vector3d, Array(Numeric, Numeric, Numeric)] the x, y and z factors
    # @return [Geom::Transformation]
    def self.scale_matrix(transformation, scale); end

    # A transformation whose axes have the given lengths (w factor 1).
    # @param transformation [Geom::Transformation]
    # @param scale [Geom::Vector3d, Array(Numeric, Numeric, Numeric)] the x, y and z lengths
    # @return [Geom::Transformation]
    def self.set_matrix_scale(transformation, scale); end

    # A transformation without scale: unit axes, w factor 1.
    # @param transformation [Geom::Transformation]
    # @return [Geom::Transformation]
    def self.extract_matrix_scale(transformation); end

    # A transformation divided by its w factor (unchanged when the factor is
    # about 0).
    # @param transformation [Geom::Transformation]
    # @return [Geom::Transformation]
    def self.extract_matrix_w_factor(transformation); end

    # Whether a transformation mirrors: (x axis × y axis)·z axis < 0.
    # @param transformation [Geom::Transformation]
    # @return [Boolean]
    def self.is_matrix_flipped?(transformation); end

    # Whether a transformation's axes are pairwise perpendicular (within 0.001).
    # @param transformation [Geom::Transformation]
    # @return [Boolean]
    def self.is_matrix_uniform?(transformation); end

    # A transformation turned so that its x axis points along a direction.
    # @param transformation [Geom::Transformation]
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @return [Geom::Transformation]
    def self.rotate_matrix_xaxis_to_dir(transformation, direction); end

    # A transformation turned so that its y axis points along a direction.
    # @param transformation [Geom::Transformation]
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @return [Geom::Transformation]
    def self.rotate_matrix_yaxis_to_dir(transformation, direction); end

    # A transformation turned so that its z axis points along a direction.
    # @param transformation [Geom::Transformation]
    # @param direction [Geom::Vector3d, Array(Numeric, Numeric, Numeric)]
    # @return [Geom::Transformation]
    def self.rotate_matrix_zaxis_to_dir(transformation, direction); end

    # @!endgroup
  end
end
