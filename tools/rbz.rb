# frozen_string_literal: true

# The SketchUp extension package (.rbz): a zip file. Written and read here
# with Ruby's own zlib, so the package is made and checked the same way on
# Linux and under Wine, with nothing else installed.
require "zlib"

module KavroRbz
  LOCAL = 0x04034B50
  CENTRAL = 0x02014B50
  END_OF_DIRECTORY = 0x06054B50

  module_function

  # Writes entries ({ "path/in/zip" => bytes }) as a zip file at path,
  # deflated, in the order given.
  def write(path, entries)
    out = String.new(encoding: Encoding::BINARY)
    directory = String.new(encoding: Encoding::BINARY)
    entries.each do |name, data|
      name = name.b
      data = data.b
      packed = Zlib::Deflate.new(Zlib::BEST_COMPRESSION, -Zlib::MAX_WBITS).then { |z| z.deflate(data, Zlib::FINISH) }
      crc = Zlib.crc32(data)
      offset = out.bytesize
      # version 2.0, no flags, deflate, no date (1980-01-01), sizes, name
      out << [LOCAL, 20, 0, 8, 0, 0x21, crc, packed.bytesize, data.bytesize, name.bytesize, 0].pack("VvvvvvVVVvv")
      out << name << packed
      directory << [CENTRAL, 20, 20, 0, 8, 0, 0x21, crc, packed.bytesize, data.bytesize, name.bytesize, 0, 0, 0, 0,
                    0, offset].pack("VvvvvvvVVVvvvvvVV")
      directory << name
    end
    ending = [END_OF_DIRECTORY, 0, 0, entries.size, entries.size, directory.bytesize, out.bytesize, 0]
    File.binwrite(path, out + directory + ending.pack("VvvvvVVv"))
  end

  # The entries of a zip file as { name => bytes }, in directory order.
  # Raises ArgumentError for what is not a zip file this module can read.
  def read(path)
    data = File.binread(path)
    ending = data.rindex([END_OF_DIRECTORY].pack("V")) or raise ArgumentError, "#{path}: not a zip file"
    count, _size, start = data.byteslice(ending + 10, 10).unpack("vVV")
    entries = {}
    at = start
    count.times do
      fields = data.byteslice(at, 46).unpack("VvvvvvvVVVvvvvvVV")
      raise ArgumentError, "#{path}: broken directory" unless fields[0] == CENTRAL

      method, crc, packed_size, size, name_size, extra_size, comment_size = fields.values_at(4, 7, 8, 9, 10, 11, 12)
      local = fields[16]
      name = data.byteslice(at + 46, name_size)
      at += 46 + name_size + extra_size + comment_size
      local_name_size, local_extra_size = data.byteslice(local + 26, 4).unpack("vv")
      packed = data.byteslice(local + 30 + local_name_size + local_extra_size, packed_size)
      body = method.zero? ? packed : Zlib::Inflate.new(-Zlib::MAX_WBITS).inflate(packed)
      raise ArgumentError, "#{path}: #{name} is damaged" unless body.bytesize == size && Zlib.crc32(body) == crc

      entries[name.force_encoding(Encoding::UTF_8)] = body
    end
    entries
  end
end

module KavroRbz
  ROOT = File.expand_path("..", __dir__)
  VARIANTS = %w[kavrolib32_win64 kavrolib27_win64].freeze

  module_function

  # The package: the loader at the root; the full and the reduced build, the
  # licence and a short readme in the folder beside it. full and reduced are
  # the files of the two builds (kavrolib32_win64.so, kavrolib27_win64.so).
  def package_entries(full, reduced)
    entries = { "kavrolib.rb" => File.binread(File.join(ROOT, "loader", "kavrolib.rb")) }
    VARIANTS.zip([full, reduced]).each do |variant, file|
      raise ArgumentError, "no #{file}: build it first" unless File.file?(file)
      unless File.basename(file, ".*") == variant
        raise ArgumentError, "#{file} is not a #{variant} (Ruby loads a build by the name of its entry)"
      end

      entries["kavrolib/#{variant}#{File.extname(file)}"] = File.binread(file)
    end
    entries["kavrolib/LICENSE.txt"] = File.binread(File.join(ROOT, "LICENSE"))
    entries["kavrolib/README.txt"] = File.binread(File.join(ROOT, "loader", "README.txt"))
    entries
  end

  def package(full, reduced, path)
    write(path, package_entries(full, reduced))
  end

  # The two builds of a folder that holds both (a test build).
  def builds_in(build_dir)
    VARIANTS.map do |variant|
      Dir[File.join(build_dir, "#{variant}.{so,bundle,dll}")].first || File.join(build_dir, "#{variant}.so")
    end
  end

  # Unpacks a package into a folder, the way the host installs it.
  def unpack(path, folder)
    read(path).each do |name, data|
      target = File.expand_path(name, folder)
      raise ArgumentError, "#{name} leaves the folder" unless target.start_with?(File.expand_path(folder) + "/")

      Dir.mkdir(File.dirname(target)) unless File.directory?(File.dirname(target))
      File.binwrite(target, data)
    end
  end
end

# make package: the release builds only. Each was checked against the host's
# Ruby SDK (tools/windows/check-imports.rb); this refuses, once more, a file
# that names the Ruby our Windows tests run on, which no host has.
if $PROGRAM_NAME == __FILE__
  full, reduced, out = ARGV
  abort "usage: ruby tools/rbz.rb FULL_BUILD REDUCED_BUILD OUT.rbz" unless full && reduced && out
  [full, reduced].each do |file|
    abort "rbz: #{file} imports the Windows test Ruby (ruby310), not the host's" if File.file?(file) && File.binread(file).include?("ruby310")
  end
  Dir.mkdir(File.dirname(out)) unless File.directory?(File.dirname(out))
  KavroRbz.package(full, reduced, out)
  puts "#{out}: #{KavroRbz.read(out).keys.join(', ')}"
end
