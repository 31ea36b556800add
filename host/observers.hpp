// Observers of the host's windows: the observer list, the events, and their
// dispatch. Everything here runs on the host UI thread; dispatch is called
// from window procedures, hooks and timers and never lets an exception out.
//
// Three kinds of event: observer events ("swo_", results ignored), preview
// events ("swp_", an observer answering the Integer 1 vetoes the input) and
// post events ("swo_on_post_", an observer event repeated 10 ms later from a
// thread timer, once the host has handled the message).
#pragma once

#include "core/ruby.hpp"

namespace kv::sketchup {

enum class Event {
#define KV_EVENT(name, text) name,
#include "host/events.def"
#undef KV_EVENT
    count
};

// The post companion of an event that has one: the next enumerator.
inline Event post_of(Event e) { return static_cast<Event>(static_cast<int>(e) + 1); }

// Interns the event names and creates the observer list (at start-up).
void create_observer_list();

// Empties and releases the observer list (at teardown). Afterwards
// add_observer and remove_observer answer false and change nothing.
void release_observer_list();

// Notifies every observer that answers the event, in registration order,
// each with its own copies of String arguments, made only for the observers
// that answer. Answers false only for a preview event that at least one
// observer vetoed.
bool notify_all(Event e, int argc, const VALUE* argv, bool preview = false);

// The same for one observer; its veto is ignored.
void notify_one(VALUE observer, Event e, int argc, const VALUE* argv);

// notify_all(e) now, and e's post companion with the same arguments from a
// 10 ms thread timer.
void post(Event e, int argc, const VALUE* argv);

// The interest the observers have shown, decided when observers are added
// and removed.
struct Interest {
    bool window_events = false;  // a main-window event, user messages included
    bool key_events = false;     // a keyboard event
};
extern Interest interest;

// The KAVRO::Sketchup functions of this topic.
void define_observer_functions(VALUE mSketchup);

}  // namespace kv::sketchup
