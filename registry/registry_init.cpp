// KAVRO::Registry: defines the module and registers its functions. Each
// checks its own range of argument counts (1..2, or 2..3 for write).

#include "core/define.hpp"
#include "core/modules.hpp"
#include "registry/functions.hpp"

namespace kv {
namespace {

const Function kFunctions[] = {
    // A value by its path, each function under two names.
    fn<-1>("read", registry::read),
    fn<-1>("get", registry::read),
    fn<-1>("write", registry::write),
    fn<-1>("set", registry::write),
    fn<-1>("delete", registry::remove),
    fn<-1>("remove", registry::remove),
    // The contents of a key.
    fn<-1>("get_keys", registry::get_keys),
    fn<-1>("get_values", registry::get_values),
};

}  // namespace

void init_registry(VALUE mKavro) {
    define_module_functions(rb_define_module_under(mKavro, "Registry"), kFunctions);
}

}  // namespace kv
