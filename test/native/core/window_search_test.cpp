// The window search shared by KAVRO::Sketchup and KAVRO::Window.
#include "core/window_search.hpp"

#include "../substitute/recorder.hpp"

namespace kvtest {
namespace {

class WindowSearchTest : public SubstituteTest {};

// Fields not set here keep their defaults; tests that search by class name or by process set those
// afterwards.
kv::WindowSearch caption(const WCHAR* text, bool full, bool case_sensitive) {
    kv::WindowSearch s;
    s.text = text;
    s.full_match = full;
    s.case_sensitive = case_sensitive;
    return s;
}

TEST_F(WindowSearchTest, FullAndPartialMatchesOfCaptionsAndClassNames) {
    HWND frame = make(WS_POPUP, nullptr, RECT{0, 0, 100, 100}, 0, 0, KV_TEXT("Untitled - Kv Search 2021"));
    ASSERT_NE(frame, nullptr);
    struct Case {
        const WCHAR* text;
        bool full, case_sensitive, found;
    } cases[] = {
        {KV_TEXT("Untitled - Kv Search 2021"), true, true, true},
        {KV_TEXT("untitled - kv search 2021"), true, true, false},
        {KV_TEXT("untitled - kv search 2021"), true, false, true},
        // Partial: the window's whole caption inside the given text.
        {KV_TEXT("[Untitled - Kv Search 2021] (read only)"), false, true, true},
        {KV_TEXT("[untitled - kv search 2021]"), false, false, true},
        {KV_TEXT("Kv Search"), false, true, false},
    };
    // "Kv Search" is part of the caption and still must not be found, since containment is tested
    // the other way round.
    for (const Case& c : cases) {
        HWND found = kv::find_top_level_window(caption(c.text, c.full, c.case_sensitive));
        // Compared with frame and not with null, so an unrelated window that matches does not
        // spoil a case that expects no hit.
        EXPECT_EQ(found == frame, c.found) << c.full << c.case_sensitive;
    }
    kv::WindowSearch by_class = caption(kRecorder, true, true);
    by_class.by_class_name = true;
    // Asks about this one window directly, so other windows of the same class cannot change the
    // answer.
    EXPECT_TRUE(kv::window_matches(by_class, frame));
}

TEST_F(WindowSearchTest, AnEmptyCaptionIsNoPartialMatchAndChildrenAreSearchedByLevel) {
    HWND parent = make(WS_POPUP, nullptr, RECT{0, 0, 100, 100}, 0, 0, KV_TEXT("Kv parent"));
    HWND unnamed = make(WS_CHILD, parent, RECT{0, 0, 10, 10}, 0, 1, KV_TEXT(""));
    HWND middle = make(WS_CHILD, parent, RECT{0, 0, 10, 10}, 0, 2, KV_TEXT("Kv middle"));
    HWND deep = make(WS_CHILD, middle, RECT{0, 0, 10, 10}, 0, 3, KV_TEXT("Kv deep"));
    ASSERT_NE(deep, nullptr);
    // An empty caption is contained in every text, so without this exception an unnamed window
    // would match any partial search.
    EXPECT_FALSE(kv::window_matches(caption(KV_TEXT("anything"), false, true), unnamed));
    EXPECT_TRUE(kv::window_matches(caption(KV_TEXT(""), true, true), unnamed));

    kv::WindowSearch s = caption(KV_TEXT("Kv deep"), true, true);
    // deep is a child of middle and so a grandchild of parent: out of reach unless the last
    // argument asks for all levels.
    EXPECT_EQ(kv::find_child_window(s, parent, false), nullptr);
    EXPECT_EQ(kv::find_child_window(s, parent, true), deep);
    // The unnamed sibling is on the same level and must be passed over here.
    EXPECT_EQ(kv::find_child_window(caption(KV_TEXT("[Kv middle]"), false, true), parent, false), middle);

    // The search that has just found deep, now limited to a process id that is not this one's,
    // finds nothing.
    s.only_process = GetCurrentProcessId() + 1;
    EXPECT_EQ(kv::find_child_window(s, parent, true), nullptr);
}

}  // namespace
}  // namespace kvtest
