# frozen_string_literal: true

require "helper"
require "sketchup"

# Shared set-up: a fresh model per test and a cube builder.
module HostModelFixture
  P = Geom::Point3d
  V = Geom::Vector3d
  T = Geom::Transformation

  def setup
    KavroSim::Host.reset!
    @model = Sketchup.active_model
    @ents = @model.entities
  end

  def teardown
    KavroSim::Host.reset!
  end

  # A cube from o with side s: bottom, top, then the sides at y = y0, x = x1,
  # y = y1, x = x0, each given counter-clockwise seen from outside. The
  # bottom is given counter-clockwise seen from above.
  def add_cube(ents, o = [0, 0, 0], s = 1)
    x0, y0, z0 = o
    x1, y1, z1 = o.map { |c| c + s }
    [
      [[x0, y0, z0], [x1, y0, z0], [x1, y1, z0], [x0, y1, z0]],
      [[x0, y0, z1], [x1, y0, z1], [x1, y1, z1], [x0, y1, z1]],
      [[x0, y0, z0], [x1, y0, z0], [x1, y0, z1], [x0, y0, z1]],
      [[x1, y0, z0], [x1, y1, z0], [x1, y1, z1], [x1, y0, z1]],
      [[x1, y1, z0], [x0, y1, z0], [x0, y1, z1], [x1, y1, z1]],
      [[x0, y1, z0], [x0, y0, z0], [x0, y0, z1], [x0, y1, z1]]
    ].map { |pts| ents.add_face(pts) }
  end

  def assert_xyz(expected, actual, msg = nil, delta = 1e-9)
    a = actual.to_a
    expected.each_with_index { |e, i| assert_in_delta e, a[i], delta, "#{msg}: #{actual.inspect}" }
  end

  def positions(entity)
    entity.vertices.map { |v| v.position.to_a }
  end

  def triangle_area(a, b, c)
    ((b - a) * (c - a)).length / 2.0
  end
end

