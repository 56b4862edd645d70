#!/usr/bin/env python3
"""Measures the GnoVM cost of solrt's U256 String, Div, Mul and MulDiv.

Copies a runtime library folder (default: src/codegen/p/solrt) and
bench_test.gno into a temporary package, runs

    gno test -v -run TestBench .

and prints, per operation, the gas of one call (the baseline
loop subtracted, divided by the iteration count) and the wall time of the
whole loop. The gno binary is $GNO when set, else gno on PATH.

To measure an older version of the library, export it and point --src at it:
    git --work-tree=/tmp/old checkout <commit> -- src/codegen/p/solrt
    bench/solrt/run.py --src /tmp/old/src/codegen/p/solrt
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--src", default=os.path.join(HERE, "..", "..", "src", "codegen", "p", "solrt"))
    args = ap.parse_args()
    gno = os.environ.get("GNO") or shutil.which("gno")
    if not gno:
        sys.exit("run.py: gno not found: set GNO or put gno on PATH")

    with open(os.path.join(HERE, "bench_test.gno")) as f:
        bench = f.read()
    iters = int(re.search(r"const benchIters = (\d+)", bench).group(1))

    tmp = tempfile.mkdtemp(prefix="solrt-bench-")
    try:
        for name in os.listdir(args.src):
            if name.endswith(".gno") and not name.endswith("_test.gno"):
                shutil.copy(os.path.join(args.src, name), tmp)
        # A realm, like the converted contracts that carry the runtime; the
        # benchmarks also keep their results in package variables.
        with open(os.path.join(tmp, "gnomod.toml"), "w") as f:
            f.write('module = "gno.land/r/ravo-quarn001/solrtbench"\ngno = "0.9"\n')
        with open(os.path.join(tmp, "bench_test.gno"), "w") as f:
            f.write(bench)
        proc = subprocess.run([gno, "test", "-v", "-run", "TestBench", "."],
                              cwd=tmp, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if proc.returncode != 0:
        sys.stdout.write(proc.stdout)
        sys.exit("run.py: gno test failed")

    # Per test: "--- PASS: Name (1.23s)" then "--- GAS:  N". (The cycle counts of
    # -print-runtime-metrics are rounded to two digits and track gas closely.)
    results = {}
    name = None
    for line in proc.stdout.splitlines():
        m = re.match(r"--- PASS: (TestBench\w+) \(([\d.]+)s\)", line)
        if m:
            name = m.group(1)
            results[name] = {"secs": float(m.group(2))}
            continue
        m = re.match(r"--- GAS:\s+(\d+)", line)
        if m and name:
            results[name]["gas"] = int(m.group(1))
            continue
    base = results.pop("TestBenchBaseline")
    print("%d iterations per operation; per-call figures exclude the loop itself" % iters)
    print("| Operation | gas per call | wall time of %d calls |" % iters)
    print("|---|---:|---:|")
    for name, r in results.items():
        gas = (r["gas"] - base["gas"]) / iters
        print("| %s | %s | %.2fs |" % (name[len("TestBench"):], f"{gas:,.0f}", r["secs"]))


if __name__ == "__main__":
    main()
