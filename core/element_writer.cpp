#include "core/element_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/host_cache.hpp"
#include "core/literal_reader.hpp"
#include "core/protect.hpp"

namespace kv {

namespace {

int utf8_index() {
    static const int index = rb_enc_find_index("UTF-8");
    return index;
}

// The encoding String#inspect writes its result in: Ruby keeps a String's
// printable characters as they are when it is the String's own.
int result_encoding_index() {
    rb_encoding* result = rb_default_internal_encoding();
    if (result == nullptr) result = rb_default_external_encoding();
    return rb_enc_to_index(result);
}

// Whether str is ASCII text in an encoding that contains ASCII.
bool ascii_text(VALUE str, int encoding) {
    return rb_enc_asciicompat(rb_enc_from_index(encoding)) && rb_enc_str_asciionly_p(str);
}

// Whether the bytes of str are its text in UTF-8 as well: in UTF-8 itself, in
// US-ASCII or the byte encoding (whose bytes are taken as they are), or ASCII.
bool text_is_utf8_bytes(VALUE str, int encoding) {
    return encoding == utf8_index() || encoding == rb_usascii_encindex() ||
           encoding == rb_ascii8bit_encindex() || ascii_text(str, encoding);
}

// Whether text arrives as a value equal to itself (the receiver tags it
// UTF-8): so in UTF-8, or ASCII.
bool arrives_as_itself(VALUE str, int encoding) { return encoding == utf8_index() || ascii_text(str, encoding); }

VALUE converted_to_utf8(VALUE str) {
    return rb_str_encode(str, rb_enc_from_encoding(rb_utf8_encoding()), 0, Qnil);
}

// ---- Numbers as text ------------------------------------------------------

// "00" "01" ... "99": two digits per step.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal text of v at out (at most 20 bytes); answers the end.
char* write_int64(char* out, std::int64_t v) {
    std::uint64_t u = static_cast<std::uint64_t>(v);
    if (v < 0) {
        *out++ = '-';
        u = 0 - u;
    }
    char digits[20];
    char* d = digits + sizeof digits;
    while (u >= 100) {
        const unsigned pair = static_cast<unsigned>(u % 100) * 2;
        u /= 100;
        *--d = kDigitPairs[pair + 1];
        *--d = kDigitPairs[pair];
    }
    if (u >= 10) {
        const unsigned pair = static_cast<unsigned>(u) * 2;
        *--d = kDigitPairs[pair + 1];
        *--d = kDigitPairs[pair];
    } else {
        *--d = static_cast<char>('0' + u);
    }
    const std::size_t n = static_cast<std::size_t>(digits + sizeof digits - d);
    std::memcpy(out, d, n);
    return out + n;
}

// The longest text write_float makes: "-", 17 digits, ".", and "e-308", or
// "0.000" and 17 digits, or 16 digits and ".0".
constexpr long kFloatTextMax = 32;

// Float#to_s of a finite double: its shortest round-trip digits, written
// plainly when the decimal point falls among the digits within 16 of the
// start (ddd.ddd), after them within 15 (ddd000.0), or at most three zeros
// before them (0.000ddd), and as d.ddde+XX otherwise. The infinities and
// not-a-number are written as the quotients that stand for them.
char* write_float(char* out, double d) {
    if (std::isnan(d)) {
        std::memcpy(out, "0.0/0.0", 7);
        return out + 7;
    }
    if (std::isinf(d)) {
        if (d < 0) *out++ = '-';
        std::memcpy(out, "1.0/0.0", 7);
        return out + 7;
    }
    // Shortest digits in scientific form: [-]d[.ddd]e(+|-)x[x[x]].
    char sci[40];
    const std::to_chars_result r = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    const char* p = sci;
    if (*p == '-') {
        *out++ = '-';
        ++p;
    }
    char digits[20];
    int n = 0;
    digits[n++] = *p++;
    if (*p == '.') {
        for (++p; *p != 'e'; ++p) digits[n++] = *p;
    }
    ++p;  // 'e'
    const bool negative_exponent = *p++ == '-';
    int exponent = 0;
    for (; p < r.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative_exponent) exponent = -exponent;
    const int decpt = exponent + 1;  // digits before the decimal point

    if (decpt > 0 && decpt < n && decpt <= 16) {
        std::memcpy(out, digits, static_cast<std::size_t>(decpt));
        out += decpt;
        *out++ = '.';
        std::memcpy(out, digits + decpt, static_cast<std::size_t>(n - decpt));
        return out + (n - decpt);
    }
    if (decpt > 0 && decpt >= n && decpt <= 15) {
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        out += n;
        for (int i = n; i < decpt; ++i) *out++ = '0';
        *out++ = '.';
        *out++ = '0';
        return out;
    }
    if (decpt > -4 && decpt <= 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = decpt; i < 0; ++i) *out++ = '0';
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        return out + n;
    }
    *out++ = digits[0];
    *out++ = '.';
    if (n > 1) {
        std::memcpy(out, digits + 1, static_cast<std::size_t>(n - 1));
        out += n - 1;
    } else {
        *out++ = '0';
    }
    *out++ = 'e';
    int e = decpt - 1;
    *out++ = e < 0 ? '-' : '+';
    if (e < 0) e = -e;
    if (e >= 100) {
        *out++ = static_cast<char>('0' + e / 100);
        e %= 100;
    }
    *out++ = kDigitPairs[e * 2];
    *out++ = kDigitPairs[e * 2 + 1];
    return out;
}

// ---- String#inspect ---------------------------------------------------------

// How String#inspect treats an ASCII byte: kept, escaped with a letter (\n),
// escaped with a backslash before it (\" \\), or written as a code (\x01,
// \u0001). '#' is kept unless an interpolation would follow it.
enum : unsigned char { kKeep, kLetter, kBackslash, kCode, kHash };

struct AsciiClasses {
    unsigned char cls[128];
    char letter[128];
    constexpr AsciiClasses() : cls(), letter() {
        for (int c = 0; c < 128; ++c) cls[c] = (c < 0x20 || c == 0x7F) ? kCode : kKeep;
        const char* from = "\n\r\t\f\v\b\a\x1B";
        const char* to = "nrtfvbae";
        for (int i = 0; from[i] != 0; ++i) {
            cls[static_cast<unsigned char>(from[i])] = kLetter;
            letter[static_cast<unsigned char>(from[i])] = to[i];
        }
        cls['"'] = kBackslash;
        cls['\\'] = kBackslash;
        cls['#'] = kHash;
    }
};
constexpr AsciiClasses kAscii;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The length of the well-formed UTF-8 character at p (1 to 4), or 0 when the
// bytes there are no character: the same test Ruby's UTF-8 makes.
int utf8_char_length(const unsigned char* p, const unsigned char* end, std::uint32_t* cp) {
    const unsigned char c = p[0];
    int len;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        *cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        *cp = c & 0x0Fu;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        *cp = c & 0x07u;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (end - p < len) return 0;
    if (p[1] < lo || p[1] > hi) return 0;
    for (int k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        *cp = (*cp << 6) | (p[k] & 0x3Fu);
    }
    return len;
}

// ---- The write ----------------------------------------------------------------

// One write. It lives on the machine stack and owns nothing, so a Ruby
// exception from anywhere inside the write simply abandons it; the Arrays and
// Hashes being written stay on the stack, where the garbage collector sees
// them (and pins them).
//
// Text goes straight into the target String's buffer: [base, cursor) is
// written, [cursor, limit) is room. The target's length is brought up to date
// (flush) before Ruby code that might see the target runs, and the buffer is
// looked up again afterwards (reload).
class Writer {
  public:
    // For transfer, text in an encoding without a UTF-8 form raises Ruby's
    // conversion error; otherwise it is written as String#inspect gives it.
    Writer(VALUE target, bool for_transfer) : target_(target), for_transfer_(for_transfer) { reload(); }