class HostFaceTest < Minitest::Test
  include HostModelFixture

  def test_unit_cube_faces_share_edges_and_face_outwards
    faces = add_cube(@ents)
    normals = [[0, 0, -1], [0, 0, 1], [0, -1, 0], [1, 0, 0], [0, 1, 0], [-1, 0, 0]]
    faces.zip(normals).each do |face, n|
      assert_xyz n, face.normal, "normal"
      assert_in_delta 1.0, face.area
      assert_equal 4, face.edges.size
    end
    edges = @ents.grep(Sketchup::Edge)
    assert_equal 18, @ents.count
    assert_equal 12, edges.size
    assert edges.all? { |e| e.faces.size == 2 && e.length == 1.0 }
    assert_equal 8, faces.flat_map(&:vertices).uniq.size

    # The top keeps the order it was given; the bottom lies on the ground
    # and faces down, so its loop runs the other way.
    assert_equal [[0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]], positions(faces[1])
    assert_equal [[0, 0, 0], [0, 1, 0], [1, 1, 0], [1, 0, 0]], positions(faces[0])
    assert_equal [0, 0, 1, -1], faces[1].plane
    top_edge = faces[1].edges.find { |e| e.faces.include?(faces[2]) }
    assert_equal [[0, 0, 1], [1, 0, 1]], top_edge.vertices.map { |v| v.position.to_a }.sort
  end

  def test_ground_faces_face_down_whichever_way_they_are_drawn
    [
      [[[0, 0, 0], [2, 0, 0], [2, 1, 0]], [0, 0, -1]],
      [[[0, 0, 0], [2, 1, 0], [2, 0, 0]], [0, 0, -1]],
      [[[0, 0, 5], [2, 0, 5], [2, 1, 5]], [0, 0, 1]],
      [[[0, 0, 5], [2, 1, 5], [2, 0, 5]], [0, 0, -1]]
    ].each do |pts, n|
      face = @ents.add_group.entities.add_face(pts)
      assert_xyz n, face.normal, pts.inspect
      assert_in_delta 1.0, face.area
    end
  end

  def test_add_face_refuses_degenerate_points
    {
      [[0, 0, 1], [1, 0, 1]] => ArgumentError,
      [[0, 0, 1], [1, 0, 1], [1, 0.0005, 1]] => ArgumentError,
      [[0, 0, 1], [1, 0, 1], [2, 0, 1]] => ArgumentError,
      [[0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1.5]] => ArgumentError,
      [[0, 0, 1], [1, 0, 1], [1, "x", 1]] => ArgumentError
    }.each do |pts, error|
      assert_raises(error, pts.inspect) { @ents.add_face(pts) }
    end
    assert_nil @ents.add_face([0, 0, 1], [1, 1, 1], [1, 0, 1], [0, 1, 1]), "a bow tie"
    assert_equal 0, @ents.count, "nothing is left behind"

    face = @ents.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1])
    assert_same face, @ents.add_face([[1, 1, 1], [0, 0, 1], [1, 0, 1]])
    assert_equal 4, @ents.count
  end

  def test_concave_face_mesh_covers_its_area
    l_shape = [[0, 0, 1], [3, 0, 1], [3, 1, 1], [1, 1, 1], [1, 3, 1], [0, 3, 1]]
    face = @ents.add_face(l_shape)
    assert_in_delta 5.0, face.area
    mesh = face.mesh
    assert_equal l_shape, mesh.points.map(&:to_a)
    assert_equal 4, mesh.count_polygons
    total = (1..4).sum do |i|
      a, b, c = mesh.polygon_points_at(i)
      assert_xyz [0, 0, 1], ((b - a) * (c - a)).normalize, "triangle #{i} winds with the face"
      triangle_area(a, b, c)
    end
    assert_in_delta 5.0, total
    # Three inner diagonals, each a side of two triangles, are marked.
    assert_equal 6, mesh.polygons.flatten.count(&:negative?)

    moved = face.mesh.transform!(T.translation([0, 0, 4]))
    assert_equal [0, 0, 5], moved.point_at(1).to_a
    assert_equal [0, 0, 1], face.vertices.first.position.to_a
  end

  def test_face_drawn_inside_a_face_becomes_its_hole
    outer = @ents.add_face([0, 0, 1], [4, 0, 1], [4, 4, 1], [0, 4, 1])
    inner = @ents.add_face([1, 1, 1], [3, 1, 1], [3, 3, 1], [1, 3, 1])
    assert_equal 2, outer.loops.size
    assert outer.outer_loop.outer?
    refute outer.loops[1].outer?
    assert_equal 8, outer.vertices.size
    assert_in_delta 12.0, outer.area
    mesh = outer.mesh
    assert_in_delta 12.0, (1..mesh.count_polygons).sum { |i| triangle_area(*mesh.polygon_points_at(i)) }
    assert_equal Sketchup::Face::PointOutside, outer.classify_point([2, 2, 1])
    assert_equal Sketchup::Face::PointInside, inner.classify_point([2, 2, 1])
    assert_equal Sketchup::Face::PointOnEdge, outer.classify_point([1, 2, 1])

    inner.erase!
    assert outer.valid?
    assert_in_delta 12.0, outer.area, 1e-9, "the hole stays open"
  end

  def test_classify_point
    face = @ents.add_face([0, 0, 1], [3, 0, 1], [3, 1, 1], [1, 1, 1], [1, 3, 1], [0, 3, 1])
    {
      [0.5, 0.5, 1] => Sketchup::Face::PointInside,
      [0.5, 0.5, 1.0005] => Sketchup::Face::PointInside,
      [2, 0, 1] => Sketchup::Face::PointOnEdge,
      [1, 2, 1] => Sketchup::Face::PointOnEdge,
      [3, 1, 1] => Sketchup::Face::PointOnVertex,
      [1, 1, 1] => Sketchup::Face::PointOnVertex,
      [2, 2, 1] => Sketchup::Face::PointOutside,
      [-1, 0.5, 1] => Sketchup::Face::PointOutside,
      [0.5, 0.5, 2] => Sketchup::Face::PointNotOnPlane
    }.each { |pt, expected| assert_equal expected, face.classify_point(pt), pt.inspect }
    assert_equal Sketchup::Face::PointInside, face.classify_point(P.new(0.5, 2.5, 1))
  end

  def test_a_line_across_a_face_splits_it
    face = @ents.add_face([0, 0, 1], [2, 0, 1], [2, 1, 1], [0, 1, 1])
    edge = @ents.add_line([1, 0, 1], [1, 1, 1])
    faces = @ents.grep(Sketchup::Face)
    assert_equal 2, faces.size
    assert_includes faces, face
    assert_equal [1.0, 1.0], faces.map(&:area)
    assert_equal 2, edge.faces.size
    assert_equal 7, @ents.grep(Sketchup::Edge).size, "the long sides were split at the line's ends"
    connected = face.all_connected
    assert_same face, connected.first
    assert_equal 9, connected.size
  end

  def test_erasing_an_edge_takes_its_faces_and_deleted_entities_raise
    faces = add_cube(@ents)
    shared = faces[1].edges.find { |e| e.faces.include?(faces[2]) }
    id = shared.entityID
    assert_nil shared.erase!
    refute shared.valid?
    assert shared.deleted?
    assert_equal id, shared.entityID
    refute faces[1].valid?
    refute faces[2].valid?
    assert_equal 4, faces.count(&:valid?)
    assert_equal 15, @ents.count

    error = assert_raises(TypeError) { faces[1].normal }
    assert_equal "reference to deleted Face", error.message
    %i[vertices edges area mesh bounds material parent model erase!].each do |m|
      assert_raises(TypeError, m) { faces[2].public_send(m) }
    end
    assert_raises(TypeError) { shared.start }

    faces[0].erase!
    assert_equal 14, @ents.count, "a face goes alone, its edges stay"
    @ents.erase_entities(@ents.to_a)
    assert_equal 0, @ents.count
  end

  def test_construction_geometry_and_edge_bounds
    cpoint = @ents.add_cpoint([1, 2, 3])
    assert_equal [1, 2, 3], cpoint.position.to_a
    infinite = @ents.add_cline([0, 0, 0], V.new(0, 0, 2))
    segment = @ents.add_cline([1, 0, 0], [4, 0, 0])
    assert_nil infinite.start
    assert_nil infinite.end
    assert_equal [0, 0, 1], infinite.direction.to_a
    assert_equal [[1, 0, 0], [4, 0, 0]], [segment.start.to_a, segment.end.to_a]
    segment.start = nil
    assert_nil segment.start
    assert_equal [4, 0, 0], segment.end.to_a

    edge = @ents.add_line([3, 0, 1], [1, 2, 5])
    assert_equal [[1, 0, 1], [3, 2, 5]], [edge.bounds.min.to_a, edge.bounds.max.to_a]
    assert_equal [2, 1, 3], edge.bounds.center.to_a
    assert_equal [3, 0, 1], edge.start.position.to_a
    assert_in_delta Math.sqrt(24), edge.length
    assert_nil @ents.add_line([1, 1, 1], [1, 1, 1.0005])
    assert_equal 4, @ents.count
  end

  def test_materials_on_both_sides_and_shading_flags
    face = @ents.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1])
    glass = @model.materials.add("Glass")
    glass.alpha = 0.5
    face.material = glass
    face.back_material = "red"
    assert_same glass, face.material
    assert_in_delta 0.5, face.material.alpha
    assert_equal [255, 0, 0, 255], face.back_material.color.to_a
    face.casts_shadows = false
    face.visible = false
    refute face.casts_shadows?
    refute face.visible?
    assert face.receives_shadows?
    assert_equal "Layer0", face.layer.name
    face.layer = "Glazing"
    assert_same @model.layers["Glazing"], face.layer
  end
