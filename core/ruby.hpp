// Ruby's C API for the extension, in one place.
#pragma once

#include <ruby.h>
#include <ruby/encoding.h>
