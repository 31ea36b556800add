# frozen_string_literal: true

require "helper"
require "sketchup"

# The simulated host's version, constants and class tree: what the extension
# looks up when it loads.
class HostVersionAndConstantsTest < Minitest::Test
  def teardown
    KavroSim::Host.reset!
  end

  def test_version_defaults_and_can_be_set_and_unset
    default = Sketchup.version
    assert_match(/\A\d+\.\d+\.\d+\z/, default)
    assert_operator default.to_i, :>=, 23

    KavroSim::Host.version = "8.0.4811"
    assert_equal "8.0.4811", Sketchup.version
    assert_equal 8, Sketchup.version.to_i
    assert_in_delta 8.0, Sketchup.version.to_f
    assert_equal 800_004_811, Sketchup.version_number

    KavroSim::Host.version = "23.1.340"
    assert_equal 2_301_000_340, Sketchup.version_number

    KavroSim::Host.version = nil
    assert_equal default, Sketchup.version
  end

  def test_version_answers_a_fresh_string
    KavroSim::Host.version = "23.0.1"
    Sketchup.version << "junk"
    assert_equal "23.0.1", Sketchup.version
  end

  def test_point_classification_and_drawing_constants
    {
      PointUnknown: 0, PointInside: 1, PointOnVertex: 2, PointOnEdge: 4,
      PointOnFace: 8, PointOutside: 16, PointNotOnPlane: 32
    }.each { |name, value| assert_equal value, Sketchup::Face.const_get(name, false), name }

    {
      GL_POINTS: 0, GL_LINES: 1, GL_LINE_LOOP: 2, GL_LINE_STRIP: 3, GL_TRIANGLES: 4,
      GL_TRIANGLE_STRIP: 5, GL_TRIANGLE_FAN: 6, GL_QUADS: 7, GL_QUAD_STRIP: 8, GL_POLYGON: 9
    }.each { |name, value| assert_equal value, Object.const_get(name, false), name }
  end

  # Every host class the extension looks up, found directly in its module,
  # with the host's superclass.
  def test_looked_up_classes_exist_with_the_host_hierarchy
    {
      "Color" => Object, "Entity" => Object, "Drawingelement" => Sketchup::Entity,
      "Face" => Sketchup::Drawingelement, "Edge" => Sketchup::Drawingelement,
      "Group" => Sketchup::Drawingelement, "ComponentInstance" => Sketchup::Drawingelement,
      "Text" => Sketchup::Drawingelement, "ConstructionPoint" => Sketchup::Drawingelement,
      "ConstructionLine" => Sketchup::Drawingelement, "ComponentDefinition" => Sketchup::Drawingelement,
      "Material" => Sketchup::Entity, "Entities" => Object, "Model" => Object, "Camera" => Object
    }.each do |name, superclass|
      klass = Sketchup.const_get(name, false)
      assert_kind_of Class, klass, name
      assert_equal superclass, klass.superclass, name
    end
    %w[Point3d Vector3d Transformation BoundingBox PolygonMesh].each do |name|
      assert_kind_of Class, Geom.const_get(name, false), name
    end
    assert_instance_of Module, Geom
    assert_kind_of Class, LanguageHandler
    assert_includes Sketchup::Entities.ancestors, Enumerable
  end

  def test_active_model_is_one_per_process_until_reset
    model = Sketchup.active_model
    assert_same model, Sketchup.active_model
    assert_same model.entities, model.active_entities
    assert_equal 0, model.entities.length
    assert_equal ["Layer0"], model.layers.map(&:name)
    assert_kind_of Sketchup::Camera, model.active_view.camera
    assert_equal KavroSim::Host.viewport_size, [model.active_view.vpwidth, model.active_view.vpheight]
    %i[definitions materials styles pages].each { |m| assert_respond_to model.public_send(m), :each, m }

    KavroSim::Host.reset!
    refute_same model, Sketchup.active_model
  end

  def test_language_handler_answers_translations_or_the_key
    KavroSim::Host.set_strings("Localizable.strings", "&File" => "&Datei", "Edit" => "Bearbeiten")
    handler = LanguageHandler.new("Localizable.strings")
    assert_equal "&Datei", handler["&File"]
    assert_equal "Bearbeiten", handler["Edit"]
    assert_equal "View", handler["View"]
    assert_equal({ "&File" => "&Datei", "Edit" => "Bearbeiten" }, handler.instance_variable_get(:@strings))
    assert_equal "&Datei", LanguageHandler.new("C:/Plugins/Resources/Localizable.strings")["&File"]
    assert_empty LanguageHandler.new("Other.strings").instance_variable_get(:@strings)
  end