    // What the text alone cannot show (see TransferNotes).
    TransferNotes notes() const { return TransferNotes{unsure_, pairs_}; }

    void finish() {
        flush();
        // The bytes were written behind Ruby's back: what it knew of them is stale.
        ENC_CODERANGE_CLEAR(target_);
    }

    void write(VALUE value) {
        if (RB_FIXNUM_P(value)) {
            // FIXNUM_MAX is LONG_MAX / 2, so a Fixnum fits a long on every platform.
            room(21);
            cursor_ = write_int64(cursor_, static_cast<std::int64_t>(FIX2LONG(value)));
        } else if (RB_FLOAT_TYPE_P(value)) {
            room(kFloatTextMax);
            cursor_ = write_float(cursor_, rb_float_value(value));
        } else if (RB_SYMBOL_P(value)) {
            write_symbol(value);
        } else if (NIL_P(value)) {
            put("nil", 3);
        } else if (value == Qtrue) {
            put("true", 4);
        } else if (value == Qfalse) {
            put("false", 5);
        } else if (RB_TYPE_P(value, T_STRING)) {
            write_string(value);
        } else if (RB_TYPE_P(value, T_ARRAY)) {
            write_array(value);
        } else if (RB_TYPE_P(value, T_HASH)) {
            write_hash(value);
        } else if (RB_TYPE_P(value, T_BIGNUM)) {
            put(rb_big2str(value, 10));
        } else {
            flush();
            raise_unsupported(value);
        }
    }

