// The one way a library of this project exports a name: Ruby finds an
// extension's entry (Init_<file name>) by its exported name on both
// platforms, and nothing else leaves the libraries.
#pragma once

#if defined(_WIN32)
#define KV_EXPORT extern "C" __declspec(dllexport)
#else
#define KV_EXPORT extern "C" __attribute__((visibility("default")))
#endif
