# frozen_string_literal: true

require "helper"
require "kavro_sim"

# The host substitute where groups are cut and consoles placed: coplanar
# faces that keep their holes, the names of new definitions, and the size
# the view reports on a desktop.
class HostFacesAndViewTest < Minitest::Test
  def setup
    KavroSim::Host.reset!
    @ents = Sketchup.active_model.entities
  end

  def teardown
    KavroSim::Host.reset!
  end

  def loop_corners(face)
    face.loops.map { |l| l.vertices.map { |v| v.position.to_a }.sort }
  end

  # A 10 by 10 face with a 3 by 3 hole in its plane z = 0.
  def add_face_with_hole(ents)
    face = ents.add_face([0, 0, 0], [10, 0, 0], [10, 10, 0], [0, 10, 0])
    ents.add_face([3, 3, 0], [6, 3, 0], [6, 6, 0], [3, 6, 0]).erase!
    face
  end

  def test_a_face_drawn_around_a_face_with_a_hole_leaves_both_as_they_were
    face = add_face_with_hole(@ents)
    before = loop_corners(face)
    big = @ents.add_face([-30, -30, 0], [30, -30, 0], [30, 30, 0], [-30, 30, 0])

    faces = @ents.grep(Sketchup::Face)
    assert_equal 2, faces.size, "no copy of the face and nothing in its hole"
    assert_equal before, loop_corners(face)
    assert_in_delta 91.0, face.area
    assert_equal 2, big.loops.size
    assert_equal loop_corners(face).first, loop_corners(big)[1], "the face is a hole of the new one"

    big.outer_loop.edges.each(&:erase!)
    refute big.valid?
    assert_equal [face], @ents.grep(Sketchup::Face)
    assert_equal before, loop_corners(face)
  end

  def test_a_face_drawn_around_a_plain_face_only_gets_a_hole
    inner = @ents.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1])
    big = @ents.add_face([-5, -5, 1], [5, -5, 1], [5, 5, 1], [-5, 5, 1])
    assert_equal 2, @ents.grep(Sketchup::Face).size
    assert_equal 1, inner.loops.size
    assert_in_delta 99.0, big.area
  end

  def test_group_definitions_take_the_lowest_free_number
    defs = Sketchup.active_model.definitions
    groups = Array.new(3) { @ents.add_group }
    assert_equal %w[Group#1 Group#2 Group#3], groups.map { |g| g.definition.name }
    groups[1].erase!
    assert_equal "Group#2", @ents.add_group.definition.name
    groups[0].definition.name = "Crate"
    assert_equal "Group#1", @ents.add_group.definition.name
    assert_equal "Crate#1", defs.add("Crate").name
    assert_equal "Group#4", @ents.add_group.definition.name
  end

  def test_the_view_reports_the_size_of_the_desktops_viewport
    desktop = KavroSim::Desktop.build(:docking_pane)
    view = Sketchup.active_model.active_view
    _, _, width, height = KavroSim.client_rect(desktop.viewport)
    assert_operator width, :>, 0
    assert_equal [width, height], [view.vpwidth, view.vpheight]

    KavroSim::Host.viewport_size = [800, 600]
    assert_equal [800, 600], [view.vpwidth, view.vpheight], "a size a test sets wins"
    KavroSim::Host.viewport_size = nil
    assert_equal [width, height], [view.vpwidth, view.vpheight]

    desktop.destroy
    assert_equal [1280, 720], [view.vpwidth, view.vpheight], "without the window, the default"
  end
end
