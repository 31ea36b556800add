// KAVRO::Sketchup: finds the host's windows, starts the integration, then
// defines the module and registers its functions.

#include "core/modules.hpp"
#include "host/catalogue.hpp"
#include "host/integration.hpp"
#include "host/message_boxes.hpp"
#include "host/observers.hpp"
#include "host/queries.hpp"
#include "host/user_messages.hpp"

namespace kv {

void init_sketchup(VALUE mKavro) {
    sketchup::discover_host();
    sketchup::start_integration();
    VALUE mSketchup = rb_define_module_under(mKavro, "Sketchup");
    sketchup::define_observer_functions(mSketchup);
    sketchup::define_query_functions(mSketchup);
    sketchup::define_user_message_functions(mSketchup);
    sketchup::define_message_box_functions(mSketchup);
}

}  // namespace kv
