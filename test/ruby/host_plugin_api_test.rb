# frozen_string_literal: true

require "helper"
require "sketchup"
require "model_fixture"

# What nearly every plug-in calls on the simulated host beyond geometry:
# units, attribute dictionaries, its loader's extension, and the model
# edits of a typical tool.
module HostPluginFixture
  include ModelFixture

  def units(format, unit, precision)
    opts = @model.options["UnitsOptions"]
    opts["LengthFormat"] = format
    opts["LengthUnit"] = unit
    opts["LengthPrecision"] = precision
  end
end

class HostUnitsTest < Minitest::Test
  include HostPluginFixture

  def test_numbers_convert_units_to_inches_and_back
    {
      10.mm => 10 / 25.4, 2.5.cm => 2.5 / 2.54, 1.m => 1 / 0.0254, 0.001.km => 1 / 0.0254,
      2.feet => 24.0, 1.yard => 36.0, 1.mile => 63_360.0, 3.inch => 3.0, 7.to_l => 7.0
    }.each do |length, inches|
      assert_instance_of Length, length
      assert_in_delta inches, length.to_f, 1e-9
    end
    assert_in_delta 25.4, 1.to_mm, 1e-12
    assert_in_delta 1.0, 12.to_feet, 1e-12
    assert_in_delta Math::PI / 4, 45.degrees, 1e-12
    assert_in_delta 180.0, Math::PI.radians, 1e-12
  end

  def test_a_length_is_a_number_that_compares_with_the_tolerance
    len = 1.5.to_l
    assert_kind_of Numeric, len
    refute_kind_of Float, len, "not a Float since 2015"
    assert_equal 1.5004.to_l, len
    assert_equal 1.5, len
    refute_operator len, :<, 1.5009
    assert_operator len, :<, 1.6
    assert_equal 3.0, len + 1.5
    assert_instance_of Float, len * 2
    assert_equal 3.0, 2 * len
    assert_equal 2, len.round
    assert_equal "1.50", format("%.2f", len)
    assert_equal "1.5", len.inspect
    assert_equal [1.0, 1.5, 2.0], [2.0.to_l, 1.to_l, len].sort
  end

  def test_lengths_print_in_the_models_units
    [
      [Length::Architectural, Length::Inches, 4, 14.5, "1' 2 1/2\""],
      [Length::Architectural, Length::Inches, 4, 12.0, "1'"],
      [Length::Architectural, Length::Inches, 4, -14.5, "-1' 2 1/2\""],
      [Length::Architectural, Length::Inches, 4, 1.0 / 3, "~ 5/16\""],
      [Length::Architectural, Length::Inches, 4, 0.0, "0\""],
      [Length::Fractional, Length::Inches, 3, 14.5, "14 1/2\""],
      [Length::Engineering, Length::Feet, 1, 18.0, "1.5'"],
      [Length::Decimal, Length::Millimeter, 0, 1.0, "~ 25mm"],
      [Length::Decimal, Length::Millimeter, 1, 10.mm, "10.0mm"],
      [Length::Decimal, Length::Meter, 2, 1.m, "1.00m"],
      [Length::Decimal, Length::Centimeter, 1, -2.5.cm, "-2.5cm"],
      [Length::Decimal, Length::Inches, 3, 2.0, "2.000\""]
    ].each do |format, unit, precision, inches, text|
      units(format, unit, precision)
      assert_equal text, inches.to_l.to_s, [format, unit, precision, inches].inspect
      assert_equal text, Sketchup.format_length(inches)
    end
    units(Length::Decimal, Length::Inches, 3)
    assert_equal "~ 0.33\"", Sketchup.format_length(1.0 / 3, 2), "a precision of its own"
    assert_equal "0.5\"", Sketchup.format_length(0.5, -3), "a negative precision drops the zeros"
  end

  def test_typed_lengths_parse_in_any_unit
    {
      "2'6\"" => 30.0, "2' 6 1/2\"" => 30.5, "1/2\"" => 0.5, "1 1/2\"" => 1.5, "3'" => 36.0, "-2\"" => -2.0,
      "10mm" => 10 / 25.4, "1.5m" => 1.5 / 0.0254, "4 cm" => 4 / 2.54, "2ft" => 24.0, "12" => 12.0
    }.each do |text, inches|
      assert_in_delta inches, Sketchup.parse_length(text), 1e-9, text
      assert_in_delta inches, text.to_l.to_f, 1e-9, text
    end
    units(Length::Decimal, Length::Millimeter, 1)
    assert_in_delta 12 / 25.4, "12".to_l.to_f, 1e-9, "a bare number is in the model's unit"
    ["", "abc", "12 parsecs", "1'2'"].each do |bad|
      assert_nil Sketchup.parse_length(bad), bad
      assert_raises(ArgumentError, bad) { bad.to_l }
    end
  end
