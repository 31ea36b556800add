// Helpers for native tests that run Ruby code in the embedded VM.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/ruby.hpp"

namespace kvtest {

// Evaluates Ruby code; a Ruby exception fails the test and answers nil.
inline VALUE eval(const char* code) {
    int state = 0;
    VALUE result = rb_eval_string_protect(code, &state);
    if (state != 0) {
        VALUE err = rb_errinfo();
        rb_set_errinfo(Qnil);
        VALUE text = rb_funcall(err, rb_intern("full_message"), 0);
        ADD_FAILURE() << "Ruby raised: " << StringValueCStr(text);
        return Qnil;
    }
    return result;
}

// The exception a block of native code raised: its class name and message;
// empty strings when nothing was raised.
struct Raised {
    std::string klass;
    std::string message;
};

// Runs f under rb_protect. f must not own anything with a destructor while it
// calls Ruby, since a Ruby exception unwinds with a longjmp.
template <typename F>
Raised raised_by(F f) {
    int state = 0;
    rb_protect(
        [](VALUE ctx) -> VALUE {
            (*reinterpret_cast<F*>(ctx))();
            return Qnil;
        },
        reinterpret_cast<VALUE>(&f), &state);
    Raised r;
    if (state != 0) {
        VALUE err = rb_errinfo();
        rb_set_errinfo(Qnil);
        r.klass = rb_obj_classname(err);
        VALUE message = rb_funcall(err, rb_intern("message"), 0);
        r.message = std::string(RSTRING_PTR(message), static_cast<std::size_t>(RSTRING_LEN(message)));
    }
    return r;
}

inline std::string to_std(VALUE str) {
    return std::string(RSTRING_PTR(str), static_cast<std::size_t>(RSTRING_LEN(str)));
}

// Makes sure the host substitute is loaded and the extension's host lookup
// cache is filled with the given host version.
void use_host_version(const char* version);

}  // namespace kvtest
