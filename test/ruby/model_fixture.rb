# frozen_string_literal: true

# Small models for the tests of KAVRO::Group and the ray walks: a fresh
# model per test, cubes, squares and plain comparisons of points.
module ModelFixture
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

  # A closed cube of six faces from corner o with side s, each facing out.
  def add_cube(ents, o = [0, 0, 0], s = 1)
    x0, y0, z0 = o
    x1, y1, z1 = o.map { |c| c + s }
    [
      [[x0, y0, z0], [x0, y1, z0], [x1, y1, z0], [x1, y0, z0]],
      [[x0, y0, z1], [x1, y0, z1], [x1, y1, z1], [x0, y1, z1]],
      [[x0, y0, z0], [x1, y0, z0], [x1, y0, z1], [x0, y0, z1]],
      [[x1, y0, z0], [x1, y1, z0], [x1, y1, z1], [x1, y0, z1]],
      [[x1, y1, z0], [x0, y1, z0], [x0, y1, z1], [x1, y1, z1]],
      [[x0, y1, z0], [x0, y0, z0], [x0, y0, z1], [x0, y1, z1]]
    ].map { |pts| ents.add_face(pts) }
  end

  # A group holding a cube.
  def cube_group(ents = @ents, o = [0, 0, 0], s = 1)
    group = ents.add_group
    add_cube(group.entities, o, s)
    group
  end

  # Coordinates rounded, so that points compare as plain Arrays.
  def xyz(point)
    point.to_a.map { |c| c.round(9) + 0.0 }
  end

  def xyz_list(points)
    points.map { |p| xyz(p) }
  end

  def assert_xyz(expected, actual, msg = nil, delta = 1e-9)
    a = actual.to_a
    expected.each_with_index { |e, i| assert_in_delta e, a[i], delta, "#{msg} #{actual.inspect}" }
  end

  # Moves every object that can move (where Ruby can compact), else
  # collects. The heap is doubled once, so that there is room to move into.
  def self.compact_heap
    if GC.respond_to?(:verify_compaction_references)
      GC.verify_compaction_references(toward: :empty, double_heap: !@doubled)
      @doubled = true
    else
      GC.start
    end
  end

  def faces_of(container)
    KAVRO::Group.get_entities(container).grep(Sketchup::Face)
  end
end
