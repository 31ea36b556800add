# What every benchmark here shares: the clocks, the median, interleaved
# rounds, the bench-only extensions compiled into a temporary folder, and the
# closing `ratio NAME: X` lines (ours over the baseline, lower is better).
#
#   require_relative "bench_helper"
#   BenchHelper.load_extension
#   ours, base = BenchHelper.interleaved(21, [-> { work }, -> { baseline }])
#   BenchHelper.ratio("area/work", ours / base)
#
# Times are the CPU time of the thread by default: the machine is shared,
# and time spent waiting for a core is nobody's.
require "rbconfig"

module BenchHelper
  ROOT = File.expand_path("..", __dir__)

  THREAD_CPU = defined?(Process::CLOCK_THREAD_CPUTIME_ID) ? Process::CLOCK_THREAD_CPUTIME_ID : Process::CLOCK_MONOTONIC
  PROCESS_CPU = defined?(Process::CLOCK_PROCESS_CPUTIME_ID) ? Process::CLOCK_PROCESS_CPUTIME_ID : Process::CLOCK_MONOTONIC
  WALL = Process::CLOCK_MONOTONIC

  # The product's literal reader and what it needs, behind a bench-only
  # entry (the product reaches the reader only from user messages).
  READER_SOURCES = %w[bench/literal_bench_ext.cpp core/literal_value.cpp core/protect.cpp].freeze

  module_function

  # Loads the driver and then the extension, on a simulated desktop of the
  # given host generation when one is named (discovery runs at load, so the
  # desktop comes first); answers the desktop.
  def load_extension(desktop = nil)
    require "kavro_sim"
    built = desktop && KavroSim::Desktop.build(desktop)
    require "kavrolib32_win64"
    built
  end

  def now(clock = THREAD_CPU)
    Process.clock_gettime(clock)
  end

  # The time the block takes, after a full collection when gc is set.
  def seconds(gc: false, clock: THREAD_CPU)
    GC.start if gc
    t = now(clock)
    yield
    now(clock) - t
  end

  # The time of one call, over count calls of the block.
  def per_call(count, clock: THREAD_CPU)
    t = now(clock)
    count.times { yield }
    (now(clock) - t) / count
  end

  # How many calls of the block fill about one slice of seconds.
  def calibrate(slice, clock: THREAD_CPU, &block)
    count = 1
    loop do
      t = per_call(count, clock: clock, &block) * count
      return [(count * slice / [t, 1e-9].max).ceil, 1].max if t > slice / 10

      count *= 10
    end
  end

  def median(values)
    sorted = values.sort
    n = sorted.size
    n.odd? ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0
  end

  # Runs the measurements round by round, each once a round, the first
  # going first in turn so that none always follows another; answers the
  # median of each one's results. A measurement answers its own time (for
  # work timed in part, or on another clock); with gc set, each one comes
  # after a full collection.
  def rounds(count, measurements, gc: false)
    times = measurements.map { [] }
    count.times do |round|
      measurements.each_index.to_a.rotate(round % measurements.size).each do |i|
        GC.start if gc
        times[i] << measurements[i].call
      end
    end
    times.map { |t| median(t) }
  end

  # Interleaved runs of the blocks, each timed whole: their medians.
  def interleaved(count, blocks, gc: false, clock: THREAD_CPU)
    rounds(count, blocks.map { |b| -> { seconds(clock: clock, &b) } }, gc: gc)
  end

  def ratio(name, value, digits = 2)
    puts format("ratio %s: %.#{digits}f", name, value)
  end

  # The build directory on the load path: the one with the driver.
  def build_dir
    @build_dir ||= $LOAD_PATH.map { |d| File.expand_path(d) }
                             .find { |d| File.exist?(File.join(d, "kavro_sim.#{RbConfig::CONFIG['DLEXT']}")) }
  end

  # Compiles a bench-only extension from sources (relative to the
  # repository) into dir and answers its path; with substitute it links
  # the Win32 substitute of the build.
  def build_extension(dir, name, sources, substitute: false)
    c = RbConfig::CONFIG
    so = File.join(dir, "#{name}.#{c['DLEXT']}")
    cmd = [ENV.fetch("CXX", "g++"), "-std=c++17", "-O2", "-shared", "-fPIC", "-I#{ROOT}", "-I#{c['rubyhdrdir']}",
           "-I#{c['rubyarchhdrdir']}", *sources.map { |f| File.join(ROOT, f) }]
    cmd += ["-L#{build_dir}", "-lkavrowin32", "-Wl,-rpath,#{build_dir}"] if substitute
    cmd += ["-L#{c['libdir']}", "-l#{c['RUBY_SO_NAME']}", "-o", so]
    system(*cmd) or abort("could not build the bench extension: #{cmd.join(' ')}")
    so
  end
end