end

class HostColorTest < Minitest::Test
  def test_constructions
    [
      [[255, 0, 0], [255, 0, 0, 255]],
      [[10, 20, 30, 40], [10, 20, 30, 40]],
      [[1.0, 0.5, 0.0], [255, 128, 0, 255]],
      [[300, -5, 128.0], [255, 0, 128, 255]],
      [[[1, 2, 3]], [1, 2, 3, 255]],
      [[[1, 2, 3, 4]], [1, 2, 3, 4]],
      [["Red"], [255, 0, 0, 255]],
      [["lightgrey"], [211, 211, 211, 255]],
      [[:DarkSlateBlue], [72, 61, 139, 255]],
      [["#3366fF"], [0x33, 0x66, 0xFF, 255]],
      [[0xFF0000], [0, 0, 255, 255]],
      [[0x030201], [1, 2, 3, 255]],
      [[Sketchup::Color.new(1, 2, 3, 4)], [1, 2, 3, 4]]
    ].each do |args, rgba|
      assert_equal rgba, Sketchup::Color.new(*args).to_a, args.inspect
    end
  end

  def test_bad_arguments_raise_argument_error
    [[], ["NoSuchColour"], ["#12345"], [[1, 2]], [[1, 2, 3, 4, 5]], [1, 2], [1, 2, 3, 4, 5],
     [nil], [Object.new], [1, "2", 3]].each do |args|
      assert_raises(ArgumentError, args.inspect) { Sketchup::Color.new(*args) }
    end
  end

  def test_every_listed_name_constructs_case_insensitively
    names = Sketchup::Color.names
    assert_includes names, "AliceBlue"
    assert_includes names, "YellowGreen"
    names.each do |name|
      assert_equal Sketchup::Color.new(name), Sketchup::Color.new(name.downcase), name
    end
  end

  def test_channels_integer_form_equality_and_blend
    color = Sketchup::Color.new(1, 2, 3)
    assert_equal 0x030201, color.to_i
    color.red = 250
    color.alpha = 0.5
    assert_equal [250, 2, 3, 128], color.to_a
    assert_equal "Color(250,   2,   3, 128)", color.inspect

    assert_equal Sketchup::Color.new(255, 0, 0), Sketchup::Color.new("red")
    assert_equal Sketchup::Color.new(255, 0, 0), [255, 0, 0]
    refute_equal Sketchup::Color.new(255, 0, 0), Sketchup::Color.new(255, 0, 0, 254)

    red = Sketchup::Color.new(255, 0, 0)
    blue = Sketchup::Color.new(0, 0, 255)
    assert_equal [64, 0, 191, 255], red.blend(blue, 0.25).to_a
    assert_equal red.to_a, red.blend(blue, 1.0).to_a
  end
end

