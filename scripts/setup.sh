#!/usr/bin/env bash
# Installs what building and testing quarn needs on a fresh Debian machine:
# the Debian packages, the pinned Solidity compiler (npm package solc, inside
# this tree) and the pinned gno toolchain. Safe to run again: it installs only
# what is missing and says what it did.
set -euo pipefail
cd "$(dirname "$0")/.."

GNO_COMMIT=1bf8b2826b7deec7648c6c17851b089cb078d04e
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

# Debian packages: the toolchain (a program already on PATH counts, whatever
# installed it), then libraries and GoogleTest.
missing=()
for tool in cmake:cmake ninja:ninja-build g++:g++ pkg-config:pkg-config python3:python3 node:nodejs npm:npm; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
for p in libre2-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libgtest-dev libgmock-dev; do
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

# gofmt comes with the machine's Go toolchain.
if ! command -v go >/dev/null && [ -x /usr/local/go/bin/go ]; then export PATH="/usr/local/go/bin:$PATH"; fi
command -v gofmt >/dev/null || { echo "setup: gofmt not found: install the Go toolchain" >&2; exit 1; }

# gno at the platform snapshot quarn targets.
gobin="$(go env GOPATH)/bin"
if [ -x "$gobin/gno" ]; then
  echo "setup: gno present at $gobin/gno"
else
  echo "setup: installing gno@$GNO_COMMIT"
  goflags="${GOFLAGS:-}"
  if ! GOFLAGS="${goflags//-trimpath/}" go install "github.com/gnolang/gno/gnovm/cmd/gno@$GNO_COMMIT"; then
    echo "setup: WARNING: could not install the pinned gno; tests labelled 'gno' need it (see README)" >&2
  fi
fi