end

class HostGroupTest < Minitest::Test
  include HostModelFixture

  def test_groups_and_components_have_definitions_in_the_model
    group = @ents.add_group
    assert_kind_of Sketchup::Group, group
    assert group.definition.group?
    assert_includes @model.definitions.to_a, group.definition
    assert_equal "Group#1", group.definition.name
    assert_equal [group], group.definition.instances
    assert_same group.definition, group.entities.parent
    assert_same @model, group.parent
    assert_same @model, @ents.parent

    box = @model.definitions.add("Box")
    add_cube(box.entities)
    turned = T.translation([10, 0, 0]) * T.rotation(ORIGIN, Z_AXIS, Math::PI / 2)
    inst = @ents.add_instance(box, turned)
    assert_instance_of Sketchup::ComponentInstance, inst
    refute inst.respond_to?(:entities)
    refute box.group?
    assert_same box, @model.definitions["Box"]
    assert_same box, @model.definitions.at(1)
    assert_equal [inst], box.instances
    assert_xyz [9, 0, 0], inst.bounds.min
    assert_xyz [10, 1, 1], inst.bounds.max
    assert_xyz [0, 0, 0], box.bounds.min

    copy = @ents.add_instance(group.definition, [0, 5, 0])
    assert_kind_of Sketchup::Group, copy, "a group's definition places groups"
    assert_equal 2, group.definition.instances.size

    assert_raises(ArgumentError) { box.entities.add_instance(box, T.new) }
    assert_raises(ArgumentError) { group.entities.add_instance(box, T.new).tap { box.entities.add_instance(group.definition, T.new) } }
    assert_raises(TypeError) { @ents.add_instance("Box", T.new) }
  end

  def test_transformation_move_and_transform
    group = @ents.add_group
    add_cube(group.entities)
    group.transformation = [1, 2, 3]
    assert_xyz [1, 2, 3], group.transformation.origin
    assert_same group, group.move!(T.translation([5, 0, 0]))
    assert_xyz [5, 0, 0], group.transformation.origin, "move! places, it does not add"
    group.transform!(T.translation([0, 1, 0]))
    group.transform!(T.scaling(2))
    assert_xyz [10, 2, 0], group.bounds.min
    assert_xyz [12, 4, 2], group.bounds.max
    t = group.transformation
    t.invert!
    assert_xyz [10, 2, 0], group.transformation.origin, "the answer is a copy"
  end

  def test_make_unique_copies_a_shared_definition
    box = @model.definitions.add("Box")
    add_cube(box.entities)
    first = @ents.add_instance(box, T.new)
    second = @ents.add_instance(box, T.translation([5, 0, 0]))
    assert_same second, second.make_unique
    refute_same box, second.definition
    assert_equal "Box#1", second.definition.name
    assert_equal 18, second.definition.entities.count
    assert_equal [first], box.instances
    assert_same box, first.make_unique.definition, "already unique"

    second.definition.entities.grep(Sketchup::Face).first.erase!
    assert_equal 18, box.entities.count, "the copy is a copy"
  end

  def test_explode_places_copies_in_the_parent
    box = @model.definitions.add("Box")
    add_cube(box.entities)
    inst = @ents.add_instance(box, T.translation([10, 0, 0]))
    parts = inst.explode
    refute inst.valid?
    assert_equal [6, 12], [parts.grep(Sketchup::Face).size, parts.grep(Sketchup::Edge).size]
    assert_equal 18, @ents.count
    assert_equal [10, 11], parts.grep(Sketchup::Edge).flat_map { |e| [e.start.position.x, e.end.position.x] }.uniq.sort
    assert box.valid?
    assert_equal 18, box.entities.count, "a component's definition stays"

    group = @ents.add_group
    face = group.entities.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1])
    face.material = "red"
    group.transformation = T.scaling(-1, 1, 1)
    definition = group.definition
    exploded = group.explode.grep(Sketchup::Face).first
    refute definition.valid?, "a group's definition goes with its last group"
    refute_includes @model.definitions.to_a, definition
    refute face.valid?
    assert_xyz [0, 0, 1], exploded.normal, "a mirror keeps the front in front"
    assert_equal [[0, 0, 1], [-1, 1, 1], [-1, 0, 1]], positions(exploded)
    assert_equal "red", exploded.material.name.downcase
  end

  def test_add_group_takes_entities_out_of_the_collection
    left = @ents.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1])
    right = @ents.add_face([1, 0, 1], [2, 0, 1], [2, 1, 1], [1, 1, 1])
    note = @ents.add_text("label", [0, 0, 0], [0, 0, 0])
    group = @ents.add_group(left, note)
    assert left.valid?
    assert_same group.definition, left.parent
    assert_same group.definition, note.parent
    assert_equal [left, note], group.entities.to_a - group.entities.grep(Sketchup::Edge)
    assert_equal 4, group.entities.grep(Sketchup::Edge).size
    assert left.edges.all? { |e| e.parent.equal?(group.definition) }
    assert_equal [right, group].sort_by(&:entityID), (@ents.to_a - @ents.grep(Sketchup::Edge)).sort_by(&:entityID)
    assert_equal 4, right.edges.size, "the shared edge is copied, not taken"
    assert right.edges.all?(&:valid?)
    assert_in_delta 1.0, left.area

    other = @ents.add_group
    inside = other.entities.add_cpoint([1, 1, 1])
    assert_raises(ArgumentError) { @ents.add_group(inside) }
  end

  def test_erasing_a_group_removes_its_definition_and_contents
    outer = @ents.add_group
    inner = outer.entities.add_group
    face = inner.entities.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1])
    defs = [outer.definition, inner.definition]
    outer.erase!
    refute inner.valid?
    refute face.valid?
    assert defs.none?(&:valid?)
    assert_equal 0, @model.definitions.length
  end

  def test_entity_ids_are_unique_across_the_model
    group = @ents.add_group
    add_cube(group.entities)
    @ents.add_instance(group.definition, [3, 0, 0])
    @model.materials.add("Paint")
    @model.pages.add("Scene")
    everything = @ents.to_a + @model.definitions.to_a + @model.definitions.flat_map { |d| d.entities.to_a } +
                 group.entities.grep(Sketchup::Face).flat_map { |f| f.vertices + f.loops } +
                 @model.materials.to_a + @model.layers.to_a + @model.pages.to_a + @model.styles.to_a
    ids = everything.uniq.map(&:entityID)
    assert ids.all?(Integer)
    assert_equal ids.size, ids.uniq.size
  end

  def test_editing_contexts
    outer = @ents.add_group
    inner = outer.entities.add_group
    outer.transformation = [10, 0, 0]
    inner.transformation = [0, 5, 0]
    assert_same @ents, @model.active_entities
    refute @model.close_active

    @model.active_path = [outer, inner]
    assert_same inner.entities, @model.active_entities
    refute_same @model.entities, @model.active_entities
    assert_xyz [10, 5, 0], @model.edit_transform.origin
    assert @model.close_active
    assert_same outer.entities, @model.active_entities
    assert @model.close_active
    refute @model.close_active
    assert_same @ents, @model.active_entities

    assert_raises(ArgumentError) { @model.active_path = [inner] }
    @model.active_path = [outer]
    @model.active_path = nil
    assert_nil @model.active_path
  end
