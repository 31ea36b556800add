// The user message record: one Ruby value as bytes, which a host sends to
// the main window of another running host (message 0x5000 + id, wParam the
// sender's main window, lParam the record's address in the sender). The
// receiver reads it out of the sender's memory while the sender waits.
// Plain C++ without Ruby: the record is built and read here, the Ruby
// values are made by the caller.
//
// All fields are little-endian:
//
//   offset  width    field
//   0       int32    magic, always 1463
//   4       int32    type code
//   8       int32    type 3: the value
//   8       float64  type 4: the value
//   8       int32    types 5 to 9: byte count n
//   12      n bytes  types 5 to 9: the bytes
//   12 + n  1 byte   types 5 to 9: a zero byte, not counted in n
//
// Type codes: 0 nil, 1 true, 2 false, 3 Integer (32 bits), 4 Float,
// 5 Integer of any size as decimal text, 6 String, 7 Symbol, 8 Array and
// 9 Hash as literal text (core/element_writer.hpp).
//
// The record comes from another process, so the reader trusts nothing in
// it: a byte count below 0 or above kMaxUserMessageBytes is refused before
// anything is allocated, and so is one whose last byte cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kv {

constexpr std::int32_t kUserMessageMagic = 1463;

// The most bytes a record carries (256 MiB): what a host sends a peer, far
// beyond any value a plug-in sends, and far below what a hostile count can
// ask for.
constexpr std::size_t kMaxUserMessageBytes = std::size_t{1} << 28;

enum class UserDataType : std::int32_t {
    nil = 0,
    true_ = 1,
    false_ = 2,
    integer = 3,
    real = 4,
    big_integer = 5,
    string = 6,
    symbol = 7,
    array = 8,
    hash = 9,
};

// Whether the type carries a byte count and bytes (5 to 9).
constexpr bool has_bytes(UserDataType t) {
    return static_cast<std::int32_t>(t) >= 5 && static_cast<std::int32_t>(t) <= 9;
}

// ---- The sender's side

// The size of a record of the type: 8, 12, 16, or 13 + bytes.
std::size_t user_message_size(UserDataType type, std::size_t bytes = 0);

// Writes the record into out, which holds user_message_size(type, length)
// bytes. For types 5 to 9 `bytes` are copied whole (zero bytes inside them
// too) and a zero byte closes them; length must not exceed
// kMaxUserMessageBytes.
void write_user_message(char* out, UserDataType type, std::int32_t integer, double real, const char* bytes,
                        std::size_t length);

// ---- The receiver's side

// Where the record is read from: the sender's memory.
class UserMessageSource {
  public:
    virtual ~UserMessageSource() = default;
    // Copies exactly n bytes at address into out; false when not all of
    // them can be read.
    virtual bool read(std::uint64_t address, void* out, std::size_t n) = 0;
};

struct UserMessage {
    UserDataType type = UserDataType::nil;
    std::int32_t integer = 0;  // type 3
    double real = 0.0;         // type 4
    // Types 5 to 9: the n bytes and, after them, a zero byte of our own
    // (size n + 1), so the text ends whatever the sender wrote.
    std::vector<char> bytes;

    std::size_t length() const { return bytes.empty() ? 0 : bytes.size() - 1; }
    // The bytes up to the first zero byte.
    std::string_view text() const;
    // All n bytes.
    std::string_view all_bytes() const { return std::string_view(bytes.data(), length()); }
};

// Reads the record at address. Nothing when any read falls short, the magic
// is not 1463, the type code is unknown, or the byte count is below 0, above
// kMaxUserMessageBytes or reaches past what can be read. May throw
// std::bad_alloc for a count within the limit.
std::optional<UserMessage> read_user_message(UserMessageSource& source, std::uint64_t address);

}  // namespace kv