  private:
    friend VALUE kv::describe_element(VALUE value);

    VALUE target_;
    bool for_transfer_;
    bool unsure_ = false;  // the text may not read back as the value written
    long pairs_ = 0;       // Hash pairs written
    int in_key_ = 0;       // Hash keys being written, outermost first
    int result_index_ = -1;  // result_encoding_index(), looked up once per write
    // Static Symbols already written bare with an ASCII name in this write,
    // and their names: most Symbols a plug-in sends, the keys of its records
    // above all, come again and again.
    struct BareSymbol {
        VALUE symbol, name;
    };
    static constexpr std::size_t kBareSymbols = 64;  // the top 6 bits of a hash
    BareSymbol bare_symbols_[kBareSymbols] = {};
    char* base_ = nullptr;
    char* cursor_ = nullptr;
    char* limit_ = nullptr;
    // Whether String#inspect and Hash#keys are Ruby's own, so that plain
    // Strings and Hashes may be written without calling them: looked up once
    // per write, when first needed.
    enum class Builtin : signed char { unknown, yes, no };
    Builtin string_inspect_ = Builtin::unknown;
    Builtin hash_keys_ = Builtin::unknown;
    int depth_ = 0;  // containers open, outermost first in path_
    VALUE path_[kMaxLiteralDepth];

    // ---- the buffer

    void flush() { rb_str_set_len(target_, static_cast<long>(cursor_ - base_)); }

    void reload() {
        rb_str_modify(target_);  // a target frozen or shared meanwhile is refused or made our own
        base_ = RSTRING_PTR(target_);
        cursor_ = base_ + RSTRING_LEN(target_);
        limit_ = base_ + rb_str_capacity(target_);
    }

    static bool builtin(Builtin& known, VALUE klass, ID method) {
        if (known == Builtin::unknown) known = rb_method_basic_definition_p(klass, method) ? Builtin::yes : Builtin::no;
        return known == Builtin::yes;
    }

    // Makes room for n more bytes, at least doubling the buffer.
    void room(long n) {
        if (limit_ - cursor_ >= n) return;
        const long length = static_cast<long>(cursor_ - base_);
        const long capacity = static_cast<long>(limit_ - base_);
        long expand = capacity > n ? capacity : n;
        if (expand < 256) expand = 256;
        flush();
        rb_str_modify_expand(target_, expand);
        base_ = RSTRING_PTR(target_);
        cursor_ = base_ + length;
        limit_ = base_ + rb_str_capacity(target_);
    }

    void put(char c) {
        room(1);
        *cursor_++ = c;
    }

    void put(const char* bytes, long n) {
        room(n);
        std::memcpy(cursor_, bytes, static_cast<std::size_t>(n));
        cursor_ += n;
    }

    // The bytes of a String whatever its encoding: the text is not transcoded.
    void put(VALUE str) {
        put(RSTRING_PTR(str), RSTRING_LEN(str));
        RB_GC_GUARD(str);
    }

    // Around Ruby code that may run methods of the values, and so anything.
    template <typename F>
    VALUE calling_ruby(F f) {
        flush();
        VALUE result = f();
        reload();
        return result;
    }

    // ---- Strings

