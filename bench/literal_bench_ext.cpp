// A bench-only Ruby extension that exposes the literal reader, which the
// product reaches only from user messages: KavroLiteralBench.read(text)
// answers the value, or raises ArgumentError when the reader refuses the text.
// bench/inspect_bench.rb compiles it from the product's own sources.

#include <string_view>

#include "core/literal_value.hpp"

namespace {

VALUE read(VALUE, VALUE text) {
    StringValue(text);
    VALUE value =
        kv::literal_value(std::string_view(RSTRING_PTR(text), static_cast<std::size_t>(RSTRING_LEN(text))));
    RB_GC_GUARD(text);
    if (value == Qundef) rb_raise(rb_eArgError, "not a literal");
    return value;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Init_kavro_literal_bench() {
    VALUE m = rb_define_module("KavroLiteralBench");
    rb_define_module_function(m, "read", read, 1);
}
