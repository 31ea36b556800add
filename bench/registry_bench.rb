# Speed of KAVRO::Registry.get_values and get_keys on a key with 10,000
# values and 10,000 subkeys, against their floor: the same Win32 calls made
# from C++ (RegEnumValueW with each value's data, RegEnumKeyW) and the same
# Ruby values made from what they give (the name and text Strings, the
# Integers, the Hash or Array), with nothing else around them. Both run
# interleaved on the same key and must answer equal values; each time is the
# median of several runs. Also prints the time per entry at 1,000 and 10,000
# entries: a listing is linear when the two agree.
#
#   ruby -Ibuild -Isim/lib bench/registry_bench.rb
#
# The floor comes from a small bench-only extension
# (bench/registry_bench_ext.cpp) compiled into a temporary folder against the
# Win32 substitute of the build. To measure on real Win32 (Wine's Ruby and
# the Windows build), compile it for Windows first and name it in
# KAVRO_REGISTRY_BENCH_EXT:
#
#   W=/var/cache/kavrolib/ruby-win64-<version>
#   x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -shared -I. -I$W/include/ruby-3.1.0 \
#     -I$W/include/ruby-3.1.0/x64-mingw32 -D_WIN32_WINNT=0x0600 -D__MINGW_USE_VC2005_COMPAT \
#     -D_FILE_OFFSET_BITS=64 bench/registry_bench_ext.cpp $W/lib/libx64-msvcrt-ruby310.dll.a -ladvapi32 \
#     -static-libgcc -static-libstdc++ -static -o build-win64/kavro_registry_bench.so
#   KAVRO_REGISTRY_BENCH_EXT=build-win64/kavro_registry_bench.so \
#     bash tools/windows/wine-env.sh ruby -Ibuild-win64 -Isim/lib bench/registry_bench.rb
require "tmpdir"
require_relative "bench_helper"

BenchHelper.load_extension

R = KAVRO::Registry
K = KavroSim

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

Dir.mktmpdir do |dir|
  prebuilt = ENV["KAVRO_REGISTRY_BENCH_EXT"]
  require prebuilt ? File.expand_path(prebuilt) : BenchHelper.build_extension(dir, "kavro_registry_bench",
                                                                           ["bench/registry_bench_ext.cpp"],
                                                                           substitute: true)
  B = KavroRegistryBench
  runs = 21
  results = {}
  [1_000, 10_000].each do |count|
    subkey, relative, path = fill(count)
    values = R.get_values(relative)
    abort "get_values disagrees with its floor" unless values.size == count && values == B.enum_values(subkey)
    keys = R.get_keys(relative)
    abort "get_keys disagrees with its floor" unless keys.size == count && keys == B.enum_keys(subkey)
    results[count] = {
      "get_values" => BenchHelper.interleaved(runs, [-> { R.get_values(relative) }, -> { B.enum_values(subkey) }],
                                              gc: true, clock: BenchHelper::WALL),
      "get_keys" => BenchHelper.interleaved(runs, [-> { R.get_keys(relative) }, -> { B.enum_keys(subkey) }],
                                            gc: true, clock: BenchHelper::WALL),
    }
    K.registry_delete_tree(path)
  end

  puts "Ruby #{RUBY_VERSION}; median of #{runs} interleaved runs"
  %w[get_values get_keys].each do |what|
    results.each do |count, row|
      ours, base = row[what]
      printf("%-10s %6d entries: ours %8.3f ms (%6.3f us each), floor %8.3f ms (%6.3f us each)\n",
             what, count, ours * 1e3, ours * 1e6 / count, base * 1e3, base * 1e6 / count)
    end
  end
  %w[get_values get_keys].each do |what|
    ours, base = results[10_000][what]
    BenchHelper.ratio("registry/#{what}", ours / base)
  end
end
