# kavrolib — top-level commands. `make demo` and `make test` each work on a
# fresh Debian machine, as root, with nothing installed by hand.

BUILD_DIR ?= build
JOBS ?= 2
RUBY ?= ruby

# Debian packages the build and the tests need.
DEB_PACKAGES := ruby ruby-dev ruby-minitest cmake make g++ pkg-config libgtest-dev libgmock-dev binutils

.PHONY: all deps build test demo clean

all: build

deps:
	@bash tools/deps.sh $(DEB_PACKAGES)

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

demo: build
	$(RUBY) -I$(BUILD_DIR) -Isim/lib examples/demo.rb

clean:
	rm -rf $(BUILD_DIR)
