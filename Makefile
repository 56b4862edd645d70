# quarn's two entry points: `make example` and `make test`.
BUILD ?= build
# Go's own folder: `go` builds gno during set-up and the gno-labelled tests run gofmt.
# The tests run the gno that set-up installs in tools/gno/bin; `make test GNO=/path/to/gno`
# runs another one.
export PATH := /usr/local/go/bin:$(PATH)

.PHONY: setup build test example clean

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j2

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

example: build
	$(BUILD)/quarn analyze --solc tools/solc/node_modules/.bin/solcjs examples/token

clean:
	rm -rf $(BUILD)
