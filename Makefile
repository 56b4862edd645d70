# quarn's two entry points: `make example` and `make test`.
BUILD ?= build
# Go's own folder: `go` builds gno during set-up and the gno-labelled tests run gofmt.
# The tests run the gno that set-up installs in tools/gno/bin; `make test GNO=/path/to/gno`
# runs another one.
export PATH := /usr/local/go/bin:$(PATH)

.PHONY: setup build test fuzz-smoke example clean

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j2

test: build
	cd $(BUILD) && ctest --output-on-failure -j2
	$(MAKE) fuzz-smoke

# The fuzz targets (fuzz/README.md), built with clang in a folder of their own
# and run for 30 seconds each on their seed corpora.
FUZZ_BUILD ?= build-fuzz

fuzz-smoke: setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DQUARN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j2
	cd $(FUZZ_BUILD) && ctest --output-on-failure -L fuzz

# The bundled examples, converted and verified with gno (set-up's
# tools/gno/bin/gno, or the one GNO names): the token into out/, then the
# Foundry project into out/vault. Each run touches only the files its own
# .quarn-manifest lists, so either may be converted again later.
SOLCJS := tools/solc/node_modules/.bin/solcjs
EXAMPLE_GNO = $(if $(GNO),$(GNO),tools/gno/bin/gno)

example: build
	$(BUILD)/quarn convert examples/token -o out --verify --solc $(SOLCJS) --gno $(EXAMPLE_GNO)
	$(BUILD)/quarn convert examples/vault -o out/vault --verify --solc $(SOLCJS) --gno $(EXAMPLE_GNO)

clean:
	rm -rf $(BUILD)