class HostPointVectorTest < Minitest::Test
  P = Geom::Point3d
  V = Geom::Vector3d

  def test_constructions_and_errors
    [[[], [0, 0, 0]], [[1, 2, 3], [1, 2, 3]], [[[1, 2]], [1, 2, 0]],
     [[[1, 2, 3]], [1, 2, 3]], [[V.new(4, 5, 6)], [4, 5, 6]]].each do |args, xyz|
      assert_equal xyz, P.new(*args).to_a, args.inspect
      assert_equal xyz, V.new(*args).to_a, args.inspect
      assert P.new(*args).to_a.all?(Length), "the coordinates are lengths"
    end
    assert_equal [1, 2, 0], P.new(1, 2).to_a, "a point of two numbers"
    assert_raises(ArgumentError, "no vector of two numbers") { V.new(1, 2) }
    [[1], ["a", "b"], [[1, 2, 3, 4]], [nil], [1, 2, 3, 4]].each do |args|
      assert_raises(ArgumentError, args.inspect) { P.new(*args) }
      assert_raises(ArgumentError, args.inspect) { V.new(*args) }
    end
  end

  def test_arithmetic_gives_the_host_classes
    p1 = P.new(1, 2, 3)
    p2 = P.new(4, 6, 3)
    v = V.new(1, 0, 0)

    assert_instance_of V, p2 - p1
    assert_equal [3, 4, 0], (p2 - p1).to_a
    assert_instance_of P, p1 + v
    assert_equal [2, 2, 3], (p1 + v).to_a
    assert_instance_of P, p1 - v
    assert_equal [0, 2, 3], (p1 - v).to_a
    assert_equal [3, 2, 3], (p1 + [2, 0, 0]).to_a
    assert_equal 5.0, p1.distance(p2)
    assert_equal [2, 2, 0], (v + [1, 2, 0]).to_a
    assert_equal [0, -2, 0], (v - [1, 2, 0]).to_a
    assert_equal [0, 0, 1], (V.new(1, 0, 0) * V.new(0, 1, 0)).to_a
    assert_equal [2, 4, 6], (V.new(1, 2, 3) * 2).to_a
    assert_equal 32.0, V.new(1, 2, 3) % V.new(4, 5, 6)
    assert_equal 32.0, V.new(1, 2, 3).dot([4, 5, 6])
    assert_equal [-3, 6, -3], V.new(1, 2, 3).cross(V.new(4, 5, 6)).to_a
  end

  def test_equality_uses_the_tolerance
    assert_equal P.new(1, 2, 3), P.new(1.0009, 2, 3)
    refute_equal P.new(1, 2, 3), P.new(1.002, 2, 3)
    assert_equal P.new(1, 2, 3), [1, 2, 3.0005]
    refute_equal P.new(1, 2, 3), "1, 2, 3"
    assert_equal V.new(0, 0, 1), V.new(0, 0.0007, 1)
    refute_equal V.new(0, 0, 1), V.new(0, 0, 1.01)
  end

  def test_vector_measures
    v = V.new(0, 3, 4)
    assert_equal 5.0, v.length
    assert_equal V.new(0, 0.6, 0.8), v.normalize
    assert_equal [0, 3, 4], v.to_a, "normalize leaves the receiver alone"
    assert_same v, v.normalize!
    assert v.unitvector?
    assert_equal [0, 0, 0], V.new.normalize.to_a
    refute V.new.valid?
    assert_raises(ArgumentError) { V.new.length = 2 }
    v.length = 10
    assert_equal V.new(0, 6, 8), v
    assert_equal V.new(0, -6, -8), v.reverse

    assert_in_delta Math::PI / 2, X_AXIS.angle_between(Y_AXIS)
    assert_in_delta Math::PI, X_AXIS.angle_between(X_AXIS.reverse)
    assert X_AXIS.parallel?(V.new(-3, 0, 0))
    refute X_AXIS.samedirection?(V.new(-3, 0, 0))
    assert X_AXIS.samedirection?(V.new(3, 0.0001, 0))
    refute X_AXIS.parallel?(V.new(1, 0.1, 0))
  end

  def test_offset_transform_accessors_and_text
    pt = P.new(1, 2, 3)
    assert_equal [1, 2, 5], pt.offset(V.new(0, 0, 2)).to_a
    assert_equal [1, 2, 8], pt.offset(V.new(0, 0, 2), 5).to_a
    assert_equal [11, 2, 3], pt.transform(Geom::Transformation.translation([10, 0, 0])).to_a
    assert_equal [1, 2, 3], pt.to_a
    assert_same pt, pt.transform!([0, 0, 1])
    assert_equal [1, 2, 4], pt.to_a

    pt.x = 7
    pt[2] = -1.5
    assert_equal [7, 2, -1.5], [pt.x, pt[1], pt.z]
    assert_raises(IndexError) { pt[3] }
    assert_equal "Point3d(7, 2, -1.5)", pt.inspect
    assert_equal "Vector3d(0.25, 0, 1)", V.new(0.25, 0, 1).to_s

    copy = pt.clone
    copy.x = 0
    assert_equal 7, pt.x
  end

  def test_arrays_answer_coordinates
    a = [1, 2, 3]
    assert_equal [1, 2, 3], [a.x, a.y, a.z]
    a.z = 9
    assert_equal [1, 2, 9], a
    assert_equal 3.0, [0, 0, 0].distance([0, 3, 4].project_to_plane([ORIGIN, Z_AXIS]))
    assert_equal [1, 0, 0], [1, 1, 0].transform(Geom::Transformation.scaling(1, 0, 1))
  end
