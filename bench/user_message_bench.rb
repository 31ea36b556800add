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
require "tmpdir"
require_relative "bench_helper"

BenchHelper.load_extension(:docking_pane)

S = KAVRO::Sketchup
K = KavroSim

# Keeps the last value heard.
class Listener
  attr_accessor :value

  def swo_on_user_message(_sender, _id, value)
    @value = value
  end
end

Dir.mktmpdir do |dir|
  require BenchHelper.build_extension(dir, "kavro_literal_bench", BenchHelper::READER_SOURCES)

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
  m_ours, m_base = BenchHelper.interleaved(runs, [ours, roundtrip], gc: true)
  puts "value: 10,000 elements, #{KAVRO.inspect_element(value).bytesize} bytes of literal text; " \
       "medians of #{runs} interleaved runs"
  printf("send_user_message end to end %8.3f ms   writer + reader %8.3f ms\n", m_ours * 1e3, m_base * 1e3)
  BenchHelper.ratio("user_message/roundtrip", m_ours / m_base, 3)
  S.remove_observer(listener)
  other.stop
end
