# frozen_string_literal: true

# The ray walks of KAVRO::Geometry: past the first hit, by the entities in
# a hit's path or by the material of the face hit.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"
require "model_fixture"

class GeometryRaytestTest < Minitest::Test
  include ModelFixture
  G = KAVRO::Geometry

  def square(ents, z, size = 1)
    ents.add_face([0, 0, z], [size, 0, z], [size, size, z], [0, size, z])
  end

  # Three squares above each other along the ray up from (0.5, 0.5, 0): one
  # loose at z = 1, one in a group at z = 2, and one at z = 3 in a group
  # inside a component instance.
  def setup
    super
    @loose = square(@ents, 1)
    @group = @ents.add_group
    square(@group.entities, 2)
    definition = @model.definitions.add("Shelf")
    @inner = definition.entities.add_group
    square(@inner.entities, 3)
    @instance = @ents.add_instance(definition, T.new)
    @from = P.new(0.5, 0.5, 0)
    @up = V.new(0, 0, 1)
  end

  def heights(hits)
    hits.map { |h| h[0].z.round(9) }
  end

  def test_deepray1_collects_every_hit_as_the_host_answers_it
    hits = G.deepray1(@from, @up)
    assert_equal [1, 2, 3], heights(hits)
    assert_equal [[@loose], [@group, @group.entities.grep(Sketchup::Face).first],
                  [@instance, @inner, @inner.entities.grep(Sketchup::Face).first]], hits.map { |h| h[1] }
    assert_equal [], G.deepray1(@from, V.new(0, 0, -1)), "nothing below"
    assert_equal [1, 2, 3], heights(G.deepray1([0.5, 0.5, 0], [0, 0, 1])), "any form the host takes"
  end

  def test_walks_by_the_entities_in_the_path
    {
      -> { G.raytest1([@group], @from, @up) } => 2,
      -> { G.raytest1([@instance], @from, @up) } => 3,
      -> { G.raytest1([@inner, @inner], @from, @up) } => 3,
      -> { G.raytest1([], @from, @up) } => nil,
      -> { G.raytest2([@loose], @from, @up) } => 2,
      -> { G.raytest2([@loose, @group], @from, @up) } => 3,
      -> { G.raytest2([], @from, @up) } => 1,
      -> { G.raytest2([@loose, @group, @instance], @from, @up) } => nil
    }.each_with_index do |(call, z), i|
      hit = call.call
      z.nil? ? assert_nil(hit, "case #{i}") : assert_equal(z, hit[0].z.round(9), "case #{i}")
    end
    assert_equal [2, 3], heights(G.deepray2([@group, @instance], @from, @up))
    assert_equal [], G.deepray2([], @from, @up)
    assert_equal [1, 3], heights(G.deepray3([@group], @from, @up))
    assert_equal [1, 2, 3], heights(G.deepray3([], @from, @up))
    assert_equal [], G.deepray3([@loose, @group, @instance], @from, @up)
  end

  def test_only_an_exact_true_sees_hidden_geometry
    @group.visible = false
    @inner.layer = @model.layers.add("Hidden")
    @inner.layer.visible = false
    assert_equal [1], heights(G.deepray1(@from, @up))
    [nil, false, 1, "yes"].each { |flag| assert_equal [1], heights(G.deepray1(@from, @up, flag)), flag.inspect }
    assert_equal [1, 2, 3], heights(G.deepray1(@from, @up, true))
    assert_equal 3, G.raytest1([@instance], @from, @up, true)[0].z
    assert_nil G.raytest1([@instance], @from, @up)
  end

  def test_argument_errors_come_first
    {
      -> { G.raytest1([], @from) } => [ArgumentError, "Wrong number of arguments! Expected 3..4 arguments."],
      -> { G.deepray3([], @from, @up, true, 1) } => [ArgumentError, "Wrong number of arguments! Expected 3..4 arguments."],
      -> { G.raytest3(@from) } => [ArgumentError, "Wrong number of arguments! Expected 2..3 arguments."],
      -> { G.deepray1(@from, @up, true, 1) } => [ArgumentError, "Wrong number of arguments! Expected 2..3 arguments."],
      -> { G.raytest2(@group, @from, @up) } => [TypeError, "Expected an array for the 'entities' parameter!"],
      -> { G.deepray2(nil, :no, :no) } => [TypeError, "Expected an array for the 'entities' parameter!"]
    }.each do |call, (error, message)|
      assert_equal message, assert_raises(error) { call.call }.message
    end
    assert_raises(ArgumentError) { G.deepray1(@from, :up) } # the host refuses what is no direction
  end

  # The host's ray test in its published form, as the host of each version
  # takes it: the ray as one [point, direction] Array, then the flag (from
  # host 8 on). The host version is read once, at load, so each runs in a
  # process of its own.
  def test_the_host_is_asked_in_its_published_form
    {
      "24.0.594" => "[[[0.5, 0.5, 0.0], [0.0, 0.0, 1.0]], false]",
      "8.0.4811" => "[[[0.5, 0.5, 0.0], [0.0, 0.0, 1.0]], true]",
      "7.1.6860" => "[[[0.5, 0.5, 0.0], [0.0, 0.0, 1.0]]]"
    }.each do |version, asked|
      out, err, ok = KavroTest.ruby(<<~RUBY)
        require "kavro_sim"
        KavroSim::Host.version = "#{version}"
        require "kavrolib32_win64"
        model = Sketchup.active_model
        model.define_singleton_method(:raytest) { |*args| puts args.inspect; nil }
        KAVRO::Geometry.deepray1([0.5, 0.5, 0.0], [0.0, 0.0, 1.0], #{version.start_with?('24') ? 'true' : 'nil'})
      RUBY
      assert ok, err
      assert_equal asked, out.strip, version
    end
  end

  # ---- Materials ------------------------------------------------------------------

  def glass
    @glass ||= @model.materials.add("Glass").tap { |m| m.alpha = 0.5 }
  end

  def test_raytest3_passes_translucent_faces
    @loose.material = glass
    @loose.back_material = glass
    assert_equal 2, G.raytest3(@from, @up)[0].z, "glass, then an unpainted face in an unpainted group"

    middle = @group.entities.grep(Sketchup::Face).first
    middle.back_material = glass # the ray meets the back of these squares
    @group.material = "Red"
    assert_equal 3, G.raytest3(@from, @up)[0].z, "the face's own material before its group's"
    middle.back_material = nil
    assert_equal 2, G.raytest3(@from, @up)[0].z, "an unpainted face in a red group"

    @group.material = glass
    @instance.material = "Red"
    assert_equal 3, G.raytest3(@from, @up)[0].z, "an unpainted face in a red instance"
    @inner.material = glass
    assert_nil G.raytest3(@from, @up), "the innermost painted container counts: all glass"
    @inner.material = nil
    red = @model.materials["Red"]
    red.alpha = 0.9999
    assert_equal 3, G.raytest3(@from, @up)[0].z, "opaque above 0.9995"
    red.alpha = 0.999
    assert_nil G.raytest3(@from, @up)
  end

  def test_raytest3_stops_at_what_is_not_a_face
    edge = @ents.add_line([0, 0.5, 0.5], [1, 0.5, 0.5])
    @model.define_singleton_method(:raytest) { |_ray, _f| [P.new(0.5, 0.5, 0.5), [edge]] }
    assert_same edge, G.raytest3(@from, @up)[1].last
  end

  # A face met edge-on is judged by its back.
  def test_raytest3_edge_on_uses_the_back_material
    face = @loose
    face.material = "Red"
    face.back_material = glass
    answers = [[P.new(0.5, 0.5, 1), [face]]]
    @model.define_singleton_method(:raytest) { |_ray, _f| answers.shift }
    assert_nil G.raytest3(@from, V.new(1, 0, 0)), "edge-on: the back is glass"
    answers = [[P.new(0.5, 0.5, 1), [face]]]
    assert_same face, G.raytest3(@from, V.new(1, 0, -1))[1].last, "the front: red"
  end

  # The side a ray meets follows the face's normal through its container's
  # placement; under an uneven scale that is not where the placement's axes
  # would carry the normal.
  def test_raytest3_carries_normals_through_uneven_scales
    group = @ents.add_group
    slant = group.entities.add_face([2, 0, 0], [0, 2, 0], [0, 2, 1], [2, 0, 1])
    slant.reverse! if slant.normal.x.negative?
    slant.material = "Red"
    slant.back_material = glass
    group.transformation = T.scaling(1, 10, 1)
    wall = @ents.add_face([-5, -10, 0], [-5, 30, 0], [-5, 30, 1], [-5, -10, 1])
    hit = G.raytest3(P.new(5, 5, 0.5), V.new(-1, 0.5, 0))
    assert_same slant, hit[1].last, "the ray meets the red front"
    refute_same wall, hit[1].last
  end

  # ---- Hosts that do not move on ----------------------------------------------------

  def test_a_host_answer_that_does_not_advance_ends_the_walk
    face = @loose
    answers = {
      "the same point" => ->(p, _d) { [P.new(0.5, 0.5, 1), [face]] },
      "a point behind" => ->(p, _d) { [P.new(0.5, 0.5, p.z - 1), [face]] }
    }
    answers.each do |what, answer|
      calls = 0
      @model.define_singleton_method(:raytest) { |ray, _f| calls += 1; answer.call(*ray) }
      assert_equal 1, G.deepray1(@from, @up).size, what
      assert_equal 2, calls, what
      assert_nil G.raytest1([@group], @from, @up), what
    end
  end

  # A host that always answers a hit further on: the walk stops after
  # 100,000 hits, without asking the host once more.
  def test_a_walk_that_never_ends_stops_at_the_step_cap
    edge = @ents.add_line([0, 0, 0], [1, 0, 0])
    calls = 0
    @model.define_singleton_method(:raytest) do |ray, _f|
      calls += 1
      [[0.5, 0.5, ray[0].z + 0.01], [edge]]
    end
    hits = G.deepray1([0.5, 0.5, 0.0], [0, 0, 1])
    assert_equal 100_000, hits.size
    assert_equal 100_000, calls
  end

  def test_the_entity_set_survives_compaction_during_the_walk
    model = @model
    real = model.method(:raytest)
    model.define_singleton_method(:raytest) do |*args|
      ModelFixture.compact_heap if args[0][0].z == 1 # once per walk, with the set built
      real.call(*args)
    end
    assert_equal [2, 3], heights(G.deepray2([@group, @instance], @from, @up))
    assert_equal [1], heights(G.deepray3([@group, @instance], @from, @up))
  end
end
