# KAVRO::Geometry transitions, colours, Bézier curves and circles.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"

class GeometryTransitionsTest < Minitest::Test
  G = KAVRO::Geometry
  PT = Geom::Point3d
  VEC = Geom::Vector3d
  TR = Geom::Transformation
  COLOR = Sketchup::Color
  S45 = Math.sqrt(0.5)

  def assert_xyz(expected, actual, klass = PT, delta = 1e-9)
    assert_instance_of klass, actual
    expected.each_with_index { |v, i| assert_in_delta v, actual.to_a[i], delta, "coordinate #{i} of #{actual.inspect}" }
  end

  def assert_entries(expected, transformation, delta = 1e-9)
    assert_instance_of TR, transformation
    expected.each_with_index { |v, i| assert_in_delta v, transformation.to_a[i], delta, "entry #{i} of #{transformation.to_a}" }
  end

  # Two transformations are the same map when they move sample points alike
  # (the host divides by the w factor).
  def assert_same_map(expected, actual)
    [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1], [1, 2, 3]].each do |p|
      assert_xyz (expected * PT.new(*p)).to_a, actual * PT.new(*p), PT, 1e-9
    end
  end

  def test_numbers_and_points_extrapolate
    assert_equal 25.0, G.transition_number(10, 20, 1.5)
    assert_equal 12.5, G.transition_number("10", 20.0, "0.25") # through to_f
    assert_xyz [5, -5, 1], G.transition_point([0, 0, 0], PT.new(10, -10, 2), 0.5)
    assert_xyz [-10, 10, -2], G.transition_point([0, 0, 0], [10, -10, 2], -1)
  end

  # [a, b, t] => result
  VECTORS = {
    [[1, 0, 0], [0, 2, 0], 0.5] => [S45 * 1.5, S45 * 1.5, 0],
    [[1, 0, 0], [0, 2, 0], 1.0] => [0, 2, 0],
    [[1, 0, 0], [-1, 0, 0], 0.5] => [0, 0, 1],   # opposite: turns about (0, -1, 0)
    [[1, 0, 0], [-3, 0, 0], 1.0] => [-3, 0, 0],
    [[0, 0, 2], [0, 0, -2], 0.5] => [2, 0, 0],   # opposite along z: about (0, 1, 0)
    [[0, 0, 0], [1, 0, 0], 0.7] => [0, 0, 0],    # a zero vector stays zero
    [[4, 0, 0], [0, 0, 0], 0.25] => [3, 0, 0],   # towards zero: shrinks without turning
    [[1, 0, 0], [5, 0, 0], 0.5] => [3, 0, 0],    # same direction: only the length moves
    [[1, 0, 0], [0, 1, 0], 2.0] => [-1, 0, 0]    # extrapolates the angle too
  }.freeze

  def test_vector_transition_turns_and_rescales
    VECTORS.each do |(a, b, t), expected|
      assert_xyz expected, G.transition_vector(a, VEC.new(*b), t), VEC, 1e-9
    end
  end

  def test_transformation_transition_interpolates_rotation_scale_and_origin
    identity = TR.new
    assert_entries [2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1],
                   G.transition_transformation(identity, TR.scaling(3), 0.5)
    assert_entries [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2.5, 0, 0, 1],
                   G.transition_transformation(identity, TR.translation([10, 0, 0]), 0.25)
    assert_entries [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 20, 0, 0, 1],
                   G.transition_transformation(identity, [10, 0, 0], 2) # any value Transformation.new takes
    quarter = TR.rotation([0, 0, 0], [0, 0, 1], Math::PI / 2)
    assert_entries [S45, S45, 0, 0, -S45, S45, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1],
                   G.transition_transformation(identity, quarter, 0.5)
  end

  def test_transformation_transition_reaches_either_end
    a = TR.translation([1, 2, 3]) * TR.rotation([0, 0, 0], [1, 1, 0], 0.3) * TR.scaling(2, 1, 0.5)
    [
      TR.rotation([0, 0, 0], [1, 0, 0], Math::PI / 4) * TR.scaling(3),       # uniform: kept in the w factor
      TR.rotation([0, 0, 0], [0, 0, 1], Math::PI / 6) * TR.scaling(1, 2, 1), # scaled differently along x and y
      TR.translation([5, 0, -2]) * TR.rotation([0, 0, 0], [0, 0, 1], 0.5) *
        TR.rotation([0, 0, 0], [1, 0, 0], 0.9) * TR.scaling(2, 1, 3)
    ].each do |b|
      assert_same_map b, G.transition_transformation(a, b, 1)
      assert_same_map a, G.transition_transformation(a, b, 0)
    end
  end

  def test_color_transition_clamps_and_truncates
    assert_equal [127, 127, 127, 128], G.transition_color([0, 0, 0, 255], [255, 255, 255, 0], 0.5).to_a
    assert_equal [128, 128, 128, 127], G.transition_color([255, 255, 255, 0], [0, 0, 0, 255], 0.5).to_a
    assert_equal G.transition_color("red", "blue", 1).to_a, G.transition_color("red", "blue", 1.5).to_a
    assert_equal [255, 0, 0, 255], G.transition_color(COLOR.new(255, 0, 0), "blue", -2).to_a
    assert_instance_of COLOR, G.transition_color("red", "blue", 0.3)
  end

  def test_blend_colors_along_a_list
    red = COLOR.new(255, 0, 0)
    green = COLOR.new(0, 255, 0)
    blue = COLOR.new(0, 0, 255)
    list = [red, green, blue]
    assert_equal G.transition_color(green, blue, 0.5).to_a, G.blend_colors(list, 0.75).to_a
    assert_equal [0, 0, 255, 255], G.blend_colors(list, 1).to_a
    assert_equal [0, 0, 255, 255], G.blend_colors(list, 9).to_a
    assert_equal [255, 0, 0, 255], G.blend_colors(list, -1).to_a
    assert_equal [0, 255, 0, 255], G.blend_colors(["red", "Lime", "blue"], 0.5).to_a
    # One colour: that colour, and t is not even read.
    unread = BasicObject.new
    [0, 0.5, 7, unread].each { |t| assert_equal [10, 20, 30, 40], G.blend_colors([[10, 20, 30, 40]], t).to_a }
    refute_same red, G.blend_colors([red], 0)

    e = assert_raises(TypeError) { G.blend_colors(red, 0.5) }
    assert_equal "Expected an array for the 'colors' parameter!", e.message
    e = assert_raises(TypeError) { G.blend_colors([], 0.5) }
    assert_equal "Expected at least one color but got none!", e.message
  end

  def camera(eye, target, up, perspective = true)
    Sketchup::Camera.new(eye, target, up, perspective)
  end

  def test_camera_transition_between_a_perspective_and_an_orthographic_camera
    a = camera([0, -10, 0], [0, 0, 0], [0, 0, 1])
    a.fov = 30
    a.aspect_ratio = 1.0
    a.image_width = 10
    b = camera([10, 0, 0], [0, 0, 0], [0, 0, 1], false)
    b.height = 50
    b.aspect_ratio = 2.0
    c = G.transition_camera(a, b, 0.5)
    assert_instance_of Sketchup::Camera, c
    assert_xyz [5, -5, 0], c.eye
    assert_xyz [5 - S45, -5 + S45, 0], c.target
    assert_xyz [0, 0, 1], c.up, VEC
    assert_in_delta 1.5, c.aspect_ratio, 1e-12
    # Only those: the projection keeps what a new camera has.
    fresh = Sketchup::Camera.new([0, 0, 0], [1, 0, 0], [0, 0, 1])
    assert_equal [fresh.perspective?, fresh.fov, fresh.height, fresh.image_width],
                 [c.perspective?, c.fov, c.height, c.image_width]
  end

  def test_camera_transition_between_cameras_of_one_kind
    a = camera([0, -10, 0], [0, 0, 0], [0, 0, 1])
    b = camera([0, 0, 10], [0, 0, 0], [0, 1, 0])
    a.fov = 30
    b.fov = 60
    b.image_width = 20
    c = G.transition_camera(a, b, 0.5)
    assert_equal true, c.perspective?
    assert_in_delta 45, c.fov, 1e-9
    assert_in_delta 10, c.image_width, 1e-9

    a.perspective = false
    b.perspective = false
    a.height = 50
    b.height = 70
    c = G.transition_camera(a, b, 0.25)
    assert_equal false, c.perspective?
    assert_in_delta 55, c.height, 1e-9
  end

  def test_camera_transition_ends_at_either_camera
    # The host keeps an up vector as it was given: of any length, and leaning
    # towards the direction when the camera looks down at its target.
    a = camera([0, -10, 0], [0, 0, 0], [0, 0, 1])
    [
      [a, camera([3, 4, 20], [3, 4, 0], [0, 5, 0])],
      [a, camera([3, -6, 2], [3, 4, 2], [2, 0, 5])],
      [camera([0, -10, 10], [0, 0, 0], [0, 0, 1]), camera([20, 0, 5], [0, 0, 0], [0, 0, 3])]
    ].each do |first, last|
      { -1 => first, 0 => first, 1 => last, 4 => last }.each do |t, expected|
        c = G.transition_camera(first, last, t)
        # acos near 1 leaves about 1e-8 of the twist.
        assert_xyz expected.eye.to_a, c.eye
        assert_xyz expected.direction.to_a, c.direction, VEC, 1e-7
        assert_xyz expected.yaxis.to_a, c.up, VEC, 1e-7 # the screen's up
      end
    end
  end

  def test_cubic_bezier_points_and_slopes
    p0, p1, p2, p3 = [0, 0, 0], [1, 2, 0], [3, 2, 0], [4, 0, 1]
    assert_xyz p0, G.calc_cubic_bezier_point(0, p0, p1, p2, p3)
    assert_xyz p3, G.calc_cubic_bezier_point(1, p0, p1, p2, p3)
    assert_xyz [2, 1.5, 0.125], G.calc_cubic_bezier_point(0.5, p0, p1, p2, p3)
    assert_xyz [3, 6, 0], G.calc_cubic_bezier_slope(0, p0, p1, p2, p3), VEC
    assert_xyz [3, -6, 3], G.calc_cubic_bezier_slope(1, p0, p1, p2, p3), VEC
    assert_xyz [4.5, 0, 0.75], G.calc_cubic_bezier_slope(0.5, p0, p1, p2, p3), VEC
  end

  def test_points_on_a_circle_in_the_plane
    points = G.get_points_on_circle2d([1, 2, 3], 2)
    assert_equal 16, points.size
    assert_xyz [3, 2, 3], points.first
    points.each_with_index do |p, i|
      a = i * Math::PI / 8
      assert_xyz [1 + 2 * Math.cos(a), 2 + 2 * Math.sin(a), 3], p
    end
    quarter = G.get_points_on_circle2d([0, 0, 0], 1, 4, Math::PI / 2)
    assert_equal [Math.cos(Math::PI / 2), 1.0, 0.0], quarter.first.to_a
    assert_xyz [-1, 0, 0], quarter[1]
    assert_equal 4, G.get_points_on_circle2d([0, 0, 0], 1, 4.9).size # a Float count is truncated
    assert_equal [], G.get_points_on_circle2d([0, 0, 0], 1, 0)
  end

  def test_points_on_a_circle_in_space
    flat = G.get_points_on_circle2d([1, 2, 3], 2, 6, 0.5)
    assert_equal flat.map(&:to_a), G.get_points_on_circle3d([1, 2, 3], [0, 0, 1], 2, 6, 0.5).map(&:to_a)
    [[1, 0, 0], [0, 0, 0.5], [0, 0, -3], [1, 1, 1]].each do |normal|
      n = VEC.new(*normal).normalize
      points = G.get_points_on_circle3d([1, 2, 3], normal, 2, 8)
      assert_equal 8, points.size
      points.each do |p|
        offset = p - PT.new(1, 2, 3)
        assert_in_delta 2, offset.length, 1e-9, "radius, normal #{normal}"
        assert_in_delta 0, offset.dot(n), 1e-9, "in the plane, normal #{normal}"
      end
      assert_in_delta Math.sqrt(2) * 2, points[0].distance(points[2]), 1e-9, "evenly spaced, normal #{normal}"
    end
  end

  def test_circle_arguments
    {
      -> { G.get_points_on_circle2d([0, 0, 0]) } => "Wrong number of arguments! Expected 2..4 arguments.",
      -> { G.get_points_on_circle2d([0, 0, 0], 1, 4, 0, 0) } => "Wrong number of arguments! Expected 2..4 arguments.",
      -> { G.get_points_on_circle3d([0, 0, 0], [0, 0, 1]) } => "Wrong number of arguments! Expected 3..5 arguments.",
      -> { G.get_points_on_circle3d([0, 0, 0], [0, 0, 1], 1, 4, 0, 0) } => "Wrong number of arguments! Expected 3..5 arguments."
    }.each do |call, message|
      assert_equal message, assert_raises(ArgumentError, &call).message
    end
    # A negative count, or one beyond any drawing, is refused before anything is made.
    [-1, -4.0, 2**24 + 1, 2**31].each do |count|
      e = assert_raises(RangeError) { G.get_points_on_circle2d([0, 0, 0], 1, count) }
      assert_equal "The count of points must be from 0 to 16777216!", e.message
      assert_raises(RangeError) { G.get_points_on_circle3d([0, 0, 0], [0, 0, 1], 1, count) }
    end
    assert_raises(TypeError) { G.get_points_on_circle2d([0, 0, 0], 1, nil) }
    assert_raises(TypeError) { G.get_points_on_circle2d([0, 0, 0], 1, "4") }
  end

  def test_results_survive_garbage_collection_stress
    a = camera([0, -10, 0], [0, 0, 0], [0, 0, 1])
    b = camera([10, 0, 0], [0, 0, 0], [0, 1, 1])
    calls = [
      -> { G.transition_camera(a, b, 0.3).then { |c| [c.eye.to_a, c.target.to_a, c.up.to_a] } },
      -> { G.blend_colors(%w[red green blue white], 0.4).to_a },
      -> { G.get_points_on_circle3d([1, 1, 1], [1, 2, 3], 2, 12).map(&:to_a) },
      -> { G.transition_transformation(TR.scaling(2), TR.rotation([1, 0, 0], [0, 1, 0], 1), 0.4).to_a }
    ]
    assert_equal calls.map(&:call), KavroTest.answers_under_gc_stress(calls)
  end
end
