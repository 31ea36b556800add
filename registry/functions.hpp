// The Ruby-visible functions of KAVRO::Registry, registered by registry_init.cpp.
//
// A path is relative to the host's own key unless the relative flag is
// false. An invalid path answers nil; registry errors are answered, never
// raised. Each function opens its key and closes it again within the call,
// on every way out: arguments are converted before a key is opened, and
// Ruby work done while a key is open runs protected, the key is closed, and
// then the exception goes on.
#pragma once

#include "core/ruby.hpp"

namespace kv::registry {

// path, relative = true: the value named by the path's last component, or
// the default text of a subkey of that name; nil when there is none.
VALUE read(int argc, VALUE* argv, VALUE self);

// path, value, relative = true: stores the value, creating the key with
// every missing level. true when stored, false when storing failed, nil for
// an invalid path or a key that cannot be created.
VALUE write(int argc, VALUE* argv, VALUE self);

// path, relative = true: deletes the value named by the last component or,
// failing that, the subkey of that name when it has no subkeys.
VALUE remove(int argc, VALUE* argv, VALUE self);

// path, relative = true: the names of the key's direct subkeys.
VALUE get_keys(int argc, VALUE* argv, VALUE self);

// path, relative = true: a Hash from value name (nil for the default value)
// to value, for the key's values.
VALUE get_values(int argc, VALUE* argv, VALUE self);

}  // namespace kv::registry
