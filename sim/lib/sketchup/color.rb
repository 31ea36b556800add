# frozen_string_literal: true

module Sketchup
  # A colour of four 8-bit channels: red, green, blue and alpha (255 is
  # opaque).
  class Color
    # The named colours the host knows, with their red, green and blue.
    NAMED = {
      "AliceBlue" => 0xF0F8FF, "AntiqueWhite" => 0xFAEBD7, "Aqua" => 0x00FFFF,
      "Aquamarine" => 0x7FFFD4, "Azure" => 0xF0FFFF, "Beige" => 0xF5F5DC,
      "Bisque" => 0xFFE4C4, "Black" => 0x000000, "BlanchedAlmond" => 0xFFEBCD,
      "Blue" => 0x0000FF, "BlueViolet" => 0x8A2BE2, "Brown" => 0xA52A2A,
      "BurlyWood" => 0xDEB887, "CadetBlue" => 0x5F9EA0, "Chartreuse" => 0x7FFF00,
      "Chocolate" => 0xD2691E, "Coral" => 0xFF7F50, "CornflowerBlue" => 0x6495ED,
      "Cornsilk" => 0xFFF8DC, "Crimson" => 0xDC143C, "Cyan" => 0x00FFFF,
      "DarkBlue" => 0x00008B, "DarkCyan" => 0x008B8B, "DarkGoldenrod" => 0xB8860B,
      "DarkGray" => 0xA9A9A9, "DarkGreen" => 0x006400, "DarkKhaki" => 0xBDB76B,
      "DarkMagenta" => 0x8B008B, "DarkOliveGreen" => 0x556B2F, "DarkOrange" => 0xFF8C00,
      "DarkOrchid" => 0x9932CC, "DarkRed" => 0x8B0000, "DarkSalmon" => 0xE9967A,
      "DarkSeaGreen" => 0x8FBC8F, "DarkSlateBlue" => 0x483D8B, "DarkSlateGray" => 0x2F4F4F,
      "DarkTurquoise" => 0x00CED1, "DarkViolet" => 0x9400D3, "DeepPink" => 0xFF1493,
      "DeepSkyBlue" => 0x00BFFF, "DimGray" => 0x696969, "DodgerBlue" => 0x1E90FF,
      "FireBrick" => 0xB22222, "FloralWhite" => 0xFFFAF0, "ForestGreen" => 0x228B22,
      "Fuchsia" => 0xFF00FF, "Gainsboro" => 0xDCDCDC, "GhostWhite" => 0xF8F8FF,
      "Gold" => 0xFFD700, "Goldenrod" => 0xDAA520, "Gray" => 0x808080,
      "Green" => 0x008000, "GreenYellow" => 0xADFF2F, "Honeydew" => 0xF0FFF0,
      "HotPink" => 0xFF69B4, "IndianRed" => 0xCD5C5C, "Indigo" => 0x4B0082,
      "Ivory" => 0xFFFFF0, "Khaki" => 0xF0E68C, "Lavender" => 0xE6E6FA,
      "LavenderBlush" => 0xFFF0F5, "LawnGreen" => 0x7CFC00, "LemonChiffon" => 0xFFFACD,
      "LightBlue" => 0xADD8E6, "LightCoral" => 0xF08080, "LightCyan" => 0xE0FFFF,
      "LightGoldenrodYellow" => 0xFAFAD2, "LightGray" => 0xD3D3D3, "LightGreen" => 0x90EE90,
      "LightPink" => 0xFFB6C1, "LightSalmon" => 0xFFA07A, "LightSeaGreen" => 0x20B2AA,
      "LightSkyBlue" => 0x87CEFA, "LightSlateGray" => 0x778899, "LightSteelBlue" => 0xB0C4DE,
      "LightYellow" => 0xFFFFE0, "Lime" => 0x00FF00, "LimeGreen" => 0x32CD32,
      "Linen" => 0xFAF0E6, "Magenta" => 0xFF00FF, "Maroon" => 0x800000,
      "MediumAquamarine" => 0x66CDAA, "MediumBlue" => 0x0000CD, "MediumOrchid" => 0xBA55D3,
      "MediumPurple" => 0x9370DB, "MediumSeaGreen" => 0x3CB371, "MediumSlateBlue" => 0x7B68EE,
      "MediumSpringGreen" => 0x00FA9A, "MediumTurquoise" => 0x48D1CC, "MediumVioletRed" => 0xC71585,
      "MidnightBlue" => 0x191970, "MintCream" => 0xF5FFFA, "MistyRose" => 0xFFE4E1,
      "Moccasin" => 0xFFE4B5, "NavajoWhite" => 0xFFDEAD, "Navy" => 0x000080,
      "OldLace" => 0xFDF5E6, "Olive" => 0x808000, "OliveDrab" => 0x6B8E23,
      "Orange" => 0xFFA500, "OrangeRed" => 0xFF4500, "Orchid" => 0xDA70D6,
      "PaleGoldenrod" => 0xEEE8AA, "PaleGreen" => 0x98FB98, "PaleTurquoise" => 0xAFEEEE,
      "PaleVioletRed" => 0xDB7093, "PapayaWhip" => 0xFFEFD5, "PeachPuff" => 0xFFDAB9,
      "Peru" => 0xCD853F, "Pink" => 0xFFC0CB, "Plum" => 0xDDA0DD,
      "PowderBlue" => 0xB0E0E6, "Purple" => 0x800080, "RebeccaPurple" => 0x663399,
      "Red" => 0xFF0000, "RosyBrown" => 0xBC8F8F, "RoyalBlue" => 0x4169E1,
      "SaddleBrown" => 0x8B4513, "Salmon" => 0xFA8072, "SandyBrown" => 0xF4A460,
      "SeaGreen" => 0x2E8B57, "Seashell" => 0xFFF5EE, "Sienna" => 0xA0522D,
      "Silver" => 0xC0C0C0, "SkyBlue" => 0x87CEEB, "SlateBlue" => 0x6A5ACD,
      "SlateGray" => 0x708090, "Snow" => 0xFFFAFA, "SpringGreen" => 0x00FF7F,
      "SteelBlue" => 0x4682B4, "Tan" => 0xD2B48C, "Teal" => 0x008080,
      "Thistle" => 0xD8BFD8, "Tomato" => 0xFF6347, "Turquoise" => 0x40E0D0,
      "Violet" => 0xEE82EE, "Wheat" => 0xF5DEB3, "White" => 0xFFFFFF,
      "WhiteSmoke" => 0xF5F5F5, "Yellow" => 0xFFFF00, "YellowGreen" => 0x9ACD32
    }.freeze
    # The British spellings of the greys name the same colours.
    ALIASES = {
      "DarkGrey" => "DarkGray", "DarkSlateGrey" => "DarkSlateGray", "DimGrey" => "DimGray",
      "Grey" => "Gray", "LightGrey" => "LightGray", "LightSlateGrey" => "LightSlateGray",
      "SlateGrey" => "SlateGray"
    }.freeze
    LOOKUP = NAMED.merge(ALIASES.transform_values { |v| NAMED.fetch(v) })
                  .each_with_object({}) { |(k, v), h| h[k.downcase] = v }.freeze
    private_constant :NAMED, :ALIASES, :LOOKUP

    # The names Color.new accepts, in alphabetical order.
    def self.names
      (NAMED.keys + ALIASES.keys).sort
    end

    # Color.new(r, g, b[, a])        Integers 0..255, or Floats 0.0..1.0
    # Color.new([r, g, b[, a]])
    # Color.new("Red"), Color.new(:red), Color.new("#FF0000")
    # Color.new(0x0000FF)            an Integer holding 0xBBGGRR
    # Color.new(color)
    def initialize(*args)
      @red, @green, @blue, @alpha = Color.send(:channels_from_args, args)
    end

    class << self
      private

      def channels_from_args(args)
        case args.size
        when 1 then channels_from_one(args[0])
        when 3, 4 then channels_from_list(args)
        else raise ArgumentError, "wrong number of arguments (given #{args.size}, expected 1, 3 or 4)"
        end
      end

      def channels_from_one(value)
        case value
        when Color then value.to_a
        when Array
          unless value.size == 3 || value.size == 4
            raise ArgumentError, "Cannot convert argument to Sketchup::Color: an Array needs 3 or 4 values"
          end

          channels_from_list(value)
        when String, Symbol then channels_from_text(value.to_s)
        when Integer then [value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, 255]
        else raise ArgumentError, "Cannot convert argument to Sketchup::Color"
        end
      end

      def channels_from_list(list)
        rgba = list.map { |v| channel(v) }
        rgba << 255 if rgba.size == 3
        rgba
      end

      def channels_from_text(text)
        rgb = if text =~ /\A#(\h{6})\z/
                m = Regexp.last_match(1)
                (m[0, 2].hex << 16) | (m[2, 2].hex << 8) | m[4, 2].hex
              else
                LOOKUP[text.strip.downcase]
              end
        raise ArgumentError, "Cannot convert \"#{text}\" to Sketchup::Color: unknown colour name" if rgb.nil?

        [(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255]
      end

      public

      # One channel from a number: Integers are taken as 0..255, Floats up
      # to 1.0 as a fraction of 255 and larger Floats as 0..255; the result
      # is kept within 0..255.
      def channel(value)
        v = case value
            when Integer then value
            when Float
              raise ArgumentError, "Cannot convert #{value} to a colour channel" unless value.finite?

              value <= 1.0 ? (value * 255.0).round : value.round
            when Numeric then return channel(value.to_f)
            else raise ArgumentError, "Cannot convert #{value.inspect} to a colour channel"
            end
        v.clamp(0, 255)
      end
      private :channel
    end

    attr_reader :red, :green, :blue, :alpha

    def red=(value)
      @red = Color.send(:channel, value)
    end

    def green=(value)
      @green = Color.send(:channel, value)
    end

    def blue=(value)
      @blue = Color.send(:channel, value)
    end

    def alpha=(value)
      @alpha = Color.send(:channel, value)
    end

    def to_a
      [@red, @green, @blue, @alpha]
    end

    # 0xBBGGRR, alpha left out.
    def to_i
      @red | (@green << 8) | (@blue << 16)
    end

    # Same four channels; a value Color.new takes compares as that colour.
    def ==(other)
      other = Color.new(other) unless other.is_a?(Color)
      to_a == other.to_a
    rescue ArgumentError
      false
    end

    # weight · self + (1 - weight) · other, channel by channel: weight 1
    # gives this colour, 0 the other one.
    def blend(other, weight)
      other = Color.new(other) unless other.is_a?(Color)
      w = KavroSim::Host::Coord.num(weight)
      mixed = to_a.zip(other.to_a).map { |a, b| (a * w + b * (1.0 - w)).round.clamp(0, 255) }
      Color.new(*mixed)
    end

    def inspect
      format("Color(%3d, %3d, %3d, %3d)", @red, @green, @blue, @alpha)
    end
    alias to_s inspect
  end
end
