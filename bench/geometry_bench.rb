# Times the arithmetic functions of KAVRO::Geometry on the same host objects
# against two baselines, in one run:
#
# - plain-Ruby versions of the same algorithms (bench/geometry_baseline.rb);
# - each function's floor: the host calls the function cannot avoid (reading
#   its arguments, constructing its result, the host objects its algorithm
#   names), made from C++ with nothing around them (bench/geometry_floor_ext.cpp,
#   compiled into a temporary folder). A ratio near 1 leaves nothing to gain
#   but the host's own time.
#
#   ruby -I build -I sim/lib bench/geometry_bench.rb [seconds per slice]
#
# Every native function is first checked to give the same answer as its Ruby
# version, so the table compares equal work. The three are timed in
# interleaved rounds (the order turning each round) and compared by their
# medians. Ends with the lines `ratio ruby/NAME: X` and `ratio floor/NAME: X`,
# the native time over the baseline's, lower is better.
require "tmpdir"
require_relative "bench_helper"
require_relative "geometry_baseline"

BenchHelper.load_extension

module GeometryBench
  SLICE = (ARGV[0] || 0.005).to_f
  ROUNDS = 31

  module_function

  PT = Geom::Point3d
  VEC = Geom::Vector3d
  TR = Geom::Transformation

  # The floors' kinds of result (bench/geometry_floor_ext.cpp).
  BOOLEAN = 0
  POINT = 1
  VECTOR = 2
  TRANSFORMATION = 3

  # [ratio name, label, function, arguments, floor, floor arguments]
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
    ray = [PT.new(1, 1, 5), VEC.new(0, 0, -1), *tri]
    bezier = [PT.new(0, 0, 0), PT.new(1, 2, 0), PT.new(3, 2, 0), PT.new(4, 0, 1)]
    centre = PT.new(1, 2, 3)
    normal = VEC.new(1, 1, 1)
    scale = VEC.new(2, 3, 4)
    down = VEC.new(0, 0, -1)
    turn = VEC.new(0, 1, 1)
    identity = TR.new
    [
      # The scan reads every point of a line, the first three of the octagon
      # to find one off the line, and then all of them to test the plane or sort.
      ["points_collinear?", "points_collinear? (8 on a line)", :points_collinear?, [line], :mesh, [line, 8, BOOLEAN]],
      ["get_noncollinear_points", "get_noncollinear_points (8)", :get_noncollinear_points, [shuffled],
       :mesh, [shuffled, 3, 1]],
      ["points_coplanar?", "points_coplanar? (8)", :points_coplanar?, [shuffled], :mesh, [shuffled, 8, BOOLEAN]],
      ["sort_polygon_points", "sort_polygon_points (8)", :sort_polygon_points, [shuffled], :mesh, [shuffled, 8, 2]],
      ["get_plane_normal", "get_plane_normal", :get_plane_normal, [tri], :point_list, [VECTOR, tri, 3]],
      ["calc_face_centre", "calc_face_centre (L, 4 triangles)", :calc_face_centre, [face], :face, [face]],
      ["is_point_on_triangle?", "is_point_on_triangle?", :is_point_on_triangle?, [PT.new(1, 1, 5), *tri],
       :points, [BOOLEAN, PT.new(1, 1, 5), *tri]],
      ["intersect_ray_triangle", "intersect_ray_triangle", :intersect_ray_triangle, ray, :points, [POINT, *ray]],
      ["calc_cubic_bezier_point", "calc_cubic_bezier_point", :calc_cubic_bezier_point, [0.3, *bezier],
       :points, [POINT, *bezier]],
      ["calc_cubic_bezier_slope", "calc_cubic_bezier_slope", :calc_cubic_bezier_slope, [0.3, *bezier],
       :points, [VECTOR, *bezier]],
      ["transition_number", "transition_number", :transition_number, [10, 20, 0.3], :numbers, [10, 20, 0.3]],
      ["transition_point", "transition_point", :transition_point, [PT.new(0, 0, 0), PT.new(10, 4, 2), 0.3],
       :points, [POINT, PT.new(0, 0, 0), PT.new(10, 4, 2)]],
      ["transition_vector", "transition_vector", :transition_vector, [VEC.new(1, 0, 0), VEC.new(0, 2, 1), 0.3],
       :points, [VECTOR, VEC.new(1, 0, 0), VEC.new(0, 2, 1)]],
      ["transition_transformation", "transition_transformation", :transition_transformation, [a, b, 0.3],
       :transformations, [TRANSFORMATION, a, b]],
      ["transition_color", "transition_color", :transition_color, [red, blue, 0.3], :colors, [red, blue]],
      ["transition_camera", "transition_camera", :transition_camera, [cam_a, cam_b, 0.3], :camera, [cam_a, cam_b]],
      # Of four colours at 0.4, the second and the third are read.
      ["blend_colors", "blend_colors (4)", :blend_colors, [colors, 0.4], :colors, colors[1, 2]],
      ["get_points_on_circle2d", "get_points_on_circle2d (16)", :get_points_on_circle2d, [centre, 2],
       :circle, [16, centre]],
      ["get_points_on_circle3d", "get_points_on_circle3d (16)", :get_points_on_circle3d, [centre, normal, 2],
       :circle, [16, centre, normal]],
      ["get_points_on_circle2d_360", "get_points_on_circle2d (360)", :get_points_on_circle2d, [centre, 2, 360],
       :circle, [360, centre]],
      ["get_matrix_scale", "get_matrix_scale", :get_matrix_scale, [b], :transformations, [VECTOR, b]],
      ["scale_matrix", "scale_matrix", :scale_matrix, [a, scale], :transformations, [TRANSFORMATION, a, scale]],
      ["set_matrix_scale", "set_matrix_scale", :set_matrix_scale, [b, scale], :transformations,
       [TRANSFORMATION, b, scale]],
      ["extract_matrix_scale", "extract_matrix_scale", :extract_matrix_scale, [b], :transformations,
       [TRANSFORMATION, b]],
      ["extract_matrix_w_factor", "extract_matrix_w_factor", :extract_matrix_w_factor, [b], :transformations,
       [TRANSFORMATION, b]],
      ["is_matrix_flipped?", "is_matrix_flipped?", :is_matrix_flipped?, [a], :transformations, [BOOLEAN, a]],
      ["is_matrix_uniform?", "is_matrix_uniform?", :is_matrix_uniform?, [a], :transformations, [BOOLEAN, a]],
      ["rotate_matrix_xaxis_to_dir", "rotate_matrix_xaxis_to_dir", :rotate_matrix_xaxis_to_dir, [a, turn],
       :transformations, [TRANSFORMATION, a, turn]],
      ["rotate_matrix_zaxis_to_dir", "rotate_matrix_zaxis_to_dir (opposite)", :rotate_matrix_zaxis_to_dir,
       [identity, down], :transformations, [TRANSFORMATION, identity, down]],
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

  # Median time per call of each block, over rounds in which they take turns
  # to go first, each call count filling about one slice.
  def interleaved(blocks)
    counts = blocks.map { |b| BenchHelper.calibrate(SLICE, &b) }
    BenchHelper.rounds(ROUNDS, blocks.each_with_index.map { |b, i| -> { BenchHelper.per_call(counts[i], &b) } })
  end

  def run
    Dir.mktmpdir do |dir|
      require BenchHelper.build_extension(dir, "kavro_geometry_floor", ["bench/geometry_floor_ext.cpp"])
      geometry = KAVRO::Geometry
      rows = cases.map do |key, label, name, args, floor_name, floor_args|
        native = -> { geometry.send(name, *args) }
        ruby = -> { GeometryBaseline.send(name, *args) }
        floor = -> { KavroGeometryFloor.send(floor_name, *floor_args) }
        same = plain(native.call) == plain(ruby.call)
        t_native, t_ruby, t_floor = interleaved([native, ruby, floor])
        [key, label, t_native * 1e6, t_ruby * 1e6, t_floor * 1e6, same]
      end
      puts format("%-40s %10s %10s %10s %9s %9s  %s", "function", "native µs", "Ruby µs", "floor µs", "Ruby/nat",
                  "nat/floor", "same answer")
      rows.each do |_, label, native, ruby, floor, same|
        puts format("%-40s %10.2f %10.2f %10.2f %8.1fx %9.2f  %s", label, native, ruby, floor, ruby / native,
                    native / floor, same ? "yes" : "NO")
      end
      rows.each { |key, _, native, ruby| BenchHelper.ratio("ruby/#{key}", native / ruby, 3) }
      rows.each { |key, _, native, _, floor| BenchHelper.ratio("floor/#{key}", native / floor, 3) }
      exit(rows.all? { |r| r[5] } ? 0 : 1)
    end
  end
end

GeometryBench.run
