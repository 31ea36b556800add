# Speed of KAVRO::Registry.get_values and get_keys on a key with 10,000
# values and 10,000 subkeys, against the raw enumeration of the same key from
# C++ (RegEnumValueW with each value's data, RegEnumKeyW), the least any
# listing costs. Both run interleaved on the same key; each time is the median
# of several runs. Also prints the time per entry at 1,000 and 10,000
# entries: a listing is linear when the two agree.
#
#   ruby -Ibuild -Isim/lib bench/registry_bench.rb
#
# The raw enumeration comes from a small bench-only extension
# (bench/registry_bench_ext.cpp) compiled into a temporary folder against the
# Win32 substitute of the build. To measure on real Win32 (Wine's Ruby and
# the Windows build), compile it for Windows first and name it in
# KAVRO_REGISTRY_BENCH_EXT:
#
#   W=/var/cache/kavrolib/ruby-win64-<version>
#   x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -shared -I. -I$W/include/ruby-3.1.0 \
#     -I$W/include/ruby-3.1.0/x64-mingw32 -D_WIN32_WINNT=0x0600 -D__MINGW_USE_VC2005_COMPAT \
#     -D_FILE_OFFSET_BITS=64 bench/registry_bench_ext.cpp -L$W/lib -lx64-msvcrt-ruby310 -ladvapi32 \
#     -static-libgcc -static-libstdc++ -static -o build-win64/kavro_registry_bench.so
#   KAVRO_REGISTRY_BENCH_EXT=build-win64/kavro_registry_bench.so \
#     tools/windows/wine-env.sh ruby -Ibuild-win64 -Isim/lib bench/registry_bench.rb
require "rbconfig"
require "tmpdir"
require "kavro_sim"
require "kavrolib32_win64"

ROOT = File.expand_path("..", __dir__)
BUILD = $LOAD_PATH.map { |d| File.expand_path(d) }
                  .find { |d| File.exist?(File.join(d, "kavro_sim.#{RbConfig::CONFIG['DLEXT']}")) }
R = KAVRO::Registry
K = KavroSim

def build_bench_extension(dir)
  c = RbConfig::CONFIG
  so = File.join(dir, "kavro_registry_bench.#{c['DLEXT']}")
  cmd = [ENV.fetch("CXX", "g++"), "-std=c++17", "-O2", "-shared", "-fPIC", "-I#{ROOT}", "-I#{c['rubyhdrdir']}",
         "-I#{c['rubyarchhdrdir']}", File.join(ROOT, "bench/registry_bench_ext.cpp"), "-L#{BUILD}", "-lkavrowin32",
         "-Wl,-rpath,#{BUILD}", "-L#{c['libdir']}", "-l#{c['RUBY_SO_NAME']}", "-o", so]
  system(*cmd) or abort("could not build the bench extension: #{cmd.join(' ')}")
  so
end

# A key below the host's own with `count` values (texts and numbers, as a
# plug-in's settings are) and `count` subkeys; answers its subkey path below
# HKEY_CURRENT_USER and its path relative to the host's key.
def fill(count)
  relative = "KavroBench-#{Process.pid}-#{count}"
  subkey = "Software\\SketchUp\\SketchUp 20#{Sketchup.version.to_i}\\#{relative}"
  path = "HKEY_CURRENT_USER\\#{subkey}"
  count.times do |i|
    if i.even?
      K.registry_write(path, format("setting %05d", i), K::REG_SZ, "value of setting #{i}\0".encode("UTF-16LE").b)
    else
      K.registry_write(path, format("setting %05d", i), K::REG_DWORD, [i].pack("V"))
    end
    K.registry_create_key(format("%s\\Key %05d", path, i))
  end
  [subkey, relative, path]
end

def seconds
  t = Process.clock_gettime(Process::CLOCK_MONOTONIC)
  yield
  Process.clock_gettime(Process::CLOCK_MONOTONIC) - t
end

def median(times)
  times.sort[times.size / 2]
end

# Interleaved runs of ours and the baseline; the medians.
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
  prebuilt = ENV["KAVRO_REGISTRY_BENCH_EXT"]
  require prebuilt ? File.expand_path(prebuilt) : build_bench_extension(dir)
  B = KavroRegistryBench
  runs = 21
  results = {}
  [1_000, 10_000].each do |count|
    subkey, relative, path = fill(count)
    abort "get_values disagrees" unless R.get_values(relative).size == count && B.enum_values(subkey) == count
    abort "get_keys disagrees" unless R.get_keys(relative).size == count && B.enum_keys(subkey) == count
    results[count] = {
      "get_values" => race(runs, -> { R.get_values(relative) }, -> { B.enum_values(subkey) }),
      "get_keys" => race(runs, -> { R.get_keys(relative) }, -> { B.enum_keys(subkey) }),
    }
    K.registry_delete_tree(path)
  end

  puts "Ruby #{RUBY_VERSION}; median of #{runs} interleaved runs"
  %w[get_values get_keys].each do |what|
    results.each do |count, row|
      ours, base = row[what]
      printf("%-10s %6d entries: ours %8.3f ms (%6.3f us each), raw enumeration %8.3f ms (%6.3f us each)\n",
             what, count, ours * 1e3, ours * 1e6 / count, base * 1e3, base * 1e6 / count)
    end
  end
  %w[get_values get_keys].each do |what|
    ours, base = results[10_000][what]
    printf("ratio registry/%s: %.2f\n", what, ours / base)
  end
end
