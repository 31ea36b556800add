/*
 * Reads a find call's Ruby arguments into one struct, then runs the search it describes; a caller
 * can narrow the search between the two calls.
 */
#include "core/window_search_args.hpp"

#include "core/args.hpp"
#include "core/handles.hpp"
#include "core/text.hpp"

namespace kv {

WindowSearchArgs window_search_args(int argc, VALUE* argv, bool children, bool by_class_name) {
    const int first = children ? 1 : 0;  // the text's position
    check_argc(argc, first + 1, first + 3 + (children ? 1 : 0));
    WindowSearchArgs a;
    a.children = children;
    if (children) a.parent = window_arg(argv[0], true);
    const WideText text = text_arg(argv[first]);
    // search.text points into this String, so the holder must outlive the local WideText.
    a.text = text.holder;
    a.search.text = text.ptr;
    a.search.by_class_name = by_class_name;
    int next = first + 1;
    if (children) {
        a.descendants = argc > next && arg_flag(argv[next]);
        ++next;
    }
    // An omitted flag counts as true; for a child search the two sit at argv[3] and argv[4],
    // otherwise at argv[1] and argv[2].
    a.search.full_match = argc <= next || arg_flag(argv[next]);
    a.search.case_sensitive = argc <= next + 1 || arg_flag(argv[next + 1]);
    return a;
}

HWND run_window_search(const WindowSearchArgs& args) {
    return args.children ? find_child_window(args.search, args.parent, args.descendants)
                         : find_top_level_window(args.search);
}

}  // namespace kv
