# Speed of KAVRO::Window.get_windows on a desktop of 10,000 top-level
# windows, and of KAVRO::Timer starting and then stopping 10,000 timers,
# against the same work from C++ (EnumWindows with one Integer per window;
# raw SetTimer/KillTimer pairs). Runs are interleaved, each time the median
# of several, in CPU time of the thread (the machine is shared). Also prints
# the time per window or timer at 1,000 and 10,000: the work is linear when
# the two agree.
#
#   ruby -Ibuild -Isim/lib bench/win32_bench.rb
#
# The baseline comes from a bench-only extension (bench/win32_bench_ext.cpp)
# compiled into a temporary folder against the Win32 substitute of the build.
require "tmpdir"
require_relative "bench_helper"

BenchHelper.load_extension

K = KavroSim

Dir.mktmpdir do |dir|
  require BenchHelper.build_extension(dir, "kavro_win32_bench", ["bench/win32_bench_ext.cpp"], substitute: true)
  B = KavroWin32Bench
  W = KAVRO::Window
  T = KAVRO::Timer
  runs = 15
  results = Hash.new { |h, k| h[k] = {} }
  windows = []
  [1_000, 10_000].each do |count|
    windows << K.create_window("KvBench", "Bench #{windows.size}", style: K::WS_POPUP) while windows.size < count
    abort "get_windows disagrees" unless W.get_windows == B.enum_windows
    results["window/get_windows"][count] = BenchHelper.interleaved(runs, [-> { W.get_windows }, -> { B.enum_windows }])
    start_stop = lambda do
      ids = Array.new(count) { T.start(60_000, true) {} }
      ids.each { |id| T.stop(id) }
    end
    results["timer/start_stop"][count] = BenchHelper.interleaved(runs, [start_stop, -> { B.timer_pairs(count) }])
  end

  puts "Ruby #{RUBY_VERSION}; median of #{runs} interleaved runs, thread CPU time"
  results.each do |name, rows|
    rows.each do |count, (ours, base)|
      printf("%-20s %6d: ours %8.3f ms (%6.3f us each), baseline %8.3f ms (%6.3f us each)\n",
             name, count, ours * 1e3, ours * 1e6 / count, base * 1e3, base * 1e6 / count)
    end
  end
  results.each { |name, rows| BenchHelper.ratio(name, rows[10_000][0] / rows[10_000][1]) }
end
