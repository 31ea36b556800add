# kavrolib — top-level commands. `make demo` and `make test` each work on a
# fresh Debian machine, as root, with nothing installed by hand.

BUILD_DIR ?= build
JOBS ?= 2
RUBY ?= ruby

# Debian packages the build and the tests need.
DEB_PACKAGES := ruby ruby-dev ruby-minitest cmake make g++ pkg-config libgtest-dev libgmock-dev binutils clang-14 libclang-rt-14-dev libjpeg62-turbo-dev libjpeg-turbo-progs

.PHONY: all deps build test demo clean docs

all: build

deps:
	@bash tools/deps.sh $(DEB_PACKAGES)

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

DEMOS := examples/demo.rb examples/observers.rb examples/model_tools.rb examples/settings.rb examples/keys.rb examples/clean_screen.rb examples/two_hosts.rb examples/windows_and_timers.rb

demo: build
	@for demo in $(DEMOS); do echo "== $$demo"; $(RUBY) -I$(BUILD_DIR) -Isim/lib $$demo || exit 1; done

clean:
	rm -rf $(BUILD_DIR) $(SAN_BUILD_DIR)

# ---- The host's published Ruby API as our own data: one row per class,
# constant and method form (tools/host_api/table.rb), generated from the
# vendor's stubs and committed. HOST_API_DIR (a make or environment variable)
# says where the stubs are; CI keeps them beside the repository.

HOST_API_DIR ?= ../shared/host-ruby-api
HOST_API_TABLE := sim/lib/kavro_sim/published_api.tsv

.PHONY: host-api-table

host-api-table:
	$(RUBY) tools/host_api/table.rb $(HOST_API_DIR) $(HOST_API_TABLE)

# ---- The API reference: the Ruby stubs under docs/stubs (one file per module
# of KAVRO, checked against the built extension by test/ruby/stubs_test.rb),
# the driver's native functions (docs/driver) and the test kit and simulator
# (sim/lib/kavro_sim), as .yardopts lists them, rendered with YARD into
# dist/docs/. The kit's and the simulator's own machinery is marked
# `@api private` and left out. Any YARD warning fails the target, and so does
# anything left in the reference undocumented (listed).

DOC_PACKAGES := yard
DOCS_DIR ?= dist/docs

docs:
	@bash tools/deps.sh $(DOC_PACKAGES)
	rm -rf $(DOCS_DIR)
	yard doc --fail-on-warning --no-save --output-dir $(DOCS_DIR)
	@yard stats --list-undoc --no-save | awk '/^Undocumented Objects:/ { left = 1 } left { print } END { exit left }'

# ---- The sanitizer leg: every target built with AddressSanitizer and UBSan in
# a build directory of its own (cmake/Sanitize.cmake), and the CTest suite run
# against it through tools/sanitize-run.sh. The fuzzer is left out there: it
# runs sanitized in `make test` already.

SAN_BUILD_DIR ?= build-sanitize

.PHONY: test-sanitize

