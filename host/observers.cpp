#include "host/observers.hpp"

#include <algorithm>

#include "core/define.hpp"
#include "core/gc_root.hpp"
#include "core/protect.hpp"
#include "host/integration.hpp"

namespace kv::sketchup {

Interest interest;

namespace {

constexpr int kEventCount = static_cast<int>(Event::count);
constexpr int kMaxEventArgs = 8;

const char* const kEventNames[kEventCount] = {
#define KV_EVENT(name, text) text,
#include "host/events.def"
#undef KV_EVENT
};

ID event_ids[kEventCount];

inline ID id_of(Event e) { return event_ids[static_cast<int>(e)]; }

// The observers in registration order, and the same observers by identity
// for the "still registered?" check of a dispatch (one hash look-up, no
// scan of the list). Both are roots; both are nil after teardown.
GcRoot observer_list;
GcRoot observer_set;
unsigned observer_count = 0;
// Counts the changes of the list, so that a scan can tell whether the Ruby
// it ran changed the list under it.
unsigned long list_changes = 0;

// Pending post events: timer id => [post event (Integer), [arguments]].
GcRoot pending_posts;

// ---- Protected pieces of a dispatch

// Whether o answers the event with a public method. respond_to? may be the
// observer's own and raise: then it does not answer.
bool answers(VALUE o, ID method) {
    Protected r = protect([=] { return rb_obj_respond_to(o, method, FALSE) ? Qtrue : Qfalse; });
    return r.value == Qtrue;
}

// The exception report: swo_error when the observer answers it, else (or
// when swo_error fails in turn) the message and first backtrace line on
// $stdout. A non-local exit out of the event is reported as a RuntimeError
// that names the event.
void report(VALUE o, Event e, const Protected& failed) {
    VALUE error = failed.exited ? non_local_exit_error(failed.state, kEventNames[static_cast<int>(e)])
                                : failed.error;
    if (e != Event::error && answers(o, id_of(Event::error))) {
        Protected r = protect([=] { return rb_funcallv_public(o, id_of(Event::error), 1, &error); });
        report_failure(r, kEventNames[static_cast<int>(Event::error)]);
        return;
    }
    report_exception(error);
    RB_GC_GUARD(error);
}

// One observer's turn, in one protected section: asked whether it answers,
// then called with its own copies of the String arguments. Answers true
// when it vetoed (answered the Integer 1). Made part of its callers: every
// event of every observer takes this way.
[[gnu::always_inline]] inline bool call_observer(VALUE o, Event e, int argc, const VALUE* argv,
                                                 bool known_to_answer = false) {
    const ID method = id_of(e);
    VALUE work[kMaxEventArgs];
    bool called = false;  // an exception before the call (respond_to?) is no answer, not an error
    Protected r = protect([&] {
        if (!known_to_answer && !rb_obj_respond_to(o, method, FALSE)) return Qundef;
        for (int i = 0; i < argc; ++i)
            work[i] = RB_TYPE_P(argv[i], T_STRING) ? rb_str_dup(argv[i]) : argv[i];
        called = true;
        return rb_funcallv_public(o, method, argc, work);
    });
    if (!r.ok()) {
        if (called) report(o, e, r);
        return false;
    }
    return r.value == INT2FIX(1);
}

// Whether some observer answers: one protected scan, which steps over an
// observer whose respond_to? raises and goes on after it. Answers the index
// of the first one that answers, or -1. respond_to? may change the list
// under the scan (list_changes tells): then the answer is no guide.
long first_answering(VALUE list, ID method) {
    long i = 0;
    for (;;) {
        Protected r = protect([&] {
            for (; i < RARRAY_LEN(list); ++i)
                if (rb_obj_respond_to(RARRAY_AREF(list, i), method, FALSE)) return Qtrue;
            return Qfalse;
        });
        if (r.ok()) return r.value == Qtrue ? i : -1;
        ++i;
    }
}

bool is_registered(VALUE o) {
    VALUE set = observer_set.get();
    return !NIL_P(set) && rb_hash_lookup2(set, o, Qfalse) != Qfalse;
}

// ---- Interest

enum class Effect { window_events, key_events, viewport, scene_tabs, status_bar, scenes_bar, containers, count };

struct InterestRow {
    Effect effect;
    const Event* names;
    int count;
};

using E = Event;
const Event kWindowEventNames[] = {
    E::command,           E::menu_bar_changed,   E::post_menu_bar_changed, E::restore,
    E::post_restore,      E::minimize,           E::post_minimize,         E::maximize,
    E::post_maximize,     E::switch_full_screen, E::post_switch_full_screen, E::enter_menu,
    E::post_enter_menu,   E::exit_menu,          E::post_exit_menu,        E::caption_changed,
    E::post_caption_changed, E::focus,           E::post_focus,            E::blur,
    E::post_blur,         E::enter_size_move,    E::post_enter_size_move,  E::exit_size_move,
    E::post_exit_size_move, E::size_move,        E::post_size_move,        E::user_message};
const Event kKeyEventNames[] = {E::key_down, E::key_extended, E::key_up};
const Event kViewportNames[] = {
    E::lbutton_down,       E::lbutton_up,       E::lbutton_double_click, E::rbutton_down,
    E::rbutton_up,         E::rbutton_double_click, E::mbutton_down,     E::mbutton_up,
    E::mbutton_double_click, E::xbutton1_down,  E::xbutton1_up,          E::xbutton1_double_click,
    E::xbutton2_down,      E::xbutton2_up,      E::xbutton2_double_click, E::mouse_wheel_rotate,
    E::mouse_wheel_tilt,   E::mouse_enter,      E::mouse_leave,          E::mouse_move,
    E::viewport_border_changed, E::post_viewport_border_changed, E::viewport_size, E::post_viewport_size};
const Event kSceneTabNames[] = {E::scenes_bar_filled,  E::post_scenes_bar_filled, E::scenes_bar_emptied,
                                E::post_scenes_bar_emptied, E::page_selected,    E::preview_page_selected};
const Event kStatusBarNames[] = {E::status_bar_visibility_changed, E::post_status_bar_visibility_changed};
const Event kScenesBarNames[] = {E::scenes_bar_visibility_changed, E::post_scenes_bar_visibility_changed};
const Event kContainerNames[] = {E::toolbar_container_visibility_changed,
                                 E::post_toolbar_container_visibility_changed,
                                 E::toolbar_container_filled,
                                 E::post_toolbar_container_filled,
                                 E::toolbar_container_emptied,
                                 E::post_toolbar_container_emptied};

template <std::size_t N>
constexpr InterestRow row(Effect effect, const Event (&names)[N]) {
    return InterestRow{effect, names, static_cast<int>(N)};
}

const InterestRow kInterestRows[] = {
    row(Effect::window_events, kWindowEventNames), row(Effect::key_events, kKeyEventNames),
    row(Effect::viewport, kViewportNames),         row(Effect::scene_tabs, kSceneTabNames),
    row(Effect::status_bar, kStatusBarNames),      row(Effect::scenes_bar, kScenesBarNames),
    row(Effect::containers, kContainerNames),
};

void apply(Effect effect) {
    switch (effect) {
        case Effect::window_events:
            interest.window_events = true;
            break;
        case Effect::key_events:
            interest.key_events = true;
            break;
        case Effect::viewport:
            // The viewport as it is now: respond_to? may have replaced it.
            if (find_viewport()) subclass(Subclass::viewport);
            break;
        case Effect::scene_tabs:
            subclass(Subclass::scene_tabs);
            break;
        case Effect::status_bar:
            subclass(Subclass::status_bar);
            break;
        case Effect::scenes_bar:
            subclass(Subclass::scenes_bar);
            break;
        case Effect::containers:
            subclass(Subclass::containers);
            break;
        case Effect::count:
            break;
    }
}

// One pass of the interest evaluation. The respond_to? calls run Ruby: the
// list is read afresh at every step, and an observer may end the
// integration, after which nothing is subclassed.
void evaluate_interest_once() {
    find_viewport();
    interest = Interest{};
    undo_on_demand_subclassing();
    bool applied[static_cast<int>(Effect::count)] = {};
    VALUE list = observer_list.get();
    for (long i = 0; !state.torn_down && !NIL_P(list) && i < RARRAY_LEN(list); ++i) {
        VALUE o = RARRAY_AREF(list, i);
        for (const InterestRow& r : kInterestRows) {
            bool& done = applied[static_cast<int>(r.effect)];
            for (int k = 0; !done && !state.torn_down && k < r.count; ++k) {
                if (answers(o, id_of(r.names[k])) && !state.torn_down) {
                    apply(r.effect);
                    done = true;
                }
            }
        }
        RB_GC_GUARD(o);
    }
    if (state.torn_down) {
        interest = Interest{};
        undo_on_demand_subclassing();
    }
    RB_GC_GUARD(list);
}

// An observer's respond_to? may add or remove observers while the
// evaluation asks it, which asks for another evaluation. That one must not
// run inside the first (it would subclass again what the first subclasses
// after it); it is run after it instead, from the start, as often as the
// list changed during the last pass. An observer that changes the list
// every time it is asked would keep that going for ever: after a few passes
// the last one stands.
bool evaluating = false;
bool evaluate_again = false;
constexpr int kMaxEvaluationPasses = 8;

void evaluate_interest() {
    if (evaluating) {
        evaluate_again = true;
        return;
    }
    evaluating = true;
    for (int pass = 0; pass < kMaxEvaluationPasses; ++pass) {
        evaluate_again = false;
        evaluate_interest_once();
        if (!evaluate_again) break;
    }
    evaluate_again = false;
    evaluating = false;
}

// ---- Post events

void CALLBACK post_timer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    // The entry leaves the table before its event is delivered: an observer
    // may post again and get the same timer id back.
    Protected taken = protect([=] {
        VALUE posts = pending_posts.get();
        return NIL_P(posts) ? Qnil : rb_hash_delete(posts, ULL2NUM(id));
    });
    VALUE entry = taken.value;
    if (!RB_TYPE_P(entry, T_ARRAY)) return;
    const auto e = static_cast<Event>(FIX2INT(RARRAY_AREF(entry, 0)));
    VALUE args = RARRAY_AREF(entry, 1);
    VALUE argv[kMaxEventArgs];
    const int argc = static_cast<int>(RARRAY_LEN(args));
    for (int i = 0; i < argc && i < kMaxEventArgs; ++i) argv[i] = RARRAY_AREF(args, i);
    notify_all(e, argc, argv);
    RB_GC_GUARD(entry);
}

// ---- Ruby functions

bool plain_object(VALUE o) { return RB_TYPE_P(o, T_OBJECT) || RB_TYPE_P(o, T_CLASS) || RB_TYPE_P(o, T_MODULE); }

void check_observer(VALUE o) {
    if (!plain_object(o)) rb_raise(rb_eTypeError, "Expected a class, a module, or a class instance!");
}

// After teardown the list is gone: nothing more is registered or removed.
VALUE add_observer(VALUE, VALUE o) {
    VALUE list = observer_list.get();
    if (NIL_P(list)) {
        check_observer(o);
        return Qfalse;
    }
    if (RTEST(rb_ary_includes(list, o))) return Qfalse;
    check_observer(o);
    rb_hash_aset(observer_set.get(), o, Qtrue);
    rb_ary_push(list, o);
    ++list_changes;
    observer_count = static_cast<unsigned>(RARRAY_LEN(list));
    evaluate_interest();
    notify_one(o, Event::activate, 0, nullptr);
    return Qtrue;
}

VALUE remove_observer(VALUE, VALUE o) {
    VALUE list = observer_list.get();
    if (NIL_P(list)) return Qfalse;
    // Decide first (== may raise), then change the list in one step.
    VALUE kept = rb_ary_new_capa(RARRAY_LEN(list));
    VALUE removed = rb_ary_new();
    for (long i = 0; i < RARRAY_LEN(list); ++i) {
        VALUE item = RARRAY_AREF(list, i);
        rb_ary_push(rb_equal(item, o) ? removed : kept, item);
    }
    if (RARRAY_LEN(removed) == 0) return Qfalse;
    list = observer_list.get();  // == may have ended the integration
    if (NIL_P(list)) return Qfalse;
    rb_ary_replace(list, kept);
    ++list_changes;
    for (long i = 0; i < RARRAY_LEN(removed); ++i) rb_hash_delete(observer_set.get(), RARRAY_AREF(removed, i));
    observer_count = static_cast<unsigned>(RARRAY_LEN(list));
    evaluate_interest();
    // The observers that were registered hear it, not the object they were
    // found equal to.
    for (long i = 0; i < RARRAY_LEN(removed); ++i) notify_one(RARRAY_AREF(removed, i), Event::deactivate, 0, nullptr);
    RB_GC_GUARD(removed);
    return Qtrue;
}

const Function kFunctions[] = {
    fn<1>("add_observer", add_observer),
    fn<1>("remove_observer", remove_observer),
};

}  // namespace