    void write_string(VALUE str) {
        const VALUE klass = RBASIC_CLASS(str);
        const bool own_inspect = klass == rb_cString ? !builtin(string_inspect_, rb_cString, host.ids.inspect)
                                                     : !rb_method_basic_definition_p(klass, host.ids.inspect);
        if (own_inspect) {
            // A String with an inspect of its own (in its class or its own
            // methods): ask it. What it writes is its own affair.
            unsure_ = true;
            put(calling_ruby([&] { return rb_inspect(str); }));
            return;
        }
        const int encoding = rb_enc_get_index(str);
        if (in_key_ > 0 && !arrives_as_itself(str, encoding)) unsure_ = true;
        write_text(str, encoding);
    }

    // A String's text (or a Symbol's name) in quotes, in String#inspect's
    // notation. Text whose bytes are not its text in UTF-8 is written in UTF-8,
    // the encoding the reader gives it: its characters in UTF-8, as escapes or,
    // where String#inspect keeps them (in the result encoding, when that is
    // the text's own), as they are. So the reader gives back the same text.
    void write_text(VALUE str, int encoding) {
        if (encoding == utf8_index()) {
            write_inspected(str, true, result_index() == encoding);
        } else if (text_is_utf8_bytes(str, encoding)) {
            write_inspected(str, false, false);
        } else {
            VALUE text = in_utf8(str);
            if (NIL_P(text)) {
                put(rb_str_inspect(str));  // no UTF-8 form: as Ruby inspects it
            } else {
                write_inspected(text, true, result_index() == encoding);
            }
        }
    }

    // str's text in UTF-8. Without a UTF-8 form (bytes that are no text in
    // its encoding, characters UTF-8 lacks, no converter): for transfer,
    // Ruby's conversion error; otherwise nil.
    VALUE in_utf8(VALUE str) {
        if (for_transfer_) return calling_ruby([&] { return converted_to_utf8(str); });
        VALUE text = calling_ruby([&] { return rb_str_conv_enc(str, rb_enc_get(str), rb_utf8_encoding()); });
        return rb_enc_get_index(text) == utf8_index() ? text : Qnil;
    }

    int result_index() {
        if (result_index_ < 0) result_index_ = result_encoding_index();
        return result_index_;
    }

    // ---- Symbols

    // ":" and the name, bare where Symbol#inspect writes it bare and the
    // reader reads it back so, else in quotes as a String's text.
    void write_symbol(VALUE sym) {
        BareSymbol* known = nullptr;
        if (RB_STATIC_SYM_P(sym)) {
            // Fibonacci hashing: the low bits of a Symbol's ID are its kind.
            known = &bare_symbols_[(static_cast<std::uint64_t>(sym) * 0x9E3779B97F4A7C15ull) >> 58];
            if (known->symbol == sym) {
                put(':');
                put(known->name);
                return;
            }
        }
        VALUE name = rb_sym2str(sym);
        const int encoding = rb_enc_get_index(name);
        if (in_key_ > 0 && !arrives_as_itself(name, encoding)) unsure_ = true;
        VALUE text = name;
        if (!text_is_utf8_bytes(name, encoding)) {
            text = in_utf8(name);
            if (NIL_P(text)) {
                put(':');
                put(rb_str_inspect(name));  // no UTF-8 form: as Ruby inspects it
                return;
            }
        }
        const bool utf8 = rb_enc_get_index(text) == utf8_index();
        const bool keep_printable = utf8 && result_index() == encoding;
        put(':');
        if (bare_name(text, keep_printable)) {
            put(text);
            if (known != nullptr && text == name && rb_enc_str_asciionly_p(name)) *known = BareSymbol{sym, name};
        } else {
            write_inspected(text, utf8, keep_printable);
        }
        RB_GC_GUARD(name);
    }

    // Whether a Symbol's name goes bare after the colon: Ruby writes it so
    // (an identifier, operator, variable name and the like, with nothing it
    // would escape), and the reader reads it back so: none of its bytes ends
    // a bare name (Ruby writes :$, bare), but for the operators [] and []=,
    // which the reader knows, and it does not begin with a quote (Ruby writes
    // the name "= bare, as :"=). Beyond ASCII only a UTF-8 name whose
    // characters Ruby keeps as they are.
    static bool bare_name(VALUE name, bool keep_printable) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(RSTRING_PTR(name));
        const long n = RSTRING_LEN(name);
        if ((n == 2 || n == 3) && std::memcmp(p, "[]=", static_cast<std::size_t>(n)) == 0) return true;
        if (n > 0 && p[0] == '"') return false;
        bool ascii = true;
        for (long i = 0; i < n; ++i) {
            const unsigned char c = p[i];
            if (c >= 0x80) {
                ascii = false;
            } else if (ends_bare_symbol(c)) {
                return false;
            }
        }
        rb_encoding* encoding = rb_enc_get(name);
        if (!ascii) {
            if (!keep_printable) return false;
            for (const unsigned char* q = p; q < p + n;) {
                std::uint32_t cp = 0;
                const int len = *q < 0x80 ? 1 : utf8_char_length(q, p + n, &cp);
                if (len == 0 || (len > 1 && !rb_enc_isprint(cp, encoding))) return false;
                q += len;
            }
        }
        return n > 0 && rb_enc_symname2_p(RSTRING_PTR(name), n, encoding);
    }

