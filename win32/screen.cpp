// KAVRO::Screen: the size of the primary screen and of the virtual screen
// that spans every monitor.
#include "core/define.hpp"
#include "core/modules.hpp"
#include "platform/win32.hpp"

namespace kv {
namespace {

VALUE metric_pair(int x, int y) {
    return rb_ary_new_from_args(2, INT2NUM(GetSystemMetrics(x)), INT2NUM(GetSystemMetrics(y)));
}

VALUE resolution(VALUE) { return metric_pair(SM_CXSCREEN, SM_CYSCREEN); }
VALUE virtual_resolution(VALUE) { return metric_pair(SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN); }

const Function kFunctions[] = {
    fn<0>("resolution", resolution),
    fn<0>("virtual_resolution", virtual_resolution),
};

}  // namespace

void init_screen(VALUE mKavro) {
    VALUE mScreen = rb_define_module_under(mKavro, "Screen");
    define_module_functions(mScreen, kFunctions);
}

}  // namespace kv
