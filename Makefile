# Two entry points: `make run` and `make test`. Both install missing Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
# The tests say what they take in half CPUs (the end of tests/CMakeLists.txt).
TEST_SLOTS ?= $(shell echo $$((2 * $(JOBS))))
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
# `make install PREFIX=/usr/local`; user-local (~/.local) when not given.
PREFIX ?=
ifneq ($(PREFIX),)
CMAKE_FLAGS += -DCMAKE_INSTALL_PREFIX=$(PREFIX)
endif

.PHONY: run test deps configure build bench install clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/app/main/brivo

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_SLOTS)

install: build
	@cmake --install $(BUILD)

# Runs each benchmark program in full (regular executable files only: the build also leaves
# bench_*_autogen folders there); a failing one is named and fails the target at the end.
# `make test` runs each of them once in its quick mode.
bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benches
	@status=0; for b in $(BUILD)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || { echo "$$b failed" >&2; status=1; }; fi; \
	done; exit $$status

clean:
	@rm -rf $(BUILD)
