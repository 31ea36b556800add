// KAVRO::Sketchup: finds the host's windows, starts the integration, then
// defines the module and registers its functions.

#include "core/modules.hpp"
#include "host/bars.hpp"
#include "host/catalogue.hpp"
#include "host/integration.hpp"
#include "host/message_boxes.hpp"
#include "host/observers.hpp"
#include "host/queries.hpp"
#include "keyboard/key_tables.hpp"
#include "host/user_messages.hpp"
#include "host/secondary_windows.hpp"
#include "host/snapshot.hpp"
#include "host/user_messages.hpp"
#include "host/window_state.hpp"

namespace kv {

void init_sketchup(VALUE mKavro) {
    sketchup::discover_host();
    keys::key_tables();  // built once, before anything can look a key up
    sketchup::start_integration();
    VALUE mSketchup = rb_define_module_under(mKavro, "Sketchup");
    sketchup::define_observer_functions(mSketchup);
    sketchup::define_query_functions(mSketchup);
    sketchup::define_user_message_functions(mSketchup);
    sketchup::define_message_box_functions(mSketchup);
    sketchup::define_snapshot_functions(mSketchup);
    sketchup::define_window_state_functions(mSketchup);
    sketchup::define_bar_functions(mSketchup);
    sketchup::define_dialog_functions(mSketchup);
    sketchup::define_tray_functions(mSketchup);
    sketchup::define_toolbar_functions(mSketchup);
}

}  // namespace kv
