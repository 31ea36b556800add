// KavroSim: steers the Win32 the extension runs against, from Ruby: builds
// a simulated host desktop (sim/lib/kavro_sim/desktop.rb), creates windows of
// any class, process and thread, sends and posts messages, runs the message
// loop for a span of (virtual, on the substitute) time, and reads the
// messages that reached a window's own procedure. Handles are Integers, nil
// for none. Each topic lives in a file of its own (driver_*.cpp).
#include "core/export.hpp"
#include "driver.hpp"

namespace {
VALUE g_module = Qnil;
}

KV_EXPORT void Init_kavro_sim(void) {
    kv::sim::backend();  // sets the backend up before the first window is made
    g_module = rb_define_module("KavroSim");
    rb_gc_register_address(&g_module);
    kv::sim::define_windows(g_module);
    kv::sim::define_messages(g_module);
    kv::sim::define_processes(g_module);
    kv::sim::define_menus(g_module);
    kv::sim::define_constants(g_module);
    kv::sim::define_input(g_module);
    kv::sim::define_midi(g_module);
    kv::sim::define_registry(g_module);
    kv::sim::define_keyboard(g_module);
    kv::sim::define_system(g_module);
    kv::sim::define_user_messages(g_module);
    kv::sim::define_message_boxes(g_module);
    kv::sim::define_images(g_module);
    kv::sim::define_screen(g_module);
    kv::sim::define_host(g_module);
    kv::sim::define_host_events(g_module);

    rb_require("kavro_sim/variants");
    rb_require("sketchup");
    rb_require("kavro_sim/desktop");
    rb_require("kavro_sim/second_host");
    rb_require("kavro_sim/message_boxes");
}