void create_observer_list() {
    for (int i = 0; i < kEventCount; ++i) event_ids[i] = rb_intern(kEventNames[i]);
    observer_list.set(rb_ary_new());
    VALUE set = rb_hash_new();
    rb_funcall(set, rb_intern("compare_by_identity"), 0);
    observer_set.set(set);
    pending_posts.set(rb_hash_new());
    observer_count = 0;
}

void release_observer_list() {
    VALUE list = observer_list.get();
    if (!NIL_P(list)) rb_ary_clear(list);
    observer_list.clear();
    observer_set.clear();
    observer_count = 0;
    ++list_changes;
}

// Observers added during a dispatch are not called by it; observers removed
// during it are not called after their removal. So a dispatch works on a
// snapshot of the list, and asks before each call whether the observer is
// still registered. A short list is copied to the machine stack, where the
// collector sees (and pins) it; a long one into a hidden Array.
constexpr long kStackSnapshot = 32;

[[gnu::always_inline]] inline bool dispatch(Event e, int argc, const VALUE* argv, bool preview,
                                            const VALUE* snapshot, long from, long n, bool first_answers) {
    bool pass = true;
    for (long j = from; j < n; ++j) {
        VALUE o = snapshot[j];
        // A snapshot's first observer was read from the list just now, with
        // nothing run since: it is still registered.
        if ((j != 0 || first_answers) && !is_registered(o)) continue;
        // The first one may have been asked a moment ago, with nothing run since.
        if (call_observer(o, e, argc, argv, first_answers && j == from) && preview) pass = false;
    }
    return pass;
}

