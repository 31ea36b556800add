# Times the arithmetic functions of KAVRO::Geometry against plain-Ruby
# versions of the same algorithms (bench/geometry_baseline.rb) on the same
# host objects, in one run, and prints the ratio of their times per call.
#
#   ruby -I build -I sim/lib bench/geometry_bench.rb [seconds per measurement]
#
# Every pair is first checked to give the same answer, so the table compares
# equal work.
require "kavro_sim"
require "kavrolib32_win64"
require_relative "geometry_baseline"

module GeometryBench
  SLICE = (ARGV[0] || 0.15).to_f
  ROUNDS = 3

  module_function

  PT = Geom::Point3d
  VEC = Geom::Vector3d
  TR = Geom::Transformation

  def cases
    model = Sketchup.active_model
    face = model.entities.add_face([0, 0, 0], [4, 0, 0], [4, 1, 0], [1, 1, 0], [1, 3, 0], [0, 3, 0])
    octagon = Array.new(8) { |i| a = i * Math::PI / 4 + 0.1; PT.new(5 * Math.cos(a), 5 * Math.sin(a), 2) }
    shuffled = octagon.values_at(0, 3, 6, 1, 4, 7, 2, 5)
    line = Array.new(8) { |i| PT.new(i, 2 * i, 3 * i) }
    tri = [PT.new(0, 0, 0), PT.new(4, 0, 0), PT.new(0, 4, 0)]
    a = TR.translation([1, 2, 3]) * TR.rotation([0, 0, 0], [1, 1, 0], 0.3) * TR.scaling(2, 1, 0.5)
    b = TR.translation([5, 0, -2]) * TR.rotation([0, 0, 0], [0, 0, 1], 0.5) * TR.scaling(3)
    cam_a = Sketchup::Camera.new([0, -10, 0], [0, 0, 0], [0, 0, 1])
    cam_b = Sketchup::Camera.new([10, 0, 5], [0, 0, 0], [0, 0, 1])
    red = Sketchup::Color.new(255, 0, 0)
    blue = Sketchup::Color.new(0, 0, 255)
    colors = [red, Sketchup::Color.new(0, 255, 0), blue, Sketchup::Color.new(255, 255, 255)]
    [
      ["points_collinear? (8 on a line)", :points_collinear?, [line]],
      ["get_noncollinear_points (8)", :get_noncollinear_points, [shuffled]],
      ["points_coplanar? (8)", :points_coplanar?, [shuffled]],
      ["sort_polygon_points (8)", :sort_polygon_points, [shuffled]],
      ["get_plane_normal", :get_plane_normal, [tri]],
      ["calc_face_centre (L, 4 triangles)", :calc_face_centre, [face]],
      ["is_point_on_triangle?", :is_point_on_triangle?, [PT.new(1, 1, 5), *tri]],
      ["intersect_ray_triangle", :intersect_ray_triangle, [PT.new(1, 1, 5), VEC.new(0, 0, -1), *tri]],
      ["calc_cubic_bezier_point", :calc_cubic_bezier_point, [0.3, PT.new(0, 0, 0), PT.new(1, 2, 0), PT.new(3, 2, 0), PT.new(4, 0, 1)]],
      ["calc_cubic_bezier_slope", :calc_cubic_bezier_slope, [0.3, PT.new(0, 0, 0), PT.new(1, 2, 0), PT.new(3, 2, 0), PT.new(4, 0, 1)]],
      ["transition_number", :transition_number, [10, 20, 0.3]],
      ["transition_point", :transition_point, [PT.new(0, 0, 0), PT.new(10, 4, 2), 0.3]],
      ["transition_vector", :transition_vector, [VEC.new(1, 0, 0), VEC.new(0, 2, 1), 0.3]],
      ["transition_transformation", :transition_transformation, [a, b, 0.3]],
      ["transition_color", :transition_color, [red, blue, 0.3]],
      ["transition_camera", :transition_camera, [cam_a, cam_b, 0.3]],
      ["blend_colors (4)", :blend_colors, [colors, 0.4]],
      ["get_points_on_circle2d (16)", :get_points_on_circle2d, [PT.new(1, 2, 3), 2]],
      ["get_points_on_circle3d (16)", :get_points_on_circle3d, [PT.new(1, 2, 3), VEC.new(1, 1, 1), 2]],
      ["get_points_on_circle2d (360)", :get_points_on_circle2d, [PT.new(1, 2, 3), 2, 360]],
      ["get_matrix_scale", :get_matrix_scale, [b]],
      ["scale_matrix", :scale_matrix, [a, VEC.new(2, 3, 4)]],
      ["set_matrix_scale", :set_matrix_scale, [b, VEC.new(2, 3, 4)]],
      ["extract_matrix_scale", :extract_matrix_scale, [b]],
      ["extract_matrix_w_factor", :extract_matrix_w_factor, [b]],
      ["is_matrix_flipped?", :is_matrix_flipped?, [a]],
      ["is_matrix_uniform?", :is_matrix_uniform?, [a]],
      ["rotate_matrix_xaxis_to_dir", :rotate_matrix_xaxis_to_dir, [a, VEC.new(0, 1, 1)]],
      ["rotate_matrix_zaxis_to_dir (opposite)", :rotate_matrix_zaxis_to_dir, [TR.new, VEC.new(0, 0, -1)]]
    ]
  end

  # A comparable form of an answer.
  def plain(value)
    case value
    when PT, VEC then [value.class.name, *value.to_a.map { |v| v.round(9) }]
    when TR then value.to_a.map { |v| v.round(9) }
    when Sketchup::Color then value.to_a
    when Sketchup::Camera
      [value.eye, value.target, value.up].map { |v| plain(v) } + [value.aspect_ratio, value.perspective?, value.fov]
    when Array then value.map { |v| plain(v) }
    when Float then value.round(9)
    else value
    end
  end

  def per_call(count)
    start = Process.clock_gettime(Process::CLOCK_MONOTONIC)
    count.times { yield }
    (Process.clock_gettime(Process::CLOCK_MONOTONIC) - start) / count
  end

  # Calls that fill about one slice of time.
  def calibrate(&block)
    count = 1
    loop do
      t = per_call(count, &block) * count
      return [(count * SLICE / [t, 1e-9].max).ceil, 1].max if t > SLICE / 10

      count *= 10
    end
  end

  def run
    geometry = KAVRO::Geometry
    rows = cases.map do |label, name, args|
      native = -> { geometry.send(name, *args) }
      ruby = -> { GeometryBaseline.send(name, *args) }
      same = plain(native.call) == plain(ruby.call)
      counts = [calibrate(&native), calibrate(&ruby)]
      best = [Float::INFINITY, Float::INFINITY]
      ROUNDS.times do
        best[0] = [best[0], per_call(counts[0], &native)].min
        best[1] = [best[1], per_call(counts[1], &ruby)].min
      end
      [label, best[0] * 1e6, best[1] * 1e6, best[1] / best[0], same]
    end
    puts format("%-40s %12s %12s %8s  %s", "function", "native µs", "Ruby µs", "ratio", "same answer")
    rows.each { |r| puts format("%-40s %12.2f %12.2f %7.1fx  %s", *r[0, 4], r[4] ? "yes" : "NO") }
    exit(rows.all? { |r| r[4] } ? 0 : 1)
  end
end

GeometryBench.run
