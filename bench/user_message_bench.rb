# Cost of sending a value from one running host to another, end to end:
# send_user_message of a 10,000-element Array to the second host, which
# sends the record straight back, until our observer's swo_on_user_message
# has the value again; against the element writer plus the literal reader
# alone on the same value (KAVRO.inspect_element, then the reader).
#
#   ruby -Ibuild -Isim/lib bench/user_message_bench.rb [runs]
#
# The value crosses twice on the way (there and back), but is written and
# read once: the second host passes the record on as it came, as a host
# relaying a value would. Runs of ours and of the baseline are interleaved,
# each after a full garbage collection, and the medians of the thread's CPU
# time compared. Ends with `ratio user_message/roundtrip: X`, lower is better.
#
# The reader has no Ruby function in the product, so this script compiles a
# small bench-only extension around the product's own reader sources
# (bench/literal_bench_ext.cpp) into a temporary folder.
require "rbconfig"
require "tmpdir"
require "kavro_sim"

KavroSim::Desktop.build(:docking_pane)
require "kavrolib32_win64"

ROOT = File.expand_path("..", __dir__)
S = KAVRO::Sketchup
K = KavroSim

def build_reader_extension(dir)
  c = RbConfig::CONFIG
  so = File.join(dir, "kavro_literal_bench.#{c['DLEXT']}")
  sources = %w[bench/literal_bench_ext.cpp core/literal_value.cpp core/protect.cpp].map { |f| File.join(ROOT, f) }
  cmd = [ENV.fetch("CXX", "g++"), "-std=c++17", "-O2", "-shared", "-fPIC", "-I#{ROOT}", "-I#{c['rubyhdrdir']}",
         "-I#{c['rubyarchhdrdir']}", *sources, "-L#{c['libdir']}", "-l#{c['RUBY_SO_NAME']}", "-o", so]
  system(*cmd) or abort("could not build the bench extension: #{cmd.join(' ')}")
  so
end

# Keeps the last value heard.
class Listener
  attr_accessor :value

  def swo_on_user_message(_sender, _id, value)
    @value = value
  end
end

CLOCK = defined?(Process::CLOCK_THREAD_CPUTIME_ID) ? Process::CLOCK_THREAD_CPUTIME_ID : Process::CLOCK_MONOTONIC

def seconds
  GC.start
  t = Process.clock_gettime(CLOCK)
  yield
  Process.clock_gettime(CLOCK) - t
end

def median(times)
  sorted = times.sort
  n = sorted.size
  n.odd? ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2
end

Dir.mktmpdir do |dir|
  require build_reader_extension(dir)

  value = Array.new(10_000) { |i| [i, i * 0.5, "item #{i}", :"tag#{i % 7}", nil, true, -i * 1_000_003][i % 7] }
  other = KavroSim::SecondHost.start
  listener = Listener.new
  S.add_observer(listener)

  ours = lambda do
    listener.value = nil
    S.send_user_message(other.main_window, 7, value)
    K.clear_user_messages(other.main_window)
  end
  roundtrip = -> { KavroLiteralBench.read(KAVRO.inspect_element(value)) }

  ours.call
  abort "the value did not come back" unless listener.value == value
  abort "the reader does not give the value back" unless roundtrip.call == value

  runs = (ARGV[0] || 31).to_i
  t_ours = []
  t_base = []
  runs.times do |i|
    if i.even?
      t_ours << seconds(&ours)
      t_base << seconds(&roundtrip)
    else
      t_base << seconds(&roundtrip)
      t_ours << seconds(&ours)
    end
  end
  m_ours = median(t_ours)
  m_base = median(t_base)
  puts "value: 10,000 elements, #{KAVRO.inspect_element(value).bytesize} bytes of literal text; " \
       "medians of #{runs} interleaved runs"
  printf("send_user_message end to end %8.3f ms   writer + reader %8.3f ms\n", m_ours * 1e3, m_base * 1e3)
  printf("ratio user_message/roundtrip: %.3f\n", m_ours / m_base)
  S.remove_observer(listener)
  other.stop
end
