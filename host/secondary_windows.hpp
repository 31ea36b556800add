// The host's secondary windows — dialogs, trays and floating toolbars — as
// each host generation builds them, and the lists KAVRO::Sketchup keeps of
// them from load to unload.
//
// Recognition (classes compared by prefix, case-sensitively; every top-level
// candidate belongs to the host process):
// - a dialog is a top-level "#32770" window, or "QWidget"/"QTool" on Qt
//   hosts, that is not on the ignored-dialog list;
// - a tray (hosts from 16) is an "Afx:ControlBar" holding an "Afx:TabWnd" or
//   a "#32770" page: docked as a child of the host main window, or floating
//   in a top-level "Afx:MiniFrame". Ruby sees a docked tray as itself and a
//   floating one as its mini frame; the lists hold the control bars;
// - a floating toolbar is a top-level "Afx:MiniFrame:" window (on hosts from
//   16 one whose first child is no control bar, which would make it a tray),
//   an "Afx:" window of class ":8:" on hosts up to 12, or on Qt hosts a Qt
//   tool window owned by the host main window; it is not on the
//   ignored-toolbar list;
// - a slider is a visible "Afx:Slider" child of the host main window.
// The tray dock panes are container slots 5 to 8: top, bottom, left, right.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/protect.hpp"
#include "core/ruby.hpp"
#include "platform/win32.hpp"

namespace kv::sketchup {

// An ordered set of window handles, compared and ordered by handle value.
// Nothing here throws: a handle that finds no memory to be kept in is left
// out, as a window that vanished meanwhile would be.
class HandleSet {
  public:
    bool add(HWND h) noexcept;  // true when it was not there yet
    bool remove(HWND h) noexcept;
    bool contains(HWND h) const noexcept;
    bool empty() const noexcept { return handles_.empty(); }
    void clear() noexcept { handles_.clear(); }
    // A copy of the handles in ascending order: the set may change while
    // the caller works through them (observers run inside Win32 calls).
    std::vector<HWND> items() const noexcept;

  private:
    std::set<std::uintptr_t> handles_;
};

enum Pane { kTopPane = 0, kBottomPane = 1, kLeftPane = 2, kRightPane = 3, kPanes = 4 };

struct SecondaryLists {
    HandleSet ignored_dialogs;
    HandleSet ignored_toolbars;
    HandleSet hidden_dialogs;
    HandleSet hidden_toolbars;
    HandleSet hidden_trays;  // the control bars
    HandleSet hidden_sliders;
    // The height of the top and bottom tray dock panes and the width of the
    // left and right ones, taken when a pane is collapsed; never cleared.
    int pane_sizes[kPanes] = {};
};

extern SecondaryLists lists;

// At start-up: the lists emptied, the pane sizes 0, and on hosts before 16
// the titles of the host's own tool dialogs translated into the host's
// language (through its LanguageHandler; an English title stays where the
// host has no translation).
void reset_secondary_windows();

bool of_host_process(HWND w);
HWND tray_pane(int pane);
// Dialogs; visible_only keeps those with IsWindowVisible.
void collect_dialogs(HandleSet* out, bool visible_only);
// Trays (the control bars). visible_only keeps the visible forms (a
// floating tray whose mini frame is visible, a visible docked tray);
// with docked_test a hidden docked tray that lines up with a tray dock pane
// counts as visible too.
void collect_trays(HandleSet* out, bool visible_only, bool docked_test);
bool is_docked(HWND tray);
// What Ruby sees of a tray: a docked one itself, a floating one its mini frame.
HWND shown_as(HWND tray);
void collect_toolbars(HandleSet* out, bool visible_only);
void collect_sliders(HandleSet* out);
// Whether the window's caption is, whole and case-sensitively, one of the
// host's tool dialog titles (hosts before 16).
bool has_host_tool_title(HWND w);

// The trays of show_dialogs and close_dialogs (trays.cpp).
int show_trays(bool state);
int close_trays();

// A Ruby Array of the handles (nil for a null handle), made under
// protection, so that the caller can drop its C++ objects before raising.
Protected handle_array(const std::vector<HWND>& handles);
// The value, or the exception raised again; call it where no C++ object is alive.
VALUE value_or_raise(const Protected& made);

void define_dialog_functions(VALUE mSketchup);
void define_tray_functions(VALUE mSketchup);
void define_toolbar_functions(VALUE mSketchup);

}  // namespace kv::sketchup
