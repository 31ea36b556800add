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
# of KAVRO, checked against the built extension by test/ruby/stubs_test.rb)
# rendered with YARD into dist/docs/. Any YARD warning fails the target.

DOC_PACKAGES := yard
DOCS_DIR ?= dist/docs

docs:
	@bash tools/deps.sh $(DOC_PACKAGES)
	rm -rf $(DOCS_DIR)
	yard doc --fail-on-warning --no-save --output-dir $(DOCS_DIR)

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
# tests under Wine. The Windows Ruby is cross-built once and cached outside
# the repository (tools/windows/build-ruby.sh).

WIN_BUILD_DIR ?= build-win64

.PHONY: windows windows-deps test-windows

windows-deps:
	@bash tools/windows/deps.sh

windows: windows-deps
	@win_ruby=$$(bash tools/windows/build-ruby.sh | tail -n1) && \
	  cmake -S . -B $(WIN_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRO_WIN_RUBY="$$win_ruby" >/dev/null
	cmake --build $(WIN_BUILD_DIR) -j$(JOBS)

# The package a plug-in author installs (.rbz): the Windows builds of both
# variants, the loader, the licence and a short readme (tools/rbz.rb).
.PHONY: package
package: windows
	$(RUBY) tools/rbz.rb $(WIN_BUILD_DIR) dist/kavrolib.rbz

test-windows: windows
	bash tools/windows/run-tests.sh $(WIN_BUILD_DIR)
	bash tools/windows/conformance.sh $(WIN_BUILD_DIR)
