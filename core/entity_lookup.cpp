// KAVRO.get_entity_by_id and KAVRO.get_top_entity_by_id: a linear scan of the
// active model for the object with an entity ID, one host call per object
// visited, stopping at the first match. Nothing is cached between calls.

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/kavro_functions.hpp"
#include "core/host_cache.hpp"

namespace kv {

namespace {

bool has_id(VALUE object, std::int32_t id) { return arg_i32(rb_funcall(object, host.ids.entityID, 0)) == id; }

// The first item of collection, read with count_method and item_method, whose
// entity ID is id; Qundef when none is. The count is read once.
VALUE find_in(VALUE collection, ID count_method, ID item_method, std::int32_t id) {
    const std::uint32_t count = arg_u32(rb_funcall(collection, count_method, 0));
    for (std::uint32_t i = 0; i < count; ++i) {
        VALUE item = rb_funcall(collection, item_method, 1, UINT2NUM(i));
        if (has_id(item, id)) return item;
    }
    return Qundef;
}

VALUE active_model() { return rb_funcall(host.classes.mSketchup, host.ids.active_model, 0); }

VALUE or_nil(VALUE found) { return found == Qundef ? Qnil : found; }

VALUE get_top_entity_by_id(VALUE, VALUE id_value) {
    const std::int32_t id = arg_i32(id_value);
    VALUE model = active_model();
    return or_nil(find_in(rb_funcall(model, host.ids.entities, 0), host.ids.length, host.ids.at, id));
}

// The model's entities; then each definition, its instances and its own
// entities (every group and component has its definition in the list, so
// this reaches every depth); then materials, layers, styles and scenes.
VALUE get_entity_by_id(VALUE, VALUE id_value) {
    const std::int32_t id = arg_i32(id_value);
    VALUE model = active_model();

    VALUE found = find_in(rb_funcall(model, host.ids.entities, 0), host.ids.length, host.ids.at, id);
    if (found != Qundef) return found;

    VALUE definitions = rb_funcall(model, host.ids.definitions, 0);
    const std::uint32_t count = arg_u32(rb_funcall(definitions, host.ids.length, 0));
    for (std::uint32_t i = 0; i < count; ++i) {
        VALUE definition = rb_funcall(definitions, host.ids.at, 1, UINT2NUM(i));
        if (has_id(definition, id)) return definition;
        found = find_in(rb_funcall(definition, host.ids.instances, 0), host.ids.length, host.ids.at, id);
        if (found != Qundef) return found;
        found = find_in(rb_funcall(definition, host.ids.entities, 0), host.ids.length, host.ids.at, id);
        if (found != Qundef) return found;
    }

    static const struct {
        ID HostMethodIds::*collection;
        ID HostMethodIds::*count;
        ID HostMethodIds::*item;
    } kCollections[] = {
        {&HostMethodIds::materials, &HostMethodIds::length, &HostMethodIds::at},
        {&HostMethodIds::layers, &HostMethodIds::length, &HostMethodIds::at},
        {&HostMethodIds::styles, &HostMethodIds::size, &HostMethodIds::aref},
        {&HostMethodIds::pages, &HostMethodIds::size, &HostMethodIds::aref},
    };
    for (const auto& c : kCollections) {
        found =
            find_in(rb_funcall(model, host.ids.*c.collection, 0), host.ids.*c.count, host.ids.*c.item, id);
        if (found != Qundef) return found;
    }
    return Qnil;
}

const Function kFunctions[] = {
    fn<1>("get_entity_by_id", get_entity_by_id),
    fn<1>("get_top_entity_by_id", get_top_entity_by_id),
};

}  // namespace

void define_entity_lookup_functions(VALUE mKavro) { define_module_functions(mKavro, kFunctions); }

}  // namespace kv