end

class HostTransformationTest < Minitest::Test
  T = Geom::Transformation
  P = Geom::Point3d
  V = Geom::Vector3d
  IDENT = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1].freeze

  def assert_entries(expected, transformation, msg = nil)
    actual = transformation.to_a
    assert_equal 16, actual.size
    expected.each_with_index { |e, i| assert_in_delta e, actual[i], 1e-9, "#{msg} entry #{i}: #{actual}" }
  end

  def assert_xyz(expected, value, msg = nil)
    expected.each_with_index { |e, i| assert_in_delta e, value.to_a[i], 1e-9, "#{msg}: #{value.inspect}" }
  end

  def translation(x, y, z)
    [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]
  end

  def test_construction_forms
    entries = (1..16).map(&:to_f)
    [
      [[], IDENT],
      [[entries], entries],
      [[P.new(1, 2, 3)], translation(1, 2, 3)],
      [[V.new(1, 2, 3)], translation(1, 2, 3)],
      [[[1, 2, 3]], translation(1, 2, 3)],
      [[T.new(entries)], entries],
      [[2], [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5]],
      [[[1, 2, 3], Z_AXIS], translation(1, 2, 3)],
      [[X_AXIS, Y_AXIS, Z_AXIS, [4, 5, 6]], translation(4, 5, 6)]
    ].each { |args, expected| assert_entries expected, T.new(*args), args.inspect }

    assert_entries translation(1, 2, 3), T.translation(V.new(1, 2, 3))
    assert_entries [2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1], T.scaling(2, 3, 4)
    assert_entries [0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 7, 8, 9, 1],
                   T.axes([7, 8, 9], Y_AXIS, Z_AXIS, X_AXIS)
    assert T.new.identity?
    refute T.translation([0, 0, 1]).identity?
    assert T.new.to_a.all?(Float)
  end

  def test_bad_constructor_arguments
    [["x"], [nil], [:a], [[1] * 15], [[1] * 15 + ["x"]], [1, 2, 3, 4, 5]].each do |args|
      assert_raises(ArgumentError, args.inspect) { T.new(*args) }
    end
    assert_raises(ArgumentError) { T.rotation(ORIGIN, V.new(0, 0, 0), 1.0) }
    assert_raises(ArgumentError) { T.new * "x" }
  end

  def test_origin_and_z_axis_form_builds_perpendicular_axes
    t = T.new([1, 2, 3], V.new(0, 0, 5))
    assert_xyz [1, 2, 3], t.origin
    assert_xyz [0, 0, 1], t.zaxis
    assert_in_delta 0.0, t.xaxis.dot(t.zaxis)
    assert_xyz t.zaxis.to_a, t.xaxis * t.yaxis

    tilted = T.new(ORIGIN, V.new(1, 1, 1))
    assert_xyz V.new(1, 1, 1).normalize.to_a, tilted.zaxis
    assert_in_delta 0.0, tilted.xaxis.dot(tilted.zaxis)
    assert_in_delta 0.0, tilted.yaxis.dot(tilted.zaxis)
  end

  def test_rotation_about_an_axis_through_a_point
    r = T.rotation([1, 2, 0], Z_AXIS, Math::PI / 2)
    assert_instance_of P, r * P.new(2, 2, 5)
    assert_xyz [1, 3, 5], r * P.new(2, 2, 5)
    assert_xyz [1, 3, 5], r * [2, 2, 5]
    assert_instance_of V, r * V.new(1, 0, 0)
    assert_xyz [0, 1, 0], r * V.new(1, 0, 0)
    assert_xyz [3, 1, 0], r.origin
    assert_xyz [0, 1, 0], r.xaxis
    assert_xyz [0, 0, 1], T.new(ORIGIN, X_AXIS, Math::PI / 2) * P.new(0, 1, 0)
  end

  def test_non_uniform_scaling_about_a_point_and_its_inverse
    s = T.scaling([1, 1, 1], 2, 3, 4)
    assert_entries [2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, -1, -2, -3, 1], s
    assert_xyz [3, 4, 5], s * P.new(2, 2, 2)
    assert_xyz [1, 1, 1], s * P.new(1, 1, 1)
    assert_xyz [2, 3, 4], s * V.new(1, 1, 1)

    inv = s.inverse
    assert_xyz [2, 2, 2], inv * P.new(3, 4, 5)
    assert_entries IDENT, s * inv
    assert_entries [2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, -1, -2, -3, 1], s, "inverse leaves the receiver"
    assert_same s, s.invert!
    assert_entries inv.to_a, s
    assert_raises(ArgumentError) { T.scaling(1, 0, 1).inverse }
  end

  def test_uniform_scaling_lives_in_the_w_factor
    s = T.scaling(2)
    assert_xyz [2, 4, 6], s * P.new(1, 2, 3)
    assert_xyz [2, 0, 0], s * V.new(1, 0, 0)
    assert_xyz [0.5, 1, 1.5], s.inverse * P.new(1, 2, 3)

    about = T.scaling([1, 1, 1], 2)
    assert_xyz [3, 3, 3], about * P.new(2, 2, 2)
    assert_xyz [1, 1, 1], about * P.new(1, 1, 1)

    projective = T.new([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 0, 0, 2])
    assert_xyz [3, 0, 0], projective * P.new(2, 0, 0)
    assert_xyz [3, 0, 0], projective.origin + V.new(1, 0, 0)
    assert_xyz [-1, 0, 0], T.scaling(-1).xaxis
  end

  def test_composition_applies_the_right_operand_first
    move = T.translation([10, 0, 0])
    turn = T.rotation(ORIGIN, Z_AXIS, Math::PI / 2)
    assert_instance_of T, move * turn
    assert_xyz [10, 1, 0], (move * turn) * P.new(1, 0, 0)
    assert_xyz [0, 11, 0], (turn * move) * P.new(1, 0, 0)
    assert_xyz [0, 1, 0], (move * turn) * V.new(1, 0, 0), "vectors ignore the translation"

    copy = move.clone
    copy.invert!
    assert_xyz [10, 0, 0], move.origin
  end
