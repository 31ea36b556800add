# KAVRO::Geometry on points, vectors, planes, polygons, edges, faces and
# triangles, seen from a plug-in.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"

class GeometryPointsTest < Minitest::Test
  G = KAVRO::Geometry
  PT = Geom::Point3d
  VEC = Geom::Vector3d

  # Function name => registered argument count (-1: checks its own range).
  REGISTERED = {
    scale_point: 2, scale_vector: 2, product_vectors: 2, rotate_vector: 3, angle_between_vectors: -1,
    get_unique_points: 1, points_collinear?: 1, get_noncollinear_points: 1, get_plane_normal: 1,
    points_coplanar?: 1, sort_polygon_points: 1, calc_edge_centre: 1, calc_face_centre: 1,
    is_point_on_edge?: 2, is_point_on_face?: 2, is_point_on_triangle?: 4, intersect_ray_triangle: 5,
    calc_cubic_bezier_point: 5, calc_cubic_bezier_slope: 5, transition_number: 3, transition_point: 3,
    transition_vector: 3, transition_transformation: 3, transition_color: 3, transition_camera: 3,
    blend_colors: 2, get_points_on_circle2d: -1, get_points_on_circle3d: -1,
    get_matrix_scale: 1, scale_matrix: 2, set_matrix_scale: 2, extract_matrix_scale: 1,
    extract_matrix_w_factor: 1, is_matrix_flipped?: 1, is_matrix_uniform?: 1,
    rotate_matrix_xaxis_to_dir: 2, rotate_matrix_yaxis_to_dir: 2, rotate_matrix_zaxis_to_dir: 2
  }.freeze

  def assert_xyz(expected, actual, klass = PT, delta = 1e-9)
    assert_instance_of klass, actual
    expected.each_with_index { |v, i| assert_in_delta v, actual.to_a[i], delta, "coordinate #{i} of #{actual.inspect}" }
  end

  def xyz_list(points)
    points.map { |p| p.to_a.map { |v| v.round(9) + 0.0 } }
  end

  def test_every_function_is_a_module_function_with_its_count
    REGISTERED.each { |name, count| assert_equal count, G.method(name).arity, name.to_s }
    plugin = Class.new do
      include KAVRO::Geometry
      def centre_of(edge)
        calc_edge_centre(edge)
      end
    end
    assert_equal REGISTERED.keys.sort, (plugin.private_instance_methods & REGISTERED.keys).sort
    assert_raises(NoMethodError) { plugin.new.scale_point([1, 2, 3], 2) }
    assert_xyz [2, 4, 6], plugin.new.send(:scale_point, [1, 2, 3], 2)
    assert_raises(ArgumentError) { G.scale_point([1, 2, 3]) }
  end

  def test_scaling_products_and_rotations
    numeric = Object.new
    def numeric.to_f
      0.5
    end
    assert_xyz [2, 4, 6], G.scale_point(PT.new(1, 2, 3), 2)
    assert_xyz [0.5, 1, 1.5], G.scale_vector(VEC.new(1, 2, 3), numeric), VEC # numbers through their to_f
    assert_xyz [-3, 0, 0], G.scale_point([1, 0, 0], "-3"), PT
    assert_xyz [4, -10, 0], G.product_vectors([2, 5, 7], VEC.new(2, -2, 0)), VEC
    assert_xyz [0, 1, 0], G.rotate_vector([1, 0, 0], [0, 0, 1], Math::PI / 2), VEC
    # The axis is used as given: a long axis stretches instead of rotating.
    assert_xyz [0, 3, 0], G.rotate_vector([1, 0, 0], [0, 0, 3], Math::PI / 2), VEC
    assert_raises(NoMethodError) { G.scale_point(5, 2) }
  end

  def test_angle_between_vectors_unsigned_or_about_an_axis
    [
      [[[1, 0, 0], [0, 1, 0]], Math::PI / 2],
      [[[1, 0, 0], [0, 0, 0]], Math::PI / 2], # a zero vector stays zero: a right angle
      [[[1, 0, 0], [0, 1, 0], [0, 0, 1]], Math::PI / 2],
      [[[0, 1, 0], [1, 0, 0], [0, 0, 1]], -Math::PI / 2],
      [[[1, 0, 0], [-1, 0, 0], [0, 0, 1]], Math::PI],
      [[[0, 0, 1], [1, 0, 0], [0, 0, 1]], 0.0] # along the axis
    ].each do |args, angle|
      result = G.angle_between_vectors(*args)
      assert_instance_of Float, result
      assert_in_delta angle, result, 1e-12, args.inspect
    end
    [[[1, 0, 0]], [[1, 0, 0], [0, 1, 0], [0, 0, 1], [1, 1, 1]]].each do |args|
      e = assert_raises(ArgumentError) { G.angle_between_vectors(*args) }
      assert_equal "Wrong number of arguments! Expected 2..3 arguments.", e.message
    end
  end

  def test_unique_points_are_the_meshs_first_occurrences
    a = PT.new(1, 2, 3)
    b = PT.new(4, 5, 6)
    assert_equal [], G.get_unique_points([])
    assert_equal [[1, 2, 3], [4, 5, 6]], xyz_list(G.get_unique_points([a, a, b, [1, 2, 3]]))
    # Which points coincide is the host's decision (its tolerance).
    assert_equal 1, G.get_unique_points([[0, 0, 0], [1e-4, 0, 0]]).size
    assert_instance_of PT, G.get_unique_points([VEC.new(1, 1, 1)]).first
  end

  # points => [collinear?, coplanar?, noncollinear points]
  LINES_AND_PLANES = {
    [[0, 0, 0], [1, 0, 0]] => [true, true, nil],
    [[3, 3, 3], [3, 3, 3], [3, 3, 3]] => [true, true, nil],
    [[0, 0, 0], [1, 0, 0], [-3, 0, 0], [5, 0, 0]] => [true, true, nil], # both ways along the line
    [[0, 0, 0], [1, 0, 0], [2, 0, 0], [0, 1, 0]] => [false, true, [[0, 0, 0], [1, 0, 0], [0, 1, 0]]],
    [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 1, 0], [0, 1, 0]] => [false, true, [[0, 0, 0], [1, 0, 0], [0, 1, 0]]],
    [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]] => [false, false, [[0, 0, 0], [1, 0, 0], [0, 1, 0]]],
    [[0, 0, 0], [2, 0, 0], [1, 0, 0], [0, 3, 0], [5, 5, 0], [1, 1, 2e-3]] => [false, false, [[0, 0, 0], [2, 0, 0], [0, 3, 0]]],
    [[1, 1, 1], [2, 2, 2], [0, 0, 0], [1, 2, 3], [3, 6, 9]] => [false, true, [[1, 1, 1], [2, 2, 2], [1, 2, 3]]]
  }.freeze

  def test_collinear_coplanar_and_noncollinear_points
    LINES_AND_PLANES.each do |points, (collinear, coplanar, noncollinear)|
      assert_equal collinear, G.points_collinear?(points), "collinear #{points}"
      assert_equal coplanar, G.points_coplanar?(points), "coplanar #{points}"
      found = G.get_noncollinear_points(points)
      if noncollinear
        assert_equal noncollinear, xyz_list(found), "noncollinear #{points}"
        found.each { |p| assert_instance_of PT, p }
      else
        assert_nil found, "noncollinear #{points}"
      end
    end
  end

  def test_point_lists_must_be_arrays
    subclass = Class.new(Array)
    assert_equal true, G.points_collinear?(subclass.new([[0, 0, 0], [1, 1, 1]]))
    %i[get_unique_points points_collinear? get_noncollinear_points points_coplanar? sort_polygon_points].each do |name|
      [nil, {}, PT.new(1, 2, 3)].each do |bad|
        e = assert_raises(TypeError) { G.send(name, bad) }
        assert_equal "Expected an array!", e.message
      end
    end
    # An element the mesh refuses raises the host's own error.
    assert_raises(ArgumentError) { G.points_collinear?([[0, 0, 0], "x"]) }
  end

  def test_plane_normal_of_the_first_three_points
    assert_xyz [0, 0, 1], G.get_plane_normal([[0, 0, 0], [1, 0, 0], [0, 1, 0]]), VEC
    assert_xyz [0, 0, -1], G.get_plane_normal([[0, 0, 0], [0, 5, 0], [5, 0, 0], [9, 9, 9]]), VEC
    assert_xyz [0, 0, 0], G.get_plane_normal([[0, 0, 0], [1, 0, 0], [2, 0, 0]]), VEC
    # No merging: coincident points give no normal rather than skipping ahead.
    assert_xyz [0, 0, 0], G.get_plane_normal([[0, 0, 0], [0, 0, 0], [1, 0, 0], [0, 1, 0]]), VEC
    [[[0, 0, 0], [1, 0, 0]], nil, "abc"].each do |bad|
      e = assert_raises(TypeError) { G.get_plane_normal(bad) }
      assert_equal "Expected an array of at least three points!", e.message
    end
  end

  # points => sorted result
  SORTS = {
    # The first three unique points turn clockwise: normal (0, 0, -1).
    [[0, 0, 0], [1, 1, 0], [1, 0, 0], [0, 1, 0]] => [[1, 0, 0], [0, 0, 0], [0, 1, 0], [1, 1, 0]],
    # The centre has no angle and is left out.
    [[0, 0, 0], [1, 1, 0], [1, 0, 0], [0, 1, 0], [0.5, 0.5, 0]] => [[1, 0, 0], [0, 0, 0], [0, 1, 0], [1, 1, 0]],
    # A vertical square: the world z axis is the reference.
    [[0, 0, 0], [0, 1, 1], [0, 1, 0], [0, 0, 1]] => [[0, 1, 0], [0, 0, 0], [0, 0, 1], [0, 1, 1]],
    # (1, 0, 0) and (2, 0, 0) share an angle: the later point is kept.
    [[-1, 0, 0], [1, 0, 0], [0, 1, 0], [0, -1, 0], [2, 0, 0]] => [[0, -1, 0], [2, 0, 0], [0, 1, 0], [-1, 0, 0]],
    # Three points, or points on one line, come back merged but unsorted.
    [[1, 0, 0], [0, 0, 0], [0, 1, 0], [1, 0, 0]] => [[1, 0, 0], [0, 0, 0], [0, 1, 0]],
    [[2, 0, 0], [0, 0, 0], [1, 0, 0], [3, 0, 0]] => [[2, 0, 0], [0, 0, 0], [1, 0, 0], [3, 0, 0]]
  }.freeze

  def test_sort_polygon_points_by_angle_around_the_centroid
    SORTS.each do |points, sorted|
      result = G.sort_polygon_points(points)
      assert_equal sorted, xyz_list(result), points.inspect
      result.each { |p| assert_instance_of PT, p }
    end
    # A hexagon at 30°, 90°, ... 330°, given out of order (counter-clockwise
    # first three): sorted from -π, so starting at 210°.
    hexagon = Array.new(6) { |i| a = (30 + 60 * i) * Math::PI / 180; [Math.cos(a), Math.sin(a), 2] }
    shuffled = hexagon.values_at(0, 2, 4, 1, 5, 3)
    assert_equal xyz_list(hexagon.rotate(3)), xyz_list(G.sort_polygon_points(shuffled))
  end

  def model_entities
    Sketchup.active_model.entities
  end

  def test_edge_centre_and_points_on_an_edge
    edge = model_entities.add_line([0, 0, 50], [10, 0, 50])
    centre = G.calc_edge_centre(edge)
    assert_xyz [5, 0, 50], centre
    {
      [0, 0, 50] => true, [10, 0, 50] => true, [5, 0, 50] => true,
      [10 + 1e-7, 0, 50] => true, [-1e-7, 0, 50] => true,
      [5, 1e-3, 50] => false, [10.001, 0, 50] => false, [-1, 0, 50] => false, [5, 0, 50 + 5e-7] => true, [5, 0, 50 + 2e-6] => false
    }.each { |point, on| assert_equal on, G.is_point_on_edge?(point, edge), point.inspect }
  end

  # An edge of zero length: anything answering start and end works.
  Vertex = Struct.new(:position)
  FakeEdge = Struct.new(:start, :end)

  def test_a_zero_length_edge_holds_only_its_point
    spot = Vertex.new(PT.new(1, 2, 3))
    edge = FakeEdge.new(spot, spot)
    assert_equal true, G.is_point_on_edge?([1, 2, 3 + 9e-7], edge)
    assert_equal false, G.is_point_on_edge?([1, 2, 3 + 2e-6], edge)
  end

  def test_face_centre_is_the_area_weighted_centroid
    rectangle = model_entities.add_face([0, 0, 0], [2, 0, 0], [2, 1, 0], [0, 1, 0])
    assert_xyz [1, 0.5, 0], G.calc_face_centre(rectangle)
    ell = model_entities.add_face([0, 0, 20], [2, 0, 20], [2, 1, 20], [1, 1, 20], [1, 2, 20], [0, 2, 20])
    assert_xyz [2.5 / 3, 2.5 / 3, 20], G.calc_face_centre(ell)
    # A mesh without polygons leaves the sum unscaled: the origin.
    empty = Struct.new(:mesh).new(Geom::PolygonMesh.new)
    assert_xyz [0, 0, 0], G.calc_face_centre(empty)
  end

  def test_points_on_a_face_as_the_face_classifies_them
    face = model_entities.add_face([0, 0, 10], [4, 0, 10], [4, 4, 10], [0, 4, 10])
    {
      [1, 1, 10] => true, [0, 0, 10] => true, [2, 0, 10] => true,
      [5, 1, 10] => false, [1, 1, 11] => false
    }.each { |point, on| assert_equal on, G.is_point_on_face?(point, face), point.inspect }
  end

  TRIANGLE = [[0, 0, 0], [1, 0, 0], [0, 1, 0]].freeze

  def test_points_on_a_triangle_exclude_its_boundary
    {
      [0.25, 0.25, 0] => true, [0.25, 0.25, 7] => true, # the projection counts
      [0, 0, 0] => false, [1, 0, 0] => false, [0, 1, 0] => false,
      [0.5, 0, 0] => false, [0, 0.5, 0] => false, [0.5, 0.5, 0] => false,
      [1, 1, 0] => false, [-0.1, 0.2, 0] => false
    }.each { |point, on| assert_equal on, G.is_point_on_triangle?(point, *TRIANGLE), point.inspect }
    assert_equal false, G.is_point_on_triangle?([1, 0, 0], [0, 0, 0], [1, 0, 0], [2, 0, 0]) # degenerate
  end

  def test_ray_triangle_hits_and_misses
    {
      [[0.2, 0.2, 1], [0, 0, -1]] => [0.2, 0.2, 0],
      [[0.2, 0.2, -3], [0, 0, 1]] => [0.2, 0.2, 0],  # from behind the face
      [[0.2, 0.2, 1], [0, 0, -2]] => [0.2, 0.2, 0],  # a long direction still meets the triangle
      [[0.2, 0.2, 1], [0, 0, -0.1]] => [0.2, 0.2, 0],
      [[0, 0.5, 1], [0, 0, -1]] => [0, 0.5, 0],      # on a side
      [[1, 1, 1], [-1, -1, -1]] => [0, 0, 0],        # at a corner
      [[0.2, 0.2, 1], [0, 0, 1]] => nil,             # pointing away
      [[0.2, 0.2, 0], [0, 0, -1]] => nil,            # starts on the plane: t = 0
      [[0.2, 0.2, 1], [1, 0, 0]] => nil,             # parallel
      [[2, 2, 1], [0, 0, -1]] => nil,                # misses
      [[0.2, 0.2, 1], [0, 0, 0]] => nil              # no direction
    }.each do |(origin, direction), hit|
      result = G.intersect_ray_triangle(origin, direction, *TRIANGLE)
      if hit
        assert_xyz hit, result
      else
        assert_nil result, [origin, direction].inspect
      end
    end
  end

  def test_results_survive_garbage_collection_stress
    face = model_entities.add_face([0, 0, 30], [3, 0, 30], [3, 1, 30], [1, 1, 30], [1, 3, 30], [0, 3, 30])
    polygon = [[0, 0, 0], [1, 1, 0], [1, 0, 0], [0, 1, 0], [0.5, 0.5, 0], [2, 0.5, 0]]
    calls = [
      -> { xyz_list(G.sort_polygon_points(polygon)) },
      -> { xyz_list(G.get_noncollinear_points([[0, 0, 0], [1, 0, 0], [2, 0, 0], [0, 1, 0]])) },
      -> { G.points_coplanar?(polygon + [[0, 0, 1]]) },
      -> { G.calc_face_centre(face).to_a }
    ]
    assert_equal calls.map(&:call), KavroTest.answers_under_gc_stress(calls)
  end
end
