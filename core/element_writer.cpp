#include "core/element_writer.hpp"

#include <cstring>

#include "core/host_cache.hpp"
#include "core/literal_reader.hpp"

namespace kv {

namespace {

// The state of one write. It lives on the machine stack and owns nothing, so
// a Ruby exception from anywhere inside the write simply abandons it; the
// Arrays and Hashes being written stay on the stack, where the garbage
// collector sees them.
struct WriteState {
    VALUE target;
    int depth;  // containers open, outermost first in path
    VALUE path[kMaxLiteralDepth];
};

void cat(VALUE target, const char* text) { rb_str_cat(target, text, static_cast<long>(std::strlen(text))); }

// Appends the bytes of a String whatever its encoding: the text is not transcoded.
void cat(VALUE target, VALUE str) {
    rb_str_cat(target, RSTRING_PTR(str), RSTRING_LEN(str));
    RB_GC_GUARD(str);
}

[[noreturn]] void raise_unsupported(VALUE value) {
    VALUE text = rb_obj_as_string(value);
    VALUE klass = rb_obj_as_string(rb_class_of(value));  // a singleton class, when the value has one
    rb_raise(rb_eTypeError,
             "An element, %" PRIsVALUE ", of type '%" PRIsVALUE
             "' is not supported! Supported types are Nil, Boolean, Fixnum, Float, Bignum, String, Symbol, "
             "Array, and Hash.",
             text, klass);
}

bool starts_with(VALUE str, const char* prefix) {
    const long n = static_cast<long>(std::strlen(prefix));
    return RSTRING_LEN(str) >= n && std::memcmp(RSTRING_PTR(str), prefix, static_cast<std::size_t>(n)) == 0;
}

void write_float(VALUE target, VALUE value) {
    VALUE text = rb_obj_as_string(value);
    if (starts_with(text, "Infinity")) {
        cat(target, "1.0/0.0");
    } else if (starts_with(text, "-Infinity")) {
        cat(target, "-1.0/0.0");
    } else if (starts_with(text, "NaN")) {
        cat(target, "0.0/0.0");
    } else {
        cat(target, text);
    }
}

void write(WriteState* s, VALUE value);

// Enters an Array or Hash: refuses one that is already being written further
// out (it contains itself), and nesting the reader would not read back.
void enter(WriteState* s, VALUE container) {
    for (int i = 0; i < s->depth; ++i) {
        if (s->path[i] == container)
            rb_raise(rb_eArgError,
                     "An element of type '%" PRIsVALUE "' contains itself and cannot be written!",
                     rb_obj_as_string(rb_class_of(container)));
    }
    if (s->depth == kMaxLiteralDepth)
        rb_raise(rb_eArgError, "Elements nested deeper than %d levels cannot be written!", kMaxLiteralDepth);
    s->path[s->depth++] = container;
}

void leave(WriteState* s) { --s->depth; }

void write_array(WriteState* s, VALUE array) {
    enter(s, array);
    cat(s->target, "[");
    const long length = RARRAY_LEN(array);
    for (long i = 0; i < length; ++i) {
        if (i > 0) cat(s->target, ", ");
        write(s, rb_ary_entry(array, i));  // nil, should a to_s on the way shorten the Array
    }
    cat(s->target, "]");
    leave(s);
}

void write_hash(WriteState* s, VALUE hash) {
    enter(s, hash);
    VALUE keys = rb_convert_type(rb_funcall(hash, host.ids.keys, 0), T_ARRAY, "Array", "to_ary");
    cat(s->target, "{");
    const long count = RARRAY_LEN(keys);
    for (long i = 0; i < count; ++i) {
        if (i > 0) cat(s->target, ", ");
        VALUE key = rb_ary_entry(keys, i);
        write(s, key);
        cat(s->target, " => ");
        write(s, rb_hash_aref(hash, key));
    }
    cat(s->target, "}");
    RB_GC_GUARD(keys);
    leave(s);
}

void write(WriteState* s, VALUE value) {
    if (NIL_P(value)) {
        cat(s->target, "nil");
    } else if (value == Qtrue) {
        cat(s->target, "true");
    } else if (value == Qfalse) {
        cat(s->target, "false");
    } else if (RB_INTEGER_TYPE_P(value)) {
        cat(s->target, rb_obj_as_string(value));
    } else if (RB_FLOAT_TYPE_P(value)) {
        write_float(s->target, value);
    } else if (RB_SYMBOL_P(value)) {
        cat(s->target, ":");
        cat(s->target, rb_obj_as_string(value));
    } else if (RB_TYPE_P(value, T_STRING)) {
        cat(s->target, rb_inspect(value));
    } else if (RB_TYPE_P(value, T_ARRAY)) {
        write_array(s, value);
    } else if (RB_TYPE_P(value, T_HASH)) {
        write_hash(s, value);
    } else {
        raise_unsupported(value);
    }
}

int utf8_index() {
    static const int index = rb_enc_find_index("UTF-8");
    return index;
}

}  // namespace

void append_element(VALUE target, VALUE value) {
    WriteState state;
    state.target = target;
    state.depth = 0;
    write(&state, value);
    RB_GC_GUARD(target);
}

VALUE element_text(VALUE value) {
    VALUE text = rb_str_buf_new(0);
    append_element(text, value);
    rb_enc_associate_index(text, utf8_index());
    return text;
}

}  // namespace kv
