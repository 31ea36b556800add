// KAVRO::Timer: Ruby blocks run after a delay, once or repeatedly, from
// thread timers of the calling (the host's UI) thread.
//
// Each running timer has a record in the timer table, keyed by the id
// SetTimer gave it, and its block in the procedure Hash, keyed by a serial
// number that is never given twice. Windows gives a thread timer's id out
// again once the timer is killed, and a one-shot timer is killed before its
// block runs, so a block may start a timer that gets its own id. Keyed by
// serial, the block still running and the new one are two entries: the new
// timer's record takes the id, and when the old block returns only its own
// procedure is dropped.
#include <cstdint>
#include <new>
#include <unordered_map>

#include "core/args.hpp"
#include "core/define.hpp"
#include "core/gc_root.hpp"
#include "core/host_cache.hpp"
#include "core/modules.hpp"
#include "core/protect.hpp"
#include "platform/win32.hpp"

namespace kv {
namespace {

struct TimerRecord {
    std::uint64_t serial = 0;  // the key of its procedure
    bool repeat = false;
    std::uint32_t count = 0;  // firings so far
    std::uint32_t time = 0;   // the time Windows passed at the last firing
    unsigned firing = 0;      // how many calls of its block are running
};

std::unordered_map<UINT_PTR, TimerRecord> g_timers;
// serial (Integer) => the block (Proc) of every running timer.
GcRoot g_procedures;
std::uint64_t g_next_serial = 1;

void forget_procedure(std::uint64_t serial) {
    rb_hash_delete(g_procedures.get(), ULL2NUM(serial));
}

// Called by Windows from the thread's message loop. Nothing may leave it:
// the block runs protected and what it raises is reported.
void CALLBACK timer_procedure(HWND hwnd, UINT, UINT_PTR id, DWORD time) {
    try {
        auto it = g_timers.find(id);
        if (it == g_timers.end()) {
            KillTimer(hwnd, id);
            return;
        }
        TimerRecord& record = it->second;
        ++record.count;
        record.time = time;
        const std::uint64_t serial = record.serial;
        const bool repeat = record.repeat;
        const std::uint32_t count = record.count;
        // A one-shot timer is over before its block runs: the block sees no
        // second firing, whatever it does.
        if (!repeat) KillTimer(hwnd, id);
        ++record.firing;

        Protected call = protect([&] {
            VALUE proc = rb_hash_lookup(g_procedures.get(), ULL2NUM(serial));
            if (NIL_P(proc)) return Qnil;
            VALUE args[2] = {UINT2NUM(count), UINT2NUM(time)};
            return rb_funcallv(proc, host.ids.call, 2, args);
        });
        report_failure(call, "a timer block");

        // The block may have stopped its timer, and started one that was
        // given the same id: only an entry with this timer's serial is its own.
        it = g_timers.find(id);
        const bool own = it != g_timers.end() && it->second.serial == serial;
        // A one-shot timer ends here. A timer whose entry is gone or another
        // timer's (stopped, or killed elsewhere and its id given out again)
        // drops its procedure too, so that no block is left behind.
        if (own) --it->second.firing;
        if (own && !repeat) g_timers.erase(it);
        if (!own || !repeat) {
            protect([&] {
                forget_procedure(serial);
                return Qnil;
            });
        }
    } catch (...) {
        // Nothing above allocates; should a lookup ever throw, the timer
        // procedure still returns to Windows.
    }
}

VALUE start(VALUE, VALUE interval, VALUE repeat) {
    const UINT elapse = arg_u32(interval);
    if (!rb_block_given_p())
        rb_raise(rb_eArgError, "Expected a block, a timer procedure, in addition to all the parameters!");
    VALUE proc = rb_block_proc();
    const std::uint64_t serial = g_next_serial++;
    VALUE key = ULL2NUM(serial);
    rb_hash_aset(g_procedures.get(), key, proc);

    const UINT_PTR id = SetTimer(nullptr, 0, elapse, timer_procedure);
    if (id == 0) {
        rb_hash_delete(g_procedures.get(), key);
        return Qnil;
    }
    TimerRecord record;
    record.serial = serial;
    record.repeat = arg_flag(repeat);
    auto it = g_timers.find(id);
    if (it != g_timers.end()) {
        // The id of a timer that ended without its record knowing: a
        // one-shot timer whose block is running (that call drops its own
        // procedure when it returns), or one killed outside this module.
        const TimerRecord old = it->second;
        it->second = record;
        if (old.firing == 0) forget_procedure(old.serial);
        return ULL2NUM(id);
    }
    bool stored = false;
    try {
        g_timers.emplace(id, record);
        stored = true;
    } catch (const std::bad_alloc&) {
    }
    if (!stored) {
        KillTimer(nullptr, id);
        rb_hash_delete(g_procedures.get(), key);
        rb_raise(rb_eNoMemError, "failed to allocate memory");
    }
    return ULL2NUM(id);
}

VALUE stop(VALUE, VALUE id_value) {
    const UINT_PTR id = static_cast<UINT_PTR>(arg_u64(id_value));
    auto it = g_timers.find(id);
    if (it == g_timers.end()) return Qfalse;
    const std::uint64_t serial = it->second.serial;
    g_timers.erase(it);
    KillTimer(nullptr, id);
    forget_procedure(serial);
    return Qtrue;
}

const Function kFunctions[] = {
    fn<2>("start", start),
    fn<1>("stop", stop),
};

}  // namespace

void init_timer(VALUE mKavro) {
    g_procedures.set(rb_hash_new());
    VALUE mTimer = rb_define_module_under(mKavro, "Timer");
    define_module_functions(mTimer, kFunctions);
}

}  // namespace kv
