// KAVRO::Sketchup: what the catalogue knows of the host process and its
// windows.

#include "core/define.hpp"
#include "core/handles.hpp"
#include "host/catalogue.hpp"
#include "host/queries.hpp"

namespace kv::sketchup {
namespace {

VALUE get_module_handle(VALUE) { return handle_result(catalogue.instance); }
VALUE get_process_id(VALUE) { return UINT2NUM(catalogue.process_id); }
VALUE get_thread_id(VALUE) { return UINT2NUM(catalogue.ui_thread); }
VALUE get_main_window(VALUE) { return handle_result(catalogue.main_window); }
VALUE get_menu_bar(VALUE) { return handle_result(catalogue.menu_bar); }
VALUE get_viewport(VALUE) { return handle_result(find_viewport()); }
VALUE get_status_bar(VALUE) { return handle_result(catalogue.status_bar); }
VALUE get_scenes_bar(VALUE) { return handle_result(catalogue.scenes_bar); }

// Slots 1 to 4: top, bottom, left, right.
VALUE get_toolbar_containers(VALUE) {
    const HWND* c = catalogue.containers;
    return rb_ary_new_from_args(4, handle_result(c[0]), handle_result(c[1]), handle_result(c[2]),
                                handle_result(c[3]));
}

const Function kFunctions[] = {
    fn<0>("get_module_handle", get_module_handle),
    fn<0>("get_process_id", get_process_id),
    fn<0>("get_thread_id", get_thread_id),
    fn<0>("get_main_window", get_main_window),
    fn<0>("get_menu_bar", get_menu_bar),
    fn<0>("get_viewport", get_viewport),
    fn<0>("get_status_bar", get_status_bar),
    fn<0>("get_scenes_bar", get_scenes_bar),
    fn<0>("get_toolbar_containers", get_toolbar_containers),
};

}  // namespace

void define_query_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup
