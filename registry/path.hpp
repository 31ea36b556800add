// Registry paths: a text with "\" or "/" separators that begins with the
// name of a predefined root key, such as
//
//     hkey_current_user/Software/Example/Size
//
// and, for paths relative to the host's own key, the host key prefix that is
// put in front of them. Plain C++ without Ruby; nothing here allocates, so it
// can run between Ruby calls without owning anything.
#pragma once

#include <cstddef>

#include "platform/win32.hpp"

namespace kv::registry {

// Room for the longest host key prefix and its terminating 0.
constexpr std::size_t kPrefixCapacity = 64;

// Writes the host registry key prefix of a host major version, ending with
// a separator and followed by a 0, and answers its length in code units:
//   5        HKEY_CURRENT_USER\Software\Google\Google SketchUp5\  .
//   6 to 8   HKEY_CURRENT_USER\Software\Google\SketchUp<major>\   .
//   others   HKEY_CURRENT_USER\Software\SketchUp\SketchUp 20<major>\  .
std::size_t host_key_prefix(int major_version, WCHAR (&out)[kPrefixCapacity]);

// A parsed path: the root key, the subkey path below it and the value name.
// Both texts are 0-terminated and point into the parsed text (or at an
// empty text); neither is ever null.
struct Path {
    HKEY root = nullptr;
    const WCHAR* subkey = nullptr;
    const WCHAR* value = nullptr;
};

// Parses text[0, length), which is followed by a 0 at text[length], in
// place: "/" becomes "\" and 0s are written to end the subkey path.
//
// With value_name set the last component names a value (or a subkey read
// through its default value) and the components before it the key; without
// it the whole path names the key. Answers false for an invalid path: an
// empty one, one that starts with a separator or has two in a row, or one
// whose first component is not a root key name (compared without regard to
// case). One trailing separator is allowed and ignored.
bool parse_path(WCHAR* text, std::size_t length, bool value_name, Path* out);

}  // namespace kv::registry
