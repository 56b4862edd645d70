#!/usr/bin/env python3
"""Converts the Solidity files of real libraries one file per run, as a new
user would, and tests every package quarn writes with `quarn verify`.

Usage: libscan.py --quarn BUILD/quarn --solc SOLCJS --gno GNO --out DIR \
                  NAME=SOURCE_DIR [NAME=SOURCE_DIR ...]

For each NAME=SOURCE_DIR (for example
oz=node_modules/@openzeppelin/contracts), every .sol file below SOURCE_DIR
(leaving out folders named test and mocks)
is converted into DIR/NAME/<file path>/ (files that only hold interfaces,
abstract contracts or free functions give no package). Each package written
is verified; its first gno error is kept. The report (DIR/report.txt, also
printed) gives, per library, how many packages compile and pass their smoke
test, and the failed packages grouped by their first error with the file and
line numbers taken out, so that packages failing for the same reason group
together. Files the compiler or quarn refuses are counted apart.

With --only-from EARLIER_OUT, only the files that gave a package in that
earlier scan are converted (a quick second scan of the same libraries).
"""

import argparse
import collections
import os
import re
import subprocess
import sys


def run(argv, timeout):
    try:
        p = subprocess.run(argv, capture_output=True, text=True, timeout=timeout)
        return p.returncode, p.stdout + p.stderr
    except subprocess.TimeoutExpired:
        return 124, "timed out after %d s" % timeout


def packages_under(folder):
    out = []
    for root, _dirs, files in os.walk(folder):
        if "gnomod.toml" in files:
            out.append(root)
    return sorted(out)


def first_error(text):
    """The first line of gno's output that says why a package failed."""
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(("=== RUN", "--- ", "ok ", "FAIL", "quarn", "error:")):
            continue
        if "code=" in line or "panic" in line or "error" in line.lower():
            return line
    for line in text.splitlines():
        if line.strip():
            return line.strip()
    return "(no output)"


def error_class(line):
    """The error with file names, positions and numbers taken out."""
    line = re.sub(r"^\S+\.gno:\d+:\d+:\s*", "", line)
    line = re.sub(r"^gno\.land/\S+:\d+:\s*", "", line)
    line = re.sub(r"\(code=\w+\)", "", line)
    line = re.sub(r"\b\d+\b", "N", line)
    return line.strip()[:160]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--quarn", required=True)
    ap.add_argument("--solc", required=True)
    ap.add_argument("--gno", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--only-from", default="",
                    help="convert only the files that gave a package in this earlier --out")
    ap.add_argument("libs", nargs="+")
    args = ap.parse_args()
    report = []
    for spec in args.libs:
        name, src = spec.split("=", 1)
        sols = []
        for root, dirs, files in os.walk(src):
            dirs[:] = [d for d in dirs if d not in ("test", "mocks")]
            for f in files:
                if f.endswith(".sol"):
                    sols.append(os.path.join(root, f))
        sols.sort()
        refused = []
        passed = 0
        failed = collections.defaultdict(list)
        total = 0
        for sol in sols:
            rel = os.path.relpath(sol, src)[:-4]
            dest = os.path.join(args.out, name, rel.replace(os.sep, "__"))
            if args.only_from and not os.path.isdir(
                    os.path.join(args.only_from, name, rel.replace(os.sep, "__"))):
                continue
            code, text = run([args.quarn, "convert", "--solc", args.solc, "-o", dest, sol], 600)
            if code != 0 and "nothing to generate" in text:
                continue  # interfaces, abstract contracts, free functions only
            if code != 0:
                refused.append((rel, text.strip().splitlines()[0] if text.strip() else ""))
                continue
            for pkg in packages_under(dest):
                total += 1
                code, text = run([args.quarn, "verify", "--gno", args.gno, pkg], 600)
                key = os.path.relpath(pkg, os.path.join(args.out, name))
                if code == 0:
                    passed += 1
                else:
                    line = first_error(text)
                    failed[error_class(line)].append((key, line))
            sys.stderr.write("%s: %s (%d packages, %d pass)\n" % (name, rel, total, passed))
        report.append("%s: %d of %d packages compile and pass their smoke test "
                      "(%d .sol files, %d refused by the compiler or quarn)" %
                      (name, passed, total, len(sols), len(refused)))
        for cls, items in sorted(failed.items(), key=lambda kv: -len(kv[1])):
            report.append("  %3d  %s" % (len(items), cls))
            for key, line in items[:3]:
                report.append("         %s: %s" % (key, line[:200]))
        for rel, why in refused:
            report.append("  refused %s: %s" % (rel, why[:200]))
    text = "\n".join(report) + "\n"
    with open(os.path.join(args.out, "report.txt"), "w") as f:
        f.write(text)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
