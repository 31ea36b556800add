# Speed of KAVRO::Group's walks over nested models of 1,000, 10,000 and
# 100,000 faces, against the host calls the walks must make, made from plain
# C++ loops (bench/model_bench_ext.cpp, compiled into a temporary folder).
#
#   ruby -Ibuild -Isim/lib bench/model_bench.rb [largest size]
#
# Each model is a group of blocks (groups, some mirrored), each block holding
# ten instances of leaf components; a leaf holds a cube and, in a group of its
# own, a four-sided tube: ten faces. Runs of ours and of the baseline
# alternate, each after a full collection, and the medians of their process
# CPU times are compared (other work on the machine does not count).
# Prints per size the median times, then for each function
#   scale group/NAME: Y   time per face at the largest size ÷ at 1,000 (target 1.5 or less)
#   ratio group/NAME: X   ours ÷ the baseline, the worst size (target 1.3 or less)
require "tmpdir"
require_relative "bench_helper"

BenchHelper.load_extension

SIZES = [1_000, 10_000, 100_000].select { |n| n <= (ARGV[0] || 100_000).to_i }
RUNS = { 1_000 => 21, 10_000 => 7, 100_000 => 3 }.freeze
T = Geom::Transformation

FUNCTIONS = {
  "get_faces" => :faces,
  "get_edges" => :edges,
  "get_bounding_box_from_faces" => :bounding_box_from_faces,
  "get_triangular_meshes" => :triangular_meshes
}.freeze

def quad(ents, pts)
  ents.add_face(pts)
end

# A cube of side 1 at x and, in a nested group, the four sides of a box.
def leaf(model, i)
  d = model.definitions.add("Leaf #{i}")
  x = i * 0.01
  c = [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]].map { |p| [p[0] + x, p[1], p[2] + 1] }
  top = c.map { |p| [p[0], p[1], p[2] + 1] }
  quad(d.entities, c.reverse)
  quad(d.entities, top)
  4.times { |k| quad(d.entities, [c[k], c[(k + 1) % 4], top[(k + 1) % 4], top[k]]) }
  tube = d.entities.add_group
  tube.transformation = T.translation([0, 3, 0])
  4.times { |k| quad(tube.entities, [c[k], c[(k + 1) % 4], top[(k + 1) % 4], top[k]]) }
  d
end

def build(faces)
  KavroSim::Host.reset!
  model = Sketchup.active_model
  leaves = Array.new(20) { |i| leaf(model, i) }
  root = model.entities.add_group
  (faces / 100).times do |b|
    block = root.entities.add_group
    placement = T.translation([0, 10 * b, 0])
    placement *= T.scaling(-1, 1, 1) if (b % 7).zero?
    block.transformation = placement
    10.times do |k|
      own = k.odd? ? T.rotation([0, 0, 0], [0, 0, 1], 0.1 * k) : T.scaling(1, 1, 2)
      block.entities.add_instance(leaves[(b * 10 + k) % leaves.size], T.translation([3 * k, 0, 0]) * own)
    end
  end
  root
end

def plain(value)
  case value
  when Geom::Point3d then value.to_a.map { |c| c.round(6) }
  when Geom::BoundingBox then [plain(value.min), plain(value.max)]
  when Geom::PolygonMesh then [value.count_points, value.count_polygons, value.points.map { |p| plain(p) }]
  when Array then value.map { |v| plain(v) }
  else value
  end
end

Dir.mktmpdir do |dir|
  require BenchHelper.build_extension(dir, "kavro_model_bench", ["bench/model_bench_ext.cpp"])
  results = Hash.new { |h, k| h[k] = {} }
  puts "Ruby #{RUBY_VERSION}; medians of alternating runs; CPU times in ms"
  SIZES.each do |n|
    root = build(n)
    count = KAVRO::Group.get_faces(root).size
    abort "model of #{n} has #{count} faces" unless count == n
    FUNCTIONS.each do |name, baseline|
      ours = -> { KAVRO::Group.send(name, root) }
      base = -> { KavroModelBench.send(baseline, root) }
      # Both once before timing: the first size also checks that they agree.
      abort "#{name} and its baseline disagree" if n == SIZES.first && plain(ours.call) != plain(base.call)
      ours.call
      base.call
      a, b = BenchHelper.interleaved(RUNS.fetch(n), [ours, base], gc: true, clock: BenchHelper::PROCESS_CPU)
      results[name][n] = [a, b]
      printf("%-30s %8d faces  ours %10.2f  baseline %10.2f  ratio %.3f\n", name, n, a * 1e3, b * 1e3, a / b)
    end
  end
  FUNCTIONS.each_key do |name|
    small, large = SIZES.first, SIZES.last
    puts format("scale group/%s: %.3f", name,
                (results[name][large][0] / large) / (results[name][small][0] / small))
  end
  FUNCTIONS.each_key do |name|
    worst = results[name].values.map { |a, b| a / b }.max
    BenchHelper.ratio("group/#{name}", worst, 3)
  end
end
