# A plug-in's model tools, written against kavrolib: it reports the groups of
# a model (faces, area, centre of mass), splits a component by a plane, casts
# rays through nested containers, logs what it does to a console in the
# viewport, and plays a note placed at a point of the model.
#
#   make demo            (runs this after examples/demo.rb)
#   ruby -Ibuild -Isim/lib examples/model_tools.rb
#
# Here it runs on a simulated host desktop with a simulated MIDI device; in
# SketchUp the same ModelTools code runs on the open model.
require "kavro_sim"

desktop = KavroSim::Desktop.build(:docking_pane)
require "kavrolib32_win64"

module ModelTools
  Group = KAVRO::Group
  Geometry = KAVRO::Geometry
  MIDI = KAVRO::MIDI

  module_function

  def console
    @console ||= KAVRO::MultiLineText.new(20, 20).tap do |c|
      c.set_intro("Model tools")
      c.set_limit(12)
    end
  end

  def log(line)
    console.puts(line)
    puts "  #{line}"
  end

  def fmt(point)
    "(" + point.to_a.map { |c| format("%g", c.round(3).zero? ? 0.0 : c.round(3)) }.join(", ") + ")"
  end

  def area(container)
    Group.get_entities(container).grep(Sketchup::Face).sum(&:area) +
      Group.get_entities(container).select { |e| e.is_a?(Sketchup::Group) || e.is_a?(Sketchup::ComponentInstance) }
           .sum { |e| area(e) }
  end

  # Every group and component instance at the top of the model.
  def report(model)
    model.entities.each do |e|
      next unless e.is_a?(Sketchup::Group) || e.is_a?(Sketchup::ComponentInstance)

      name = e.name.empty? ? Group.get_definition(e).name : e.name
      faces = Group.get_faces(e, true, e.transformation).size
      centre = Group.calc_centre_of_mass(e, true, e.transformation)
      log(format("%-10s %3d faces, %7.1f sq in, centre %s", name, faces, area(e), fmt(centre)))
    end
  end

  # Splits an instance by the horizontal plane at height z.
  def split_at(instance, z)
    lower, upper = Group.split(instance, [0, 0, z], [0, 0, 1], instance.parent.entities)
    [lower, upper].zip(%w[below above]).each do |piece, side|
      next log("split #{instance.name}: nothing #{side} z=#{z}") unless piece

      faces = Group.get_faces(piece).size
      box = Group.get_bounding_box_from_faces(piece, true, piece.transformation)
      log("split #{instance.name} #{side}: #{faces} faces, z #{box.min.z.round(2)} to #{box.max.z.round(2)}")
    end
    [lower, upper]
  end

  # Every face a ray passes, and where the light stops.
  def cast(from, direction)
    hits = Geometry.deepray1(from, direction)
    hits.each do |point, path|
      names = path[0...-1].map { |c| c.name.empty? ? Group.get_definition(c).name : c.name }
      log("ray hits #{fmt(point)} in #{names.empty? ? 'the model' : names.join(' > ')}")
    end
    stop = Geometry.raytest3(from, direction)
    log(stop ? "the light stops at #{fmt(stop[0])}" : "the light passes everything")
  end

  # A note on channel 0, placed where the point lies for the camera.
  def chime(point)
    return log("no MIDI output device") unless MIDI.is_device_open? || MIDI.open_device

    id = MIDI.play_note(11, 72)
    MIDI.set_note_position(id, point, 500)
    log(format("note 72 played at %s (id 0x%06X)", fmt(point), id))
    MIDI.stop_note(id)
  end
end

# ---- A model to work on ---------------------------------------------------------

T = Geom::Transformation
model = Sketchup.active_model
ents = model.entities

def box(ents, x0, y0, z0, x1, y1, z1)
  c = [[x0, y0, z0], [x1, y0, z0], [x1, y1, z0], [x0, y1, z0]]
  t = c.map { |x, y, _| [x, y, z1] }
  ents.add_face(c.reverse)
  ents.add_face(t)
  4.times { |k| ents.add_face([c[k], c[(k + 1) % 4], t[(k + 1) % 4], t[k]]) }
end

crate = model.definitions.add("Crate")
box(crate.entities, 0, 0, 0, 20, 20, 20)
crate_a = ents.add_instance(crate, T.translation([100, 0, 0]))
crate_a.name = "Crate A"
crate_b = ents.add_instance(crate, T.translation([100, 40, 0]) * T.rotation([0, 0, 0], [0, 0, 1], 0.5))
crate_b.name = "Crate B"

shed = ents.add_group
shed.name = "Shed"
walls = shed.entities.add_group
walls.name = "Walls"
box(walls.entities, 0, 0, 0, 60, 40, 30)
window = shed.entities.add_group
window.name = "Window"
window.entities.add_face([-1, 10, 10], [-1, 30, 10], [-1, 30, 20], [-1, 10, 20])
glass = model.materials.add("Glass")
glass.alpha = 0.3
window.material = glass

KavroSim::Host.viewport_size = nil
begin
  KavroSim.midi_devices = [{}]
rescue NotImplementedError
  # Real Win32: the machine's own devices, if any.
end
model.active_view.camera = Sketchup::Camera.new([-200, 20, 15], [0, 20, 15], [0, 0, 1])

# ---- The plug-in at work ----------------------------------------------------------

puts "Viewport #{model.active_view.vpwidth} x #{model.active_view.vpheight} (desktop #{desktop.generation})"
puts "The model's groups:"
ModelTools.report(model)
puts "Splitting Crate B at z = 8:"
ModelTools.split_at(crate_b, 8)
puts "A ray through the window and the shed:"
ModelTools.cast([-10, 15, 15], [1, 0, 0])
puts "A chime at the shed's door:"
ModelTools.chime(Geom::Point3d.new(0, 20, 15))
if KavroSim.respond_to?(:midi_log)
  begin
    messages = KavroSim.midi_log(0).map { |m| format("%06X", m) }
    puts "  the MIDI device received #{messages.join(' ')}"
  rescue NotImplementedError
    nil
  end
end
KAVRO::MIDI.close_device

puts "The console at #{ModelTools.console.get_position.inspect} in the viewport, after #{ModelTools.console.count} lines:"
puts ModelTools.console.get_entity.text.lines.map { |l| "  | #{l}" }.join
