# frozen_string_literal: true

# KAVRO::Group: what the container walk gathers (definitions, edges, faces,
# construction geometry, boxes) and the faces as triangles.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"
require "model_fixture"
require "non_local_exits"

class GroupWalkTest < Minitest::Test
  include ModelFixture
  include NonLocalExits
  G = KAVRO::Group

  FUNCTIONS = %i[get_definition get_entities get_bounding_box_from_edges get_bounding_box_from_faces get_edges
                 get_vertices_from_edges get_faces get_vertices_from_faces get_vertices_from_faces2
                 get_construction get_polygons_from_faces get_triangular_mesh get_triangular_meshes
                 calc_centre_of_mass copy split].freeze

  def test_the_sixteen_functions_and_their_counts
    assert_equal FUNCTIONS.sort, G.singleton_methods(false).sort
    FUNCTIONS.each { |name| assert_equal %i[get_definition get_entities].include?(name) ? 1 : -1, G.method(name).arity }
    cube = cube_group
    FUNCTIONS.drop(2).first(12).each do |name|
      e = assert_raises(ArgumentError, name.to_s) { G.send(name) }
      assert_equal "Wrong number of arguments! Expected 1..3 arguments.", e.message
      assert_raises(ArgumentError, name.to_s) { G.send(name, cube, true, nil, 4) }
    end
    assert_raises(NoMethodError) { G.get_edges(Object.new) }
  end

  # A group with one edge and a nested group, moved up by 5, with another.
  def nested_edges
    outer = @ents.add_group
    outer.entities.add_line([0, 0, 0], [1, 0, 0])
    inner = outer.entities.add_group
    inner.entities.add_line([0, 0, 1], [1, 0, 1])
    inner.transformation = T.translation([0, 0, 5])
    [outer, inner]
  end

  def test_recursion_and_the_block_decide_which_groups_are_entered
    outer, inner = nested_edges
    assert_equal [[[0, 0, 0], [1, 0, 0]], [[0, 0, 6], [1, 0, 6]]], G.get_edges(outer).map { |e| xyz_list(e) }
    assert_equal 1, G.get_edges(outer, false).size
    assert_equal 1, G.get_edges(outer, nil).size
    offered = []
    assert_equal 1, G.get_edges(outer) { |e| offered << e; false }.size
    assert_equal [inner], offered
    assert_equal 2, G.get_edges(outer, true) { 1 }.size
    # The block is asked for groups only, and its errors pass through.
    assert_raises(RuntimeError) { G.get_faces(outer) { raise "no" } }
  end

  # A throw, break or return out of the block reaches the caller's catch or
  # frame, as from any method that yields.
  def test_a_non_local_exit_from_the_block_goes_on_to_the_caller
    outer, = nested_edges
    KINDS.product(%i[get_edges get_triangular_meshes calc_centre_of_mass]).each do |kind, name|
      result = leave_by(kind) { |leave| G.send(name, outer) { leave.call } }
      assert_equal :left, result, "#{kind} from the block of #{name}"
    end
  end

  def test_points_follow_nested_mirrored_and_scaled_containers
    outer = @ents.add_group
    outer.entities.add_line([1, 1, 1], [2, 1, 1])
    mid = outer.entities.add_group
    mid.transformation = T.scaling(-1, 2, 1)
    inner = mid.entities.add_group
    inner.transformation = T.translation([10, 0, 0])
    inner.entities.add_line([0, 1, 0], [0, 2, 0])
    start = T.scaling(3)
    assert_equal [[1, 1, 1], [2, 1, 1], [-10, 2, 0], [-10, 4, 0]], xyz_list(G.get_vertices_from_edges(outer))
    assert_equal [[3, 3, 3], [6, 3, 3], [-30, 6, 0], [-30, 12, 0]], xyz_list(G.get_vertices_from_edges(outer, 1, start))
    box = G.get_bounding_box_from_edges(outer, true, start)
    assert_instance_of Geom::BoundingBox, box
    assert_equal [[-30, 3, 0], [6, 12, 3]], [xyz(box.min), xyz(box.max)]
  end

  def test_an_instance_gives_its_definitions_coordinates_unless_its_placement_is_passed
    definition = @model.definitions.add("Rod")
    definition.entities.add_line([0, 0, 0], [0, 0, 2])
    instance = @ents.add_instance(definition, T.translation([10, 0, 0]))
    assert_equal [[[0, 0, 0], [0, 0, 2]]], G.get_edges(instance).map { |e| xyz_list(e) }
    assert_equal [[[10, 0, 0], [10, 0, 2]]], G.get_edges(instance, true, instance.transformation).map { |e| xyz_list(e) }
    assert_same definition, G.get_definition(instance)
    assert_same definition.entities, G.get_entities(instance)
    assert_equal 1, G.get_edges(definition).size, "a definition is a container too"
  end

  def test_closed_square_gives_each_corner_twice
    group = @ents.add_group
    group.entities.add_edges([0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [0, 0, 0])
    assert_equal 8, G.get_vertices_from_edges(group).size
    assert_equal 4, G.get_vertices_from_edges(group).map { |p| xyz(p) }.uniq.size
  end

  def test_faces_and_their_corners
    group = @ents.add_group
    group.entities.add_face([0, 0, 1], [2, 0, 1], [2, 1, 1], [0, 1, 1])
    nested = group.entities.add_group
    nested.entities.add_face([0, 0, 3], [1, 0, 3], [0, 1, 3])
    group.entities.add_group # no faces

    faces = G.get_faces(group)
    assert_equal [4, 3], faces.map(&:size)
    assert_equal [[0, 0, 1], [2, 0, 1], [2, 1, 1], [0, 1, 1]], xyz_list(faces[0])
    assert_equal faces.flatten.map { |p| xyz(p) }, xyz_list(G.get_vertices_from_faces(group))
    box = G.get_bounding_box_from_faces(group)
    assert_equal [[0, 0, 1], [2, 1, 3]], [xyz(box.min), xyz(box.max)]

    per_container = G.get_vertices_from_faces2(group)
    assert_equal [3, 0, 4], per_container.map(&:size), "nested containers first, then the group itself"
    assert_equal [[[]], [4]], [G.get_vertices_from_faces2(@ents.add_group), G.get_vertices_from_faces2(group, false).map(&:size)]
    assert G.get_bounding_box_from_faces(@ents.add_group).empty?
    assert_equal [], G.get_faces(@ents.add_group)
  end

  def test_construction_points_and_the_ends_lines_have
    group = @ents.add_group
    g = group.entities
    g.add_cpoint([1, 2, 3])
    g.add_cline([0, 0, 0], [4, 0, 0])
    half = g.add_cline([0, 0, 1], [4, 0, 1])
    half.start = nil
    g.add_cline([0, 0, 2], V.new(1, 0, 0)) # no ends at all
    group.transformation = T.translation([0, 10, 0])
    assert_equal [[1, 2, 3], [0, 0, 0], [4, 0, 0], [4, 0, 1]], xyz_list(G.get_construction(group))
    assert_equal [[1, 12, 3], [0, 10, 0], [4, 10, 0], [4, 10, 1]],
                 xyz_list(G.get_construction(group, true, group.transformation))
  end

  def test_definitions_of_groups_instances_and_other_things
    group = cube_group
    face = faces_of(group).first
    assert_same group.entities.parent, G.get_definition(group)
    assert_nil G.get_definition(face), "a face has no definition"
    assert_nil G.get_definition(@model), "the model's entities belong to no definition"
    assert_same @ents, G.get_entities(@model)
    assert_same group.entities, G.get_entities(group)
  end

  def test_definitions_on_an_older_host
    code = <<~RUBY
      require "kavro_sim"
      KavroSim::Host.version = "13.0.0"
      require "kavrolib32_win64"
      ents = Sketchup.active_model.entities
      group = ents.add_group
      group.entities.add_line([0, 0, 0], [1, 0, 0])
      definition = Sketchup.active_model.definitions.add("Rod")
      instance = ents.add_instance(definition, Geom::Transformation.new)
      edge = ents.add_line([0, 0, 0], [0, 1, 0])
      p [KAVRO::Group.get_definition(group).equal?(group.entities.parent),
         KAVRO::Group.get_definition(instance).equal?(definition),
         KAVRO::Group.get_definition(edge)]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[true, true, nil]", out.strip
  end

  # ---- Triangles ---------------------------------------------------------------

  def winding_normal(points)
    a, b, c = points.map { |p| V.new(*p.to_a) }
    (b - a) * (c - a)
  end

  # The face normal as the container places it (the inverse transpose of a
  # diagonal scaling is its reciprocal).
  def placed_normal(normal, factors)
    V.new(*normal.to_a.zip(factors).map { |n, f| n / f })
  end

  def test_triangles_face_out_through_mirrored_and_scaled_containers
    [[1, 1, 1], [-1, 1, 1], [2, -3, 1], [-1, -1, 1], [-1, -1, -1]].each do |factors|
      outer = @ents.add_group
      cube = cube_group(outer.entities)
      cube.transformation = T.scaling(*factors)
      normals = faces_of(cube).map(&:normal)
      polygons = G.get_polygons_from_faces(outer)
      assert_equal 12, polygons.size
      polygons.each_slice(2).zip(normals).each do |pair, n|
        pair.each do |tri|
          assert_operator winding_normal(tri) % placed_normal(n, factors), :>, 0, factors.inspect
        end
      end
    end
  end

  def test_a_mirror_passed_in_reverses_the_top_level_and_two_mirrors_cancel
    group = @ents.add_group
    group.entities.add_face([0, 0, 1], [1, 0, 1], [0, 1, 1])
    plain = G.get_polygons_from_faces(group).map { |t| xyz_list(t) }
    mirror = T.scaling(-1, 1, 1)
    mirrored = G.get_polygons_from_faces(group, true, mirror).map { |t| xyz_list(t) }
    assert_equal plain.map { |t| t.map { |x, y, z| [-x, y, z] }.reverse }, mirrored

    inner = group.entities.add_group
    inner.entities.add_face([0, 0, 5], [1, 0, 5], [0, 1, 5])
    inner.transformation = mirror
    tris = G.get_polygons_from_faces(group, true, mirror)
    assert_operator winding_normal(tris.last).z, :>, 0, "two mirrors: as drawn"
    assert_equal 1, G.get_polygons_from_faces(group, false).size
  end

  def test_a_face_with_a_hole_and_a_flipped_face
    group = @ents.add_group
    face = group.entities.add_face([0, 0, 1], [10, 0, 1], [10, 10, 1], [0, 10, 1])
    group.entities.add_face([3, 3, 1], [6, 3, 1], [6, 6, 1], [3, 6, 1]).erase!
    flipped = group.entities.add_face([0, 0, 4], [1, 0, 4], [0, 1, 4]).reverse!
    tris = G.get_polygons_from_faces(group)
    assert tris.all? { |t| t.size == 3 }
    with_hole = tris[0...-1]
    assert_in_delta 91.0, with_hole.sum { |t| winding_normal(t).length / 2 }
    assert with_hole.all? { |t| (winding_normal(t) % face.normal).positive? }
    assert_operator winding_normal(tris.last) % flipped.normal, :>, 0
    assert_operator flipped.normal.z, :<, 0

    mesh = G.get_triangular_mesh(group)
    assert_instance_of Geom::PolygonMesh, mesh
    assert_equal tris.size, mesh.count_polygons
  end

  def test_meshes_of_connected_faces
    group = @ents.add_group
    add_cube(group.entities)
    add_cube(group.entities, [5, 0, 0])
    nested = cube_group(group.entities, [0, 5, 0])
    nested.transformation = T.translation([0, 0, 10])

    meshes = G.get_triangular_meshes(group)
    assert_equal 3, meshes.size
    assert meshes.all? { |m| m.count_points == 8 && m.count_polygons == 12 }
    assert_equal [[0, 5, 10], [1, 6, 11]], box_of(meshes[0]), "nested meshes first, carried by their placement"
    assert_equal [[0, 0, 0], [1, 1, 1]], box_of(meshes[1])
    assert_equal [[5, 0, 0], [6, 1, 1]], box_of(meshes[2])
    one = G.get_triangular_mesh(group)
    assert_equal [24, 36], [one.count_points, one.count_polygons]
    assert_equal 2, G.get_triangular_meshes(group, false).size
    assert_equal 2, G.get_triangular_meshes(group) { false }.size
    assert_equal [], G.get_triangular_meshes(@ents.add_group)
  end

  def box_of(mesh)
    box = Geom::BoundingBox.new
    box.add(mesh.points)
    [xyz(box.min), xyz(box.max)]
  end

  def test_meshes_end_when_the_host_leaves_a_face_out_of_its_connections
    group = @ents.add_group
    faces = add_cube(group.entities)
    faces.each { |f| f.define_singleton_method(:all_connected) { [] } }
    meshes = G.get_triangular_meshes(group)
    assert_equal 6, meshes.size
    assert meshes.all? { |m| m.count_polygons.zero? }
  end

  # The faces a walk has gathered stay found when the heap is compacted in
  # the middle of the walk (the block runs while the group's faces are held).
  def test_face_sets_survive_compaction_during_the_walk
    group = @ents.add_group
    add_cube(group.entities)
    inner = group.entities.add_group
    inner.entities.add_face([0, 0, 3], [1, 0, 3], [0, 1, 3])
    add_cube(group.entities, [5, 0, 0])
    plain = G.get_triangular_meshes(group).map { |m| [m.count_polygons, box_of(m)] }
    moved = G.get_triangular_meshes(group) { ModelFixture.compact_heap; true }.map { |m| [m.count_polygons, box_of(m)] }
    assert_equal [[1, [[0, 0, 3], [1, 1, 3]]], [12, [[0, 0, 0], [1, 1, 1]]], [12, [[5, 0, 0], [6, 1, 1]]]], plain
    assert_equal plain, moved
    calls = [-> { G.get_faces(inner, true, T.scaling(-1, 1, 1)).map { |f| xyz_list(f) } }]
    assert_equal calls.map(&:call), KavroTest.answers_under_gc_stress(calls)
  end
end
