#!/usr/bin/env bash
# A stand-in compiler for making seed corpora: runs the real solcjs on the
# runner's standard-JSON input and keeps a copy of the input and the answer in
# $QUARN_CAPTURE_DIR (in.json and out.json, the last run winning).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
solc="${QUARN_REAL_SOLC:-$here/tools/solc/node_modules/.bin/solcjs}"
cat > "$QUARN_CAPTURE_DIR/in.json"
# Straight into a file: node cuts output short when it exits while a pipe is full.
"$solc" "$@" < "$QUARN_CAPTURE_DIR/in.json" > "$QUARN_CAPTURE_DIR/out.json"
cat "$QUARN_CAPTURE_DIR/out.json"
