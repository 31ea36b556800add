# A plug-in's-eye tour of KAVRO::Geometry: a small patio is laid out, its
# corners put in order, lights placed round it, a table turned to face the
# door, and the camera flown from an overview down to a plan view.
#
#   ruby -I build -I sim/lib examples/geometry_tour.rb
require "kavro_sim"
require "kavrolib32_win64"

G = KAVRO::Geometry

def fmt(value)
  case value
  when Geom::Point3d, Geom::Vector3d then "(#{value.to_a.map { |c| fmt(c) }.join(', ')})"
  when Float, Length then format("%g", value.to_f.round(4).zero? ? 0.0 : value.to_f.round(4))
  when Array then value.map { |v| fmt(v) }.join(" ")
  else value.to_s
  end
end

model = Sketchup.active_model
entities = model.entities

# The surveyor's pegs for a flower bed arrive in no particular order, one twice.
pegs = [[0, 100, 0], [120, 180, 0], [120, 100, 0], [0, 100, 0], [0, 180, 0], [60, 200, 0]]
puts "Flower bed pegs: #{pegs.size}, unique #{G.get_unique_points(pegs).size}, " \
     "all on one level: #{G.points_coplanar?(pegs)}, all on one line: #{G.points_collinear?(pegs)}"
puts "  in order around their centre: #{fmt(G.sort_polygon_points(pegs))}"

patio = entities.add_face([0, 0, 0], [120, 0, 0], [120, 80, 0], [40, 80, 0], [40, 40, 0], [0, 40, 0])
centre = G.calc_face_centre(patio)
puts "The L-shaped patio has its centre of area at #{fmt(centre)}; " \
     "on the patio: #{G.is_point_on_face?(centre, patio)}"
puts "Its normal from three corners: #{fmt(G.get_plane_normal(patio.vertices.map(&:position)))}"

# Lights round the centre: keep those that stand on the patio.
lights = G.get_points_on_circle2d(centre, 35, 8, Math::PI / 8)
on_patio = lights.select { |p| G.is_point_on_face?(p, patio) }
puts "Of #{lights.size} lights on a 35-inch circle, #{on_patio.size} stand on the patio"

# The front edge and what lies on it.
front = patio.edges.find { |e| e.start.position.y.zero? && e.end.position.y.zero? }
puts "The front edge's middle is #{fmt(G.calc_edge_centre(front))}; " \
     "(60, 0, 0) on it: #{G.is_point_on_edge?([60, 0, 0], front)}"

# A pick from above, against the patio's triangles.
mesh = patio.mesh
hit = (1..mesh.count_polygons).lazy.map do |i|
  G.intersect_ray_triangle([100, 20, 50], [0, 0, -1], *mesh.polygon_points_at(i))
end.find(&:itself)
puts "A ray straight down at (100, 20) meets the patio at #{fmt(hit)}"

# A table, drawn at twice its size and mirrored, turned to face the door.
table = Geom::Transformation.translation([90, 20, 0]) * Geom::Transformation.scaling(-2, 2, 2)
puts "The table: scale #{fmt(G.get_matrix_scale(table))}, mirrored: #{G.is_matrix_flipped?(table)}, " \
     "perpendicular axes: #{G.is_matrix_uniform?(table)}"
fixed = G.extract_matrix_scale(table)
puts "  with its scale taken out: scale #{fmt(G.get_matrix_scale(fixed))}, origin #{fmt(fixed.origin)}"
door = G.rotate_matrix_xaxis_to_dir(fixed, [0, 1, 0])
puts "  turned towards the door its x axis is #{fmt(door.xaxis)}, its origin still #{fmt(door.origin)}"

# Fly the camera from an overview to a plan view in five frames, fading the
# sky from dusk to night as it goes.
overview = Sketchup::Camera.new([60, -150, 90], centre, [0, 0, 1])
plan = Sketchup::Camera.new(centre + [0, 0, 200], centre, [0, 1, 0], false)
sky = %w[Orange MidnightBlue Black]
puts "Flying the camera:"
[0.0, 0.25, 0.5, 0.75, 1.0].each do |t|
  camera = G.transition_camera(overview, plan, t)
  colour = G.blend_colors(sky, t)
  puts format("  t %.2f  eye %-30s looking %-26s sky %s", t, fmt(camera.eye), fmt(camera.direction), fmt(colour.to_a))
end

# A path for a garden hose along a Bézier curve, with its direction at each end.
hose = [[0, 20, 0], [30, -40, 0], [90, 100, 0], [120, 60, 0]]
puts "The hose runs from #{fmt(G.calc_cubic_bezier_point(0, *hose))} through " \
     "#{fmt(G.calc_cubic_bezier_point(0.5, *hose))}, leaving along #{fmt(G.calc_cubic_bezier_slope(0, *hose))}"