end

class HostBoundingBoxTest < Minitest::Test
  P = Geom::Point3d

  def test_empty_box
    box = Geom::BoundingBox.new
    assert box.empty?
    refute box.valid?
    assert_equal [0.0, 0.0, 0.0, 0.0], [box.width, box.height, box.depth, box.diagonal]
    refute box.contains?(ORIGIN)
    assert box.add(Geom::BoundingBox.new).empty?, "adding an empty box adds nothing"
  end

  def test_add_points_arrays_and_boxes
    box = Geom::BoundingBox.new
    assert_same box, box.add(P.new(1, 2, 3), [-1, 5, 0])
    refute box.empty?
    assert_equal [-1, 2, 0], box.min.to_a
    assert_equal [1, 5, 3], box.max.to_a
    assert_equal [0, 3.5, 1.5], box.center.to_a
    assert_equal [2, 3, 3], [box.width, box.height, box.depth]
    assert_in_delta Math.sqrt(22), box.diagonal
    assert_equal box.min, box.corner(0)
    assert_equal box.max, box.corner(7)
    assert_equal [1, 2, 0], box.corner(1).to_a
    assert_equal [-1, 5, 3], box.corner(6).to_a
    assert_raises(IndexError) { box.corner(8) }

    other = Geom::BoundingBox.new.add([[10, 10, 10], P.new(9, 9, 9)])
    assert_equal [9, 9, 9], other.min.to_a
    box.add(other)
    assert_equal [-1, 2, 0], box.min.to_a
    assert_equal [10, 10, 10], box.max.to_a

    assert box.contains?([0, 5, 5])
    assert box.contains?([10, 10, 10])
    refute box.contains?([0, 1, 5])
    assert box.contains?(other)

    assert_same box, box.clear
    assert box.empty?
  end
