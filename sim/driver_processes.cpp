// KavroSim: processes and threads that stand for other programs, and what
// the backend can give.
//
//   create_process(exe_path) -> pid, create_thread(pid) -> tid, primary_thread(pid),
//   process_id, thread_id, capability?(name): virtual_clock, substitute,
//   simulated_processes, system_settings, input_method_contexts
//   deny_process_access(pid, rights): OpenProcess refuses those rights from now on (0: none)
#include "core/define.hpp"
#include "driver.hpp"
#include "system_control.hpp"
#include "screen_control.hpp"

namespace kv::sim {
namespace {

// Answers what the running backend can do, so a caller can ask before using functions that need
// simulated processes. The name may be a Symbol or a String. An unknown name raises ArgumentError
// instead of giving false, so a misspelt capability is not taken for a missing one.
VALUE capability_p(VALUE, VALUE name) {
    ID id = rb_sym2id(rb_to_symbol(name));
    // Both names get the same answer, whether the backend has a virtual clock.
    if (id == rb_intern("virtual_clock") || id == rb_intern("substitute"))
        return backend().has_virtual_clock() ? Qtrue : Qfalse;
    if (id == rb_intern("simulated_processes")) return backend().has_simulated_processes() ? Qtrue : Qfalse;
    if (id == rb_intern("system_settings")) return system_configurable() ? Qtrue : Qfalse;
    if (id == rb_intern("input_method_contexts")) return input_method_contexts() ? Qtrue : Qfalse;
    if (id == rb_intern("monitor_layout")) return monitors_configurable() ? Qtrue : Qfalse;
    rb_raise(rb_eArgError, "unknown capability");
}

VALUE create_process(VALUE, VALUE path) {
    need_simulated_processes();
    WideText path16 = wide_arg(path);
    uint32_t pid = backend().create_process(path16.ptr);
    // path16.ptr points into memory the holder keeps alive, so the holder must stay reachable
    // until the backend call has returned.
    RB_GC_GUARD(path16.holder);
    if (!pid) rb_raise(rb_eArgError, "could not create a process for that path");
    return UINT2NUM(pid);
}

VALUE create_thread(VALUE, VALUE pid) {
    need_simulated_processes();
    uint32_t tid = backend().create_thread(u32_arg(pid));
    if (!tid) rb_raise(rb_eArgError, "no such process");
    return UINT2NUM(tid);
}

// Unlike create_thread, this has no need_simulated_processes check, and a thread id of 0 becomes
// nil, not an exception.
VALUE primary_thread(VALUE, VALUE pid) {
    uint32_t tid = backend().primary_thread(u32_arg(pid));
    return tid ? UINT2NUM(tid) : Qnil;
}

VALUE deny_process_access(VALUE, VALUE pid, VALUE rights) {
    need_simulated_processes();
    if (!backend().deny_process_access(u32_arg(pid), u32_arg(rights))) rb_raise(rb_eArgError, "no such process");
    return Qnil;
}

VALUE process_id(VALUE) { return UINT2NUM(GetCurrentProcessId()); }
// The id is that of the calling thread, so it differs between native threads.
VALUE thread_id(VALUE) { return UINT2NUM(GetCurrentThreadId()); }

// The number in fn is the count of Ruby arguments without self: deny_process_access takes three
// VALUEs and is listed as fn<2>.
const Function kFunctions[] = {
    fn<1>("capability?", capability_p),
    fn<1>("create_process", create_process),
    fn<1>("create_thread", create_thread),
    fn<1>("primary_thread", primary_thread),
    fn<2>("deny_process_access", deny_process_access),
    fn<0>("process_id", process_id),
    fn<0>("thread_id", thread_id),
};

}  // namespace

void define_processes(VALUE module) { define_module_functions(module, kFunctions); }

}  // namespace kv::sim
