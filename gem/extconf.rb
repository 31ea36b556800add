# frozen_string_literal: true

# Run by `gem install`: checks that this machine can build kavrolib's
# libraries for the Ruby running it, configures the CMake build of the Win32
# substitute, the driver and both builds of the extension (no tests), and
# writes the Makefile rubygems then runs (make clean, make, make install).
#
# KAVRO_JOBS=N sets how many compilers run at once (default: every core).
require "rbconfig"
require "etc"
require "fileutils"
require "open3"

module KavroGemBuild
  ROOT = File.expand_path("..", __dir__)
  BUILD_DIR = "build"
  CMAKE_MINIMUM = Gem::Version.new("3.16")
  DLEXT = RbConfig::CONFIG["DLEXT"]
  LIBRARIES = ["kavrolib32_win64.#{DLEXT}", "kavrolib27_win64.#{DLEXT}", "kavro_sim.#{DLEXT}", "libkavrowin32.so"].freeze

  # What the sources need of the C++ compiler and its library beyond the
  # language itself: floating-point std::to_chars (GCC 11 and later).
  CXX17_PROBE = <<~CPP
    #include <charconv>
    #include <optional>
    #include <string_view>
    int main() {
        char out[32];
        std::optional<std::string_view> s{"x"};
        if constexpr (sizeof(double) == 8) std::to_chars(out, out + sizeof out, 0.5, std::chars_format::scientific);
        return s ? 0 : 1;
    }
  CPP

  module_function

  # The full path of a program on PATH, or nil.
  def which(program)
    return (File.executable?(program) ? program : nil) if program.include?("/")

    ENV.fetch("PATH", "").split(File::PATH_SEPARATOR).each do |dir|
      path = File.join(dir, program)
      return path if File.file?(path) && File.executable?(path)
    end
    nil
  end

  # The compiler a variable names, or the first of the usual ones found.
  def compiler(variable, usual)
    return which(ENV[variable]) if ENV[variable] && !ENV[variable].empty?

    usual.each do |name|
      path = which(name)
      return path if path
    end
    nil
  end

  # Compiles source (syntax only); answers the first error line, or nil.
  def compile_error(compiler, language, source, flags = [])
    out, status = Open3.capture2e(compiler, "-fsyntax-only", "-x", language, *flags, "-", stdin_data: source)
    status.success? ? nil : (out.lines.find { |l| l.include?("error") } || out.lines.first || "failed").strip
  rescue SystemCallError => e
    e.message
  end

  def cmake_version(cmake)
    out, status = Open3.capture2e(cmake, "--version")
    status.success? && out[/\d+\.\d+(\.\d+)?/] ? Gem::Version.new(out[/\d+\.\d+(\.\d+)?/]) : nil
  rescue SystemCallError
    nil
  end

  # Ruby's own headers: for Debian's and Ubuntu's Ruby, the package that
  # gives them; for another installation, where they should be.
  def ruby_headers_package
    return "ruby#{RbConfig::CONFIG['MAJOR']}.#{RbConfig::CONFIG['MINOR']}-dev" if RbConfig::CONFIG["rubyhdrdir"].start_with?("/usr/include/")

    nil
  end

  def check(label)
    print "checking for #{label}... "
    found, missing = yield
    puts(found || "no")
    missing
  end

  # [[what, package or nil, detail or nil], ...] for everything missing.
  def missing_prerequisites
    missing = []
    missing << check("cmake #{CMAKE_MINIMUM} or later") do
      cmake = which("cmake")
      version = cmake && cmake_version(cmake)
      if version && version >= CMAKE_MINIMUM
        ["#{cmake} (#{version})", nil]
      else
        [nil, ["cmake #{CMAKE_MINIMUM} or later", "cmake", version && "found #{version}"]]
      end
    end
    missing << check("make") { (make = which(ENV["MAKE"] || "make")) ? [make, nil] : [nil, ["make", "make", nil]] }
    missing << check("a C compiler") do
      cc = compiler("CC", %w[cc gcc clang])
      error = cc && compile_error(cc, "c", "int main(void) { return 0; }\n")
      cc && !error ? [cc, nil] : [nil, ["a C compiler", "gcc", cc && "#{cc}: #{error}"]]
    end
    cxx = nil
    missing << check("a C++17 compiler and library (GCC 11 or later)") do
      cxx = compiler("CXX", %w[c++ g++ clang++])
      error = cxx && compile_error(cxx, "c++", CXX17_PROBE, ["-std=c++17"])
      if cxx && !error
        [cxx, nil]
      else
        detail = cxx && "#{cxx}: #{error}; with more than one compiler installed, choose one with CXX=g++-12"
        cxx = nil
        [nil, ["a C++17 compiler whose library has floating-point std::to_chars (GCC 11 or later)", "g++", detail]]
      end
    end
    missing << check("Ruby's headers") do
      header = File.join(RbConfig::CONFIG["rubyhdrdir"], "ruby.h")
      config = File.join(RbConfig::CONFIG["rubyarchhdrdir"], "ruby", "config.h")
      if File.file?(header) && File.file?(config)
        [RbConfig::CONFIG["rubyhdrdir"], nil]
      else
        package = ruby_headers_package
        detail = "#{header} is missing#{package ? '' : " from the installation of #{RbConfig.ruby}: reinstall that Ruby with its headers"}"
        [nil, ["the headers of Ruby #{RUBY_VERSION}", package, detail]]
      end
    end
    missing << check("libjpeg's headers") do
      source = "#include <stdio.h>\n#include <jpeglib.h>\n"
      found = if cxx
                !compile_error(cxx, "c++", source)
              else
                Dir.glob(["/usr/include/jpeglib.h", "/usr/include/*/jpeglib.h", "/usr/local/include/jpeglib.h"]).any?
              end
      found ? ["jpeglib.h", nil] : [nil, ["libjpeg's headers (jpeglib.h)", "libjpeg-dev", nil]]
    end
    missing.compact
  end

  def report_missing(missing)
    lines = ["", "kavrolib-sim cannot be built on this machine. Missing:"]
    missing.each do |what, package, detail|
      lines << "  - #{what}#{package ? " (Debian/Ubuntu package: #{package})" : ''}"
      lines << "      #{detail}" if detail
    end
    packages = missing.map { |_, package, _| package }.compact.uniq
    unless packages.empty?
      lines << "Install #{packages.size == 1 ? 'it' : 'them'} with:"
      lines << "  sudo apt-get install #{packages.join(' ')}"
    end
    lines << "then install the gem again."
    abort lines.join("\n")
  end

  def jobs
    value = ENV["KAVRO_JOBS"]
    return Etc.nprocessors if value.nil? || value.empty?
    abort "KAVRO_JOBS must be a whole number of jobs, not #{value.inspect}" unless value =~ /\A[1-9]\d*\z/

    value.to_i
  end

  def configure
    cmake = which("cmake")
    FileUtils.rm_rf(BUILD_DIR) # a build left from an earlier install may be for another compiler or Ruby
    command = [cmake, "-S", ROOT, "-B", BUILD_DIR,
               "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG",
               "-DKAVRO_TESTS=OFF", "-DKAVRO_WERROR=OFF",
               # each library finds the substitute beside itself, wherever the gem is
               "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON", "-DCMAKE_INSTALL_RPATH=$ORIGIN",
               "-DRUBY_EXECUTABLE=#{RbConfig.ruby}",
               "-DCMAKE_C_COMPILER=#{compiler('CC', %w[cc gcc clang])}",
               "-DCMAKE_CXX_COMPILER=#{compiler('CXX', %w[c++ g++ clang++])}"]
    puts command.join(" ")
    system(*command) or abort "cmake could not configure the build (its messages are above)"
    cmake
  end

  # The Makefile rubygems runs. It installs into $(sitearchdir), which
  # rubygems points at the gem's own folder (through RbConfig while this
  # runs, or on make's command line).
  def write_makefile(cmake)
    built = LIBRARIES.map { |name| "#{BUILD_DIR}/#{name}" }.join(" ")
    File.write("Makefile", <<~MAKE)
      # Written by extconf.rb: kavrolib's libraries, built with CMake.
      CMAKE = #{cmake}
      JOBS = #{jobs}
      DESTDIR =
      sitearchdir = #{RbConfig::CONFIG['sitearchdir']}

      .PHONY: all install clean

      all:
      \t"$(CMAKE)" --build #{BUILD_DIR} --parallel $(JOBS)

      install: all
      \tmkdir -p "$(DESTDIR)$(sitearchdir)"
      \tcp #{built} "$(DESTDIR)$(sitearchdir)/"

      clean:
      \t-"$(CMAKE)" --build #{BUILD_DIR} --target clean
    MAKE
  end

  def main
    unless RbConfig::CONFIG["host_os"].include?("linux")
      abort "kavrolib-sim builds the simulated host for Linux (Debian or Ubuntu); this Ruby runs on " \
            "#{RbConfig::CONFIG['host_os']}"
    end
    jobs # a bad KAVRO_JOBS stops the install before anything is built
    missing = missing_prerequisites
    report_missing(missing) unless missing.empty?
    write_makefile(configure)
  end
end

KavroGemBuild.main
