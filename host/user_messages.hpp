// User messages between running hosts: KAVRO::Sketchup.send_user_message
// sends a Ruby value to another host's main window (or our own) as a user
// message record (core/user_message.hpp); the main window procedure hands
// the messages 0x5000 to 0x5FFF to deliver_user_message, which reads the
// record out of the sender's memory and reports the value to the observers
// as "swo_on_user_message". Also get_other_main_windows, the main windows
// of the other running hosts.
#pragma once

#include "core/ruby.hpp"
#include "platform/win32.hpp"

namespace kv::sketchup {

constexpr UINT kUserMessageFirst = 0x5000;
constexpr UINT kUserMessageLast = 0x5FFF;

// Called by the main window procedure for messages 0x5000 to 0x5FFF, which
// it passes on to the host afterwards in every case. Never raises; a record
// that cannot be read or trusted is ignored without a word.
void deliver_user_message(UINT message, WPARAM sender, LPARAM address);

void define_user_message_functions(VALUE mSketchup);

}  // namespace kv::sketchup
