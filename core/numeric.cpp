// KAVRO's small numeric helpers: clamp, min, max and sign of reals and of
// integers, rounding to decimal places, and the boolean test.
//
// The comparisons are written so that equal values and NaN give fixed
// answers: a NaN compares false, so it takes the "else" side of each.
// Arguments are converted from the last to the first.

#include <cmath>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/kavro_functions.hpp"
#include "core/host_cache.hpp"

namespace kv {

namespace {

// A real argument: the value's own to_f, then Ruby's Float conversion, so
// nil reads as 0.0 and a String as the number it begins with.
double real_arg(VALUE value) { return NUM2DBL(rb_funcall(value, host.ids.to_f, 0)); }

VALUE clamp_real(VALUE, VALUE value, VALUE min, VALUE max) {
    const double hi = real_arg(max);
    const double lo = real_arg(min);
    const double v = real_arg(value);
    const double c = v > lo ? v : lo;
    return DBL2NUM(c < hi ? c : hi);
}

VALUE min_real(VALUE, VALUE a, VALUE b) {
    const double y = real_arg(b);
    const double x = real_arg(a);
    return DBL2NUM(x < y ? x : y);
}

VALUE max_real(VALUE, VALUE a, VALUE b) {
    const double y = real_arg(b);
    const double x = real_arg(a);
    return DBL2NUM(x > y ? x : y);
}

VALUE sign_real(VALUE, VALUE value) { return INT2FIX(0.0 > real_arg(value) ? -1 : 1); }

VALUE clamp_int(VALUE, VALUE value, VALUE min, VALUE max) {
    const std::int64_t hi = arg_i64(max);
    const std::int64_t lo = arg_i64(min);
    const std::int64_t v = arg_i64(value);
    const std::int64_t c = v < lo ? lo : v;
    return LL2NUM(c < hi ? c : hi);
}

VALUE min_int(VALUE, VALUE a, VALUE b) {
    const std::int64_t y = arg_i64(b);
    const std::int64_t x = arg_i64(a);
    return LL2NUM(x < y ? x : y);
}

VALUE max_int(VALUE, VALUE a, VALUE b) {
    const std::int64_t y = arg_i64(b);
    const std::int64_t x = arg_i64(a);
    return LL2NUM(x < y ? y : x);
}

VALUE sign_int(VALUE, VALUE value) { return INT2FIX(arg_i64(value) < 0 ? -1 : 1); }

// 10^-10 .. 10^10, each the double nearest the power of ten; 10^d is entry 10 + d.
constexpr double kPowersOfTen[21] = {1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                     1e1,   1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10};

// Half away from zero on the scaled value, then scaled back by a
// multiplication with 10^-digits.
VALUE round_value(int argc, VALUE* argv, VALUE) {
    check_argc(argc, 1, 2);
    int digits = argc == 2 ? arg_i32(argv[1]) : 0;
    if (digits < 0) digits = 0;
    if (digits > 10) digits = 10;
    const double s = real_arg(argv[0]) * kPowersOfTen[10 + digits];
    const double r = std::floor(std::fabs(s) + 0.5);
    const double sign = s > 0.0 ? 1.0 : (s < 0.0 ? -1.0 : 0.0);
    return DBL2NUM(r * sign * kPowersOfTen[10 - digits]);
}

VALUE is_bool(VALUE, VALUE value) { return value == Qtrue || value == Qfalse ? Qtrue : Qfalse; }

const Function kFunctions[] = {
    fn<3>("clamp_real", clamp_real),
    fn<2>("min_real", min_real),
    fn<2>("max_real", max_real),
    fn<1>("sign_real", sign_real),
    fn<3>("clamp_int", clamp_int),
    fn<2>("min_int", min_int),
    fn<2>("max_int", max_int),
    fn<1>("sign_int", sign_int),
    fn<-1>("round", round_value),
    fn<1>("is_bool?", is_bool),
    fn<1>("is_boolean?", is_bool),
};

}  // namespace

void define_numeric_functions(VALUE mKavro) { define_module_functions(mKavro, kFunctions); }

}  // namespace kv
