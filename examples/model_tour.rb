# frozen_string_literal: true

# A plug-in's-eye tour of the simulated host's model: it builds a crate (a
# component whose definition holds a cube in a group), places it, and asks
# the model what a plug-in would ask.
#
#   ruby -I sim/lib examples/model_tour.rb
require "sketchup"

def fmt(value)
  case value
  when Geom::Point3d, Geom::Vector3d then "(#{value.to_a.map { |c| fmt(c) }.join(', ')})"
  when Float, Length then format("%g", value.to_f.round(6).zero? ? 0.0 : value.to_f.round(6))
  else value.to_s
  end
end

def label(entity)
  name = entity.respond_to?(:name) && !entity.name.empty? ? " \"#{entity.name}\"" : ""
  "#{entity.typename}##{entity.entityID}#{name}"
end

model = Sketchup.active_model
entities = model.entities

# The crate: a 20-inch cube inside a group inside a component definition.
crate = model.definitions.add("Crate")
box = crate.entities.add_group
box.name = "Box"
s = 20
[
  [[0, 0, 0], [s, 0, 0], [s, s, 0], [0, s, 0]],
  [[0, 0, s], [s, 0, s], [s, s, s], [0, s, s]],
  [[0, 0, 0], [s, 0, 0], [s, 0, s], [0, 0, s]],
  [[s, 0, 0], [s, s, 0], [s, s, s], [s, 0, s]],
  [[s, s, 0], [0, s, 0], [0, s, s], [s, s, s]],
  [[0, s, 0], [0, 0, 0], [0, 0, s], [0, s, s]]
].each { |pts| box.entities.add_face(pts) }
box.material = "BurlyWood"

# Placed 100 inches along x and turned a quarter turn about z.
placement = Geom::Transformation.translation([100, 0, 0]) *
            Geom::Transformation.rotation(ORIGIN, Z_AXIS, Math::PI / 2)
instance = entities.add_instance(crate, placement)
instance.name = "Crate 1"

puts "Definitions:"
model.definitions.each do |d|
  puts format("  %-8s group? %-5s instances %d, entities %d", d.name, d.group?, d.instances.size, d.entities.count)
end
puts "Crate 1 spans #{fmt(instance.bounds.min)} to #{fmt(instance.bounds.max)}"

to_world = instance.transformation * box.transformation
faces = box.entities.grep(Sketchup::Face)
edges = box.entities.grep(Sketchup::Edge)
puts "The box holds #{faces.size} faces and #{edges.size} edges; each edge bounds #{edges.map { |e| e.faces.size }.uniq.join(', ')} faces"
faces.each do |face|
  puts format("  face %-6s area %-5s facing %s in the world", face.entityID, fmt(face.area),
              fmt(to_world * face.normal))
end

# A ray from above, as a plug-in's picking code casts it.
point, path = model.raytest([Geom::Point3d.new(90, 10, 100), Geom::Vector3d.new(0, 0, -1)])
puts "A ray down through (90, 10) hits #{fmt(point)} through #{path.map { |e| label(e) }.join(' > ')}"
top = path.last
point, path = model.raytest([point, Geom::Vector3d.new(0, 0, -1)])
puts "  and going on from there, #{fmt(point)} on #{label(path.last)}"

{ "(10, 10, 20)" => [10, 10, 20], "(20, 10, 20)" => [20, 10, 20], "(20, 20, 20)" => [20, 20, 20],
  "(30, 10, 20)" => [30, 10, 20], "(10, 10, 25)" => [10, 10, 25] }.each do |text, pt|
  kind = Sketchup::Face.constants.grep(/\APoint/).find { |c| Sketchup::Face.const_get(c) == top.classify_point(pt) }
  puts "  the top face classifies #{text} as #{kind}"
end
mesh = top.mesh
puts "  its mesh: #{mesh.count_points} points, #{mesh.count_polygons} triangles #{mesh.polygons.inspect}"

# What the camera sees.
view = model.active_view
view.camera = Sketchup::Camera.new([90, -200, 60], [90, 10, 10], Z_AXIS)
origin, direction = view.pickray(view.vpwidth / 2, view.vpheight / 2)
hit = model.raytest([origin, direction])
puts "The view is #{view.vpwidth} x #{view.vpheight}; the ray through its centre leaves #{fmt(origin)}"
puts "  along #{fmt(direction)} and hits #{hit ? "#{fmt(hit[0])} on #{label(hit[1].last)}" : 'nothing'}"

note = model.add_note("Crate 1: #{faces.size} faces", 0.05, 0.05)
puts "A note says \"#{note.text}\" (leader: #{note.has_leader?})"
