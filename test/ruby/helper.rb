# Shared set-up of the Ruby tests. Each test file runs in its own process
# (the extension finds the host's windows once, when it loads), so a file
# builds the desktop it needs and only then requires the extension.
require "minitest/autorun"
require "rbconfig"
require "open3"
require "tmpdir"
require "fileutils"

module KavroTest
  ROOT = File.expand_path("../..", __dir__)
  BUILD_DIR = File.expand_path(ENV.fetch("KAVRO_BUILD_DIR", File.join(ROOT, "build")))
  SIM_LIB = File.join(ROOT, "sim", "lib")
  LOADER = File.join(ROOT, "loader")

  # The file name of the full extension.
  EXTENSION = "kavrolib32_win64"

  module_function

  # Runs Ruby code in a fresh interpreter with the build and the host
  # substitute on the load path; answers [stdout, stderr, success?].
  #
  # Standard error goes to a file rather than a pipe: under Wine, a process
  # that creates windows can leave its standard handles held by Wine's own
  # desktop process, and a reader waiting for the end of such a pipe would
  # wait for ever.
  # With gems: true, Ruby's gems (minitest among them) can be required.
  def ruby(code, load_path: [BUILD_DIR, SIM_LIB], gems: false, args: [])
    paths = load_path.map { |dir| "-I#{dir}" }
    err_file = File.join(scratch_dir, "stderr-#{next_serial}.txt")
    command = [RbConfig.ruby, *(gems ? [] : ["--disable-gems"]), *paths, "-e", code, *args]
    out = IO.popen(command, err: err_file, in: File::NULL, &:read)
    ok = $?.success?
    err = File.exist?(err_file) ? File.read(err_file) : ""
    [out, err, ok]
  end

  # A directory for this process's scratch files, removed at exit as far as
  # the system lets go of them.
  def scratch_dir
    @scratch_dir ||= Dir.mktmpdir("kavro-test").tap do |dir|
      at_exit { FileUtils.rm_rf(dir) rescue nil }
    end
  end

  # A fresh directory under the scratch directory.
  def fresh_dir
    File.join(scratch_dir, "dir-#{next_serial}").tap { |dir| Dir.mkdir(dir) }
  end

  # The answers of the calls made again with a garbage collection at every
  # allocation, to compare with the answers made without.
  def answers_under_gc_stress(calls)
    GC.stress = true
    calls.map(&:call)
  ensure
    GC.stress = false
  end

  def next_serial
    @serial = (@serial || 0) + 1
  end

  # The names a shared library exports: nm on ELF, the export table of a
  # Windows DLL read directly.
  def exported_names(path)
    data = File.binread(path)
    return `nm -D --defined-only #{path}`.scan(/\S+$/) unless data.start_with?("MZ")

    # unpack's offset: keyword is newer than Ruby 2.7.
    at = ->(format, offset) { data.byteslice(offset, 16).unpack(format) }
    pe = at.call("V", 0x3C)[0]
    sections = at.call("v", pe + 6)[0]
    optional_size = at.call("v", pe + 20)[0]
    optional = pe + 24
    export_rva = at.call("V", optional + 112)[0]
    table = Array.new(sections) { |i| at.call("V4", optional + optional_size + 40 * i + 8) }
    file_offset = lambda do |rva|
      size, address, _raw_size, raw = table.find { |vs, va, rs, _| rva >= va && rva < va + [vs, rs].max }
      raise "bad address in #{path}" unless size

      rva - address + raw
    end
    export = file_offset.call(export_rva)
    count = at.call("V", export + 24)[0]
    names = file_offset.call(at.call("V", export + 32)[0])
    Array.new(count) do |i|
      start = file_offset.call(at.call("V", names + 4 * i)[0])
      data[start...data.index("\0", start)]
    end
  end
end

# The compaction leg: with KAVRO_GC_COMPACT=1 (CTest runs every Ruby file a
# second time so), the heap is compacted before each test — after the
# extension has loaded and between tests — so a Ruby value the extension
# keeps without pinning or marking it is moved under it and caught at once.
if ENV["KAVRO_GC_COMPACT"] == "1" && GC.respond_to?(:verify_compaction_references)
  module KavroTest
    module CompactBeforeEachTest
      def before_setup
        GC.verify_compaction_references(double_heap: true, toward: :empty)
        super
      end
    end
  end
  Minitest::Test.prepend(KavroTest::CompactBeforeEachTest)
end
