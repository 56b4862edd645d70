# quarn's two entry points: `make example` and `make test`.
BUILD ?= build
# The tests labelled gno run the real gno toolchain; `GNO_TESTS=off` leaves
# them out while the pinned toolchain cannot be installed.
GNO_TESTS ?= on
export PATH := $(shell go env GOPATH 2>/dev/null)/bin:/usr/local/go/bin:$(PATH)

.PHONY: setup build test example clean

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j2 $(if $(filter off,$(GNO_TESTS)),-LE gno,)

example: build
	$(BUILD)/quarn analyze --solc tools/solc/node_modules/.bin/solcjs examples/token

clean:
	rm -rf $(BUILD)
