#!/usr/bin/env bash
# Installs what building and testing quarn needs on a fresh Debian machine:
# the Debian packages, the pinned Solidity compiler (npm package solc, inside
# this tree) and gno, gnoland and gnokey v1.7.1 (inside this tree, in
# tools/gno/bin). Safe to run
# again: it installs only what is missing and says what it did. It stops with a
# non-zero status when something cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

GNO_VERSION=v1.7.1
GNO_MODULE=github.com/gnolang/gno
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

# Debian packages: the toolchain (a program already on PATH counts, whatever
# installed it; clang and its runtime libraries build the fuzz targets), then
# libraries and GoogleTest.
missing=()
for tool in cmake:cmake ninja:ninja-build g++:g++ clang++:clang pkg-config:pkg-config python3:python3 node:nodejs npm:npm; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
for p in libre2-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libgtest-dev libgmock-dev libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing Debian packages: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "setup: Debian packages present"
fi

# The Solidity compiler, pinned in tools/solc/package-lock.json.
want=$(node -p "require('./tools/solc/package.json').dependencies.solc")
have=$(node -p "try{require('./tools/solc/node_modules/solc/package.json').version}catch(e){''}" 2>/dev/null || true)
if [ "$have" != "$want" ]; then
  echo "setup: installing solc $want into tools/solc"
  (cd tools/solc && npm ci --no-audit --no-fund --loglevel=error)
else
  echo "setup: solc $have present in tools/solc"
fi

# gofmt comes with the machine's Go toolchain, which also builds gno.
if ! command -v go >/dev/null && [ -x /usr/local/go/bin/go ]; then export PATH="/usr/local/go/bin:$PATH"; fi
command -v go >/dev/null || { echo "setup: go not found: install the Go toolchain (it builds gno $GNO_VERSION)" >&2; exit 1; }
command -v gofmt >/dev/null || { echo "setup: gofmt not found: install the Go toolchain" >&2; exit 1; }

# gno, the platform quarn targets, built into this tree so that the tests run
# exactly this version and never whatever gno is on PATH. The binary's own
# build record says which module version it is and whether it was built with
# -trimpath (such a gno cannot find its standard library in the module cache).
gno_bin="$PWD/tools/gno/bin/gno"
gno_built() { go version -m "$gno_bin" 2>/dev/null || true; }
gno_version() { gno_built | awk -v m="$GNO_MODULE" '$1 == "mod" && $2 == m { print $3 }'; }
have=""
if [ -x "$gno_bin" ]; then have=$(gno_version); fi
if [ "$have" = "$GNO_VERSION" ] && ! gno_built | grep -q -- '-trimpath=true'; then
  echo "setup: gno $GNO_VERSION present in tools/gno/bin"
else
  echo "setup: installing gno $GNO_VERSION into tools/gno/bin${have:+ (found ${have})}"
  # GOFLAGS may come from the environment or from `go env -w`; keep every flag
  # but -trimpath, and switch that off explicitly.
  goflags=()
  for f in $(go env GOFLAGS); do
    case "$f" in -trimpath | -trimpath=* | --trimpath | --trimpath=*) ;; *) goflags+=("$f") ;; esac
  done
  goflags+=("-trimpath=false")
  if ! GOFLAGS="${goflags[*]}" GOBIN="$PWD/tools/gno/bin" \
      go install "$GNO_MODULE/gnovm/cmd/gno@$GNO_VERSION"; then
    echo "setup: could not install gno $GNO_VERSION (go install $GNO_MODULE/gnovm/cmd/gno@$GNO_VERSION failed);" \
      "the tests labelled gno need it" >&2
    exit 1
  fi
  have=$(gno_version)
  if [ "$have" != "$GNO_VERSION" ]; then
    echo "setup: tools/gno/bin/gno was built from $GNO_MODULE ${have:-(unknown)}, want $GNO_VERSION" >&2
    exit 1
  fi
fi
# gno reads its standard library and the platform packages (examples) from its
# GNOROOT, the module's folder in the Go module cache.
gnoroot=$("$gno_bin" env GNOROOT 2>/dev/null || true)
if [ ! -d "$gnoroot/gnovm/stdlibs" ] || [ ! -d "$gnoroot/examples/gno.land/p" ]; then
  echo "setup: gno $GNO_VERSION finds no standard library or platform packages under GNOROOT '$gnoroot'" \
    "(was the Go module cache cleaned? remove tools/gno and run setup again)" >&2
  exit 1
fi
echo "setup: gno GNOROOT is $gnoroot"

# The EVM helper quarn's differential check runs the compiler's bytecode on
# (tools/evmrun, go-ethereum pinned in its go.mod), built into tools/evm/bin.
# Rebuilt when the binary is missing or older than its sources.
evm_bin="$PWD/tools/evm/bin/evmrun"
if [ -x "$evm_bin" ] && [ -z "$(find tools/evmrun -newer "$evm_bin" -type f 2>/dev/null)" ]; then
  echo "setup: evmrun present in tools/evm/bin"
else
  echo "setup: building evmrun into tools/evm/bin"
  mkdir -p tools/evm/bin
  if ! (cd tools/evmrun && go build -o "$evm_bin" .); then
    echo "setup: could not build tools/evmrun (go build failed); quarn's --differential needs it" >&2
    exit 1
  fi
fi

# The local chain the chain-labelled tests publish to: gnoland (the node) and
# gnokey (keys and transactions), the same version, beside gno. Each is
# reinstalled when missing or another version.
for tool in gnoland gnokey; do
  bin="$PWD/tools/gno/bin/$tool"
  have=""
  if [ -x "$bin" ]; then
    have=$(go version -m "$bin" 2>/dev/null | awk -v m="$GNO_MODULE" '$1 == "mod" && $2 == m { print $3 }')
  fi
  if [ "$have" = "$GNO_VERSION" ]; then
    echo "setup: $tool $GNO_VERSION present in tools/gno/bin"
    continue
  fi
  echo "setup: installing $tool $GNO_VERSION into tools/gno/bin${have:+ (found ${have})}"
  if ! GOBIN="$PWD/tools/gno/bin" go install "$GNO_MODULE/gno.land/cmd/$tool@$GNO_VERSION"; then
    echo "setup: could not install $tool $GNO_VERSION (go install $GNO_MODULE/gno.land/cmd/$tool@$GNO_VERSION" \
      "failed); the tests labelled chain need it" >&2
    exit 1
  fi
done