    void put_code(std::uint32_t c, bool unicode) {
        room(10);
        char* o = cursor_;
        *o++ = '\\';
        if (!unicode) {
            *o++ = 'x';
            *o++ = kHexDigits[(c >> 4) & 15];
            *o++ = kHexDigits[c & 15];
        } else if (c < 0x10000) {
            *o++ = 'u';
            for (int shift = 12; shift >= 0; shift -= 4) *o++ = kHexDigits[(c >> shift) & 15];
        } else {
            *o++ = 'u';
            *o++ = '{';
            int shift = 20;
            while (((c >> shift) & 15) == 0) shift -= 4;
            for (; shift >= 0; shift -= 4) *o++ = kHexDigits[(c >> shift) & 15];
            *o++ = '}';
        }
        cursor_ = o;
    }

    // String#inspect's notation of the bytes of str, written here as Ruby
    // writes it for a String in UTF-8 (unicode) or in US-ASCII or ASCII-8BIT
    // (not): with unicode, characters are escaped as \uXXXX, and printable
    // ones kept as they are when keep_printable; bytes that are no character
    // are written \xHH.
    void write_inspected(VALUE str, bool unicode, bool keep_printable) {
        rb_encoding* utf8 = rb_utf8_encoding();

        const unsigned char* p = reinterpret_cast<const unsigned char*>(RSTRING_PTR(str));
        const unsigned char* const end = p + RSTRING_LEN(str);
        room(RSTRING_LEN(str) + 2);
        *cursor_++ = '"';
        while (p < end) {
            // A run of bytes kept as they are.
            const unsigned char* run = p;
            while (p < end && *p < 0x80 && kAscii.cls[*p] == kKeep) ++p;
            if (p > run) {
                put(reinterpret_cast<const char*>(run), static_cast<long>(p - run));
                if (p == end) break;
            }
            const unsigned char c = *p;
            if (c < 0x80) {
                ++p;
                switch (kAscii.cls[c]) {
                    case kLetter: {
                        const char esc[2] = {'\\', kAscii.letter[c]};
                        put(esc, 2);
                        break;
                    }
                    case kBackslash: {
                        const char esc[2] = {'\\', static_cast<char>(c)};
                        put(esc, 2);
                        break;
                    }
                    case kHash:
                        if (p < end && (*p == '$' || *p == '@' || *p == '{')) {
                            put("\\#", 2);
                        } else {
                            put('#');
                        }
                        break;
                    default:
                        put_code(c, unicode);
                        break;
                }
                continue;
            }
            std::uint32_t cp = 0;
            const int len = unicode ? utf8_char_length(p, end, &cp) : 0;
            if (len == 0) {
                put_code(c, false);  // a byte that is no character: \xHH
                ++p;
            } else if (keep_printable && rb_enc_isprint(cp, utf8)) {
                put(reinterpret_cast<const char*>(p), len);
                p += len;
            } else {
                put_code(cp, true);
                p += len;
            }
        }
        put('"');
        RB_GC_GUARD(str);
    }

    // ---- Arrays and Hashes

    // Enters an Array or Hash: refuses one that is already being written further
    // out (it contains itself), and nesting the reader would not read back.
    void enter(VALUE container) {
        for (int i = 0; i < depth_; ++i) {
            if (path_[i] == container) {
                flush();
                rb_raise(rb_eArgError, "An element of type '%" PRIsVALUE "' contains itself and cannot be written!",
                         rb_obj_as_string(rb_class_of(container)));
            }
        }
        if (depth_ == kMaxLiteralDepth) {
            flush();
            rb_raise(rb_eArgError, "Elements nested deeper than %d levels cannot be written!", kMaxLiteralDepth);
        }
        path_[depth_++] = container;
    }

