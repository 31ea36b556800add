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
require "tmpdir"
require_relative "bench_helper"

BenchHelper.load_extension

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

Dir.mktmpdir do |dir|
  require BenchHelper.build_extension(dir, "kavro_literal_bench", BenchHelper::READER_SOURCES)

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
    t_ours, t_theirs = BenchHelper.interleaved(runs, [run_ours, run_theirs], gc: true)
    printf("%-22s %8.3f ms   %-14s %8.3f ms\n", label_ours, t_ours * 1e3, label_theirs, t_theirs * 1e3)
    [name, t_ours / t_theirs]
  end
  ratios.each { |name, ratio| BenchHelper.ratio(name, ratio, 3) }
end
