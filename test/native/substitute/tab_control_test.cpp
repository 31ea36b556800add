// The tab control ("SysTabControl32"): items, selection and focus, item
// geometry and hit testing, and the click that selects a tab with the
// parent's consent. Item rectangles depend on fonts, so geometry is checked
// by its relations, not by pixels.
#include "recorder.hpp"

namespace kvtest {
namespace {

struct Notified {
    UINT code;
    HWND from;
    UINT_PTR id;
    int selected;  // TCM_GETCURSEL while the parent is told
};

class TabControl : public SubstituteTest {
  protected:
    static constexpr UINT_PTR kId = 77;

    void SetUp() override {
        SubstituteTest::SetUp();
        parent_ = make(WS_POPUP | WS_VISIBLE, nullptr, RECT{100, 100, 500, 400});
        tab_ = control(WS_CHILD | WS_VISIBLE);
        handler() = [this](HWND h, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
            if (h != parent_ || msg != WM_NOTIFY) return false;
            const NMHDR& nm = *reinterpret_cast<const NMHDR*>(lp);
            notified_.push_back(Notified{nm.code, nm.hwndFrom, nm.idFrom, selected(nm.hwndFrom)});
            *r = nm.code == TCN_SELCHANGING && refuse_ ? TRUE : 0;
            return true;
        };
    }

    HWND control(DWORD style) {
        HWND h = CreateWindowExW(0, KV_TEXT("SysTabControl32"), nullptr, style, 10, 10, 360, 200, parent_,
                                 reinterpret_cast<HMENU>(kId), nullptr, nullptr);
        EXPECT_TRUE(h);
        created_.push_back(h);
        return h;
    }

