# Speed of the element writer and the literal reader on a nested value of
# 10,000 elements, against Ruby's JSON extension (JSON.generate of the value,
# JSON.parse of its JSON text) and against Ruby itself (Array#inspect, eval of
# the writer's text).
#
#   ruby -Ibuild -Isim/lib bench/inspect_bench.rb [runs]
#
# Each pair is timed in interleaved runs (ours, theirs, theirs, ours, ...),
# each run after a full garbage collection, and compared by the medians.
# Ends with one line per pair: `ratio NAME: ours / theirs`, lower is better.
#
# The reader has no Ruby function in the product (user messages use it), so
# this script compiles a small bench-only extension around the product's own
# reader sources (bench/literal_bench_ext.cpp) into a temporary folder.
require "json"
require "rbconfig"
require "tmpdir"
require "kavro_sim"
require "kavrolib32_win64"

ROOT = File.expand_path("..", __dir__)

def build_reader_extension(dir)
  c = RbConfig::CONFIG
  so = File.join(dir, "kavro_literal_bench.#{c['DLEXT']}")
  sources = %w[bench/literal_bench_ext.cpp core/literal_value.cpp core/protect.cpp].map { |f| File.join(ROOT, f) }
  cmd = [ENV.fetch("CXX", "g++"), "-std=c++17", "-O2", "-shared", "-fPIC", "-I#{ROOT}", "-I#{c['rubyhdrdir']}",
         "-I#{c['rubyarchhdrdir']}", *sources, "-L#{c['libdir']}", "-l#{c['RUBY_SO_NAME']}", "-o", so]
  system(*cmd) or abort("could not build the bench extension: #{cmd.join(' ')}")
  so
end

# Counts every value: containers, their elements, and Hash keys.
def count_elements(value)
  case value
  when Array then 1 + value.sum { |v| count_elements(v) }
  when Hash then 1 + value.sum { |k, v| count_elements(k) + count_elements(v) }
  else 1
  end
end

def record(i)
  { :id => i, "name" => "part #{i}", :tags => [:a, :b, :c], :size => [1.5 * i, 2.25, -0.125],
    "flags" => [true, false, nil], :note => "line \"#{i}\"\n\u00e9" }
end

def sample(target)
  records = []
  records << record(records.size) while count_elements(records) + 22 <= target
  records << (records.size...records.size + target - count_elements(records) - 1).to_a
  records
end

# The time this thread spends running: the machine is shared, and time spent
# waiting for a core is nobody's.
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

# Medians of ours and theirs over interleaved runs; who goes first alternates.
def interleaved(runs, ours, theirs)
  t_ours = []
  t_theirs = []
  runs.times do |i|
    if i.even?
      t_ours << seconds(&ours)
      t_theirs << seconds(&theirs)
    else
      t_theirs << seconds(&theirs)
      t_ours << seconds(&ours)
    end
  end
  [median(t_ours), median(t_theirs)]
end

Dir.mktmpdir do |dir|
  require build_reader_extension(dir)

  value = sample(10_000)
  abort "sample has #{count_elements(value)} elements" unless count_elements(value) == 10_000
  ours = KAVRO.inspect_element(value)
  json = JSON.generate(value)
  abort "reader and eval disagree" unless KavroLiteralBench.read(ours) == value && eval(value.inspect) == value # rubocop:disable Security/Eval
  abort "JSON does not read back" unless JSON.parse(json) == JSON.parse(JSON.generate(JSON.parse(json)))

  runs = (ARGV[0] || 41).to_i
  pairs = [
    ["inspect/json_generate", "KAVRO.inspect_element", "JSON.generate", -> { KAVRO.inspect_element(value) },
     -> { JSON.generate(value) }],
    ["reader/json_parse", "literal reader", "JSON.parse", -> { KavroLiteralBench.read(ours) },
     -> { JSON.parse(json) }],
    ["inspect/array_inspect", "KAVRO.inspect_element", "Array#inspect", -> { KAVRO.inspect_element(value) },
     -> { value.inspect }],
    ["reader/eval", "literal reader", "eval", -> { KavroLiteralBench.read(ours) },
     -> { eval(ours) }], # rubocop:disable Security/Eval
  ]
  puts "value: 10,000 elements, #{ours.bytesize} bytes of literal text, #{json.bytesize} bytes of JSON; " \
       "Ruby #{RUBY_VERSION}, json #{JSON::VERSION}; medians of #{runs} interleaved runs"
  ratios = pairs.map do |name, label_ours, label_theirs, run_ours, run_theirs|
    t_ours, t_theirs = interleaved(runs, run_ours, run_theirs)
    printf("%-22s %8.3f ms   %-14s %8.3f ms\n", label_ours, t_ours * 1e3, label_theirs, t_theirs * 1e3)
    [name, t_ours / t_theirs]
  end
  ratios.each { |name, ratio| printf("ratio %s: %.3f\n", name, ratio) }
end
