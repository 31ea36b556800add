# frozen_string_literal: true

# Icon files for tests: an icon directory with one 32-bit bitmap image per
# size, the way ".ico" files are laid out.
#
#   KavroSim::Icons.write(path, sizes: [16, 32])
#   KavroSim::Icons.bytes(sizes: [16])     # the file's bytes
module KavroSim
  module Icons
    module_function

    def write(path, sizes: [16, 32], color: [0, 0, 255, 255])
      File.binwrite(path, bytes(sizes: sizes, color: color))
      path
    end

    def bytes(sizes: [16, 32], color: [0, 0, 255, 255])
      images = sizes.map { |size| image(size, color) }
      offset = 6 + 16 * images.size
      directory = [0, 1, images.size].pack("v3")
      images.each_with_index do |data, i|
        size = sizes[i]
        side = size >= 256 ? 0 : size
        directory << [side, side, 0, 0, 1, 32, data.bytesize, offset].pack("C4v2V2")
        offset += data.bytesize
      end
      directory + images.join
    end

    # A BITMAPINFOHEADER of twice the height (colour rows, then the mask
    # rows), the BGRA pixels bottom-up and an all-clear AND mask.
    def image(size, color)
      blue, green, red, alpha = color
      header = [40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0].pack("Vl<l<v2V6")
      pixels = [blue, green, red, alpha].pack("C4") * (size * size)
      mask_row = ((size + 31) / 32) * 4
      header + pixels + ("\0" * (mask_row * size))
    end
  end
end