$(SAN_BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(SAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRO_SANITIZE=ON

test-sanitize: deps $(SAN_BUILD_DIR)/CMakeCache.txt
	cmake --build $(SAN_BUILD_DIR) -j$(JOBS)
	ctest --test-dir $(SAN_BUILD_DIR) --output-on-failure -j$(JOBS)

# ---- The Windows leg: the same sources for Win64 (mingw-w64), the same Ruby
# tests under Wine, on two Rubies we cross-build once from Debian's source
# packages and cache outside the repository (tools/windows/build-ruby.sh):
#
#   build-win64/     both variants and the driver against Ruby 3.1 (test builds)
#   build-win64-27/  the driver and the full variant against Ruby 2.7, beside
#                    the release reduced build — the very file the package
#                    ships — which Ruby 2.7 loads as the host's 2021 to 2023
#                    releases do
#   build-release/   the release builds against the host's own Ruby SDK:
#                    ruby32/kavrolib32_win64.so, ruby27/kavrolib27_win64.so
#
# HOST_RUBY_SDK is the host vendor's Ruby SDK folder (ruby-3.2/ and
# ruby-2.7/, each with include/ and lib/), as the vendor publishes it for C
# extension authors. It is needed for the release builds, and so for the
# package and the Ruby 2.7 leg.

WIN_BUILD_DIR ?= build-win64
WIN27_BUILD_DIR ?= build-win64-27
RELEASE_BUILD_DIR ?= build-release
HOST_RUBY_SDK ?=
HOST_RUBY_SDK_ABS := $(if $(HOST_RUBY_SDK),$(abspath $(HOST_RUBY_SDK)))
WIN_TOOLCHAIN := -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

KAVRO_ENTRIES_27 := Init_kavrolib20_win32,Init_kavrolib20_win64,Init_kavrolib22_win64,Init_kavrolib25_win64,Init_kavrolib27_win64
KAVRO_ENTRIES_32 := $(KAVRO_ENTRIES_27),Init_kavrolib32_win64

.PHONY: windows windows27 windows-deps release package test-windows need-host-ruby-sdk

windows-deps:
	@bash tools/windows/deps.sh

need-host-ruby-sdk:
	@if [ -z "$(HOST_RUBY_SDK)" ]; then \
	  echo "HOST_RUBY_SDK is not set. Point it at the host vendor's Ruby SDK for C extensions:" >&2; \
	  echo "the folder with ruby-3.2/ and ruby-2.7/ (each with include/ and lib/), from the vendor's" >&2; \
	  echo "public repository of Ruby C extension examples, e.g. make $(MAKECMDGOALS) HOST_RUBY_SDK=../shared/host-ruby-sdk" >&2; \
	  exit 2; \
	fi
	@test -f "$(HOST_RUBY_SDK_ABS)/ruby-3.2/lib/x64-ucrt-ruby320.lib" -a -f "$(HOST_RUBY_SDK_ABS)/ruby-2.7/lib/x64-msvcrt-ruby270.lib" || \
	  { echo "HOST_RUBY_SDK=$(HOST_RUBY_SDK) is not the host's Ruby SDK: ruby-3.2/lib/x64-ucrt-ruby320.lib or ruby-2.7/lib/x64-msvcrt-ruby270.lib is missing" >&2; exit 2; }

windows: windows-deps
	@win_ruby=$$(bash tools/windows/build-ruby.sh ruby3.1 | tail -n1) && \
	  cmake -S . -B $(WIN_BUILD_DIR) $(WIN_TOOLCHAIN) \
	        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRO_WIN_RUBY="$$win_ruby" >/dev/null
	cmake --build $(WIN_BUILD_DIR) -j$(JOBS)

# The release builds, each checked against the SDK it was built for: one
# Ruby DLL, of the host's name, every symbol exported by the SDK's import
# library, nothing that hands over a C run-time object, the entry names.
release: need-host-ruby-sdk windows-deps
	cmake -S . -B $(RELEASE_BUILD_DIR) $(WIN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release \
	      -DKAVRO_HOST_RUBY_SDK="$(HOST_RUBY_SDK_ABS)" >/dev/null
	cmake --build $(RELEASE_BUILD_DIR) -j$(JOBS)
	$(RUBY) tools/windows/check-imports.rb --dll $(RELEASE_BUILD_DIR)/ruby32/kavrolib32_win64.so \
	  --import-lib "$(HOST_RUBY_SDK_ABS)/ruby-3.2/lib/x64-ucrt-ruby320.lib" --ruby-dll x64-ucrt-ruby320.dll \
	  --entries $(KAVRO_ENTRIES_32)
	$(RUBY) tools/windows/check-imports.rb --dll $(RELEASE_BUILD_DIR)/ruby27/kavrolib27_win64.so \
	  --import-lib "$(HOST_RUBY_SDK_ABS)/ruby-2.7/lib/x64-msvcrt-ruby270.lib" --ruby-dll x64-msvcrt-ruby270.dll \
	  --entries $(KAVRO_ENTRIES_27)
	bash tools/windows/check-imports-test.sh "$(HOST_RUBY_SDK_ABS)"

# The package a plug-in author installs (.rbz): the release builds of both
# variants, the loader, the licence and a short readme (tools/rbz.rb).
package: release
	$(RUBY) tools/rbz.rb $(RELEASE_BUILD_DIR)/ruby32/kavrolib32_win64.so \
	  $(RELEASE_BUILD_DIR)/ruby27/kavrolib27_win64.so dist/kavrolib.rbz

windows27: release
	@win_ruby=$$(bash tools/windows/build-ruby.sh ruby2.7 | tail -n1) && \
	  cmake -S . -B $(WIN27_BUILD_DIR) $(WIN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	        -DKAVRO_WIN_RUBY="$$win_ruby" -DKAVRO_VARIANTS=full -DKAVRO_CONFORMANCE=OFF >/dev/null
	cmake --build $(WIN27_BUILD_DIR) -j$(JOBS)
	cp $(RELEASE_BUILD_DIR)/ruby27/kavrolib27_win64.so $(WIN27_BUILD_DIR)/kavrolib27_win64.so

# Every Ruby test file under Wine on Ruby 3.1 (the test builds) and on
# Ruby 2.7 (the release reduced build), then the substitute's own tests
# against real Win32.
test-windows: windows windows27
	bash tools/windows/run-tests.sh $(WIN_BUILD_DIR)
	bash tools/windows/run-tests.sh $(WIN27_BUILD_DIR)
	bash tools/windows/conformance.sh $(WIN_BUILD_DIR)

# ---- The gem plug-in authors install to run their tests on Linux: the kit,
# the host substitute, the loader and the sources, built when the gem is
# installed (gem/extconf.rb). Needs nothing beyond Ruby to make.
.PHONY: gem
gem:
	$(RUBY) gem/build.rb dist
