# Speed of the element writer and the literal reader against Ruby's own:
# KAVRO.inspect_element against Array#inspect, and the literal reader against
# eval of the same text, on a nested value of 10,000 elements. Prints each
# time (median of several runs) and the ratio ours / Ruby's.
#
#   ruby -Ibuild -Isim/lib bench/inspect_bench.rb
#
# The reader has no Ruby function in the product (user messages use it), so
# this script compiles a small bench-only extension around the product's own
# reader sources (bench/literal_bench_ext.cpp) into a temporary folder.
require "rbconfig"
require "tmpdir"
require "kavro_sim"
require "kavrolib32_win64"

ROOT = File.expand_path("..", __dir__)

def build_reader_extension(dir)
  c = RbConfig::CONFIG
  so = File.join(dir, "kavro_literal_bench.#{c['DLEXT']}")
  sources = %w[bench/literal_bench_ext.cpp core/literal_reader.cpp core/literal_value.cpp].map { |f| File.join(ROOT, f) }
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

def median_seconds(runs)
  times = Array.new(runs) do
    t = Process.clock_gettime(Process::CLOCK_MONOTONIC)
    yield
    Process.clock_gettime(Process::CLOCK_MONOTONIC) - t
  end
  times.sort[runs / 2]
end

Dir.mktmpdir do |dir|
  require build_reader_extension(dir)

  value = sample(10_000)
  abort "sample has #{count_elements(value)} elements" unless count_elements(value) == 10_000
  ours = KAVRO.inspect_element(value)
  rubys = value.inspect
  abort "reader and eval disagree" unless KavroLiteralBench.read(ours) == value && eval(rubys) == value # rubocop:disable Security/Eval

  runs = 31
  rows = [
    ["write", median_seconds(runs) { KAVRO.inspect_element(value) }, "KAVRO.inspect_element",
     median_seconds(runs) { value.inspect }, "Array#inspect"],
    ["read", median_seconds(runs) { KavroLiteralBench.read(ours) }, "literal reader",
     median_seconds(runs) { eval(ours) }, "eval"], # rubocop:disable Security/Eval
  ]
  puts "value: 10,000 elements, #{ours.bytesize} bytes of text; Ruby #{RUBY_VERSION}; median of #{runs} runs"
  rows.each do |what, t_ours, name_ours, t_ruby, name_ruby|
    printf("%-5s %-22s %8.3f ms   %-14s %8.3f ms   ratio %.2f\n", what, name_ours, t_ours * 1e3, name_ruby,
           t_ruby * 1e3, t_ours / t_ruby)
  end
end