    LRESULT tcm(UINT msg, WPARAM wp = 0, LPARAM lp = 0, HWND h = nullptr) {
        return SendMessageW(h ? h : tab_, msg, wp, lp);
    }
    int insert(INT_PTR at, const char16_t* text, HWND h = nullptr) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<WCHAR*>(W(text));
        return static_cast<int>(
            tcm(TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item), h));
    }
    static int selected(HWND h) { return static_cast<int>(SendMessageW(h, TCM_GETCURSEL, 0, 0)); }
    int selected() const { return selected(tab_); }
    int focused() { return static_cast<int>(tcm(TCM_GETCURFOCUS)); }
    int count() { return static_cast<int>(tcm(TCM_GETITEMCOUNT)); }
    std::u16string text_of(int index) {
        WCHAR buf[32] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = 32;
        if (!tcm(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return u"<none>";
        return u16(buf);
    }
    RECT rect_of(int index) {
        RECT r{};
        EXPECT_TRUE(tcm(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    int hit(POINT pt, UINT* flags) {
        TCHITTESTINFO info{};
        info.pt = pt;
        info.flags = 0xBAD;
        const int index = static_cast<int>(tcm(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        *flags = info.flags;
        return index;
    }
    static POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    std::vector<UINT> codes() const {
        std::vector<UINT> out;
        for (const Notified& n : notified_) out.push_back(n.code);
        return out;
    }
    void click(POINT pt) {
        tcm(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        tcm(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }

    HWND parent_ = nullptr;
    HWND tab_ = nullptr;
    std::vector<Notified> notified_;
    bool refuse_ = false;
};

TEST_F(TabControl, ItemsAreInsertedWithTheirTextAndTheFirstIsSelected) {
    EXPECT_EQ(0, count());
    EXPECT_EQ(-1, selected());
    EXPECT_EQ(0, insert(0, u"First"));
    EXPECT_EQ(0, selected());
    EXPECT_EQ(0, focused());
    EXPECT_EQ(1, insert(99, u"Second tab"));  // beyond the end: appended
    // The ANSI form, before the selected item, which moves up with it.
    TCITEMA ansi{};
    ansi.mask = TCIF_TEXT | TCIF_PARAM;
    ansi.pszText = const_cast<char*>("Zero");
    ansi.lParam = 1234;
    EXPECT_EQ(0, tcm(TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ansi)));
    EXPECT_EQ(1, selected());
    EXPECT_EQ(-1, insert(-1, u"Nowhere"));
#ifndef _WIN32
    // The real control reads a NULL item and faults; the substitute refuses it.
    EXPECT_EQ(-1, tcm(TCM_INSERTITEMW, 0, 0));
#endif
    ASSERT_EQ(3, count());
    EXPECT_EQ(u"Zero", text_of(0));
    EXPECT_EQ(u"First", text_of(1));
    EXPECT_EQ(u"Second tab", text_of(2));
    EXPECT_EQ(u"<none>", text_of(3));
    // Read back as ANSI, with the item's value.
    char buf[16] = {};
    TCITEMA back{};
    back.mask = TCIF_TEXT | TCIF_PARAM;
    back.pszText = buf;
    back.cchTextMax = 3;  // room for two characters and the NUL
    ASSERT_TRUE(tcm(TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&back)));
    EXPECT_STREQ("Ze", buf);
    EXPECT_EQ(1234, back.lParam);
    EXPECT_TRUE(notified_.empty());
}

TEST_F(TabControl, TheProgramSelectsAndHighlightsWithoutTellingTheParent) {
    for (const char16_t* t : {u"A", u"B", u"C"}) insert(count(), t);
    EXPECT_EQ(0, tcm(TCM_SETCURSEL, 2));  // the previous selection
    EXPECT_EQ(2, selected());
    EXPECT_EQ(2, focused());
    EXPECT_EQ(2, tcm(TCM_SETCURSEL, 1));
    // Indexes past the end fail and change nothing.
    for (INT_PTR bad : {INT_PTR{3}, INT_PTR{9}}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(-1, tcm(TCM_SETCURSEL, static_cast<WPARAM>(bad)));
        EXPECT_EQ(1, selected());
    }
    // A negative index selects no tab and answers the previous selection.
    for (INT_PTR none : {INT_PTR{-1}, INT_PTR{-5}}) {
        SCOPED_TRACE(none);
        tcm(TCM_SETCURSEL, 1);
        EXPECT_EQ(1, tcm(TCM_SETCURSEL, static_cast<WPARAM>(none)));
        EXPECT_EQ(-1, selected());
        EXPECT_EQ(-1, focused());
    }
    EXPECT_EQ(-1, tcm(TCM_SETCURSEL, 1));
    auto state = [&](int index) {
        TCITEMW item{};
        item.mask = TCIF_STATE;
        item.dwStateMask = TCIS_HIGHLIGHTED;
        tcm(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return item.dwState;
    };
    EXPECT_TRUE(tcm(TCM_HIGHLIGHTITEM, 2, MAKELPARAM(TRUE, 0)));
    EXPECT_EQ(static_cast<DWORD>(TCIS_HIGHLIGHTED), state(2));
    EXPECT_EQ(0u, state(0));
    EXPECT_TRUE(tcm(TCM_HIGHLIGHTITEM, 2, MAKELPARAM(FALSE, 0)));
    EXPECT_EQ(0u, state(2));
    EXPECT_FALSE(tcm(TCM_HIGHLIGHTITEM, 3, MAKELPARAM(TRUE, 0)));
    EXPECT_TRUE(notified_.empty());
}

TEST_F(TabControl, DeletingTheSelectedItemLeavesNoneSelected) {
    for (const char16_t* t : {u"A", u"B", u"C", u"D"}) insert(count(), t);
    tcm(TCM_SETCURSEL, 2);
    EXPECT_TRUE(tcm(TCM_DELETEITEM, 0));  // before the selection: it moves down
    EXPECT_EQ(1, selected());
    EXPECT_EQ(u"C", text_of(1));
    EXPECT_TRUE(tcm(TCM_DELETEITEM, 1));
    EXPECT_EQ(-1, selected());
    EXPECT_EQ(2, count());
    EXPECT_FALSE(tcm(TCM_DELETEITEM, 2));
    EXPECT_FALSE(tcm(TCM_DELETEITEM, static_cast<WPARAM>(-1)));
    EXPECT_EQ(2, count());
    EXPECT_TRUE(tcm(TCM_DELETEALLITEMS));
    EXPECT_EQ(0, count());
    EXPECT_EQ(-1, selected());
    EXPECT_TRUE(tcm(TCM_DELETEALLITEMS));
    EXPECT_EQ(-1, tcm(TCM_SETCURSEL, 0));
    // An emptied control selects its first item again.
    insert(0, u"New");
    EXPECT_EQ(0, selected());
    EXPECT_TRUE(notified_.empty());
}

TEST_F(TabControl, ItemsLieLeftToRightAndHitTestingFindsThem) {
    for (const char16_t* t : {u"A", u"Second tab", u"C"}) insert(count(), t);
    const RECT r[] = {rect_of(0), rect_of(1), rect_of(2)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(r[i].left, r[i].right);
        EXPECT_LT(r[i].top, r[i].bottom);
        EXPECT_EQ(r[0].top, r[i].top);
        EXPECT_EQ(r[0].bottom, r[i].bottom);
        if (i > 0) {
            EXPECT_LE(r[i - 1].right, r[i].left);
        }
        UINT flags;
        EXPECT_EQ(i, hit(centre(r[i]), &flags));
        // Wine leaves the flags of a point on the text at 0.
        if (!running_on_wine()) {
            EXPECT_NE(0u, flags & TCHT_ONITEM);
        }
        // The corner of an item is off its text.
        EXPECT_EQ(i, hit(POINT{r[i].left + 1, r[i].top + 1}, &flags));
        EXPECT_EQ(static_cast<UINT>(TCHT_ONITEM), flags);
    }
    EXPECT_GT(r[1].right - r[1].left, r[0].right - r[0].left);  // longer text, wider tab
    UINT flags;
    EXPECT_EQ(-1, hit(POINT{r[2].right + 5, r[2].bottom + 20}, &flags));
    // Wine leaves the flags as they were.
    if (!running_on_wine()) {
        EXPECT_EQ(static_cast<UINT>(TCHT_NOWHERE), flags);
    }
    RECT out{};
    EXPECT_FALSE(tcm(TCM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&out)));
}

TEST_F(TabControl, AClickSelectsATabWhenTheParentConsents) {
    for (const char16_t* t : {u"A", u"B", u"C"}) insert(count(), t);
    click(centre(rect_of(2)));
    // The parent is asked while the old tab is selected and told when the new one is.
    ASSERT_EQ((std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}), codes());
    EXPECT_EQ(0, notified_[0].selected);
    EXPECT_EQ(2, notified_[1].selected);
    for (const Notified& n : notified_) {
        EXPECT_EQ(tab_, n.from);
        EXPECT_EQ(kId, n.id);
    }
    EXPECT_EQ(2, selected());
    EXPECT_EQ(tab_, GetFocus());  // the control takes the focus when clicked

    // Refused: the selection stays.
    notified_.clear();
    refuse_ = true;
    click(centre(rect_of(0)));
    EXPECT_EQ((std::vector<UINT>{TCN_SELCHANGING, NM_CLICK}), codes());
    EXPECT_EQ(2, selected());
    refuse_ = false;

    // The selected tab, and a point off the tabs, change nothing.
    notified_.clear();
    click(centre(rect_of(2)));
    click(POINT{300, 150});
    EXPECT_EQ((std::vector<UINT>{NM_CLICK, NM_CLICK}), codes());
    EXPECT_EQ(2, selected());
}

TEST_F(TabControl, TheUsersMouseSelectsATab) {
    for (const char16_t* t : {u"A", u"B"}) insert(count(), t);
    SetForegroundWindow(parent_);
    dispatch_arriving();
    const POINT c = centre(rect_of(1));
    POINT screen = c;
    ClientToScreen(tab_, &screen);
    user_mouse(MOUSEEVENTF_LEFTDOWN, screen.x, screen.y);
    user_mouse(MOUSEEVENTF_LEFTUP, screen.x, screen.y);
    EXPECT_EQ((std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}), codes());
    EXPECT_EQ(1, selected());
}

TEST_F(TabControl, SettingTheFocusSelectsATabButOnlyMovesTheFocusOfButtons) {
    for (const char16_t* t : {u"A", u"B", u"C"}) insert(count(), t);
    tcm(TCM_SETCURFOCUS, 2);
    EXPECT_EQ((std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}), codes());
    EXPECT_EQ(2, selected());
    EXPECT_EQ(2, focused());
    notified_.clear();
    tcm(TCM_SETCURFOCUS, 2);
    tcm(TCM_SETCURFOCUS, 7);
    EXPECT_TRUE(notified_.empty());
    EXPECT_EQ(2, selected());

    HWND buttons = control(WS_CHILD | WS_VISIBLE | TCS_BUTTONS);
    insert(0, u"A", buttons);
    insert(1, u"B", buttons);
    notified_.clear();
    tcm(TCM_SETCURFOCUS, 1, 0, buttons);
    EXPECT_EQ((std::vector<UINT>{TCN_FOCUSCHANGE}), codes());
    EXPECT_EQ(0, selected(buttons));
    EXPECT_EQ(1, tcm(TCM_GETCURFOCUS, 0, 0, buttons));
}

}  // namespace
}  // namespace kvtest
