// Smallest extension that proves the Windows chain: cross-compiled C++,
// linked against the Windows Ruby, creating a real window under Wine.
#include <windows.h>
#include <ruby.h>

static VALUE kavro_smoke_check(VALUE) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KavroSmokeWindow";
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return Qfalse;
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"smoke", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                              nullptr, nullptr, wc.hInstance, nullptr);
  const bool alive = hwnd && IsWindow(hwnd);
  if (hwnd) DestroyWindow(hwnd);
  return alive ? Qtrue : Qfalse;
}

extern "C" __declspec(dllexport) void Init_kavro_smoke() {
  VALUE mod = rb_define_module("KavroSmoke");
  rb_define_module_function(mod, "check", RUBY_METHOD_FUNC(kavro_smoke_check), 0);
}
