// The user message record: built by the sender, read back out of the
// sender's memory by the receiver, and never trusted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/user_message.hpp"

using kv::UserDataType;

namespace {

// The sender's memory: bytes at a base address; reads outside them fail.
// Every read asked for is noted.
class Memory : public kv::UserMessageSource {
  public:
    Memory(std::string bytes, std::uint64_t base = 0x10000) : bytes_(std::move(bytes)), base_(base) {}
    bool read(std::uint64_t address, void* out, std::size_t n) override {
        // Noted before the bounds check, so reads that fail are in the list as well.
        asked.push_back(n);
        // Offsets are compared, not end addresses, so no sum can overflow even with a base near
        // the top of the address space. With 16 bytes, a read of 4 at offset 12 succeeds (4 is not
        // above 16 - 12) and a read of 5 fails.
        if (address < base_ || address - base_ > bytes_.size() || n > bytes_.size() - (address - base_))
            return false;
        std::memcpy(out, bytes_.data() + (address - base_), n);
        return true;
    }
    std::uint64_t base() const { return base_; }
    std::vector<std::size_t> asked;

  private:
    std::string bytes_;
    std::uint64_t base_;
};

std::string record(UserDataType type, std::int32_t integer = 0, double real = 0, const std::string& bytes = "") {
    // The 0x7f filling makes a byte that the writer leaves unset show up when the record is
    // compared with the expected bytes.
    std::string out(kv::user_message_size(type, bytes.size()), '\x7f');
    kv::write_user_message(&out[0], type, integer, real, bytes.data(), bytes.size());
    return out;
}

// Little-endian fields by hand, for records no sender of ours writes.
std::string le32(std::int32_t v) {
    std::string out(4, 0);
    // The shift works on the unsigned value, so negative numbers come out in two's complement: -5
    // gives FB FF FF FF.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

std::optional<kv::UserMessage> read(const std::string& bytes) {
    // The source is gone once this returns, so the callers can look at the result only because the
    // message keeps its own bytes.
    Memory m(bytes);
    return kv::read_user_message(m, m.base());
}

TEST(UserMessage, EachTypeHasItsLayoutAndReadsBack) {
    // The shortest record is the 8-byte header alone: the magic number 1463, then the type.
    EXPECT_EQ(le32(1463) + le32(0), record(UserDataType::nil));
    EXPECT_EQ(le32(1463) + le32(3) + le32(-5), record(UserDataType::integer, -5));
    EXPECT_EQ(16u, record(UserDataType::real, 0, 0.5).size());
    // Byte records add a 4-byte count and one closing zero that the count leaves out: 8 + 4 + 0 +
    // 1 = 13 bytes here, 16 for "abc" below.
    EXPECT_EQ(le32(1463) + le32(6) + le32(0) + std::string(1, '\0'), record(UserDataType::string));
    EXPECT_EQ(13u + 3, record(UserDataType::symbol, 0, 0, "abc").size());

    EXPECT_EQ(UserDataType::true_, read(record(UserDataType::true_))->type);
    EXPECT_EQ(-5, read(record(UserDataType::integer, -5))->integer);
    EXPECT_EQ(0.5, read(record(UserDataType::real, 0, 0.5))->real);
    // Thirty digits are more than 64 bits can hold, so such an integer travels as text.
    const std::string digits = "123456789012345678901234567890";
    EXPECT_EQ(digits, read(record(UserDataType::big_integer, 0, 0, digits))->text());
}

TEST(UserMessage, BytesKeepTheirZerosAndGetAZeroOfTheReceiversOwn) {
    // The length is given because a string built from the bare literal would end at the first
    // zero.
    const std::string with_zeros("a\0b\0", 4);
    auto m = read(record(UserDataType::string, 0, 0, with_zeros));
    ASSERT_TRUE(m);
    EXPECT_EQ(with_zeros, std::string(m->all_bytes()));
    EXPECT_EQ("a", std::string(m->text()));
    // The sender's closing byte is not read: whatever it is, the text ends.
    std::string unterminated = record(UserDataType::symbol, 0, 0, "name");
    unterminated.back() = 'X';
    m = read(unterminated);
    ASSERT_TRUE(m);
    EXPECT_EQ("name", std::string(m->text()));
    // Four letters and the zero the reader adds. The sender's 'X' has not taken its place.
    EXPECT_EQ(5u, m->bytes.size());
    EXPECT_EQ(0, m->bytes.back());

    m = read(record(UserDataType::string));
    ASSERT_TRUE(m);
    EXPECT_EQ(0u, m->length());
    EXPECT_EQ("", std::string(m->text()));
}

TEST(UserMessage, HostileRecordsAreRefused) {
    // A correct magic number, so that the cases built on it get as far as the fields behind it.
    const std::string head = le32(1463);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"bad magic", le32(1464) + le32(0)},
        {"short header", head + std::string(3, '\0')},
        {"unknown type", head + le32(10)},
        {"negative type", head + le32(-1)},
        {"integer cut short", head + le32(3) + std::string(3, '\0')},
        {"float cut short", head + le32(4) + std::string(7, '\0')},
        {"count cut short", head + le32(6) + std::string(3, '\0')},
        {"negative count", head + le32(6) + le32(-1) + "abc"},
        {"count above the limit", head + le32(8) + le32(static_cast<std::int32_t>(kv::kMaxUserMessageBytes + 1))},
        {"bytes cut short", head + le32(6) + le32(10) + "abc"},
    };
    for (const Case& c : cases) EXPECT_FALSE(read(c.bytes)) << c.what;
}

TEST(UserMessage, ACountBeyondTheSendersMemoryIsRefusedBeforeAnyAllocation) {
    Memory m(le32(1463) + le32(6) + le32(0x7FFFFFFF) + "abc");
    EXPECT_FALSE(kv::read_user_message(m, m.base()));
    m.asked.clear();
    // This count passes the limit check, as the third read below shows. That read asks for one
    // byte far behind the 15 that exist, and its failure ends the matter.
    Memory big(le32(1463) + le32(6) + le32(200000000) + "abc");
    EXPECT_FALSE(kv::read_user_message(big, big.base()));
    // Header, count, then the last byte: never the whole count.
    EXPECT_EQ((std::vector<std::size_t>{8, 4, 1}), big.asked);
}

TEST(UserMessage, AnAddressThatWouldWrapAroundIsRefused) {
    const std::string r = record(UserDataType::string, 0, 0, "abc");
    // Ten addresses are left from this base to the top. The header fits at offsets 0 to 7, the
    // count at offset 8 already runs over the end, and the text at offset 12 would wrap around to
    // address 2.
    Memory m(r, UINT64_MAX - 9);
    EXPECT_FALSE(kv::read_user_message(m, UINT64_MAX - 9));
}

}  // namespace
