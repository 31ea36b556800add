# Checks a release DLL against the host's Ruby SDK before it is packaged:
#
#   ruby tools/windows/check-imports.rb --dll build-release/ruby32/kavrolib32_win64.so \
#     --import-lib SDK/ruby-3.2/lib/x64-ucrt-ruby320.lib --ruby-dll x64-ucrt-ruby320.dll \
#     --entries Init_a,Init_b,...
#
# It fails (exit status 1, each problem on its own line) unless
#   - the DLL imports exactly one Ruby DLL, the one named;
#   - every symbol it imports from it is exported by the SDK's import library
#     (so the host's Ruby has it: a symbol of a newer Ruby, or one only our
#     test Ruby exports, would make the host refuse to load the file);
#   - none of those symbols hands a C run-time object across: the host's Ruby
#     3.2 runs on the UCRT, our DLL on msvcrt, so a FILE*, a file descriptor
#     or a C-heap block of one is garbage to the other;
#   - it exports exactly the entry names given.
# Reads the tables with mingw-w64's objdump and nm.
require "optparse"
require "open3"

module KavroImportCheck
  OBJDUMP = ENV.fetch("OBJDUMP", "x86_64-w64-mingw32-objdump")
  NM = ENV.fetch("NM", "x86_64-w64-mingw32-nm")

  # A Ruby DLL as Windows names them: x64-ucrt-ruby320.dll,
  # x64-msvcrt-ruby270.dll, x64-vcruntime140-ruby320.dll, msvcrt-ruby18.dll.
  RUBY_DLL = /\A(?:x64-|i386-)?[a-z0-9]*-?ruby\d+\.dll\z/i

  # Ruby functions that take or give a C run-time object of the DLL's own C
  # run time: Ruby's wrappers of the C library (rb_w32_*, rb_w32_u* file
  # functions, the stdio and descriptor helpers).
  CRT_CROSSING = [
    /\Arb_w32_/,
    /\Arb_io_stdio_file\z/, /\Arb_fdopen\z/, /\Arb_io_fdopen\z/, /\Arb_file_open/,
    /cloexec/, /\Arb_update_max_fd\z/, /\Arb_fd_/, /\Arb_reserved_fd_p\z/, /\Arb_pipe\z/
  ].freeze

  module_function

  def run(*command)
    out, err, status = Open3.capture3(*command)
    raise "#{command.first} failed: #{err.strip}" unless status.success?

    out
  end

  # { "dll name" => [imported symbol, ...] } from the DLL's import table.
  def imports(dll)
    tables = Hash.new { |h, k| h[k] = [] }
    current = nil
    run(OBJDUMP, "-p", dll).each_line do |line|
      if (m = line.match(/^\s*DLL Name: (\S+)/))
        current = m[1]
        tables[current]
      elsif current && line.strip.empty?
        current = nil
      elsif current && (m = line.match(/^\s*\h+\s+\d+\s+(\S+)\s*$/))
        tables[current] << m[1]
      end
    end
    tables
  end

  # The entry names the DLL exports.
  def exports(dll)
    names = []
    inside = false
    run(OBJDUMP, "-p", dll).each_line do |line|
      if line.start_with?("[Ordinal/Name Pointer] Table")
        inside = true
      elsif inside && (m = line.match(/^\s*\[\s*\d+\]\s+(\S+)/))
        names << m[1]
      elsif inside && line.strip.empty?
        break
      end
    end
    names
  end

  # [DLL names the library imports from, the symbols it exports].
  def import_library(lib)
    dlls = []
    symbols = []
    run(NM, lib).each_line do |line|
      if (m = line.match(/^(\S+\.dll):\s*$/i))
        dlls << m[1].downcase
      elsif (m = line.match(/^\h+\s+I\s+__imp_(\S+)$/))
        symbols << m[1]
      end
    end
    [dlls.uniq, symbols.uniq]
  end

  def check(dll:, import_lib:, ruby_dll:, entries:)
    problems = []
    tables = imports(dll)
    rubies = tables.keys.grep(RUBY_DLL)
    if rubies.map(&:downcase) != [ruby_dll.downcase]
      problems << "imports the Ruby DLLs #{rubies.inspect}; expected exactly #{ruby_dll}"
    end
    lib_dlls, lib_symbols = import_library(import_lib)
    unless lib_dlls == [ruby_dll.downcase]
      problems << "#{import_lib} is the import library of #{lib_dlls.inspect}, not of #{ruby_dll}"
    end
    known = lib_symbols.to_h { |s| [s, true] }
    rubies.each do |name|
      tables[name].each do |symbol|
        problems << "imports #{symbol} from #{name}, which #{File.basename(import_lib)} does not export" unless known[symbol]
        if CRT_CROSSING.any? { |pattern| pattern.match?(symbol) }
          problems << "imports #{symbol} from #{name}: it passes C run-time objects of the host's C run time"
        end
      end
    end
    exported = exports(dll)
    if exported.sort != entries.sort
      problems << "exports #{exported.inspect}; expected #{entries.sort.inspect}"
    end
    problems
  end
end

if $PROGRAM_NAME == __FILE__
  options = {}
  OptionParser.new do |o|
    o.banner = "usage: check-imports.rb --dll FILE --import-lib LIB --ruby-dll NAME --entries A,B,..."
    o.on("--dll FILE") { |v| options[:dll] = v }
    o.on("--import-lib LIB") { |v| options[:import_lib] = v }
    o.on("--ruby-dll NAME") { |v| options[:ruby_dll] = v }
    o.on("--entries LIST", Array) { |v| options[:entries] = v }
  end.parse!
  missing = %i[dll import_lib ruby_dll entries].reject { |k| options[k] }
  abort "check-imports: missing #{missing.map { |k| "--#{k.to_s.tr('_', '-')}" }.join(', ')}" unless missing.empty?

  problems = KavroImportCheck.check(**options)
  name = File.basename(options[:dll])
  if problems.empty?
    count = KavroImportCheck.imports(options[:dll])[options[:ruby_dll]].size
    puts "check-imports: #{name}: #{options[:ruby_dll]} only, #{count} symbols all in #{File.basename(options[:import_lib])}, " \
         "exports #{options[:entries].size} entry names"
  else
    problems.each { |p| warn "check-imports: #{name}: #{p}" }
    exit 1
  end
end
