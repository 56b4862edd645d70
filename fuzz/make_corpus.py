#!/usr/bin/env python3
"""Makes the seed corpora of the fuzz targets from the project's fixtures.

Every tests/testdata/**/*.sol that compiles is given to `quarn analyze` with
fuzz/capture_solc.sh standing in for the compiler, which keeps the runner's
standard-JSON input and the real compiler's answer. One seed is written per
fixture:

  fuzz/corpus/pipeline/<name>  the answer with only the keys quarn reads,
                               then the sources' texts (see fuzz/README.md)
  fuzz/corpus/decoder/<name>   the whole answer, for the smaller fixtures

Usage: fuzz/make_corpus.py [build-dir]   (default: build, which holds quarn)
"""
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Whole answers above this size stay out of the decoder corpus: the decoder
# target mutates bytes, and small inputs give it many more runs a second.
DECODER_MAX = 24 * 1024
# Pipeline seeds above this size are left out too: each run of the target
# costs about as much as its input is long.
PIPELINE_MAX = 320 * 1024


def read_keys():
    """The node keys the decoder reads, taken from the field table in ast.h."""
    with open(os.path.join(ROOT, "src/frontend/ast.h"), encoding="utf-8") as f:
        text = f.read()
    keys = set(re.findall(r'X\(\w+, "(\w+)", \w+\)', text))
    return keys | {"id", "nodeType", "src", "name", "typeDescriptions", "value"}


def strip(node, keys):
    """The node with only the keys the decoder reads (type descriptions kept whole)."""
    if isinstance(node, list):
        return [strip(v, keys) for v in node]
    if not isinstance(node, dict):
        return node
    out = {}
    for k, v in node.items():
        if k not in keys:
            continue
        if k == "typeDescriptions":
            out[k] = v
        elif k == "AST":
            out[k] = {}  # Yul is never read past its presence
        else:
            out[k] = strip(v, keys)
    return out


def seed(answer, given, inp, keys, whole):
    sources = {}
    for name, entry in answer.get("sources", {}).items():
        src = {"id": entry.get("id", 0)}
        if "ast" in entry:
            src["ast"] = entry["ast"] if whole else strip(entry["ast"], keys)
        sources[name] = src
    out = {"sources": sources}
    if answer.get("errors"):
        out["errors"] = [
            {k: e[k] for k in ("severity", "type", "errorCode", "message") if k in e}
            for e in answer["errors"]
        ]
    if whole:
        return json.dumps(answer, separators=(",", ":")).encode()
    text = json.dumps(out, separators=(",", ":")).encode()
    for name in sources:
        flag = b"T" if name in given else b"I"
        content = inp["sources"].get(name, {}).get("content", "")
        text += b"\0" + flag + content.encode()
    return text


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    quarn = os.path.join(ROOT, build, "quarn")
    keys = read_keys()
    fixtures = []
    for d, dirs, files in os.walk(os.path.join(ROOT, "tests/testdata")):
        # A Foundry project's lib/ holds what its sources import, not fixtures.
        dirs[:] = [x for x in dirs if x != "lib"]
        fixtures += [os.path.join(d, f) for f in files if f.endswith(".sol")]
    for sub in ("pipeline", "decoder"):
        os.makedirs(os.path.join(ROOT, "fuzz/corpus", sub), exist_ok=True)
    made = 0
    for path in sorted(fixtures):
        rel = os.path.relpath(path, ROOT)
        with tempfile.TemporaryDirectory() as cap:
            env = dict(os.environ, QUARN_CAPTURE_DIR=cap)
            subprocess.run([quarn, "analyze", "--solc", os.path.join(ROOT, "fuzz/capture_solc.sh"), rel],
                           cwd=ROOT, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                with open(os.path.join(cap, "out.json"), encoding="utf-8") as f:
                    raw = f.read()
                with open(os.path.join(cap, "in.json"), encoding="utf-8") as f:
                    inp = json.load(f)
            except OSError:
                print(f"skip {rel}: no answer", file=sys.stderr)
                continue
        answer = json.loads(raw[raw.index("{"):])
        if any(e.get("severity") == "error" for e in answer.get("errors", [])):
            print(f"skip {rel}: the compiler rejects it", file=sys.stderr)
            continue
        name = os.path.splitext(os.path.relpath(path, os.path.join(ROOT, "tests/testdata")))[0]
        name = name.replace("/", "_")
        piped = seed(answer, {rel}, inp, keys, whole=False)
        if len(piped) > PIPELINE_MAX:
            print(f"skip {rel}: {len(piped)} bytes", file=sys.stderr)
            continue
        with open(os.path.join(ROOT, "fuzz/corpus/pipeline", name), "wb") as f:
            f.write(piped)
        whole = seed(answer, {rel}, inp, keys, whole=True)
        if len(whole) <= DECODER_MAX:
            with open(os.path.join(ROOT, "fuzz/corpus/decoder", name), "wb") as f:
                f.write(whole)
        made += 1
    print(f"{made} fixtures made seeds")


if __name__ == "__main__":
    main()