    void leave() { --depth_; }

    void write_array(VALUE array) {
        enter(array);
        put('[');
        const long length = RARRAY_LEN(array);
        for (long i = 0; i < length; ++i) {
            if (i > 0) put(", ", 2);
            write(rb_ary_entry(array, i));  // nil, should a method on the way shorten the Array
        }
        put(']');
        leave();
    }

    static int collect_key(VALUE key, VALUE, VALUE keys) {
        rb_ary_push(keys, key);
        return ST_CONTINUE;
    }

    void write_hash(VALUE hash) {
        enter(hash);
        VALUE keys;
        if (RBASIC_CLASS(hash) == rb_cHash && builtin(hash_keys_, rb_cHash, host.ids.keys)) {
            // Hash#keys itself, without the call.
            keys = rb_ary_new_capa(static_cast<long>(RHASH_SIZE(hash)));
            rb_hash_foreach(hash, collect_key, keys);
        } else {
            unsure_ = true;  // its own keys may name a key twice
            keys = calling_ruby([&] {
                return rb_convert_type(rb_funcall(hash, host.ids.keys, 0), T_ARRAY, "Array", "to_ary");
            });
        }
        put('{');
        const long count = RARRAY_LEN(keys);
        pairs_ += count;
        for (long i = 0; i < count; ++i) {
            if (i > 0) put(", ", 2);
            VALUE key = rb_ary_entry(keys, i);
            ++in_key_;
            write(key);
            --in_key_;
            put(" => ", 4);
            // Reading with the key may run a default procedure.
            write(calling_ruby([&] { return rb_hash_aref(hash, key); }));
        }
        put('}');
        rb_ary_clear(keys);
        RB_GC_GUARD(keys);
        leave();
    }

    // ---- Refusal

    // The value's to_s for the message, or, when the value has none or its
    // to_s fails, #<its class's name>: the message must not fail itself.
    static VALUE describe(VALUE value) {
        if (rb_respond_to(value, host.ids.to_s)) {
            Protected text = attempt([value] { return rb_obj_as_string(value); });
            if (text.ok()) return text.value;
            // Only what a rescue would catch is replaced; an interrupt, an
            // exit, or a throw, break or return to the caller goes on.
            if (text.exited || !RTEST(rb_obj_is_kind_of(text.error, rb_eStandardError))) resume(text);
            dismiss(text);
        }
        VALUE name = rb_class_name(rb_obj_class(value));  // an anonymous class's inspect
        return rb_sprintf("#<%" PRIsVALUE ">", name);
    }

    [[noreturn]] static void raise_unsupported(VALUE value) {
        VALUE text = describe(value);
        VALUE klass = rb_obj_as_string(rb_class_of(value));  // a singleton class, when the value has one
        rb_raise(rb_eTypeError,
                 "An element, %" PRIsVALUE ", of type '%" PRIsVALUE
                 "' is not supported! Supported types are Nil, Boolean, Fixnum, Float, Bignum, String, Symbol, "
                 "Array, and Hash.",
                 text, klass);
    }
};

static_assert(std::is_trivially_destructible_v<Writer>, "a Ruby exception abandons the Writer without unwinding");

}  // namespace

void append_element(VALUE target, VALUE value) {
    Writer writer(target, false);
    writer.write(value);
    writer.finish();
    RB_GC_GUARD(target);
}

VALUE element_text(VALUE value) {
    VALUE text = rb_str_buf_new(256);
    append_element(text, value);
    rb_enc_associate_index(text, utf8_index());
    return text;
}

VALUE element_text_for_transfer(VALUE value, TransferNotes* notes) {
    VALUE text = rb_str_buf_new(256);
    Writer writer(text, true);
    writer.write(value);
    writer.finish();
    *notes = writer.notes();
    rb_enc_associate_index(text, utf8_index());
    return text;
}

VALUE text_for_transfer(VALUE str) {
    return text_is_utf8_bytes(str, rb_enc_get_index(str)) ? str : converted_to_utf8(str);
}

VALUE describe_element(VALUE value) { return Writer::describe(value); }

}  // namespace kv
