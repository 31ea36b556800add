// Fuzz target of the literal reader (built by tools/fuzz.sh with libFuzzer,
// AddressSanitizer and UBSan).
//
// Besides running the reader on any bytes, it checks that an accepted text
// means what it says: the tree is written out again in the writer's forms
// (Strings and Symbol names in quotes with escapes, Floats as Float#to_s
// writes them), and that text must be accepted and read back as the same tree.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/literal_reader.hpp"

namespace {

using kv::LiteralNode;

// Float#to_s: the shortest digits that read back as the same double, written
// plainly when the decimal point falls among the first 16 digits, up to 15
// places after them (padded with zeros) or at most three zeros before them,
// else as d.ddde+XX.
void write_float(double d, std::string& out) {
    if (std::isnan(d)) {
        out += "0.0/0.0";
        return;
    }
    if (std::isinf(d)) {
        out += d > 0 ? "1.0/0.0" : "-1.0/0.0";
        return;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string sci(buf, r.ptr);  // [-]d[.ddd]e[+-]xx
    std::string sign;
    if (sci[0] == '-') {
        sign = "-";
        sci.erase(0, 1);
    }
    const std::size_t e = sci.find('e');
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::atoi(sci.c_str() + e + 1);
    const int decpt = exponent + 1;  // digits before the decimal point
    out += sign;
    const int count = static_cast<int>(digits.size());
    if (decpt > 0 && (decpt <= 15 || (decpt == 16 && count > 16))) {
        if (count <= decpt) {
            out += digits + std::string(static_cast<std::size_t>(decpt) - digits.size(), '0') + ".0";
        } else {
            out += digits.substr(0, static_cast<std::size_t>(decpt)) + "." +
                   digits.substr(static_cast<std::size_t>(decpt));
        }
    } else if (decpt > -4 && decpt <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-decpt), '0') + digits;
    } else {
        out += digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0");
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    }
}

void write_string(const std::string& bytes, std::string& out) {
    out += '"';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '#') {
            out += "\\#";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void write(const LiteralNode& n, std::string& out) {
    using Kind = LiteralNode::Kind;
    switch (n.kind) {
        case Kind::nil:
            out += "nil";
            return;
        case Kind::true_:
            out += "true";
            return;
        case Kind::false_:
            out += "false";
            return;
        case Kind::integer:
            out += n.text;
            return;
        case Kind::float_:
            write_float(n.number, out);
            return;
        case Kind::string:
            write_string(n.text, out);
            return;
        case Kind::symbol:
            // Always in quotes: a name read bare must read back the same so.
            out += ':';
            write_string(n.text, out);
            return;
        case Kind::array:
            out += '[';
            for (std::size_t i = 0; i < n.items.size(); ++i) {
                if (i > 0) out += ", ";
                write(n.items[i], out);
            }
            out += ']';
            return;
        case Kind::hash:
            out += '{';
            for (std::size_t i = 0; i + 1 < n.items.size(); i += 2) {
                if (i > 0) out += ", ";
                write(n.items[i], out);
                out += " => ";
                write(n.items[i + 1], out);
            }
            out += '}';
            return;
    }
}

bool same(const LiteralNode& a, const LiteralNode& b) {
    if (a.kind != b.kind || a.text != b.text || a.items.size() != b.items.size()) return false;
    if (a.kind == LiteralNode::Kind::float_ &&
        !(std::isnan(a.number) ? std::isnan(b.number)
                               : std::memcmp(&a.number, &b.number, sizeof(double)) == 0))
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!same(a.items[i], b.items[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tree = kv::read_literal(text);
    if (!tree) return 0;
    std::string again;
    write(*tree, again);
    const auto reread = kv::read_literal(again);
    if (!reread || !same(*tree, *reread)) {
        std::fprintf(stderr, "accepted text reads back differently when written again:\n%s\n", again.c_str());
        std::abort();
    }
    return 0;
}
