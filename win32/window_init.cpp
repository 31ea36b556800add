// KAVRO::Window: defines the module and its functions, topic by topic.
#include "core/modules.hpp"
#include "win32/window.hpp"

namespace kv {

namespace window {

// The Array holds the four edges, not a size: a RECT of 10, 20, 110, 70 gives [10, 20, 110, 70],
// and the width is 110 - 10 = 100.
VALUE rect_value(const RECT& r) {
    return rb_ary_new_from_args(4, INT2NUM(r.left), INT2NUM(r.top), INT2NUM(r.right), INT2NUM(r.bottom));
}

VALUE point_value(LONG x, LONG y) { return rb_ary_new_from_args(2, INT2NUM(x), INT2NUM(y)); }

}  // namespace window

// The module must exist first, since every call below adds its table of functions to that same
// mWindow.
void init_window(VALUE mKavro) {
    VALUE mWindow = rb_define_module_under(mKavro, "Window");
    window::define_state_functions(mWindow);
    window::define_identity_functions(mWindow);
    window::define_geometry_functions(mWindow);
    window::define_message_functions(mWindow);
    window::define_appearance_functions(mWindow);
    window::define_enumeration_functions(mWindow);
    window::define_input_method_functions(mWindow);
}

}  // namespace kv