end

class HostRaytestTest < Minitest::Test
  include HostModelFixture

  # An outer group moved to x = 100 holding a floor at z = 0 and an inner
  # group mirrored in x holding a tile at z = 2 over x 1..2, y 0..1; in
  # the world the tile lies over x 98..99.
  def setup
    super
    @outer = @ents.add_group
    @outer.transformation = T.translation([100, 0, 0])
    @floor = @outer.entities.add_face([-5, -5, 0], [5, -5, 0], [5, 5, 0], [-5, 5, 0])
    @inner = @outer.entities.add_group
    @inner.transformation = T.scaling(-1, 1, 1)
    @tile = @inner.entities.add_face([1, 0, 2], [2, 0, 2], [2, 1, 2], [1, 1, 2])
  end

  def test_first_face_through_nested_and_mirrored_groups
    point, path = @model.raytest([P.new(98.5, 0.5, 10), V.new(0, 0, -1)])
    assert_xyz [98.5, 0.5, 2], point
    assert_equal [@outer, @inner, @tile].map(&:entityID), path.map(&:entityID)
    assert_instance_of P, point

    point, path = @model.raytest([[101.5, 0.5, 10], [0, 0, -3]], true)
    assert_xyz [101.5, 0.5, 0], point, "the unmirrored place holds nothing but floor"
    assert_equal [@outer, @floor], path

    point, path = @model.raytest([[90, 0.5, 1], V.new(1, 0, 0)])
    assert_nil point
    assert_nil path
    assert_nil @model.raytest([[98.5, 0.5, 10], [0, 0, 1]])
  end

  def test_a_ray_from_a_hit_goes_past_it
    first, = @model.raytest([P.new(98.5, 0.5, 10), V.new(0, 0, -1)])
    second, path = @model.raytest([first, V.new(0, 0, -1)], true)
    assert_xyz [98.5, 0.5, 0], second
    assert_equal [@outer, @floor], path
    assert_nil @model.raytest([second, V.new(0, 0, -1)])
  end

  # A direction that cannot be normalised is taken as a point the ray
  # passes through: a zero vector aims at the origin.
  def test_a_zero_direction_aims_at_the_origin
    pad = @ents.add_face([-1, -1, 1], [1, -1, 1], [1, 1, 1], [-1, 1, 1])
    point, path = @model.raytest([[0, 0, 10], [0, 0, 0]])
    assert_equal [pad], path
    assert_xyz [0, 0, 1], point
  end

  def test_a_hit_on_an_edge_or_corner_counts
    [[98, 0.5, 10], [98, 0, 10]].each do |start|
      point, path = @model.raytest([start, [0, 0, -1]])
      assert_xyz [start[0], start[1], 2], point
      assert_same @tile, path.last
    end
  end

  def test_hidden_geometry_is_hit_only_without_the_wysiwyg_flag
    [
      -> { @inner.visible = false },
      -> { @tile.hidden = true },
      -> { @tile.layer = "Hidden"; @model.layers["Hidden"].visible = false }
    ].each_with_index do |hide, i|
      KavroSim::Host.reset!
      setup
      hide.call
      assert_xyz [98.5, 0.5, 0], @model.raytest([[98.5, 0.5, 10], [0, 0, -1]])[0], "case #{i}"
      assert_xyz [98.5, 0.5, 0], @model.raytest([[98.5, 0.5, 10], V.new(0, 0, -1)], true)[0], "case #{i}"
      assert_xyz [98.5, 0.5, 2], @model.raytest([[98.5, 0.5, 10], V.new(0, 0, -1)], false)[0], "case #{i}"
    end
  end

  def test_bad_rays
    assert_raises(ArgumentError) { @model.raytest([[0, 0, 0], [0, 0, 0]]) }
    assert_raises(ArgumentError) { @model.raytest([0, 0, 0]) }
    assert_raises(ArgumentError) { @model.raytest(["a", [0, 0, 1]]) }
    assert_raises(ArgumentError, "not the ray spread over two arguments") { @model.raytest([0, 0, 0], [0, 0, 1]) }
    KavroSim::Host.version = "7.1.6860"
    assert_raises(ArgumentError, "no flag before host 8") { @model.raytest([[0, 0, 0], [0, 0, 1]], false) }
  end