end

class HostAttributesTest < Minitest::Test
  include HostPluginFixture

  def test_values_are_kept_per_dictionary_as_copies
    face = @ents.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1])
    assert_nil face.attribute_dictionaries, "no dictionaries until one is made"
    assert_equal :none, face.get_attribute("Shelf", "depth", :none)
    tags = %w[oak pine]
    assert_same tags, face.set_attribute("Shelf", "tags", tags)
    face.set_attribute("Shelf", "depth", 12.mm)
    face.set_attribute("Shelf", "corner", P.new(1, 2, 3))
    tags << "ash"
    read = face.get_attribute("Shelf", "tags")
    assert_equal %w[oak pine], read
    read << "elm"
    assert_equal %w[oak pine], face.get_attribute("Shelf", "tags"), "an answer is a copy"
    assert_equal P.new(1, 2, 3), face.get_attribute("Shelf", "corner")
    assert_instance_of Length, face.get_attribute("Shelf", "depth")

    dict = face.attribute_dictionary("Shelf")
    assert_equal %w[tags depth corner], dict.keys
    assert_equal 3, dict.count
    assert_equal [%w[tags depth corner], dict.values], [dict.map(&:first), dict.map(&:last)]
    assert_nil face.attribute_dictionary("Other")
    assert_equal "Other", face.attribute_dictionary("Other", true).name
    assert_equal %w[Shelf Other], face.attribute_dictionaries.map(&:name)
  end

  def test_what_the_model_cannot_hold_is_refused
    edge = @ents.add_line([0, 0, 0], [1, 0, 0])
    [{}, Object.new, [1, {}], :symbol].each do |value|
      assert_raises(ArgumentError, value.inspect) { edge.set_attribute("D", "k", value) }
    end
    assert_raises(ArgumentError) { edge.set_attribute("D", "", 1) }
    assert_nil edge.attribute_dictionaries, "nothing was stored"
  end

  def test_deleting_keys_and_dictionaries
    group = @ents.add_group
    group.set_attribute("A", "x", 1)
    group.set_attribute("A", "y", 2)
    group.set_attribute("B", "z", 3)
    assert group.delete_attribute("A", "x")
    refute group.delete_attribute("A", "x")
    assert_equal 2, group.attribute_dictionary("A").delete_key("y")
    assert group.delete_attribute("B")
    refute group.delete_attribute("B")
    group.attribute_dictionaries.delete("A")
    assert_nil group.attribute_dictionaries
  end

  def test_the_model_keeps_dictionaries_and_copies_carry_them
    @model.set_attribute("Plugin", "runs", 3)
    assert_equal 3, @model.get_attribute("Plugin", "runs")
    assert_equal ["Plugin"], @model.attribute_dictionaries.map(&:name)

    group = @ents.add_group
    group.entities.add_line([0, 0, 0], [1, 0, 0])
    group.set_attribute("Shelf", "depth", 4)
    assert_equal 4, group.copy.get_attribute("Shelf", "depth")
    assert_equal 4, group.to_component.get_attribute("Shelf", "depth")
    assert_raises(TypeError, "a deleted entity") { group.get_attribute("Shelf", "depth") }
  end
end

