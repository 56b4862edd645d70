#!/usr/bin/env python3
"""quarn's own share of a conversion, as an A/B against the compiler alone.

Usage: convert_share.py --quarn BUILD/quarn --solc SOLCJS [--runs N]
                        (--copies K | --project DIR)

The input is either K copies of examples/token under distinct contract names
(each file one Ownable and one Token, so K copies give 2K packages), or an
existing project folder. quarn converts it once through a recording stand-in
for the compiler, which keeps the standard-JSON request quarn sent. Then, N
times in turn, A is `quarn convert` of the input into a fresh folder and B is
the compiler alone answering that same request, each timed as a whole
process with its children (wall time, and user+system CPU from wait4).

It prints the median of each and the median of the pairwise ratios A/B; the
CPU ratio is the steadier figure on a shared machine, the wall ratio the one
a user feels. A ratio of 1.05 means quarn adds 5% to what the compiler costs.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOKEN = os.path.join(HERE, "..", "examples", "token", "Token.sol")


def timed(argv, stdin_path=None):
    """Wall seconds and children's CPU seconds of one run; exits on failure."""
    before = os.times()
    start = time.monotonic()
    with open(stdin_path or os.devnull, "rb") as stdin:
        p = subprocess.run(argv, stdin=stdin, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE)
    wall = time.monotonic() - start
    after = os.times()
    if p.returncode != 0:
        sys.exit("%s failed (exit %d): %s" % (argv[0], p.returncode,
                                             p.stderr.decode(errors="replace")[-2000:]))
    cpu = (after.children_user - before.children_user) + \
          (after.children_system - before.children_system)
    return wall, cpu


def write_copies(folder, k):
    with open(TOKEN) as f:
        text = f.read()
    for i in range(1, k + 1):
        t = re.sub(r"\bOwnable\b", "Ownable%d" % i, text)
        t = re.sub(r"\bcontract Token\b", "contract Token%d" % i, t)
        with open(os.path.join(folder, "Token%d.sol" % i), "w") as f:
            f.write(t)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--quarn", required=True)
    ap.add_argument("--solc", required=True)
    ap.add_argument("--runs", type=int, default=5)
    g = ap.add_mutually_exclusive_group(required=True)
    g.add_argument("--copies", type=int)
    g.add_argument("--project")
    a = ap.parse_args()
    quarn = os.path.abspath(a.quarn)
    solc = os.path.abspath(a.solc)

    work = tempfile.mkdtemp(prefix="quarn-share-")
    try:
        if a.project:
            src = os.path.abspath(a.project)
        else:
            src = os.path.join(work, "src")
            os.mkdir(src)
            write_copies(src, a.copies)
        # The stand-in keeps the request and hands it on unchanged, from a
        # file: node-based compilers fail with EAGAIN on a pipe that runs dry.
        request = os.path.join(work, "request.json")
        stand_in = os.path.join(work, "solc")
        with open(stand_in, "w") as f:
            f.write("#!/bin/sh\ncat > %s\nexec %s \"$@\" < %s\n" % (request, solc, request))
        os.chmod(stand_in, 0o755)
        subprocess.run([quarn, "convert", src, "-o", os.path.join(work, "first"),
                        "--solc", stand_in], check=True, stdout=subprocess.DEVNULL)
        a_runs, b_runs = [], []
        for n in range(a.runs):
            out = os.path.join(work, "out%d" % n)
            a_runs.append(timed([quarn, "convert", src, "-o", out, "--solc", solc]))
            b_runs.append(timed([solc, "--standard-json"], request))
            shutil.rmtree(out, ignore_errors=True)
        packages = sum(1 for d in os.listdir(os.path.join(work, "first"))
                       if os.path.isdir(os.path.join(work, "first", d)))
        print("input: %s (%d packages), %d runs each, in turn" %
              (src if a.project else "%d copies of examples/token" % a.copies,
               max(packages, 1), a.runs))
        for i, name in ((0, "wall s"), (1, "cpu s")):
            qa = statistics.median(r[i] for r in a_runs)
            qb = statistics.median(r[i] for r in b_runs)
            ratio = statistics.median(x[i] / y[i] for x, y in zip(a_runs, b_runs))
            print("%-7s quarn convert %8.3f   compiler alone %8.3f   ratio (median of pairs) %.3f"
                  % (name, qa, qb, ratio))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
