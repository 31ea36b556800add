// Reading a JPEG file back, to compare its pixels with what was painted:
// libjpeg on the Win32 substitute, GDI+ on real Win32.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::sim {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows from the top
};

// False when the file cannot be read or is no JPEG. Plain C++: no Ruby.
bool decode_jpeg(const std::string& utf8_path, DecodedImage* out);

}  // namespace kv::sim
