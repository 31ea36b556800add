// Fuzz target of the user message record reader (built by tools/fuzz.sh with
// libFuzzer, AddressSanitizer and UBSan).
//
// The input is the sender's memory, the record at its start. Besides
// running the reader on any bytes, it checks what the receiver relies on: a
// record read back is within the limit, its bytes end in a zero of the
// reader's own, and writing it again gives the bytes it was read from. The
// literal text of Arrays and Hashes goes on to the literal reader, as in
// the receiving host.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/literal_reader.hpp"
#include "core/user_message.hpp"

namespace {

class Memory : public kv::UserMessageSource {
  public:
    Memory(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool read(std::uint64_t address, void* out, std::size_t n) override {
        if (address < kBase || address - kBase > size_ || n > size_ - (address - kBase)) return false;
        std::memcpy(out, data_ + (address - kBase), n);
        return true;
    }
    static constexpr std::uint64_t kBase = 0x7fff0000;

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

void fail(const char* what) {
    std::fprintf(stderr, "user message reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Memory memory(data, size);
    const auto m = kv::read_user_message(memory, Memory::kBase);
    if (!m) return 0;
    if (kv::has_bytes(m->type)) {
        if (m->bytes.empty() || m->bytes.back() != 0) fail("the bytes are not closed by a zero");
        if (m->length() > kv::kMaxUserMessageBytes) fail("more bytes than the limit");
    } else if (!m->bytes.empty()) {
        fail("bytes for a type without bytes");
    }
    const std::size_t n = kv::user_message_size(m->type, m->length());
    std::string again(n, '\0');
    kv::write_user_message(&again[0], m->type, m->integer, m->real, m->bytes.data(), m->length());
    // The closing byte is the writer's own; everything before it was read.
    const std::size_t compared = kv::has_bytes(m->type) ? n - 1 : n;
    if (size < compared || std::memcmp(again.data(), data, compared) != 0) fail("written again, the record differs");
    if (m->type == kv::UserDataType::array || m->type == kv::UserDataType::hash) (void)kv::read_literal(m->all_bytes());
    return 0;
}