class HostExtensionTest < Minitest::Test
  include HostPluginFixture

  def plugin(body)
    dir = KavroTest.fresh_dir
    File.write(File.join(dir, "main.rb"), body)
    File.join(dir, "main")
  end

  def test_a_registered_extension_loads_once_when_asked_to
    $extension_loads = 0
    ext = SketchupExtension.new("Counter", plugin("$extension_loads += 1\n"))
    ext.version = "1.2.0"
    ext.creator = "Kavro"
    refute ext.registered?
    assert_equal true, Sketchup.register_extension(ext, true)
    assert ext.registered?
    assert ext.loaded?
    assert ext.load_on_start?
    assert ext.check
    assert_equal 1, $extension_loads
    assert_same ext, Sketchup.extensions["Counter"]
    assert_includes Sketchup.extensions.keys, "Counter"
    assert_equal "#{ext.instance_variable_get(:@path)}.rb", ext.extension_path
  end

  def test_an_extension_registered_off_loads_when_checked
    $extension_loads = 0
    ext = SketchupExtension.new("Later", plugin("$extension_loads += 1\n"))
    Sketchup.register_extension(ext, false)
    refute ext.loaded?
    assert ext.check
    assert ext.loaded?
    assert ext.uncheck
    refute ext.load_on_start?
    assert ext.loaded?, "stays loaded until the host restarts"
    assert_equal 1, $extension_loads
  end

  def test_a_plugin_that_fails_to_load_says_why
    ext = SketchupExtension.new("Broken", plugin("raise 'no wood'\n"))
    error = assert_raises(RuntimeError) { Sketchup.register_extension(ext, true) }
    assert_equal "no wood", error.message
    refute ext.loaded?
    assert_raises(TypeError) { Sketchup.register_extension("Broken", true) }
  end

  def test_load_guards
    name = "shelf_#{object_id}.rb"
    refute file_loaded?(name)
    file_loaded(name)
    file_loaded(name)
    assert file_loaded?(name)
    assert_equal 1, $loaded_files.count(name)
  end
end

