# KAVRO::Geometry queries and edits of transformations: scale, w factor,
# mirroring, perpendicular axes and turning an axis onto a direction.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"

class GeometryTransformationsTest < Minitest::Test
  G = KAVRO::Geometry
  TR = Geom::Transformation
  VEC = Geom::Vector3d
  IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1].freeze

  def assert_entries(expected, transformation, delta = 1e-12)
    assert_instance_of TR, transformation
    expected.each_with_index do |v, i|
      assert_in_delta v, transformation.to_a[i], delta, "entry #{i} of #{transformation.to_a}"
    end
  end

  def assert_xyz(expected, actual, klass = VEC, delta = 1e-12)
    assert_instance_of klass, actual
    expected.each_with_index { |v, i| assert_in_delta v, actual.to_a[i], delta, "coordinate #{i} of #{actual.inspect}" }
  end

  # Axes of lengths 2, 3 and 4, origin (8, 6, 4), and the given w factor.
  def axes_234(w)
    TR.new([2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 8, 6, 4, w])
  end

  def test_matrix_scale_follows_the_w_factor
    {
      axes_234(1) => [2, 3, 4], axes_234(2) => [1, 1.5, 2], axes_234(0) => [2, 3, 4], axes_234(1e-7) => [2, 3, 4],
      axes_234(-2) => [-1, -1.5, -2], TR.scaling(3) => [3, 3, 3]
    }.each { |t, scale| assert_xyz scale, G.get_matrix_scale(t) }
    # Anything Transformation.new takes alone is a transformation too.
    assert_xyz [1, 1, 1], G.get_matrix_scale([5, 5, 5])
    assert_raises(ArgumentError) { G.get_matrix_scale("x") }
  end

  def test_scale_matrix_multiplies_the_axes_only
    assert_entries [4, 0, 0, 0, 0, -3, 0, 0, 0, 0, 2, 0, 8, 6, 4, 2], G.scale_matrix(axes_234(2), [2, -1, 0.5])
  end

  def test_set_matrix_scale_gives_the_axes_their_lengths
    with_zero = G.set_matrix_scale(TR.new, [2, 0, 1])
    assert_entries [2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], with_zero
    # An axis of zero length cannot be given a length.
    assert_entries [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], G.set_matrix_scale(with_zero, [1, 1, 1])
    # The origin is divided by the w factor, which becomes 1.
    assert_entries [5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 4, 3, 2, 1], G.set_matrix_scale(axes_234(2), VEC.new(5, 5, 5))
  end

  def test_extract_scale_and_w_factor
    assert_entries [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 3, 2, 1], G.extract_matrix_scale(axes_234(2))
    assert_entries [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 8, 6, 4, 1], G.extract_matrix_scale(axes_234(0))
    assert_entries IDENTITY, G.extract_matrix_w_factor(TR.new(IDENTITY.map { |v| v * 2.0 }))
    assert_entries [-1, 0, 0, 0, 0, -1.5, 0, 0, 0, 0, -2, 0, -4, -3, -2, 1], G.extract_matrix_w_factor(axes_234(-2))
    assert_entries axes_234(1e-7).to_a, G.extract_matrix_w_factor(axes_234(1e-7)), 0
    # A uniform scaling kept in the w factor becomes one written on the axes.
    assert_entries [3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1], G.extract_matrix_w_factor(TR.scaling(3))
  end

  def test_flipped_and_uniform
    {
      TR.new => [false, true],
      TR.scaling(-1, 1, 1) => [true, true],
      TR.scaling(-1, -1, 1) => [false, true],
      TR.scaling(1, 2, 3) => [false, true], # perpendicular is enough
      TR.new([1, 0, 0], [1, 1, 0], [0, 0, 1], [0, 0, 0]) => [false, false], # sheared
      TR.new([1, 0, 0], [0.0009, 1, 0], [0, 0, 1], [0, 0, 0]) => [false, true],
      TR.rotation([0, 0, 0], [1, 1, 1], 2) => [false, true]
    }.each do |t, (flipped, uniform)|
      assert_equal flipped, G.is_matrix_flipped?(t), "flipped #{t.to_a}"
      assert_equal uniform, G.is_matrix_uniform?(t), "uniform #{t.to_a}"
    end
  end

  # [function, transformation, direction] => expected entries
  ROTATIONS = {
    [:rotate_matrix_zaxis_to_dir, TR.new, [0, 0, -1]] => [1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1],
    [:rotate_matrix_zaxis_to_dir, TR.new, [0, 0, 5]] => IDENTITY,
    [:rotate_matrix_xaxis_to_dir, TR.translation([5, 0, 0]), [0, 1, 0]] => [0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1],
    # Opposite directions: a half turn about the fallback axis (y, z, x).
    [:rotate_matrix_xaxis_to_dir, TR.new, [-2, 0, 0]] => [-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1],
    [:rotate_matrix_yaxis_to_dir, TR.new, [0, 0, 1]] => [1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1],
    [:rotate_matrix_yaxis_to_dir, TR.new, [0, -1, 0]] => [-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1],
    # Scale turns with the axes; the origin stays, w included.
    [:rotate_matrix_zaxis_to_dir, TR.new([2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 8, 9, 0.5]), [1, 0, 0]] =>
      [0, 0, -2, 0, 0, 3, 0, 0, 4, 0, 0, 0, 7, 8, 9, 0.5],
    # A zero direction names no rotation: unchanged.
    [:rotate_matrix_xaxis_to_dir, TR.translation([1, 2, 3]), [0, 0, 0]] => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1]
  }.freeze

  def test_turning_an_axis_onto_a_direction
    ROTATIONS.each do |(name, t, direction), expected|
      assert_entries expected, G.send(name, t, direction), 1e-12
    end
  end

  def test_turning_onto_the_opposite_direction_without_a_fallback_axis
    # The y axis has zero length, so the x variant has no fallback axis for the
    # half turn: a perpendicular one serves and the axes keep their lengths.
    t = G.set_matrix_scale(TR.new, [2, 0, 1])
    turned = G.rotate_matrix_xaxis_to_dir(t, [-1, 0, 0])
    assert_xyz [-2, 0, 0], VEC.new(*turned.to_a[0, 3])
    assert_xyz [0, 0, 0], VEC.new(*turned.to_a[4, 3])
    assert_in_delta 1, VEC.new(*turned.to_a[8, 3]).length, 1e-12
  end

  def test_turning_an_arbitrary_frame
    t = TR.new([1, 2, 3]) * TR.rotation([0, 0, 0], [1, 2, 0.5], 0.7) * TR.scaling(1, 2, 3)
    dir = VEC.new(-1, 4, 2)
    turned = G.rotate_matrix_yaxis_to_dir(t, dir)
    y = VEC.new(*turned.to_a[4, 3])
    assert_in_delta 2, y.length, 1e-12
    assert_in_delta 0, y.normalize.angle_between(dir), 1e-7
    assert_equal false, G.is_matrix_flipped?(turned)
    assert_equal true, G.is_matrix_uniform?(turned)
    assert_xyz [1, 2, 3], turned.origin, Geom::Point3d
  end
end
