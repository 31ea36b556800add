// The tab control (class "SysTabControl32"): items with text, the selected
// and the focused item, their rectangles and hit testing, and the click that
// selects a tab, told to the parent as WM_NOTIFY.
#include "state.hpp"

#include <algorithm>

using namespace kv::sub;

namespace {

// Item geometry. The substitute draws nothing and has no fonts: text is
// measured at an average character width, like the dialog font at 96 DPI.
// Items lie in one row from the top left of the control.
constexpr int kFirstLeft = 2;
constexpr int kTop = 2;
constexpr int kItemHeight = 20;
constexpr int kCharWidth = 6;
constexpr int kPadding = 6;  // on either side of the text
constexpr int kMinItemWidth = 54;

struct TabItem {
    std::u16string text;
    int image = -1;
    LPARAM param = 0;
    bool highlighted = false;
};

struct TabData {
    std::vector<TabItem> items;
    int selected = -1;
    int focused = -1;
};

// The control's data, made on first use (lock held).
TabData* data_of(HWND h) {
    Window* w = find_window(h);
    if (!w) return nullptr;
    if (!w->control) w->control = std::make_shared<TabData>();
    return static_cast<TabData*>(w->control.get());
}

int text_width(const TabItem& item) { return kCharWidth * static_cast<int>(item.text.size()); }

RECT item_rect(const TabData& d, int index) {
    int left = kFirstLeft;
    for (int i = 0; i < index; ++i)
        left += std::max(kMinItemWidth, text_width(d.items[static_cast<size_t>(i)]) + 2 * kPadding);
    const int w = std::max(kMinItemWidth, text_width(d.items[static_cast<size_t>(index)]) + 2 * kPadding);
    return RECT{left, kTop, left + w, kTop + kItemHeight};
}

bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The item at a point of the client area and where on it (TCHT_), or -1.
int hit_test(const TabData& d, POINT p, UINT* where) {
    for (int i = 0; i < static_cast<int>(d.items.size()); ++i) {
        const RECT r = item_rect(d, i);
        if (!contains(r, p)) continue;
        // The label is the text, centred in the item.
        const int text = text_width(d.items[static_cast<size_t>(i)]);
        const int label_left = r.left + (r.right - r.left - text) / 2;
        *where = p.x >= label_left && p.x < label_left + text ? TCHT_ONITEMLABEL : TCHT_ONITEM;
        return i;
    }
    *where = TCHT_NOWHERE;
    return -1;
}

bool valid(const TabData& d, WPARAM index) { return index < d.items.size(); }

// Tells the parent, as the real control does: WM_NOTIFY with the control's
// id in wParam. Answers the parent's answer (lock NOT held).
LRESULT notify(HWND h, UINT code) {
    HWND parent;
    NMHDR nm{h, 0, code};
    {
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w || !w->is_child()) return 0;
        parent = w->parent;
        nm.idFrom = w->id;
    }
    return send(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The user selects a tab: the parent may refuse with TCN_SELCHANGING, else
// the tab is selected and the parent hears TCN_SELCHANGE (lock NOT held).
void user_select(HWND h, int index) {
    if (notify(h, TCN_SELCHANGING)) return;
    {
        Lock lk(st().m);
        TabData* d = data_of(h);
        if (!d || !valid(*d, static_cast<WPARAM>(index))) return;
        d->selected = d->focused = index;
    }
    notify(h, TCN_SELCHANGE);
}

template <class Item>
LRESULT insert_item(HWND h, WPARAM wp, const Item* in, std::u16string text) {
    Lock lk(st().m);
    TabData* d = data_of(h);
    const auto at = static_cast<INT_PTR>(wp);
    if (!d || !in || at < 0) return -1;
    TabItem item;
    if (in->mask & TCIF_TEXT) item.text = std::move(text);
    if (in->mask & TCIF_IMAGE) item.image = in->iImage;
    if (in->mask & TCIF_PARAM) item.param = in->lParam;
    const auto index = static_cast<int>(std::min<size_t>(static_cast<size_t>(at), d->items.size()));
    d->items.insert(d->items.begin() + index, std::move(item));
    if (d->items.size() == 1) {
        d->selected = d->focused = 0;  // the first item is selected
    } else {
        if (d->selected >= index) ++d->selected;
        if (d->focused >= index) ++d->focused;
    }
    return index;
}

// TCM_GETITEMW and TCM_GETITEMA: the members the mask names.
template <class Item, class Text>
LRESULT get_item(HWND h, WPARAM index, Item* out, Text to_text) {
    Lock lk(st().m);
    TabData* d = data_of(h);
    if (!d || !out || !valid(*d, index)) return FALSE;
    const TabItem& item = d->items[index];
    if ((out->mask & TCIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        const auto text = to_text(item.text);
        const size_t n = std::min(text.size(), static_cast<size_t>(out->cchTextMax - 1));
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out->pszText);
        out->pszText[n] = 0;
    }
    if (out->mask & TCIF_IMAGE) out->iImage = item.image;
    if (out->mask & TCIF_PARAM) out->lParam = item.param;
    if (out->mask & TCIF_STATE) {
        DWORD state = (item.highlighted ? TCIS_HIGHLIGHTED : 0) |
                      (static_cast<int>(index) == d->selected ? TCIS_BUTTONPRESSED : 0);
        out->dwState = state & out->dwStateMask;
    }
    return TRUE;
}

// A press of the left button: the control takes the focus unless its style
// forbids it, and a tab other than the selected one is selected.
void press(HWND h, LPARAM lp) {
    bool take_focus;
    {
        Lock lk(st().m);
        Window* w = find_window(h);
        if (!w) return;
        take_focus = !(w->style & TCS_FOCUSNEVER) && current_thread().input.focus != h;
    }
    if (take_focus) SetFocus(h);
    int hit, selected;
    {
        Lock lk(st().m);
        TabData* d = data_of(h);
        if (!d) return;
        UINT where;
        hit = hit_test(*d, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &where);
        selected = d->selected;
    }
    if (hit != -1 && hit != selected) user_select(h, hit);
}

}  // namespace

namespace kv::sub {

LRESULT CALLBACK tab_control_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return entry(0, [&]() -> LRESULT {
        switch (msg) {
            case TCM_GETITEMCOUNT: {
                Lock lk(st().m);
                TabData* d = data_of(h);
                return d ? static_cast<LRESULT>(d->items.size()) : 0;
            }
            case TCM_INSERTITEMW: {
                auto* in = reinterpret_cast<const TCITEMW*>(lp);
                std::u16string text;
                if (in && (in->mask & TCIF_TEXT) && in->pszText) text = in->pszText;
                return insert_item(h, wp, in, std::move(text));
            }
            case TCM_INSERTITEMA: {
                auto* in = reinterpret_cast<const TCITEMA*>(lp);
                std::u16string text;
                if (in && (in->mask & TCIF_TEXT)) text = from_ansi(in->pszText);
                return insert_item(h, wp, in, std::move(text));
            }
            case TCM_GETITEMW:
                return get_item(h, wp, reinterpret_cast<TCITEMW*>(lp),
                                [](const std::u16string& t) { return t; });
            case TCM_GETITEMA:
                return get_item(h, wp, reinterpret_cast<TCITEMA*>(lp), to_ansi);
            case TCM_DELETEITEM: {
                Lock lk(st().m);
                TabData* d = data_of(h);
                if (!d || !valid(*d, wp)) return FALSE;
                const int index = static_cast<int>(wp);
                d->items.erase(d->items.begin() + index);
                // Deleting the selected tab leaves none selected.
                for (int* mark : {&d->selected, &d->focused}) {
                    if (*mark == index)
                        *mark = -1;
                    else if (*mark > index)
                        --*mark;
                }
                return TRUE;
            }
            case TCM_DELETEALLITEMS: {
                Lock lk(st().m);
                TabData* d = data_of(h);
                if (!d) return FALSE;
                d->items.clear();
                d->selected = d->focused = -1;
                return TRUE;
            }
            case TCM_GETITEMRECT: {
                Lock lk(st().m);
                TabData* d = data_of(h);
                auto* r = reinterpret_cast<RECT*>(lp);
                if (!d || !r || !valid(*d, wp)) return FALSE;
                *r = item_rect(*d, static_cast<int>(wp));
                return TRUE;
            }
            case TCM_GETCURSEL: {
                Lock lk(st().m);
                TabData* d = data_of(h);
                return d ? d->selected : -1;
            }
            case TCM_SETCURSEL: {
                // Selected by the program: the parent is not told. The index
                // is the int of wParam; a negative one selects no tab.
                Lock lk(st().m);
                TabData* d = data_of(h);
                const int index = static_cast<int>(wp);
                if (!d || index >= static_cast<int>(d->items.size())) return -1;
                const int previous = d->selected;
                d->selected = d->focused = index < 0 ? -1 : index;
                return previous;
            }
            case TCM_GETCURFOCUS: {
                Lock lk(st().m);
                TabData* d = data_of(h);
                return d ? d->focused : -1;
            }
            case TCM_SETCURFOCUS: {
                // Tabs: the focused tab is the selected one, chosen as by the
                // user. Buttons: only the focus moves.
                bool buttons, select = false, moved = false;
                {
                    Lock lk(st().m);
                    TabData* d = data_of(h);
                    Window* w = find_window(h);
                    if (!d || !w || !valid(*d, wp)) return 0;
                    const int index = static_cast<int>(wp);
                    buttons = (w->style & TCS_BUTTONS) != 0;
                    if (!buttons && index != d->selected) {
                        select = true;
                    } else if (index != d->focused) {
                        d->focused = index;
                        moved = true;
                    }
                }
                if (select) user_select(h, static_cast<int>(wp));
                if (moved && buttons) notify(h, TCN_FOCUSCHANGE);
                return 0;
            }
            case TCM_HIGHLIGHTITEM: {
                Lock lk(st().m);
                TabData* d = data_of(h);
                if (!d || !valid(*d, wp)) return FALSE;
                d->items[wp].highlighted = LOWORD(lp) != 0;
                return TRUE;
            }
            case TCM_HITTEST: {
                Lock lk(st().m);
                TabData* d = data_of(h);
                auto* info = reinterpret_cast<TCHITTESTINFO*>(lp);
                if (!d || !info) return -1;
                return hit_test(*d, info->pt, &info->flags);
            }
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                press(h, lp);
                return 0;
            case WM_LBUTTONUP:
                notify(h, NM_CLICK);
                return 0;
            case WM_RBUTTONUP:
                notify(h, NM_RCLICK);
                return 0;
            default:
                return DefWindowProcW(h, msg, wp, lp);
        }
    });
}

}  // namespace kv::sub