end

class HostPolygonMeshTest < Minitest::Test
  P = Geom::Point3d

  def test_points_are_one_based_and_merge_within_tolerance
    mesh = Geom::PolygonMesh.new
    assert_equal 1, mesh.add_point([0, 0, 0])
    assert_equal 1, mesh.add_point(P.new(-0.0004, 0.0004, -0.0004))
    assert_equal 2, mesh.add_point([1, 0, 0])
    assert_equal 3, mesh.add_point([0.0015, 0, 0])
    assert_equal 3, mesh.count_points
    assert_equal 2, mesh.point_index([1.0002, 0, 0])
    assert_equal 0, mesh.point_index([5, 5, 5])
    assert_equal [1, 0, 0], mesh.point_at(2).to_a
    assert_nil mesh.point_at(0)
    assert_nil mesh.point_at(4)
    assert_equal [[0, 0, 0], [1, 0, 0], [0.0015, 0, 0]], mesh.points.map(&:to_a)
  end

  def test_polygons_by_points_and_by_indices
    mesh = Geom::PolygonMesh.new
    assert_equal 1, mesh.add_polygon([0, 0, 0], [1, 0, 0], [1, 1, 0])
    assert_equal 2, mesh.add_polygon([P.new(1, 1, 0), P.new(0, 1, 0), P.new(0, 0, 0)])
    assert_equal 3, mesh.add_polygon(1, -3, 4)
    assert_equal 4, mesh.count_points
    assert_equal 3, mesh.count_polygons
    assert_equal [[1, 2, 3], [3, 4, 1], [1, -3, 4]], mesh.polygons
    assert_equal [1, -3, 4], mesh.polygon_at(3)
    assert_equal [[0, 0, 0], [1, 1, 0], [0, 1, 0]], mesh.polygon_points_at(3).map(&:to_a)
    assert_equal [0, 0, 1], mesh.normal_at(1).to_a
    assert_raises(ArgumentError) { mesh.add_polygon(1, 2) }
    assert_raises(IndexError) { mesh.add_polygon(1, 2, 9) }

    assert_same mesh, mesh.transform!(Geom::Transformation.translation([0, 0, 5]))
    assert_equal [1, 1, 5], mesh.point_at(3).to_a
    assert_equal 3, mesh.point_index([1, 1, 5]), "merging follows the moved points"
  end
end
