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
require "rbconfig"
require "tmpdir"
require "kavro_sim"
require "kavrolib32_win64"

ROOT = File.expand_path("..", __dir__)
BUILD = $LOAD_PATH.map { |d| File.expand_path(d) }
                  .find { |d| File.exist?(File.join(d, "kavro_sim.#{RbConfig::CONFIG['DLEXT']}")) }
K = KavroSim

def build_bench_extension(dir)
  c = RbConfig::CONFIG
  so = File.join(dir, "kavro_win32_bench.#{c['DLEXT']}")
  cmd = [ENV.fetch("CXX", "g++"), "-std=c++17", "-O2", "-shared", "-fPIC", "-I#{ROOT}", "-I#{c['rubyhdrdir']}",
         "-I#{c['rubyarchhdrdir']}", File.join(ROOT, "bench/win32_bench_ext.cpp"), "-L#{BUILD}", "-lkavrowin32",
         "-Wl,-rpath,#{BUILD}", "-L#{c['libdir']}", "-l#{c['RUBY_SO_NAME']}", "-o", so]
  system(*cmd) or abort("could not build the bench extension: #{cmd.join(' ')}")
  so
end

def seconds
  t = Process.clock_gettime(Process::CLOCK_THREAD_CPUTIME_ID)
  yield
  Process.clock_gettime(Process::CLOCK_THREAD_CPUTIME_ID) - t
end

def median(times)
  times.sort[times.size / 2]
end

def race(runs, ours, baseline)
  mine = []
  base = []
  runs.times do
    mine << seconds(&ours)
    base << seconds(&baseline)
  end
  [median(mine), median(base)]
end

Dir.mktmpdir do |dir|
  require build_bench_extension(dir)
  B = KavroWin32Bench
  W = KAVRO::Window
  T = KAVRO::Timer
  runs = 15
  results = Hash.new { |h, k| h[k] = {} }
  windows = []
  [1_000, 10_000].each do |count|
    windows << K.create_window("KvBench", "Bench #{windows.size}", style: K::WS_POPUP) while windows.size < count
    abort "get_windows disagrees" unless W.get_windows == B.enum_windows
    results["window/get_windows"][count] = race(runs, -> { W.get_windows }, -> { B.enum_windows })
    start_stop = lambda do
      ids = Array.new(count) { T.start(60_000, true) {} }
      ids.each { |id| T.stop(id) }
    end
    results["timer/start_stop"][count] = race(runs, start_stop, -> { B.timer_pairs(count) })
  end

  puts "Ruby #{RUBY_VERSION}; median of #{runs} interleaved runs, thread CPU time"
  results.each do |name, rows|
    rows.each do |count, (ours, base)|
      printf("%-20s %6d: ours %8.3f ms (%6.3f us each), baseline %8.3f ms (%6.3f us each)\n",
             name, count, ours * 1e3, ours * 1e6 / count, base * 1e3, base * 1e6 / count)
    end
  end
  results.each { |name, rows| printf("ratio %s: %.2f\n", name, rows[10_000][0] / rows[10_000][1]) }
end
