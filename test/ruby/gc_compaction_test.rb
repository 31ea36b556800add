# Values the extension keeps beyond one call survive the collector moving
# and freeing objects: each module answers as before after a compaction, and
# after a plug-in removes a host constant the extension has cached.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"

class GcCompactionTest < Minitest::Test
  P = Geom::Point3d
  V = Geom::Vector3d

  # One call of each module's functions, answering plain data to compare.
  CALLS = {
    "KAVRO.inspect_element" => -> { KAVRO.inspect_element([1, :a, "b", { 2.5 => nil }]) },
    "KAVRO.round" => -> { KAVRO.round(2.345, 2) },
    "Geometry.scale_point" => -> { KAVRO::Geometry.scale_point(P.new(1, 2, 3), 2).to_a },
    "Geometry.get_unique_points" => -> { KAVRO::Geometry.get_unique_points([P.new(1, 2, 3)] * 3).map(&:to_a) },
    "Geometry.transition_color" => lambda {
      KAVRO::Geometry.transition_color(Sketchup::Color.new(0, 0, 0), Sketchup::Color.new(200, 100, 50), 0.5).to_a
    },
    "Geometry.rotate_matrix_zaxis_to_dir" => lambda {
      KAVRO::Geometry.rotate_matrix_zaxis_to_dir(Geom::Transformation.new, V.new(1, 0, 0)).to_a
    },
  }.freeze

  def test_every_module_answers_as_before_after_a_compaction
    before = CALLS.transform_values(&:call)
    GC.verify_compaction_references(double_heap: true, toward: :empty)
    assert_equal before, CALLS.transform_values(&:call)
  end

  def test_a_removed_host_constant_is_not_freed_under_the_cache
    out, err, ok = KavroTest.ruby(<<~RUBY)
      require "kavro_sim"
      require "#{KavroTest::EXTENSION}"
      Geom.send(:remove_const, :PolygonMesh)
      Sketchup.send(:remove_const, :Color)
      3.times { GC.start; GC.compact }
      p KAVRO::Geometry.get_unique_points([Geom::Point3d.new(1, 2, 3)] * 2).size
    RUBY
    assert ok, err
    assert_equal "1\n", out
  end
end