end

class HostIntersectTest < Minitest::Test
  include HostModelFixture

  # A unit cube in a group at x = 10, and a cutting group holding a large
  # square on the plane z = 0.5 through the cube's centre.
  def setup
    super
    @cube = @ents.add_group
    add_cube(@cube.entities)
    @cube.transformation = T.translation([10, 0, 0])
    @cutter = @ents.add_group
    @cutter.move!(T.new([10.5, 0.5, 0.5], Z_AXIS))
    @cutter.entities.add_face([-4, -4, 0], [4, -4, 0], [4, 4, 0], [-4, 4, 0])
  end

  def cut
    t = @cube.transformation
    @cube.entities.intersect_with(false, t, @cube.entities, t, true, @cutter)
  end

  def test_a_plane_through_the_centre_cuts_four_edges_and_splits_the_sides
    assert_nil cut
    ents = @cube.entities
    cuts = ents.grep(Sketchup::Edge).select { |e| e.vertices.all? { |v| v.position.z == 0.5 } }
    assert_equal [[[0, 0, 0.5], [0, 1, 0.5]], [[0, 0, 0.5], [1, 0, 0.5]],
                  [[0, 1, 0.5], [1, 1, 0.5]], [[1, 0, 0.5], [1, 1, 0.5]]],
                 cuts.map { |e| e.vertices.map { |v| v.position.to_a }.sort }.sort
    assert cuts.all? { |e| e.faces.size == 2 }
    faces = ents.grep(Sketchup::Face)
    assert_equal 10, faces.size
    assert_equal [0.5] * 8 + [1.0] * 2, faces.map(&:area).sort
    assert_equal 20, ents.grep(Sketchup::Edge).size
    assert_equal 5, @cutter.entities.count, "the cutter is left as it was"
  end

  def test_a_cutting_face_left_in_the_plane_becomes_a_cap
    ents = @cube.entities
    square = ents.add_face([-1, -1, 0.5], [2, -1, 0.5], [2, 2, 0.5], [-1, 2, 0.5])
    rim = square.edges
    cut
    ents.erase_entities(rim)
    refute square.valid?
    caps = ents.grep(Sketchup::Face).select { |f| f.vertices.all? { |v| v.position.z == 0.5 } }
    assert_equal 1, caps.size
    assert_in_delta 1.0, caps.first.area
    assert_xyz [0, 0, 1], caps.first.normal
    assert_equal 11, ents.grep(Sketchup::Face).size
  end

  def test_a_plane_that_misses_adds_nothing
    @cutter.move!(T.new([10.5, 0.5, 7], Z_AXIS))
    cut
    assert_equal 18, @cube.entities.count
  end
