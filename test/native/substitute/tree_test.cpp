// Enumeration and lookup in the window tree.
#include "recorder.hpp"

namespace kvtest {
namespace {

// Builds small window trees and checks in which order enumeration reports them and by which rules
// lookup finds them. The enumeration tests pass a Walk through the LPARAM; collect turns it back
// into a pointer, records the handle and lets an optional callback change the tree or end the
// walk. EnumWindows also reports windows the test did not make, so ours narrows its result to the
// handles in created_ before an order is compared.
class Tree : public SubstituteTest {
  protected:
    struct Walk {
        std::vector<HWND> seen;
        std::function<BOOL(HWND)> on;
    };
    static BOOL CALLBACK collect(HWND h, LPARAM lp) {
        auto* w = reinterpret_cast<Walk*>(lp);
        w->seen.push_back(h);
        // The handle is recorded before the callback decides, so the window that stops a walk is
        // still in seen. Without a callback the walk runs to its end.
        return w->on ? w->on(h) : TRUE;
    }
    std::vector<HWND> ours(const std::vector<HWND>& all) {
        std::vector<HWND> out;
        // Looping over all, not created_, keeps the order of the enumeration, which is what the
        // caller compares.
        for (HWND h : all)
            if (std::find(created_.begin(), created_.end(), h) != created_.end()) out.push_back(h);
        return out;
    }
};

TEST_F(Tree, EnumChildWindowsIsDepthFirstPreOrderAndSurvivesChangesDuringTheWalk) {
    HWND root = make(WS_POPUP);
    HWND a = make(WS_CHILD, root);
    HWND a1 = make(WS_CHILD, a);
    HWND a2 = make(WS_CHILD, a);
    HWND b = make(WS_CHILD, root);
    HWND b1 = make(WS_CHILD, b);
    HWND c = make(WS_CHILD, root);
    Walk w;
    EnumChildWindows(root, collect, reinterpret_cast<LPARAM>(&w));
    // New children go below their siblings, so siblings come in creation order, each followed by
    // its own subtree.
    EXPECT_EQ((std::vector<HWND>{a, a1, a2, b, b1, c}), w.seen);

    // Destroying windows not yet visited skips them; new windows are not visited.
    Walk w2;
    HWND added = nullptr;
    w2.on = [&](HWND h) {
        // At a1, the second stop, b goes and takes b1 with it. Of the six handles a, a1, a2 and c
        // remain, while added lives on unreported.
        if (h == a1) {
            DestroyWindow(b);
            added = make(WS_CHILD, root);
        }
        return TRUE;
    };
    EnumChildWindows(root, collect, reinterpret_cast<LPARAM>(&w2));
    EXPECT_EQ((std::vector<HWND>{a, a1, a2, c}), w2.seen);
    EXPECT_TRUE(IsWindow(added));
    EXPECT_FALSE(IsWindow(b1));

    Walk w3;
    w3.on = [&](HWND h) { return h == a ? FALSE : TRUE; };
    // Stopping at a, the first handle, also makes the call itself return FALSE.
    EXPECT_FALSE(EnumChildWindows(root, collect, reinterpret_cast<LPARAM>(&w3)));
    EXPECT_EQ(std::vector<HWND>{a}, w3.seen);
}

TEST_F(Tree, EnumWindowsListsTopLevelWindowsInZOrderHiddenAndOwnedIncluded) {
    HWND first = make(WS_POPUP);
    HWND child = make(WS_CHILD, first);
    HWND owned = make(WS_POPUP, first);
    HWND last = make(WS_POPUP | WS_VISIBLE);
    Walk w;
    ASSERT_TRUE(EnumWindows(collect, reinterpret_cast<LPARAM>(&w)));
    // New top-level windows go on top, so the order is the reverse of creation.
    EXPECT_EQ((std::vector<HWND>{last, owned, first}), ours(w.seen));
    EXPECT_EQ(w.seen.end(), std::find(w.seen.begin(), w.seen.end(), child));

    Walk stop;
    stop.on = [](HWND) { return FALSE; };
    EXPECT_FALSE(EnumWindows(collect, reinterpret_cast<LPARAM>(&stop)));
    // One entry is certain whatever other windows exist, so ours is not needed here.
    EXPECT_EQ(1u, stop.seen.size());
}

TEST_F(Tree, FindWindowExSearchesDirectChildrenWithoutRegardToCase) {
    HWND root = make(WS_POPUP, nullptr, RECT{0, 0, 10, 10}, 0, 0, KV_TEXT("Root Title"));
    HWND s1 = CreateWindowExW(0, KV_TEXT("Static"), KV_TEXT("One"), WS_CHILD, 0, 0, 1, 1, root, nullptr,
                              nullptr, nullptr);
    HWND r1 = make(WS_CHILD, root, RECT{0, 0, 1, 1}, 0, 0, KV_TEXT("Two"));
    HWND s2 = CreateWindowExW(0, KV_TEXT("Static"), KV_TEXT("Three"), WS_CHILD, 0, 0, 1, 1, root, nullptr,
                              nullptr, nullptr);
    HWND deep =
        CreateWindowExW(0, KV_TEXT("Button"), nullptr, WS_CHILD, 0, 0, 1, 1, r1, nullptr, nullptr, nullptr);
    created_.insert(created_.end(), {s1, s2, deep});
    EXPECT_EQ(s1, FindWindowExW(root, nullptr, KV_TEXT("STATIC"), nullptr));
    // The search starts after the given child: it passes r1, which has another class, and reaches
    // s2.
    EXPECT_EQ(s2, FindWindowExW(root, s1, KV_TEXT("static"), nullptr));
    EXPECT_EQ(nullptr, FindWindowExW(root, s2, KV_TEXT("Static"), nullptr));
    // A null class matches windows of whatever class, leaving the title to decide.
    EXPECT_EQ(s2, FindWindowExW(root, nullptr, nullptr, KV_TEXT("THREE")));
    EXPECT_EQ(r1, FindWindowExW(root, nullptr, kRecorder, KV_TEXT("two")));
    EXPECT_EQ(nullptr, FindWindowExW(root, nullptr, KV_TEXT("Button"), nullptr));  // not a direct child
    EXPECT_EQ(deep, FindWindowExW(r1, nullptr, KV_TEXT("Button"), nullptr));
    EXPECT_EQ(s1, FindWindowExW(root, nullptr, nullptr, nullptr));
    EXPECT_EQ(root, FindWindowW(kRecorder, KV_TEXT("root title")));
    // A null parent stands for the desktop, so top-level windows are searched.
    EXPECT_EQ(root, FindWindowExW(nullptr, nullptr, nullptr, KV_TEXT("Root Title")));
    WNDCLASSEXW wc{};
    // GetClassInfoExW returns the class atom through its BOOL result, and an atom can stand in for
    // a class name.
    ATOM atom = static_cast<ATOM>(GetClassInfoExW(nullptr, KV_TEXT("Static"), &wc));
    EXPECT_EQ(s1, FindWindowExW(root, nullptr, reinterpret_cast<LPCWSTR>(MAKEINTATOM(atom)), nullptr));
    EXPECT_EQ(r1, GetWindow(s1, GW_HWNDNEXT));
    EXPECT_EQ(s2, GetWindow(s1, GW_HWNDLAST));
    EXPECT_EQ(r1, GetWindow(s2, GW_HWNDPREV));
    // Without an enabled popup of its own, GW_ENABLEDPOPUP answers the window
    // itself (Wine answers NULL).
    EXPECT_EQ(running_on_wine() ? nullptr : root, GetWindow(root, GW_ENABLEDPOPUP));
}

}  // namespace
}  // namespace kvtest