class HostEditsTest < Minitest::Test
  include HostPluginFixture

  def test_entities_are_found_by_id_and_guid
    face = @ents.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1])
    edge = face.edges.first
    group = @ents.add_group
    assert_same face, @model.find_entity_by_id(face.entityID)
    assert_equal [face, edge, nil], @model.find_entity_by_id(face.entityID, edge.entityID, 0)
    assert_equal [edge], @model.find_entity_by_id([edge.entityID])
    assert_same group, @model.find_entity_by_id(group.guid)
    assert_nil @model.find_entity_by_id(-1)
    assert_raises(TypeError) { @model.find_entity_by_id(face.entityID, group.guid) }
    KavroSim::Host.version = "14.0.4900"
    refute_respond_to @model, :find_entity_by_id, "added in 2015"
    assert_raises(NoMethodError) { @model.find_entity_by_id(face.entityID) }
  end

  def test_the_selection_toggles_and_tells_what_it_holds
    a = @ents.add_cpoint([0, 0, 0])
    b = @ents.add_cpoint([1, 0, 0])
    sel = @model.selection
    assert_equal 1, sel.add(a)
    assert sel.contains?(a)
    refute sel.include?(b)
    assert_equal 2, sel.toggle(a, b)
    assert_equal [b], sel.to_a
    assert_equal 1, sel.toggle([b])
    assert sel.empty?
    assert_nil sel.clear
  end

  def test_transform_entities_moves_geometry_and_places_groups
    face = @ents.add_face([0, 0, 1], [2, 0, 1], [2, 2, 1], [0, 2, 1])
    group = @ents.add_group
    up = T.translation([0, 0, 4])
    assert @ents.transform_entities(up, [face, group])
    assert_equal [5.0], face.vertices.map { |v| v.position.z.to_f }.uniq
    assert_in_delta 5.0, face.plane[3].abs, 1e-9, "the plane moved with them"
    assert_equal P.new(0, 0, 4), group.transformation.origin
    turned = T.rotation(ORIGIN, X_AXIS, Math::PI / 2)
    @ents.transform_entities(turned, face)
    assert face.normal.parallel?(Y_AXIS), "the plane follows the vertices"
    refute @ents.transform_entities(up, [])
  end

  def test_circles_and_arcs_are_curves_of_edges
    circle = @ents.add_circle([10, 0, 0], Z_AXIS, 5)
    assert_equal 24, circle.size
    curve = circle.first.curve
    assert_instance_of Sketchup::ArcCurve, curve
    assert_equal circle, curve.edges
    assert_equal 24, curve.vertices.size
    assert_equal [P.new(10, 0, 0), 5.0, Z_AXIS], [curve.center, curve.radius, curve.normal]
    assert_in_delta 2 * Math::PI, curve.end_angle - curve.start_angle, 1e-12
    circle.each { |e| assert_in_delta 5.0, e.start.position.distance([10, 0, 0]), 1e-9 }
    face = @ents.add_face(circle)
    assert_in_delta Math::PI * 25, face.area, 2.0, "a 24-sided disc"

    arc = @ents.add_arc([0, 0, 0], X_AXIS, Z_AXIS, 2, 0, Math::PI / 2, 6)
    assert_equal 6, arc.size
    assert_equal P.new(2, 0, 0), arc.first.start.position
    assert_equal P.new(0, 2, 0), arc.last.end.position
    assert_nil @ents.add_line([50, 0, 0], [51, 0, 0]).curve
    assert_raises(ArgumentError) { @ents.add_circle(ORIGIN, [0, 0, 0], 1) }
  end

  def test_pushpull_makes_a_closed_box_from_a_lone_face
    face = @ents.add_face([0, 0, 0], [4, 0, 0], [4, 2, 0], [0, 2, 0])
    assert_equal(-1.0, face.normal.z.to_f, "a face on the ground faces down")
    face.reverse!
    assert_nil face.pushpull(3)
    faces = @ents.grep(Sketchup::Face)
    assert_equal 6, faces.size
    assert_equal 12, @ents.grep(Sketchup::Edge).size
    top = faces.find { |f| f.vertices.all? { |v| v.position.z == 3 } }
    assert_equal Z_AXIS, top.normal
    assert_equal(-1.0, face.normal.z.to_f, "the start face looks out of the box")
    faces.each do |f|
      centre = f.bounds.center
      assert_operator (centre + f.normal).distance([2, 1, 1.5]), :>, centre.distance([2, 1, 1.5]), "outwards"
    end
    assert_in_delta 2 * (8 + 12 + 6), faces.sum(&:area), 1e-9
  end

  def test_a_pull_goes_against_the_normal
    face = @ents.add_face([0, 0, 5], [1, 0, 5], [1, 1, 5], [0, 1, 5])
    face.reverse! if face.normal.z.negative?
    face.pushpull(-2)
    assert_equal 6, @ents.grep(Sketchup::Face).size
    assert_equal [3.0, 5.0], @ents.grep(Sketchup::Edge).flat_map(&:vertices).map { |v| v.position.z.to_f }.uniq.sort
  end

  def test_a_group_becomes_a_component_in_its_place
    group = @ents.add_group
    group.entities.add_face([0, 0, 1], [1, 0, 1], [1, 1, 1])
    group.transformation = T.translation([5, 0, 0])
    group.name = "Shelf"
    instance = group.to_component
    refute group.valid?
    assert_instance_of Sketchup::ComponentInstance, instance
    refute instance.definition.group?
    assert_equal "Shelf", instance.name
    assert_equal P.new(5, 0, 0), instance.transformation.origin
    assert_equal 1, instance.definition.entities.grep(Sketchup::Face).size
    instance.definition.layer = "Parts"
    assert_equal "Parts", instance.definition.layer.name, "a definition is a drawing element"
  end

  def test_documented_forms_the_substitute_took_late
    edge = @ents.add_line([0, 0, 0], [3, 0, 0])
    assert_equal 6.0, edge.length(T.scaling(2))
    assert_instance_of Length, edge.length
    cam_only = @model.pages.add("Camera only", PAGE_USE_CAMERA)
    assert cam_only.use_camera?
    refute cam_only.use_hidden?
    first = @model.pages.add("First", PAGE_USE_ALL, 0)
    assert_equal [first, cam_only], @model.pages.to_a
    t = T.new([1, 2, 3], Y_AXIS, X_AXIS.reverse)
    assert_equal [Y_AXIS, X_AXIS.reverse, Z_AXIS, P.new(1, 2, 3)], [t.xaxis, t.yaxis, t.zaxis, t.origin]
    assert_equal P.new(3, 0, 0), P.new(edge.end)
    assert_equal V.new(0, 0, 2), [1, 0, 0].cross([0, 2, 0])
    assert [1, 1, 0].on_line?([0, 0, 0], [2, 2, 0])
    assert_in_delta 5.0, [0, 0, 5].distance_to_plane([0, 0, 0], [1, 0, 0], [0, 1, 0]), 1e-12
  end
end