end

class HostViewTest < Minitest::Test
  include HostModelFixture

  def setup
    super
    KavroSim::Host.viewport_size = [800, 600]
    @view = @model.active_view
    @view.camera = Sketchup::Camera.new([0, -10, 0], [0, 0, 0], [0, 0, 1])
  end

  def test_camera_frame
    cam = @view.camera
    {
      eye: [0, -10, 0], target: [0, 0, 0], up: [0, 0, 1], direction: [0, 1, 0],
      xaxis: [1, 0, 0], yaxis: [0, 0, 1], zaxis: [0, 1, 0]
    }.each { |m, xyz| assert_xyz xyz, cam.public_send(m), m }
    assert cam.perspective?
    assert_in_delta 35.0, cam.fov
  end

  def test_camera_lens_settings
    cam = Sketchup::Camera.new([0, 0, 0], [0, 0, -5], [0, 1, 0])
    cam.fov = 90
    assert_in_delta 12.0, cam.focal_length, 1e-9, "a 90 degree view on 24 mm film"
    cam.focal_length = 24
    assert_in_delta 2 * Math.atan(0.5) * 180 / Math::PI, cam.fov
    cam.aspect_ratio = 1.5
    cam.image_width = 36
    cam.perspective = false
    cam.height = 40
    assert_equal [1.5, 36.0, false, 40.0], [cam.aspect_ratio, cam.image_width, cam.perspective?, cam.height]
    [-> { cam.fov = 0 }, -> { cam.fov = 180 }, -> { cam.height = 0 }, -> { cam.aspect_ratio = -1 },
     -> { Sketchup::Camera.new([0, 0, 0], [0, 0, 0], [0, 0, 1]) }].each { |bad| assert_raises(ArgumentError, &bad) }
    assert_xyz [1, 0, 0], cam.xaxis
    assert_xyz [0, 1, 0], cam.yaxis
  end

  def test_perspective_pickray_follows_the_field_of_view
    origin, dir = @view.pickray(400, 300)
    assert_xyz [0, -10, 0], origin
    assert_xyz [0, 1, 0], dir

    half = 17.5 * Math::PI / 180
    _, up = @view.pickray(400, 0)
    assert_in_delta half, up.angle_between(Y_AXIS), 1e-12
    assert_operator up.z, :>, 0
    _, right = @view.pickray([800, 300])
    assert_in_delta Math.atan(Math.tan(half) * 800 / 600), right.angle_between(Y_AXIS), 1e-12
    assert_operator right.x, :>, 0

    origin, dir = @view.pickray(123, 456)
    assert_xyz [123, 456, 0], @view.screen_coords(origin + dir.to_a.map { |c| c * 7.5 }), "screen_coords undoes pickray", 1e-6
    assert_nil @view.screen_coords([0, -20, 0])
  end

  def test_parallel_pickray_shifts_the_origin
    cam = @view.camera
    cam.perspective = false
    cam.height = 20
    origin, dir = @view.pickray(800, 300)
    assert_xyz [10 * 800.0 / 600, -10, 0], origin
    assert_xyz [0, 1, 0], dir
    origin, = @view.pickray(400, 0)
    assert_xyz [0, -10, 10], origin
  end
