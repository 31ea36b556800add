/*
 * Builds and reads the byte record that carries one value between processes. The sender asks for
 * the size, provides a buffer of that size and has it filled. The receiver fetches the record
 * piece by piece through a UserMessageSource: the header first, then the field its type calls for,
 * giving up at the first piece that fails. Both sides share the offsets and the byte-wise number
 * helpers, so the layout does not depend on the machine's byte order.
 */
#include "core/user_message.hpp"

#include <cstring>
#include <limits>

namespace kv {

namespace {

// The magic and the type code take 4 bytes each; a byte count, where there is one, takes the next
// 4 and ends at 12.
constexpr std::size_t kHeader = 8;
constexpr std::size_t kCountEnd = 12;

void put_i32(char* out, std::int32_t v) {
    // Shifting is done on the unsigned form so that negative values split cleanly; 1463 (0x5B7) is
    // stored as B7 05 00 00.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t get_i32(const unsigned char* in) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void put_f64(char* out, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

double get_f64(const unsigned char* in) {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// address + offset, when that does not wrap around.
bool at(std::uint64_t address, std::uint64_t offset, std::uint64_t* out) {
    // Comparing against the maximum less the offset avoids the overflowing addition: with offset
    // 8, an address 3 below the maximum is refused.
    if (address > std::numeric_limits<std::uint64_t>::max() - offset) return false;
    *out = address + offset;
    return true;
}

bool read_at(UserMessageSource& source, std::uint64_t address, std::uint64_t offset, void* out, std::size_t n) {
    std::uint64_t where;
    return at(address, offset, &where) && source.read(where, out, n);
}

}  // namespace

std::string_view UserMessage::text() const {
    // The strlen relies on the zero byte that read_user_message appends; a message without bytes
    // has no such terminator, hence the empty check.
    return std::string_view(bytes.data(), bytes.empty() ? 0 : std::strlen(bytes.data()));
}

std::size_t user_message_size(UserDataType type, std::size_t bytes) {
    switch (type) {
        case UserDataType::integer:
            return kCountEnd;
        case UserDataType::real:
            return kHeader + 8;
        default:
            // A 3-byte String takes 12 + 3 + 1 = 16 bytes, while nil, true and false are the
            // header alone.
            return has_bytes(type) ? kCountEnd + bytes + 1 : kHeader;
    }
}

void write_user_message(char* out, UserDataType type, std::int32_t integer, double real, const char* bytes,
                        std::size_t length) {
    put_i32(out, kUserMessageMagic);
    put_i32(out + 4, static_cast<std::int32_t>(type));
    if (type == UserDataType::integer) {
        put_i32(out + kHeader, integer);
    } else if (type == UserDataType::real) {
        put_f64(out + kHeader, real);
    } else if (has_bytes(type)) {
        put_i32(out + kHeader, static_cast<std::int32_t>(length));
        if (length) std::memcpy(out + kCountEnd, bytes, length);
        out[kCountEnd + length] = 0;
    }
}

std::optional<UserMessage> read_user_message(UserMessageSource& source, std::uint64_t address) {
    unsigned char header[kHeader];
    if (!source.read(address, header, kHeader) || get_i32(header) != kUserMessageMagic) return std::nullopt;
    const std::int32_t code = get_i32(header + 4);
    // Checked before the cast, so the enum only ever holds one of its named values.
    if (code < 0 || code > 9) return std::nullopt;
    UserMessage m;
    m.type = static_cast<UserDataType>(code);
    unsigned char field[8];
    if (m.type == UserDataType::integer) {
        if (!read_at(source, address, kHeader, field, 4)) return std::nullopt;
        m.integer = get_i32(field);
    } else if (m.type == UserDataType::real) {
        if (!read_at(source, address, kHeader, field, 8)) return std::nullopt;
        m.real = get_f64(field);
    } else if (has_bytes(m.type)) {
        if (!read_at(source, address, kHeader, field, 4)) return std::nullopt;
        const std::int32_t count = get_i32(field);
        if (count < 0 || static_cast<std::size_t>(count) > kMaxUserMessageBytes) return std::nullopt;
        const auto n = static_cast<std::size_t>(count);
        // The last byte is read first, so a count reaching past the sender's
        // memory costs no allocation.
        char last;
        // For n = 5 this probes offset 12 + 5 - 1 = 16. With n = 0 there is no last byte, and the
        // probe would land inside the count field.
        if (n > 0 && !read_at(source, address, kCountEnd + n - 1, &last, 1)) return std::nullopt;
        // The vector is zero-filled one byte longer than n, and only n bytes are read over it, so
        // the terminator never comes from the sender.
        m.bytes.assign(n + 1, 0);
        if (n > 0 && !read_at(source, address, kCountEnd, m.bytes.data(), n)) return std::nullopt;
    }
    return m;
}

}  // namespace kv
