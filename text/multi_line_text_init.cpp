// KAVRO::MultiLineText: a scrolling text console shown in the viewport
// through one host screen note. Each object owns a native record holding
// its lines, its intro, the note and its settings.
//
// The record's Ruby values are marked for the collector and follow it when
// compaction moves them. The note sits in a one-element Array (the note
// cell) that is also kept, by the object's id, in the table of live
// consoles: when the object is collected, its finalizer — which Ruby runs
// after the collection, where Ruby code may run — takes the cell of the id
// it is given out of the table and erases the note that console was
// showing. The free step itself only releases memory.

#include <cmath>
#include <new>

#include "core/args.hpp"
#include "core/host_values.hpp"
#include "core/text.hpp"
#include "core/define.hpp"
#include "core/gc_root.hpp"
#include "core/host_cache.hpp"
#include "core/modules.hpp"
#include "core/protect.hpp"

namespace kv {

namespace {

constexpr std::uint32_t kDefaultLimit = 20;
constexpr std::uint32_t kMaxLimit = 1000;
// More nested editing contexts than any model has; closing stops there.
constexpr int kMaxClosedContexts = 1000;
constexpr double kDefaultWidth = 800.0;
constexpr double kDefaultHeight = 600.0;
constexpr const char kSeparator[] = "--------------------------------------------------";  // 50

struct Record {
    VALUE lines = Qnil;  // Array of Strings, oldest first
    VALUE intro = Qnil;  // String
    VALUE cell = Qnil;   // [note or nil], shared with the object's finalizer
    std::uint32_t limit = kDefaultLimit;
    std::uint32_t counter = 0;
    double x = 0.0;  // fractions of the viewport's width and height
    double y = 0.0;
    bool numbered = true;
};

void mark_record(void* p) {
    auto* r = static_cast<Record*>(p);
    rb_gc_mark_movable(r->lines);
    rb_gc_mark_movable(r->intro);
    rb_gc_mark_movable(r->cell);
}

void compact_record(void* p) {
    auto* r = static_cast<Record*>(p);
    r->lines = rb_gc_location(r->lines);
    r->intro = rb_gc_location(r->intro);
    r->cell = rb_gc_location(r->cell);
}

void free_record(void* p) { delete static_cast<Record*>(p); }

std::size_t record_size(const void*) { return sizeof(Record); }

const rb_data_type_t record_type = {
    "KAVRO::MultiLineText",
    {mark_record, free_record, record_size, compact_record, {nullptr}},
    nullptr,
    nullptr,
    RUBY_TYPED_FREE_IMMEDIATELY,
};

Record* record_of(VALUE self) { return static_cast<Record*>(rb_check_typeddata(self, &record_type)); }

VALUE note_of(const Record* r) { return rb_ary_entry(r->cell, 0); }
void set_note(Record* r, VALUE note) { rb_ary_store(r->cell, 0, note); }

bool valid(VALUE entity) { return RTEST(rb_funcall(entity, host.ids.valid_p, 0)); }

// Takes the note off the model the way remove does.
void erase_note(VALUE note) {
    rb_funcall(note, host.ids.material_set, 1, Qnil);
    rb_funcall(note, host.ids.erase_bang, 0);
}

// The note cells of the live consoles by their objects' ids, and the one
// finalizer every console has. Ruby gives a copy (dup, clone) the finalizer
// of its original, so the finalizer holds no cell of its own: it is called
// with the id of the object collected and erases that console's note, and
// no other, whichever console it came from.
GcRoot live_cells;
GcRoot finalizer;

// The finalizer. It runs where Ruby code may run, after the collection; an
// error from the host is dropped, as there is nobody to report it to.
VALUE erase_collected_note(RB_BLOCK_CALL_FUNC_ARGLIST(id, )) {
    protect([id] {
        VALUE cell = rb_hash_delete(live_cells.get(), id);
        if (NIL_P(cell)) return Qnil;
        VALUE note = rb_ary_entry(cell, 0);
        if (!NIL_P(note) && valid(note)) erase_note(note);
        return Qnil;
    });
    return Qnil;
}

// The object exists (with every reference nil) before anything is stored in
// its record, so the collector never sees an unset reference. An object that
// is used without initialize works as a console at the top left corner.
VALUE allocate(VALUE klass) {
    VALUE self = TypedData_Wrap_Struct(klass, &record_type, nullptr);
    auto* r = new (std::nothrow) Record();
    if (r == nullptr) rb_memerror();
    RTYPEDDATA_DATA(self) = r;
    r->lines = rb_ary_new();
    r->intro = rb_utf8_str_new(nullptr, 0);
    r->cell = rb_ary_new_from_args(1, Qnil);
    rb_hash_aset(live_cells.get(), rb_obj_id(self), r->cell);
    rb_define_finalizer(self, finalizer.get());
    return self;
}

// A copy of a line or intro in UTF-8, the encoding of the note's text, so
// that every later update can join it to the rest. Text in the byte encoding,
// and ASCII text in any encoding that contains ASCII, is taken as UTF-8 as it
// is; text in any other encoding is converted, and text without a UTF-8 form
// raises Ruby's conversion error here, before the console changes.
VALUE console_text(VALUE text) {
    VALUE s = rb_str_to_str(text);
    const int encoding = ENCODING_GET(s);
    if (encoding == rb_utf8_encindex()) return rb_str_dup(s);
    if (encoding == rb_ascii8bit_encindex() ||
        (rb_enc_asciicompat(rb_enc_from_index(encoding)) && rb_enc_str_asciionly_p(s))) {
        VALUE copy = rb_str_dup(s);
        rb_enc_associate_index(copy, rb_utf8_encindex());
        return copy;
    }
    return rb_str_encode(s, rb_enc_from_encoding(rb_utf8_encoding()), 0, Qnil);
}

VALUE active_model() { return rb_funcall(host.classes.mSketchup, host.ids.active_model, 0); }

VALUE active_view() { return rb_funcall(active_model(), host.ids.active_view, 0); }

double real_arg(VALUE v) { return NUM2DBL(rb_funcall(v, host.ids.to_f, 0)); }

// The viewport's size, with 800 by 600 for a view that reports none.
void viewport_size(VALUE view, double& width, double& height) {
    width = NUM2DBL(rb_funcall(view, host.ids.vpwidth, 0));
    height = NUM2DBL(rb_funcall(view, host.ids.vpheight, 0));
    if (!(width >= 1.0)) width = kDefaultWidth;
    if (!(height >= 1.0)) height = kDefaultHeight;
}

// "[%03i]   ": at least three digits, zero-padded, in brackets, then three spaces.
void append_number(VALUE text, long long k) {
    char digits[24];
    int len = 0;
    unsigned long long u = k < 0 ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
    do {
        digits[len++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    while (len < 3) digits[len++] = '0';
    char out[32];
    int o = 0;
    out[o++] = '[';
    if (k < 0) out[o++] = '-';
    while (len > 0) out[o++] = digits[--len];
    for (const char c : {']', ' ', ' ', ' '}) out[o++] = c;
    rb_str_cat(text, out, o);
}

// The text shown: the intro block, then each kept line, numbered from the
// count of lines added so far.
VALUE compose(const Record* r) {
    VALUE text = rb_utf8_str_new(nullptr, 0);
    if (RSTRING_LEN(r->intro) > 0) {
        rb_str_cat_cstr(text, kSeparator);
        rb_str_cat_cstr(text, "\n\n");
        rb_str_append(text, r->intro);
        rb_str_cat_cstr(text, "\n\n");
        rb_str_cat_cstr(text, kSeparator);
        rb_str_cat_cstr(text, "\n\n");
    }
    const long n = RARRAY_LEN(r->lines);
    for (long i = 0; i < n; ++i) {
        if (r->numbered) append_number(text, static_cast<long long>(r->counter) - n + i + 1);
        rb_str_append(text, rb_ary_entry(r->lines, i));
        rb_str_cat_cstr(text, "\n");
    }
    return text;
}

// After every change: a note is made when there is none (or it was
// deleted), the oldest lines beyond the limit go, and the note shows the text.
void update(Record* r) {
    VALUE note = note_of(r);
    if (NIL_P(note) || !valid(note)) {
        VALUE args[3] = {rb_utf8_str_new(nullptr, 0), DBL2NUM(r->x), DBL2NUM(r->y)};
        note = rb_funcallv(active_model(), host.ids.add_note, 3, args);
        set_note(r, note);
    }
    while (RARRAY_LEN(r->lines) > static_cast<long>(r->limit)) rb_ary_shift(r->lines);
    rb_funcall(note, host.ids.set_text, 1, compose(r));
}

// ---- Methods --------------------------------------------------------------------

VALUE initialize(VALUE self, VALUE x, VALUE y) {
    Record* r = record_of(self);
    const double px = real_arg(x);
    const double py = real_arg(y);
    double width, height;
    viewport_size(active_view(), width, height);
    rb_ary_clear(r->lines);
    r->intro = rb_utf8_str_new(nullptr, 0);
    set_note(r, Qnil);
    r->limit = kDefaultLimit;
    r->counter = 0;
    r->numbered = true;
    r->x = px / width;
    r->y = py / height;
    return self;
}

// The copy gets its own lines (a change to one console's last line must not
// show in the other), its own intro and, at its first update, its own note
// (in the cell it was allocated with, which its finalizer finds by its id).
VALUE initialize_copy(VALUE self, VALUE other) {
    Record* r = record_of(self);
    const Record* o = record_of(other);
    if (r == o) return self;
    VALUE lines = rb_ary_new_capa(RARRAY_LEN(o->lines));
    for (long i = 0; i < RARRAY_LEN(o->lines); ++i) rb_ary_push(lines, rb_str_dup(rb_ary_entry(o->lines, i)));
    r->lines = lines;
    r->intro = rb_str_dup(o->intro);
    set_note(r, Qnil);
    r->limit = o->limit;
    r->counter = o->counter;
    r->x = o->x;
    r->y = o->y;
    r->numbered = o->numbered;
    return self;
}

VALUE print(VALUE self, VALUE text) {
    Record* r = record_of(self);
    VALUE s = console_text(text);
    const long n = RARRAY_LEN(r->lines);
    if (n > 0) {
        rb_str_append(rb_ary_entry(r->lines, n - 1), s);
    } else {
        rb_ary_push(r->lines, s);
        ++r->counter;
    }
    update(r);
    return Qnil;
}

VALUE puts(VALUE self, VALUE text) {
    Record* r = record_of(self);
    rb_ary_push(r->lines, console_text(text));
    ++r->counter;
    update(r);
    return Qnil;
}

VALUE clear(VALUE self) {
    Record* r = record_of(self);
    rb_ary_clear(r->lines);
    r->counter = 0;
    update(r);
    return Qnil;
}

VALUE remove(VALUE self) {
    Record* r = record_of(self);
    VALUE note = note_of(r);
    if (!NIL_P(note) && valid(note)) {
        erase_note(note);
        set_note(r, Qnil);
    }
    rb_ary_clear(r->lines);
    r->counter = 0;
    return Qnil;
}

VALUE get_limit(VALUE self) { return UINT2NUM(record_of(self)->limit); }

VALUE set_limit(VALUE self, VALUE limit) {
    Record* r = record_of(self);
    std::uint32_t n = arg_u32(limit);
    if (n == 0) n = 1;
    if (n > kMaxLimit) n = kMaxLimit;
    r->limit = n;
    update(r);
    return Qnil;
}

VALUE get_intro(VALUE self) { return rb_str_dup(record_of(self)->intro); }

VALUE set_intro(VALUE self, VALUE text) {
    Record* r = record_of(self);
    r->intro = console_text(text);
    update(r);
    return Qnil;
}

VALUE line_numbers_visible(VALUE self) { return record_of(self)->numbered ? Qtrue : Qfalse; }

VALUE show_line_numbers(VALUE self, VALUE state) {
    Record* r = record_of(self);
    r->numbered = arg_flag(state);
    update(r);
    return Qnil;
}

VALUE count(VALUE self) { return UINT2NUM(record_of(self)->counter); }

VALUE get_entity(VALUE self) {
    Record* r = record_of(self);
    VALUE note = note_of(r);
    if (!NIL_P(note) && !valid(note)) set_note(r, Qnil);
    return note_of(r);
}

VALUE set_entity(VALUE self, VALUE note) {
    Record* r = record_of(self);
    if (!RTEST(rb_obj_is_kind_of(note, host.classes.cText)))
        rb_raise(rb_eTypeError, "Expected a Sketchup::Text object!");
    set_note(r, note);
    update(r);
    return Qnil;
}

VALUE get_position(VALUE self) {
    const Record* r = record_of(self);
    VALUE view = active_view();
    const double width = NUM2DBL(rb_funcall(view, host.ids.vpwidth, 0));
    const double height = NUM2DBL(rb_funcall(view, host.ids.vpheight, 0));
    return rb_assoc_new(rb_dbl2big(std::trunc(r->x * width)), rb_dbl2big(std::trunc(r->y * height)));
}

// Stores the new position for every later note, then moves the note there:
// wrapped in a group, the group moved to the point one unit along the pick
// ray of the pixel, and exploded again. A note with a leader stays.
VALUE set_position(VALUE self, VALUE x, VALUE y) {
    Record* r = record_of(self);
    const double px = real_arg(x);
    const double py = real_arg(y);
    VALUE model = active_model();
    VALUE view = rb_funcall(model, host.ids.active_view, 0);
    VALUE entities = rb_funcall(model, host.ids.entities, 0);
    VALUE active = rb_funcall(model, host.ids.active_entities, 0);
    double width, height;
    viewport_size(view, width, height);
    r->x = px / width;
    r->y = py / height;

    VALUE note = note_of(r);
    if (NIL_P(note) || !valid(note)) return Qnil;
    if (RTEST(rb_funcall(note, host.ids.has_leader_p, 0))) return Qnil;
    if (entities != active) {
        for (int i = 0; i < kMaxClosedContexts && RTEST(rb_funcall(model, host.ids.close_active, 0)); ++i) {
        }
    }
    VALUE group = rb_funcall(entities, host.ids.add_group, 1, note);
    VALUE ray = rb_funcall(view, host.ids.pickray, 2, x, y);
    VALUE target = rb_funcall(rb_funcall(ray, host.ids.aref, 1, INT2FIX(0)), host.ids.plus, 1,
                              rb_funcall(ray, host.ids.aref, 1, INT2FIX(1)));
    rb_funcall(group, host.ids.move_bang, 1, target);
    VALUE exploded = rb_funcall(group, host.ids.explode, 0);
    exploded = rb_convert_type(exploded, T_ARRAY, "Array", "to_ary");
    for (long i = 0; i < RARRAY_LEN(exploded); ++i) {
        VALUE e = rb_ary_entry(exploded, i);
        if (RTEST(rb_obj_is_kind_of(e, host.classes.cText))) {
            set_note(r, e);
            break;
        }
    }
    return Qnil;
}

const Function kMethods[] = {
    fn<2>("initialize", initialize),
    fn<1>("initialize_copy", initialize_copy),
    fn<1>("print", print),
    fn<1>("puts", puts),
    fn<0>("clear", clear),
    fn<0>("remove", remove),
    fn<0>("get_limit", get_limit),
    fn<1>("set_limit", set_limit),
    fn<0>("get_intro", get_intro),
    fn<1>("set_intro", set_intro),
    fn<0>("line_numbers_visible?", line_numbers_visible),
    fn<1>("show_line_numbers", show_line_numbers),
    fn<0>("count", count),
    fn<0>("get_entity", get_entity),
    fn<1>("set_entity", set_entity),
    fn<0>("get_position", get_position),
    fn<2>("set_position", set_position),
};

}  // namespace

void init_multi_line_text(VALUE mKavro) {
    live_cells.set(rb_hash_new());
    finalizer.set(rb_proc_new(erase_collected_note, Qnil));
    VALUE klass = rb_define_class_under(mKavro, "MultiLineText", rb_cObject);
    rb_define_alloc_func(klass, allocate);
    define_methods(klass, kMethods);
}

}  // namespace kv
