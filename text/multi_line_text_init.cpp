// KAVRO::MultiLineText: a class whose objects each own a native record.

#include <new>

#include "core/modules.hpp"

namespace kv {

namespace {

struct MultiLineTextRecord {
    int reserved = 0;
};

void free_record(void* p) { delete static_cast<MultiLineTextRecord*>(p); }

std::size_t record_size(const void*) { return sizeof(MultiLineTextRecord); }

const rb_data_type_t record_type = {
    "KAVRO::MultiLineText",      {nullptr, free_record, record_size, nullptr, {nullptr}}, nullptr, nullptr,
    RUBY_TYPED_FREE_IMMEDIATELY,
};

// The Ruby object exists before the record, so a failed allocation of either
// leaves nothing behind.
VALUE allocate(VALUE klass) {
    VALUE obj = TypedData_Wrap_Struct(klass, &record_type, nullptr);
    auto* record = new (std::nothrow) MultiLineTextRecord();
    if (record == nullptr) rb_memerror();
    RTYPEDDATA_DATA(obj) = record;
    return obj;
}

}  // namespace

void init_multi_line_text(VALUE mKavro) {
    VALUE klass = rb_define_class_under(mKavro, "MultiLineText", rb_cObject);
    rb_define_alloc_func(klass, allocate);
}

}  // namespace kv
