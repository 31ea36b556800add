# The host's own Ruby SDK (the headers and import libraries the host's vendor
# publishes for C extensions), for the release builds that ship:
#
#   KAVRO_HOST_RUBY_SDK   a folder laid out as the vendor publishes it:
#                           ruby-3.2/include, ruby-3.2/lib/x64-ucrt-ruby320.lib
#                           ruby-2.7/include, ruby-2.7/lib/x64-msvcrt-ruby270.lib
#
# Defines the interface targets kavro_host_ruby32 and kavro_host_ruby27:
# the SDK's headers behind our own compatibility header
# (platform/host_ruby/ruby/config.h, searched first) and the import library,
# so that a DLL linked with one imports the host's Ruby DLL by the name the
# host's process loads.

include_guard(GLOBAL)

if(NOT KAVRO_HOST_RUBY_SDK)
  message(FATAL_ERROR
    "KAVRO_HOST_RUBY_SDK is not set: point it at the host vendor's Ruby SDK folder "
    "(the one with ruby-3.2/ and ruby-2.7/, from the vendor's public repository of Ruby C "
    "extension examples)")
endif()
get_filename_component(KAVRO_HOST_RUBY_SDK "${KAVRO_HOST_RUBY_SDK}" ABSOLUTE)

# kavro_host_ruby(<target> <folder> <import library>)
function(kavro_host_ruby target folder implib)
  set(include "${KAVRO_HOST_RUBY_SDK}/${folder}/include")
  set(lib "${KAVRO_HOST_RUBY_SDK}/${folder}/lib/${implib}")
  foreach(file "${include}/ruby.h" "${include}/ruby/config.h" "${lib}")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR
        "KAVRO_HOST_RUBY_SDK=${KAVRO_HOST_RUBY_SDK} is not the host's Ruby SDK: ${file} is missing")
    endif()
  endforeach()
  add_library(${target} INTERFACE)
  # Ours first, so that the SDK's headers find our ruby/config.h, which
  # includes theirs.
  target_include_directories(${target} SYSTEM BEFORE INTERFACE
    "${CMAKE_SOURCE_DIR}/platform/host_ruby" "${include}")
  target_link_libraries(${target} INTERFACE "${lib}")
  # libstdc++ turns on mingw's ANSI stdio in every C++ file, but only once
  # its own headers are read: set it from the start, so that every file sees
  # Ruby's printf-style declarations checked as GNU formats, whatever it
  # includes first (platform/host_ruby/ruby/config.h).
  target_compile_definitions(${target} INTERFACE __USE_MINGW_ANSI_STDIO=1)
endfunction()

kavro_host_ruby(kavro_host_ruby32 ruby-3.2 x64-ucrt-ruby320.lib)
kavro_host_ruby(kavro_host_ruby27 ruby-2.7 x64-msvcrt-ruby270.lib)
