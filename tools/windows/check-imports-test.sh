#!/usr/bin/env bash
# Shows that tools/windows/check-imports.rb refuses what must not ship: it
# builds three small DLLs that import from the host's Ruby 3.2 DLL —
#   good.dll  rb_ary_new and rb_cObject only: passes;
#   stray.dll also a symbol the host's Ruby does not export: fails, naming it;
#   crt.dll   also rb_io_stdio_file (a FILE* of the host's C run time): fails —
# and checks each answer.
#
#   tools/windows/check-imports-test.sh SDK_DIR
set -euo pipefail

sdk=$(cd "${1:?usage: check-imports-test.sh SDK_DIR}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kavrolib-check-imports.XXXXXX")
trap 'rm -rf "$work"' EXIT
lib=$sdk/ruby-3.2/lib/x64-ucrt-ruby320.lib
cc=x86_64-w64-mingw32-gcc

# An import library for the symbols the SDK lacks, under the same DLL name.
cat >"$work/extra.def" <<'EOF'
LIBRARY x64-ucrt-ruby320.dll
EXPORTS
rb_kavro_symbol_the_host_lacks
EOF
x86_64-w64-mingw32-dlltool -d "$work/extra.def" -l "$work/libextra.a"

cat >"$work/dll.c" <<'EOF'
typedef unsigned long long VALUE;
extern VALUE rb_ary_new(void);
extern __declspec(dllimport) VALUE rb_cObject;
#ifdef STRAY
extern VALUE rb_kavro_symbol_the_host_lacks(void);
#endif
#ifdef CRT
extern void *rb_io_stdio_file(void *);
#endif
__declspec(dllexport) void Init_probe(void) {
    volatile VALUE keep = rb_ary_new() + rb_cObject;
    (void)keep;
#ifdef STRAY
    rb_kavro_symbol_the_host_lacks();
#endif
#ifdef CRT
    rb_io_stdio_file(0);
#endif
}
EOF
build() { "$cc" -shared -O1 "$@" "$work/dll.c" "$lib" "$work/libextra.a"; }
build -o "$work/good.dll"
build -DSTRAY -o "$work/stray.dll"
build -DCRT -o "$work/crt.dll"

check() {
  ruby "$here/check-imports.rb" --dll "$work/$1" --import-lib "$lib" --ruby-dll x64-ucrt-ruby320.dll \
    --entries Init_probe >"$work/out" 2>&1
}
failed=0
if ! check good.dll; then
  echo "check-imports-test: good.dll was refused:"; cat "$work/out"; failed=1
fi
if check stray.dll || ! grep -q "imports rb_kavro_symbol_the_host_lacks .* does not export" "$work/out"; then
  echo "check-imports-test: stray.dll was not refused for its stray symbol:"; cat "$work/out"; failed=1
else
  sed 's/^/  refused as it must be: /' "$work/out"
fi
if check crt.dll || ! grep -q "imports rb_io_stdio_file .*C run-time" "$work/out"; then
  echo "check-imports-test: crt.dll was not refused for crossing the C run time:"; cat "$work/out"; failed=1
else
  sed 's/^/  refused as it must be: /' "$work/out"
fi
[ "$failed" -eq 0 ] && echo "check-imports-test: a stray symbol and a C run-time crossing are refused; a clean DLL passes"
exit "$failed"
