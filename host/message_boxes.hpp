// KAVRO::Sketchup.threaded_messagebox: a message box shown by a thread of
// its own, so the host keeps running while it is open, and a Ruby block run
// on the host UI thread with the answer once it is closed.
//
// The box's thread never calls Ruby and touches nothing of the integration:
// it shows the box, posts the answer to a message-only window of ours (the
// answer window, made at start-up on the UI thread) and frees its request.
// The answer window's procedure runs the block, under protection, with the
// error report. Until then the block waits in the pending message-box
// procedures, an Array kept as a root; the one critical section guards it.
#pragma once

#include "core/ruby.hpp"

namespace kv::sketchup {

// At start-up: the pending procedures, the answer window, the critical section.
void start_message_boxes();

// At teardown: the pending procedures emptied and released, the answer
// window destroyed, so a box that closes afterwards runs nothing.
void release_message_boxes();

// Last of all at teardown: the critical section deleted. Nothing enters it
// afterwards (threaded_messagebox then starts no box and answers nil).
void delete_message_box_lock();

void define_message_box_functions(VALUE mSketchup);

}  // namespace kv::sketchup
