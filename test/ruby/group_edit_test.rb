# frozen_string_literal: true

# KAVRO::Group's centre of mass, copy and split, seen from a plug-in.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"
require "model_fixture"

class GroupEditTest < Minitest::Test
  include ModelFixture
  G = KAVRO::Group

  # ---- Centre of mass -------------------------------------------------------------

  def test_centre_of_mass_of_shells
    assert_xyz [0.5, 0.5, 0.5], G.calc_centre_of_mass(cube_group)

    open_box = cube_group(@ents, [10, 0, 0], 2)
    faces_of(open_box).find { |f| f.normal.z > 0.5 }.erase!
    c = G.calc_centre_of_mass(open_box)
    assert_xyz [11, 1], c
    assert_in_delta 0.8, c.z, 1e-9, "four sides at height 1 and the floor at 0, by area"

    assert_xyz [0, 0, 0], G.calc_centre_of_mass(@ents.add_group)
    assert_instance_of Geom::Point3d, G.calc_centre_of_mass(@ents.add_group)
  end

  def test_centre_of_mass_of_a_tiny_part_is_its_own_centre
    # A unit cube at 50000 seen at a ten-thousandth of its size: all its
    # faces together have less than a millionth of a square inch.
    cube = cube_group(@ents, [50_000, 50_000, 50_000], 1)
    assert_xyz [5.00005, 5.00005, 5.00005], G.calc_centre_of_mass(cube, true, T.scaling(1e-4)), nil, 1e-9
  end

  def test_centre_of_mass_follows_placements_and_the_filter
    outer = cube_group
    inner = cube_group(outer.entities, [0, 0, 0], 1)
    inner.transformation = T.translation([2, 0, 0])
    assert_xyz [1.5, 0.5, 0.5], G.calc_centre_of_mass(outer)
    assert_xyz [0.5, 0.5, 0.5], G.calc_centre_of_mass(outer, false)
    assert_xyz [0.5, 0.5, 0.5], G.calc_centre_of_mass(outer) { false }
    assert_xyz [1.5, 10.5, 0.5], G.calc_centre_of_mass(outer, true, T.translation([0, 10, 0]))
  end

  # ---- Copy -------------------------------------------------------------------------

  # A painted, named, hidden group on a layer, holding loose geometry and a
  # nested group that itself holds a group.
  def styled_group
    group = cube_group
    group.material = "Red"
    group.layer = "Parts"
    group.casts_shadows = false
    group.receives_shadows = false
    group.visible = false
    group.name = "Crate"
    mid = group.entities.add_group
    mid.entities.add_line([0, 0, 5], [1, 0, 5])
    deep = mid.entities.add_group
    deep.name = "deep"
    deep.entities.add_line([0, 0, 7], [1, 0, 7])
    [group, mid, deep]
  end

  def carried(e)
    [e.material, e.layer, e.casts_shadows?, e.receives_shadows?, e.visible?, e.name]
  end

  def test_copy_places_a_new_instance_with_the_carried_properties
    group, = styled_group
    copy = G.copy(group, @ents)
    assert_instance_of Sketchup::Group, copy
    refute_same group, copy
    assert_equal carried(group), carried(copy)
    assert_equal group.transformation.to_a, copy.transformation.to_a
    assert_same group.definition, copy.definition, "without a block nothing is pruned or made unique"

    moved = G.copy(group, @ents, T.translation([0, 0, 9]))
    assert_equal [0, 0, 9], moved.transformation.origin.to_a
    e = assert_raises(ArgumentError) { G.copy(group) }
    assert_equal "Wrong number of arguments! Expected 2..4 arguments.", e.message
  end

  def test_copy_prunes_what_the_block_rejects
    group, mid, deep = styled_group
    before = @ents.count
    offered = []
    copy = G.copy(group, @ents) { |e| offered << e.name; e.name != "deep" }
    assert_equal ["", "deep"], offered, "the nested group, then the group inside it"
    assert_equal before + 1, @ents.count
    refute_same group.definition, copy.definition, "the copy's definition is its own"
    kept = copy.entities.grep(Sketchup::Group)
    assert_equal 1, kept.size
    assert_equal 1, kept.first.entities.count, "the deep group is gone from the copy's nested group"
    assert_equal 2, mid.entities.count, "the source keeps its nested groups"
    assert deep.valid?

    only_loose = G.copy(group, @ents) { false }
    assert_equal 18, only_loose.entities.count, "the cube's faces and edges"
    assert_equal 2, G.copy(group, @ents, nil, false) { true }.entities.grep(Sketchup::Group).first.entities.count
  end

  def test_copy_that_keeps_nothing_adds_nothing
    holder = @ents.add_group
    holder.entities.add_group.entities.add_line([0, 0, 0], [1, 0, 0])
    before = @ents.count
    assert_nil G.copy(holder, @ents) { false }
    assert_nil G.copy(@ents.add_group.tap { before += 1 }, @ents)
    assert_equal before, @ents.count
    # An inner group left empty by pruning goes too.
    assert_nil G.copy(holder, @ents) { |e| e.entities.count != 1 || e.entities.grep(Sketchup::Edge).empty? }
  end

  def test_copy_of_something_without_a_definition_raises_the_hosts_error
    face = @ents.add_face([0, 0, 1], [1, 0, 1], [0, 1, 1])
    def face.transformation
      Geom::Transformation.new
    end
    assert_raises(TypeError) { G.copy(face, @ents) }
  end

  # Copies the group, leaving by the given block when the deep group is offered.
  def copy_until_deep(group, &leave)
    G.copy(group, @ents) { |e| e.name == "deep" ? leave.call : true }
  end

  # The block leaves while the copy is half pruned (its nested group made
  # unique and being pruned in turn): the copy goes before the exit goes on.
  def test_a_copy_whose_block_leaves_early_is_removed
    group, mid, deep = styled_group
    before = @ents.to_a
    {
      "raise" => -> { assert_raises(IOError) { copy_until_deep(group) { raise IOError } } },
      "throw" => -> { assert_equal :left, catch(:stop) { copy_until_deep(group) { throw :stop, :left } } },
      "break" => -> { assert_equal :left, copy_until_deep(group) { break :left } },
    }.each do |how, leave|
      leave.call
      assert_equal before, @ents.to_a, "#{how} left the copy behind"
    end
    assert_equal 2, mid.entities.count, "the source keeps its nested groups"
    assert deep.valid?
  end

  # ---- Split ------------------------------------------------------------------------

  def face_count(piece)
    piece && faces_of(piece).size
  end

  def all_z(piece, to_world = piece.transformation)
    G.get_vertices_from_edges(piece, true, to_world).map(&:z)
  end

  def test_split_of_a_cube_through_its_centre
    cube = cube_group
    cube.material = "Blue"
    lower, upper = G.split(cube, [0, 0, 0.5], [0, 0, 1], @ents)
    assert_equal [6, 6], [face_count(lower), face_count(upper)], "each half is closed by a cap on the plane"
    assert_in_delta 0.5, all_z(lower).max
    assert_in_delta 0.5, all_z(upper).min
    assert_in_delta 0.0, all_z(lower).min
    assert_equal carried(cube), carried(lower)
    assert_equal carried(cube), carried(upper)
    assert_equal 6, face_count(cube), "the source stays whole"
    assert_equal 3, @ents.count, "the cube and its two halves; the cutting group is gone"
  end

  def test_the_normal_gives_a_direction_only
    [[0, 0, 2], [0, 0, 1e-3]].each do |normal|
      lower, upper = G.split(cube_group, [0, 0, 0.25], normal, @ents)
      assert_in_delta 0.25, all_z(lower).max, 1e-9, normal.inspect
      assert_in_delta 0.25, all_z(upper).min, 1e-9, normal.inspect
    end
    before = @ents.count
    cube = cube_group
    e = assert_raises(ArgumentError) { G.split(cube, [0, 0, 0], [0, 0, 0], @ents) }
    assert_equal "Expected a non-zero normal!", e.message
    assert_equal before + 1, @ents.count, "nothing was added"
    e = assert_raises(ArgumentError) { G.split(cube, [0, 0, 0], [0, 0, 1]) }
    assert_equal "Wrong number of arguments! Expected 4..6 arguments.", e.message
  end

  def test_split_on_a_plane_through_an_existing_face
    lower, upper = G.split(cube_group, [0, 0, 1], [0, 0, 1], @ents)
    assert_equal 6, face_count(lower), "the top face and its neighbours stay"
    assert_equal 1, face_count(upper), "only the top face lies on the plane's other side"
    assert_in_delta 1.0, all_z(upper).min

    group = @ents.add_group
    face = group.entities.add_face([0, 0, 0], [10, 0, 0], [10, 10, 0], [0, 10, 0])
    group.entities.add_face([3, 3, 0], [6, 3, 0], [6, 6, 0], [3, 6, 0]).erase!
    assert_equal 2, face.loops.size
    G.split(group, [0, 0, 0], [0, 0, 1], @ents).each do |piece|
      faces = faces_of(piece)
      assert_equal 1, faces.size, "the face keeps its hole open"
      assert_equal 2, faces.first.loops.size
      assert_in_delta 91.0, faces.first.area
    end
  end

  def test_split_that_misses_gives_one_whole_copy
    cube = cube_group
    above, below = G.split(cube, [0, 0, 5], [0, 0, -1], @ents)
    assert_nil above
    assert_equal 6, face_count(below)
    assert_equal 2, @ents.count
  end

  def test_split_of_a_component_instance_makes_each_piece_unique
    definition = @model.definitions.add("Block")
    add_cube(definition.entities, [0, 0, 0], 2)
    instance = @ents.add_instance(definition, T.translation([10, 0, 0]))
    a, b = G.split(instance, [11, 0, 1], [1, 0, 0], @ents)
    assert_instance_of Sketchup::ComponentInstance, a
    definitions = [definition, a.definition, b.definition]
    assert_equal 3, definitions.uniq.size
    assert_equal 6, definition.entities.grep(Sketchup::Face).size, "the shared definition is untouched"
    assert_equal [6, 6], [face_count(a), face_count(b)]
    xs = G.get_vertices_from_edges(b, true, b.transformation).map(&:x)
    assert_in_delta 11.0, xs.min
    assert_in_delta 12.0, xs.max
  end

  def test_split_cuts_nested_groups_when_recursive
    outer = cube_group
    inner = cube_group(outer.entities, [0, 0, 0], 1)
    inner.transformation = T.translation([3, 0, 0])
    [[true, 6], [false, 6]].each do |recursive, _|
      a, b = G.split(outer, [0, 0, 0.5], [0, 0, 1], @ents, nil, recursive)
      [a, b].each do |piece|
        nested = piece.entities.grep(Sketchup::Group).first
        zs = G.get_vertices_from_edges(nested).map(&:z)
        assert_equal recursive ? 0.5 : 1.0, (zs.max - zs.min).round(9), "recursive #{recursive}"
        refute_same inner.definition, nested.definition if recursive
      end
    end
    a, = G.split(outer, [0, 0, 0.5], [0, 0, 1], @ents) { false }
    zs = G.get_vertices_from_edges(a.entities.grep(Sketchup::Group).first).map(&:z)
    assert_equal [0.0, 1.0], zs.minmax, "the block keeps the nested group whole"
  end

  # A container rotated and stretched unevenly: the plane must be cut where
  # it lies, not where the stretch would tilt it.
  def test_split_of_a_rotated_and_stretched_group
    cube = cube_group
    cube.transformation = T.rotation([0, 0, 0], [0, 1, 0], Math::PI / 4) * T.scaling(1, 1, 3)
    box = cube.bounds
    mid = (box.min.z + box.max.z) / 2
    lower, upper = G.split(cube, [0, 0, mid], [0, 0, 1], @ents)
    assert_in_delta mid, all_z(lower).max, 1e-6
    assert_in_delta box.min.z, all_z(lower).min, 1e-6
    assert_in_delta mid, all_z(upper).min, 1e-6
    assert_in_delta box.max.z, all_z(upper).max, 1e-6
    assert_equal [6, 6], [face_count(lower), face_count(upper)]
  end
end
