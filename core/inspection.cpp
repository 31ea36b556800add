// KAVRO.inspect_element and KAVRO.validate_type.

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/kavro_functions.hpp"
#include "core/element_writer.hpp"

namespace kv {

namespace {

VALUE inspect_element(VALUE, VALUE value) { return element_text(value); }

// "A", "A or B", or "A, B, or C" from an Array of class names.
VALUE join_names(VALUE names) {
    const long n = RARRAY_LEN(names);
    VALUE text = rb_str_buf_new(0);
    for (long i = 0; i < n; ++i) {
        if (i > 0) rb_str_cat_cstr(text, n == 2 ? " or " : ", ");
        if (i > 0 && i == n - 1 && n > 2) rb_str_cat_cstr(text, "or ");
        rb_str_append(text, rb_ary_entry(names, i));
    }
    return text;
}

VALUE validate_type(int argc, VALUE* argv, VALUE) {
    check_argc_min(argc, 2);
    VALUE value = argv[0];
    VALUE types;
    if (RB_TYPE_P(argv[1], T_ARRAY)) {
        types = argv[1];  // anything after the Array is ignored
    } else {
        types = rb_ary_new_from_values(argc - 1, argv + 1);
    }
    if (RARRAY_LEN(types) == 0) rb_raise(rb_eTypeError, "Expected at least one type to check against.");

    // Ruby's kind_of? test; one that is neither a class nor a module raises
    // its TypeError there, after the types before it were tried.
    for (long i = 0; i < RARRAY_LEN(types); ++i) {
        if (RTEST(rb_obj_is_kind_of(value, rb_ary_entry(types, i)))) return Qnil;
    }

    VALUE names = rb_ary_new_capa(RARRAY_LEN(types));
    for (long i = 0; i < RARRAY_LEN(types); ++i) rb_ary_push(names, rb_class_name(rb_ary_entry(types, i)));
    VALUE message = rb_str_new_cstr("Invalid parameter! Expected ");
    rb_str_append(message, join_names(names));
    rb_str_cat_cstr(message, " but got ");
    rb_str_append(message, rb_class_name(rb_obj_class(value)));
    rb_str_cat_cstr(message, ".");
    rb_exc_raise(rb_exc_new_str(rb_eTypeError, message));
}

const Function kFunctions[] = {
    fn<1>("inspect_element", inspect_element),
    fn<-1>("validate_type", validate_type),
};

}  // namespace

void define_inspection_functions(VALUE mKavro) { define_module_functions(mKavro, kFunctions); }

}  // namespace kv
