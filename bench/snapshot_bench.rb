# Cost of get_viewport_snapshot on a 1920×1080 viewport, from the capture to
# the JPEG file, against libjpeg's own cjpeg writing the same pixels from a
# PPM file at the same quality (75, GDI+'s default).
#
#   ruby -Ibuild -Isim/lib bench/snapshot_bench.rb [runs]
#
# cjpeg runs as a process of its own, so both sides are timed in CPU time:
# ours that of this thread, cjpeg's that of the finished child (user and
# system). Each run does 5 snapshots or 5 cjpeg runs; runs of ours and of
# cjpeg are interleaved and the medians compared. Ends with
# `ratio snapshot/cjpeg: X`, lower is better. cjpeg comes from Debian's
# libjpeg-turbo-progs, installed by tools/deps.sh.
require "tmpdir"
require_relative "bench_helper"

system("bash", File.join(BenchHelper::ROOT, "tools/deps.sh"), "libjpeg-turbo-progs") or abort("cjpeg could not be installed")

desktop = BenchHelper.load_extension(:docking_pane)

S = KAVRO::Sketchup
K = KavroSim
WIDTH = 1920
HEIGHT = 1080
BLOCK = 8
REPEATS = 5

view = desktop.viewport
x, y = K.screen_to_client(K.parent(view), *K.rect(view)[0, 2])
K.move_window(view, x, y, WIDTH, HEIGHT)
K.paint_blocks(view, BLOCK)

# The same pixels as a binary PPM, built a block row at a time.
def ppm_of_blocks
  rows = (0...HEIGHT).step(BLOCK).map do |y0|
    row = (0...WIDTH).step(BLOCK).map do |x0|
      c = K.block_color(x0, y0, BLOCK)
      [c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF].pack("C3") * [BLOCK, WIDTH - x0].min
    end.join
    row * [BLOCK, HEIGHT - y0].min
  end
  "P6\n#{WIDTH} #{HEIGHT}\n255\n".b + rows.join
end

def children_cpu
  t = Process.times
  t.cutime + t.cstime
end

Dir.mktmpdir do |dir|
  ppm = File.join(dir, "view.ppm")
  File.binwrite(ppm, ppm_of_blocks)
  ours_file = File.join(dir, "ours.jpg")
  theirs_file = File.join(dir, "cjpeg.jpg")

  abort "no snapshot written" unless S.get_viewport_snapshot(ours_file)
  abort "the snapshot is not #{WIDTH}×#{HEIGHT}" unless K.decode_jpeg(ours_file)[0, 2] == [WIDTH, HEIGHT]
  abort "cjpeg failed" unless system("cjpeg", "-quality", "75", "-outfile", theirs_file, ppm)

  ours = lambda do
    BenchHelper.seconds(gc: true) { REPEATS.times { S.get_viewport_snapshot(ours_file) } }
  end
  cjpeg = lambda do
    t = children_cpu
    REPEATS.times { system("cjpeg", "-quality", "75", "-outfile", theirs_file, ppm) }
    children_cpu - t
  end

  runs = (ARGV[0] || 15).to_i
  m_ours, m_theirs = BenchHelper.rounds(runs, [ours, cjpeg]).map { |t| t / REPEATS }
  puts "#{WIDTH}×#{HEIGHT}, quality 75: ours #{File.size(ours_file)} bytes, cjpeg #{File.size(theirs_file)} bytes; " \
       "medians of #{runs} interleaved runs of #{REPEATS}"
  printf("get_viewport_snapshot %8.3f ms   cjpeg %8.3f ms\n", m_ours * 1e3, m_theirs * 1e3)
  BenchHelper.ratio("snapshot/cjpeg", m_ours / m_theirs, 3)
end
