/*
 * ruby/config.h, searched before the host's own: the host's Ruby SDK
 * describes the host's Ruby as its vendor built it, with MSVC. We compile
 * against it with mingw-w64's gcc, so this header lets gcc read the SDK's
 * config.h and then puts right the few things that are MSVC syntax, keeping
 * every fact about the Ruby DLL's ABI exactly as the SDK states it: the
 * sizes of the types (LLP64: long is 32 bits, as in mingw), the data
 * symbols imported from the DLL (RUBY_EXTERN is extern __declspec(dllimport),
 * which gcc honours on Windows), and structure packing (the SDK's packed structures, written with
 * MSVC's #pragma pack, become gcc's packed attribute).
 *
 * What does not cross between the host's C run time and ours is kept out by
 * the code itself: the host's Ruby 3.2 links the UCRT, our DLL msvcrt, so no
 * FILE*, file descriptor, errno or malloc'ed block may pass between them
 * (tools/windows/check-imports.rb refuses a DLL that imports Ruby's wrappers
 * of C run-time functions).
 */
#ifndef KAVRO_HOST_RUBY_CONFIG_H
#define KAVRO_HOST_RUBY_CONFIG_H 1

#if !defined(__MINGW64__) || !defined(__GNUC__)
#error "platform/host_ruby is for mingw-w64's gcc; MSVC uses the SDK's config.h as it is"
#endif

/*
 * mingw's own headers first, while ssize_t is still the name of mingw's
 * typedef (the SDK's config.h makes it a macro for __int64, which is the
 * same type) and before the SDK's missing.h could define struct timespec or
 * struct timezone, which mingw's <time.h> already gives. The host's
 * win32.h declares gettimeofday as the Ruby DLL exports it; mingw's
 * <sys/time.h> would declare another.
 */
#define _GETTIMEOFDAY_DEFINED 1
/* What libstdc++ sets for every C++ file anyway, set before any header so
   that the format checks of Ruby's declarations do not depend on the
   order of includes. */
#ifndef __USE_MINGW_ANSI_STDIO
#define __USE_MINGW_ANSI_STDIO 1
#endif
#include <sys/types.h>
#include <stdio.h> /* __MINGW_PRINTF_FORMAT, which Ruby 2.7's format checks read */
#include <stddef.h>
#include <stdint.h>
#include <time.h>

/* The SDK's config.h stops any compiler whose MSVC version it does not
   know; it reads _MSC_VER only for that check. */
#define _MSC_VER 1930
#include_next <ruby/config.h>
#undef _MSC_VER

#define HAVE_STRUCT_TIMEZONE 1

/* The sizes the host's Ruby was built with are the sizes we compile with
   (LLP64 on both sides); a difference would misread every object. */
#ifdef __cplusplus
#define KAVRO_HOST_RUBY_SIZE(type, size) static_assert(sizeof(type) == (size), "sizeof(" #type ") differs from the host's Ruby")
#else
#define KAVRO_HOST_RUBY_SIZE(type, size) _Static_assert(sizeof(type) == (size), "sizeof(" #type ") differs from the host's Ruby")
#endif
KAVRO_HOST_RUBY_SIZE(int, SIZEOF_INT);
KAVRO_HOST_RUBY_SIZE(short, SIZEOF_SHORT);
KAVRO_HOST_RUBY_SIZE(long, SIZEOF_LONG);
KAVRO_HOST_RUBY_SIZE(long long, SIZEOF_LONG_LONG);
KAVRO_HOST_RUBY_SIZE(void*, SIZEOF_VOIDP);
KAVRO_HOST_RUBY_SIZE(size_t, SIZEOF_SIZE_T);
KAVRO_HOST_RUBY_SIZE(time_t, SIZEOF_TIME_T);
KAVRO_HOST_RUBY_SIZE(double, SIZEOF_DOUBLE);
#undef KAVRO_HOST_RUBY_SIZE

/* gcc has neither __assume nor __pragma. */
#undef HAVE___ASSUME
#undef UNREACHABLE
#undef ASSUME
#undef PACKED_STRUCT
#undef PACKED_STRUCT_UNALIGNED
#define PACKED_STRUCT(x) x __attribute__((packed))
#define PACKED_STRUCT_UNALIGNED(x) PACKED_STRUCT(x)
#undef RUBY_ALIGNAS
#undef RUBY_ALIGNOF
#define RUBY_ALIGNAS(n) __attribute__((aligned(n)))
#define RUBY_ALIGNOF __alignof__
#undef DEPRECATED_TYPE
#define DEPRECATED_TYPE(mesg, x) x __attribute__((deprecated mesg))

/*
 * The length prefix of 64-bit integers in format strings. Format strings
 * given to Ruby (rb_raise, rb_sprintf: PRIsVALUE) are read by Ruby's own
 * formatter, which takes "ll" and Microsoft's "I64" alike; gcc checks them
 * as GNU printf formats (libstdc++ turns on mingw's ANSI stdio), which know
 * only "ll". So "ll", which both read the same way.
 */
#undef PRI_LL_PREFIX
#define PRI_LL_PREFIX "ll"
#undef PRI_PTR_PREFIX
#define PRI_PTR_PREFIX "ll"

/*
 * What gcc has and the MSVC configuration does not say. Without these two,
 * Ruby 3.2's rb_funcall and rb_yield_values become statement macros that
 * call a checking function the MSVC configuration leaves undefined.
 */
#ifndef HAVE_BUILTIN___BUILTIN_CONSTANT_P
#define HAVE_BUILTIN___BUILTIN_CONSTANT_P 1
#endif
#ifndef HAVE_STMT_AND_DECL_IN_EXPR
#define HAVE_STMT_AND_DECL_IN_EXPR 1
#endif
/* Without it, Ruby 2.7's missing.h makes isinf a macro, which breaks
   std::isinf; mingw's <math.h> has it. */
#ifndef HAVE_ISINF
#define HAVE_ISINF 1
#endif

#endif /* KAVRO_HOST_RUBY_CONFIG_H */