bool notify_all(Event e, int argc, const VALUE* argv, bool preview) {
    if (observer_count == 0 || argc > kMaxEventArgs) return true;
    VALUE list = observer_list.get();
    if (NIL_P(list)) return true;
    const long n = std::min(static_cast<long>(observer_count), static_cast<long>(RARRAY_LEN(list)));
    if (n <= kStackSnapshot) {
        // Each turn asks its observer first; nobody answering costs no more
        // than that.
        VALUE snapshot[kStackSnapshot];
        for (long j = 0; j < n; ++j) snapshot[j] = RARRAY_AREF(list, j);
        return dispatch(e, argc, argv, preview, snapshot, 0, n, false);
    }
    // A long list is scanned once, protected, before anything is copied.
    const unsigned long changes = list_changes;
    const long first = first_answering(list, id_of(e));
    // The scan ran Ruby. Should that have changed the list, the scan may
    // have stepped over observers and its index means nothing now: then
    // every observer is asked in turn.
    const bool changed = list_changes != changes;
    if (first < 0 && !changed) return true;
    // The snapshot and its length are taken now, together.
    list = observer_list.get();
    if (NIL_P(list)) return true;
    Protected copied = protect([=] { return rb_obj_hide(rb_ary_dup(list)); });
    if (!copied.ok()) return true;
    VALUE snapshot = copied.value;
    const VALUE* observers = RARRAY_CONST_PTR(snapshot);
    const long count = RARRAY_LEN(snapshot);
    // Unchanged, the observers before the first that answers were asked by the scan.
    const bool pass = changed ? dispatch(e, argc, argv, preview, observers, 0, count, false)
                              : dispatch(e, argc, argv, preview, observers, first, count, true);
    rb_ary_clear(snapshot);
    RB_GC_GUARD(snapshot);
    return pass;
}

void notify_one(VALUE observer, Event e, int argc, const VALUE* argv) {
    if (argc > kMaxEventArgs) return;
    call_observer(observer, e, argc, argv);
}

void post(Event e, int argc, const VALUE* argv) {
    notify_all(e, argc, argv);
    const UINT_PTR id = SetTimer(nullptr, 0, 10, post_timer);
    if (id == 0) return;
    Protected stored = protect([=] {
        VALUE posts = pending_posts.get();
        VALUE args = rb_ary_new_from_values(argc, argv);
        VALUE entry = rb_ary_new_from_args(2, INT2FIX(static_cast<int>(post_of(e))), args);
        rb_hash_aset(posts, ULL2NUM(id), entry);
        return Qnil;
    });
    if (!stored.ok()) KillTimer(nullptr, id);
}

void define_observer_functions(VALUE mSketchup) { define_module_functions(mSketchup, kFunctions); }

}  // namespace kv::sketchup
