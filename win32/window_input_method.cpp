// KAVRO::Window: the input-method context of the window that has the
// keyboard focus.
#include "core/args.hpp"
#include "core/define.hpp"
#include "win32/window.hpp"

namespace kv::window {
namespace {

// The focused window's context when its conversion status can be read, else nil.
VALUE imm_get_current(VALUE) {
    const HWND focus = GetFocus();
    const HIMC context = ImmGetContext(focus);
    DWORD conversion = 0, sentence = 0;
    const bool readable = context && ImmGetConversionStatus(context, &conversion, &sentence);
    if (context) ImmReleaseContext(focus, context);
    return readable ? handle_result(context) : Qnil;
}

// false while the focused window's context converts to native characters
// (IME_CMODE_NATIVE without IME_CMODE_KATAKANA); true otherwise, and when
// there is no context or its status cannot be read: keys then give the
// letters on them.
VALUE imm_is_english(VALUE) {
    const HWND focus = GetFocus();
    const HIMC context = ImmGetContext(focus);
    DWORD conversion = 0, sentence = 0;
    const bool readable = context && ImmGetConversionStatus(context, &conversion, &sentence);
    if (context) ImmReleaseContext(focus, context);
    return readable && (conversion & 3) == IME_CMODE_NATIVE ? Qfalse : Qtrue;
}

// Associates the context (nil: none) with the focused window; the context
// it had, or nil.
VALUE imm_toggle(VALUE, VALUE context) {
    const auto himc = reinterpret_cast<HIMC>(static_cast<std::uintptr_t>(unsigned_arg(context)));
    return handle_result(ImmAssociateContext(GetFocus(), himc));
}

const Function kFunctions[] = {
    fn<0>("imm_get_current", imm_get_current),
    fn<0>("imm_is_english?", imm_is_english),
    fn<1>("imm_toggle", imm_toggle),
};

}  // namespace

void define_input_method_functions(VALUE mWindow) { define_module_functions(mWindow, kFunctions); }

}  // namespace kv::window