end

class HostTextTest < Minitest::Test
  include HostModelFixture

  def test_screen_notes_and_attached_texts
    outer = @ents.add_group
    @model.active_path = [outer]
    note = @model.add_note("Hello", 0.25, 0.5)
    assert_same @ents, note.parent.entities, "notes go to the model even while a group is open"
    refute note.has_leader?
    assert_equal "Hello", note.text
    assert_same note, note.set_text("Bye")
    assert_equal "Bye", note.text
    assert_xyz [0, 0, 0], note.point
    assert_equal [0.25, 0.5], KavroSim::Host.note_position(note)
    note.material = "blue"
    assert_equal [0, 0, 255, 255], note.material.color.to_a
    note.material = nil
    assert_nil note.material
    assert_raises(TypeError) { @model.add_note(nil, 0, 0) }

    assert @ents.add_text("A", [1, 2, 3], [1, 0, 0]).has_leader?
    refute @ents.add_text("B", [1, 2, 3], [0, 0, 0]).has_leader?
    assert_nil KavroSim::Host.note_position(@ents.add_text("C", [0, 0, 0], [0, 0, 0]))

    note.erase!
    assert_raises(TypeError) { note.set_text("x") }
  end

  # A note wrapped in a group, moved to a point of the view and exploded
  # shows where that point appears.
  def test_a_moved_note_shows_where_its_point_appears
    KavroSim::Host.viewport_size = [800, 600]
    note = @model.add_note("Hi", 0.1, 0.1)
    group = @ents.add_group(note)
    assert note.valid?
    assert_equal [note], group.entities.to_a
    origin, dir = @model.active_view.pickray(200, 450)
    group.move!(origin + dir)
    moved = group.explode.grep(Sketchup::Text).first
    refute note.valid?
    refute group.valid?
    assert_equal "Hi", moved.text
    refute moved.has_leader?
    assert_xyz (origin + dir).to_a, moved.point, "point", 1e-9
    fx, fy = KavroSim::Host.note_position(moved)
    assert_in_delta 0.25, fx, 1e-9
    assert_in_delta 0.75, fy, 1e-9
  end
end
