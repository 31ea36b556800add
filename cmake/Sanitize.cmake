# The sanitizer build (-DKAVRO_SANITIZE=ON, `make test-sanitize`): every target
# of the project — both extension variants, the driver, the Win32 substitute
# and the native tests — built with AddressSanitizer and UBSan. Included from
# the top-level CMakeLists.txt before any target is defined, so the flags
# reach them all.
#
# The Ruby tests run Debian's ruby, which is not built with AddressSanitizer;
# tools/sanitize-run.sh preloads the runtime named here into it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "KAVRO_SANITIZE: the sanitizer build is set up for g++ "
                      "(its runtime and flags); the compiler is ${CMAKE_CXX_COMPILER_ID}")
endif()

add_compile_options(
  -fsanitize=address,undefined
  # A UBSan finding ends the process with an error, so the test that met it
  # fails; by default UBSan prints the finding and carries on.
  -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer
  # No stack instrumentation: Ruby raises by longjmp (__builtin_longjmp in
  # Debian's Ruby 3.1), which AddressSanitizer does not see, so the redzones of
  # the C++ frames a raise unwinds would stay poisoned and later calls would be
  # reported as stack overflows and uses after scope. Heap, global and UBSan
  # checks stay on.
  --param=asan-stack=0
  -fno-sanitize-address-use-after-scope)
add_link_options(-fsanitize=address,undefined)

# The runtime the Ruby processes preload (LD_PRELOAD): AddressSanitizer must be
# the first library in a process, before Ruby's own.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                OUTPUT_VARIABLE KAVRO_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${KAVRO_ASAN_RUNTIME}" OR NOT EXISTS "${KAVRO_ASAN_RUNTIME}")
  message(FATAL_ERROR "KAVRO_SANITIZE: ${CMAKE_CXX_COMPILER} names no AddressSanitizer runtime "
                      "(-print-file-name=libasan.so gave '${KAVRO_ASAN_RUNTIME}')")
endif()
