// Registration of Ruby-visible functions, checked by the compiler.
//
// A table entry states the Ruby argument count next to the C++ function:
//
//     fn<2>("scale_point", geometry::scale_point)
//
// and the count is checked against the function's own signature. A count of
// N needs VALUE f(VALUE self, VALUE a1, ..., VALUE aN); a count of -1 needs
// VALUE f(int argc, VALUE* argv, VALUE self) (the function checks its own
// range of counts). An entry whose count and function disagree does not
// compile, e.g. fn<3>("scale_point", geometry::scale_point) stops the build with
// "the Ruby argument count must equal the function's VALUE parameters after self".
#pragma once

#include <cstddef>
#include <type_traits>

#include "core/ruby.hpp"

namespace kv {

struct Function {
    const char* name;
    VALUE (*function)(ANYARGS);
    int argc;
};

namespace define_detail {
template <typename... A>
constexpr bool all_values() {
    return (std::is_same_v<A, VALUE> && ...);
}
}  // namespace define_detail

template <int N, typename... A>
Function fn(const char* name, VALUE (*function)(A...)) {
    if constexpr (N == -1) {
        static_assert(std::is_same_v<void(A...), void(int, VALUE*, VALUE)> ||
                          std::is_same_v<void(A...), void(int, const VALUE*, VALUE)>,
                      "a count of -1 needs VALUE f(int argc, VALUE* argv, VALUE self)");
    } else {
        static_assert(N >= 0 && N <= 15, "Ruby takes fixed counts from 0 to 15");
        static_assert(define_detail::all_values<A...>(), "every parameter of a fixed-count function is a VALUE");
        static_assert(sizeof...(A) == static_cast<std::size_t>(N) + 1,
                      "the Ruby argument count must equal the function's VALUE parameters after self");
    }
    return Function{name, reinterpret_cast<VALUE (*)(ANYARGS)>(function), N};
}

// Defines each function of the table as a module function of module.
template <std::size_t Count>
void define_module_functions(VALUE module, const Function (&table)[Count]) {
    // The parenthesised name calls the function itself: Ruby's macro of the
    // same name wants the count as a compile-time constant.
    for (const Function& f : table) (rb_define_module_function)(module, f.name, f.function, f.argc);
}

// Defines each function of the table as a public method of klass.
template <std::size_t Count>
void define_methods(VALUE klass, const Function (&table)[Count]) {
    for (const Function& f : table) (rb_define_method)(klass, f.name, f.function, f.argc);
}

}  // namespace kv
