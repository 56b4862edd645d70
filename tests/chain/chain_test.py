#!/usr/bin/env python3
"""Publishes the converted examples/token on a real local gno.land node and
uses it the way a user does, with gnokey.

The node is gnoland v1.7.1 (scripts/setup.sh installs it in tools/gno/bin),
started in a fresh temporary folder, listening on 127.0.0.1 only, with the
chain id "dev". The test converts examples/token with quarn, publishes and
initialises it with `quarn deploy --broadcast --password-stdin`, then checks
with `gnokey maketx call` and `gnokey query vm/qeval|vm/qrender`: mint by the
owner, transfer, approve and transferFrom, calls refused (a stranger's mint,
an overspend, a spend beyond the allowance, text that is not a number, a
second Init) leaving the state as it was, balances read as numbers, and the
Render page showing the supply. The node is stopped by its process id on
every path.

Expected amounts are worked out here from the calls made (ERC-20
bookkeeping), never read back from quarn's output.

Exit status 0 means every check passed. GNOLAND and GNOKEY name other
binaries; a missing one is a failure.
"""

import argparse
import hashlib
import os
import shutil
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

TEST1_MNEMONIC = ("source bonus chronic canvas draft south burst lottery vacant surface solve "
                  "popular case indicate oppose farm nothing bullet exhibit title speed wink "
                  "action roast")
TEST1_ADDR = "g1jg8mtutu9khhfwc4nxmuhcpftf0pajdhfvsqf5"
PASSWORD = "quarn-chain-test"
PKGPATH = "gno.land/r/quarnchain/token"
START_LIMIT = 240  # seconds for the node to answer (it replays the platform packages)
# Storage deposit of the converted token with the whole runtime merged in,
# measured on this node with this package path.
WHOLE_RUNTIME_DEPOSIT = 9919200

failures = []


def fail(msg):
    print("chain test: " + msg, file=sys.stderr)
    sys.exit(1)


def check(cond, what, detail=""):
    """Records one check; detail is shown only when it fails."""
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        if detail:
            print(detail, flush=True)
        failures.append(what)


def tool(env_name, root, name):
    path = os.environ.get(env_name) or os.path.join(root, "tools", "gno", "bin", name)
    if not (os.path.isfile(path) and os.access(path, os.X_OK)):
        fail("%s is not installed at %s: run scripts/setup.sh (it installs gnoland and gnokey "
             "v1.7.1 there) or set %s" % (name, path, env_name))
    return os.path.abspath(path)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(argv, stdin="", check_ok=True, timeout=120):
    r = subprocess.run(argv, input=stdin, capture_output=True, text=True, timeout=timeout)
    if check_ok and r.returncode != 0:
        fail("%s failed (%d):\n%s\n%s" % (" ".join(argv[:3]), r.returncode, r.stdout, r.stderr))
    return r


class Chain:
    def __init__(self, gnoland, gnokey, work):
        self.gnoland, self.gnokey, self.work = gnoland, gnokey, work
        self.home = os.path.join(work, "gnohome")
        self.rpc_port, self.p2p_port = free_port(), free_port()
        self.remote = "127.0.0.1:%d" % self.rpc_port
        self.proc = None

    def start(self):
        data = os.path.join(self.work, "node")
        cfg = os.path.join(data, "config", "config.toml")
        run([self.gnoland, "config", "init", "-config-path", cfg])
        for key, value in [("rpc.laddr", "tcp://127.0.0.1:%d" % self.rpc_port),
                           ("p2p.laddr", "tcp://127.0.0.1:%d" % self.p2p_port),
                           ("consensus.timeout_commit", "500ms")]:
            run([self.gnoland, "config", "set", "-config-path", cfg, key, value])
        self.log = open(os.path.join(self.work, "node.log"), "w")
        self.proc = subprocess.Popen(
            [self.gnoland, "start", "-lazy", "-skip-genesis-sig-verification", "-chainid", "dev",
             "-data-dir", data, "-genesis", os.path.join(self.work, "genesis.json"),
             "-log-level", "error"],
            cwd=self.work, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.time() + START_LIMIT
        while time.time() < deadline:
            if self.proc.poll() is not None:
                fail("gnoland ended with status %d:\n%s" % (self.proc.returncode, self.tail()))
            try:
                with urllib.request.urlopen("http://%s/status" % self.remote, timeout=2) as r:
                    if b'"latest_block_height": "0"' not in r.read():
                        return
            except OSError:
                pass
            time.sleep(1)
        fail("gnoland did not answer on %s within %d s:\n%s" % (self.remote, START_LIMIT, self.tail()))

    def tail(self):
        with open(os.path.join(self.work, "node.log")) as f:
            return f.read()[-3000:]

    def stop(self):
        if self.proc is None or self.proc.poll() is not None:
            return
        os.kill(self.proc.pid, signal.SIGTERM)
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.kill(self.proc.pid, signal.SIGKILL)
            self.proc.wait(timeout=20)

    def add_key(self, name, mnemonic):
        run([self.gnokey, "add", name, "-recover", "-insecure-password-stdin", "-home", self.home],
            stdin="%s\n%s\n%s\n" % (mnemonic, PASSWORD, PASSWORD))
        out = run([self.gnokey, "list", "-home", self.home]).stdout
        m = re.search(r"\* %s \(local\) - addr: (g1[0-9a-z]+)" % name, out) or \
            re.search(r"%s \(local\) - addr: (g1[0-9a-z]+)" % name, out)
        if not m:
            fail("gnokey list does not show %s:\n%s" % (name, out))
        return m.group(1)

    def tx(self, key, *args):
        argv = [self.gnokey, "maketx"] + list(args) + [
            "-gas-fee", "1000000ugnot", "-gas-wanted", "50000000", "-chainid", "dev",
            "-remote", self.remote, "-insecure-password-stdin", "-home", self.home,
            "-broadcast", key]
        return run(argv, stdin=PASSWORD + "\n", check_ok=False)

    def call(self, key, func, *args, pkgpath=PKGPATH):
        rest = ["call", "-pkgpath", pkgpath, "-func", func]
        for a in args:
            rest += ["-args", a]
        return self.tx(key, *rest)

    def query(self, path, data):
        r = run([self.gnokey, "query", path, "-data", data, "-remote", self.remote, "-home",
                 self.home])
        return r.stdout

    def qeval(self, expr, pkgpath=PKGPATH):
        out = self.query("vm/qeval", pkgpath + "." + expr)
        m = re.search(r'^data: \("([^"]*)" string\)', out, re.M)
        if not m:
            fail("vm/qeval %s gave no string:\n%s" % (expr, out))
        return m.group(1)


def package_address(path):
    """The address the chain gives the realm at path: SHA-256 of "pkgPath:" + path, first 20
    bytes, in bech32 with the prefix "g" (BIP-173's reference encoder)."""
    charset = "qpzry9x8gf2tvdw0s3jn54khce6mua7l"

    def polymod(values):
        gen = [0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3]
        chk = 1
        for v in values:
            top = chk >> 25
            chk = (chk & 0x1ffffff) << 5 ^ v
            for i in range(5):
                chk ^= gen[i] if (top >> i) & 1 else 0
        return chk

    data = hashlib.sha256(("pkgPath:" + path).encode()).digest()[:20]
    acc, bits, words = 0, 0, []
    for b in data:
        acc, bits = (acc << 8) | b, bits + 8
        while bits >= 5:
            bits -= 5
            words.append((acc >> bits) & 31)
    if bits:
        words.append((acc << (5 - bits)) & 31)
    hrp = "g"
    mod = polymod([ord(c) >> 5 for c in hrp] + [0] + [ord(c) & 31 for c in hrp] + words + [0] * 6) ^ 1
    return hrp + "1" + "".join(charset[w] for w in words) + \
        "".join(charset[(mod >> 5 * (5 - i)) & 31] for i in range(6))


def gas_used(result):
    m = re.search(r"GAS USED:\s+(\d+)", result.stdout)
    return int(m.group(1)) if m else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--quarn", required=True)
    ap.add_argument("--solc", required=True)
    ap.add_argument("--src", required=True)
    args = ap.parse_args()
    args.src, args.quarn, args.solc = (os.path.abspath(p) for p in (args.src, args.quarn, args.solc))
    gnoland = tool("GNOLAND", args.src, "gnoland")
    gnokey = tool("GNOKEY", args.src, "gnokey")

    with tempfile.TemporaryDirectory(prefix="quarn-chain-") as work:
        out = os.path.join(work, "out")
        # The vault and the token converted in one run: the vault's project
        # with the token's source added, so that the vault calls the token's
        # realm.
        project = os.path.join(work, "project")
        shutil.copytree(os.path.join(args.src, "examples", "vault"), project)
        shutil.copy(os.path.join(args.src, "examples", "token", "Token.sol"),
                    os.path.join(project, "src", "Token.sol"))
        run([args.quarn, "convert", project, "-o", out,
             "--solc", args.solc, "--module-prefix", "gno.land/r/quarnchain"], timeout=300)
        pkgdir = os.path.join(out, "token")

        chain = Chain(gnoland, gnokey, work)
        # Every gnokey run, the ones quarn deploy starts included, keeps its
        # keys in this test's own folder.
        os.environ["GNOHOME"] = chain.home
        try:
            t0 = time.time()
            chain.start()
            print("node answering after %.0f s" % (time.time() - t0), flush=True)
            owner = chain.add_key("test1", TEST1_MNEMONIC)
            check(owner == TEST1_ADDR, "the test1 key is the genesis account")
            mnemonic = run([gnokey, "generate"]).stdout.strip()
            stranger = chain.add_key("stranger", mnemonic)
            r = chain.tx("test1", "send", "-send", "100000000ugnot", "-to", stranger)
            check(r.returncode == 0, "the stranger gets coins for fees", r.stderr[-600:])

            supply = 1000 * 10**18
            dep = run([args.quarn, "deploy", pkgdir, "--network", "local", "--remote", chain.remote,
                       "--key", "test1", "--gnokey", gnokey, "--broadcast", "--password-stdin",
                       "--init-arg", "Quarn Token", "--init-arg", "QRN", "--init-arg", str(supply)],
                      stdin=PASSWORD + "\n", check_ok=False, timeout=300)
            print(dep.stdout, flush=True)
            check(dep.returncode == 0, "quarn deploy --broadcast publishes and initialises",
                  dep.stderr[-1500:])
            check(dep.stdout.count("OK!") == 2, "both transactions were committed")
            check(PASSWORD not in dep.stdout + dep.stderr, "the password shows nowhere")
            m = re.search(r"STORAGE FEE:\s+(\d+)ugnot", dep.stdout)
            check(m is not None, "the package transaction shows its storage fee", dep.stdout[-1500:])
            if m:
                print("storage deposit of the package: %s ugnot" % m.group(1))
                # The package with the whole runtime merged in took 9,919,200
                # ugnot on this node; keeping only what the token uses, its
                # functions as methods, must cost a third of that at most.
                check(int(m.group(1)) <= WHOLE_RUNTIME_DEPOSIT // 3,
                      "the package's storage deposit is at most a third of %d ugnot"
                      % WHOLE_RUNTIME_DEPOSIT)

            bal = {owner: supply, stranger: 0}
            total = supply

            def balances_are(what):
                got = (chain.qeval('BalanceOf("%s")' % owner), chain.qeval('BalanceOf("%s")' % stranger),
                       chain.qeval("TotalSupply()"))
                want = (str(bal[owner]), str(bal[stranger]), str(total))
                check(got == want, "%s: balances and supply %s, want %s" % (what, got, want))

            check(chain.qeval("Name()") == "Quarn Token", "Name after Init")
            balances_are("after Init")

            r = chain.call("test1", "Mint", stranger, "5")
            check(r.returncode == 0, "the owner mints", r.stderr[-1500:])
            bal[stranger] += 5
            total += 5
            balances_are("after mint")

            r = chain.call("test1", "Transfer", stranger, "250")
            check(r.returncode == 0, "transfer", r.stderr[-1500:])
            token_gas = gas_used(r)
            bal[owner] -= 250
            bal[stranger] += 250
            balances_are("after transfer")

            r = chain.call("test1", "Approve", stranger, "100")
            check(r.returncode == 0, "approve", r.stderr[-1500:])
            check(chain.qeval('Allowance("%s", "%s")' % (owner, stranger)) == "100", "allowance 100")
            r = chain.call("stranger", "TransferFrom", owner, stranger, "60")
            check(r.returncode == 0, "transferFrom within the allowance", r.stderr[-1500:])
            bal[owner] -= 60
            bal[stranger] += 60
            check(chain.qeval('Allowance("%s", "%s")' % (owner, stranger)) == "40", "allowance 40")
            balances_are("after transferFrom")

            refused = [
                ("a stranger's mint", "stranger", "Mint", [stranger, "1"], "NotOwner"),
                ("an overspend", "stranger", "Transfer", [owner, str(bal[stranger] + 1)],
                 "Token: insufficient balance"),
                ("a spend beyond the allowance", "stranger", "TransferFrom",
                 [owner, stranger, "41"], "Token: insufficient allowance"),
                ("text that is not a uint256", "test1", "Transfer", [stranger, "12x"],
                 'parameter amount: \\"12x\\" is not a uint256 in decimal'),
                ("a second Init", "test1", "Init", ["X", "X", "1"], "Token: already initialized"),
            ]
            for what, key, func, fargs, message in refused:
                r = chain.call(key, func, *fargs)
                check(r.returncode != 0 and message in r.stdout + r.stderr,
                      "%s is refused with %r" % (what, message),
                      "status %d:\n%s" % (r.returncode, (r.stdout + r.stderr)[-1500:]))
            balances_are("after the refused calls")
            check(chain.qeval('Allowance("%s", "%s")' % (owner, stranger)) == "40",
                  "allowance unchanged by the refused calls")

            # The same transfer (to an account that holds tokens already) on
            # a GRC-20 realm written by hand on gno.land/p/nt/grc20/v0.
            hand = os.path.join(work, "handwritten")
            os.makedirs(hand)
            bench = os.path.join(args.src, "bench", "idiomatic_gas", "handwritten")
            for name in ("gnomod.toml", "handwritten.gno"):
                with open(os.path.join(bench, name)) as src, open(os.path.join(hand, name), "w") as dst:
                    dst.write(src.read())
            hand_path = "gno.land/r/quarnbench/handwritten"
            r = chain.tx("test1", "addpkg", "-pkgpath", hand_path, "-pkgdir", hand,
                         "-max-deposit", "20000000ugnot")
            check(r.returncode == 0, "the hand-written GRC-20 realm is published", r.stderr[-1500:])
            hand_gas = None
            for func, fargs in [("Faucet", ["1000"]), ("Transfer", [stranger, "1"]),
                                ("Transfer", [stranger, "250"])]:
                r = chain.tx("test1", "call", "-pkgpath", hand_path, "-func", func,
                             *[x for a in fargs for x in ("-args", a)])
                check(r.returncode == 0, "hand-written " + func, r.stderr[-1500:])
                hand_gas = gas_used(r)
            if token_gas and hand_gas:
                print("gas of one Transfer transaction: converted token %d, hand-written GRC-20 %d "
                      "(%.2fx)" % (token_gas, hand_gas, token_gas / hand_gas), flush=True)
                check(token_gas <= 1.5 * hand_gas,
                      "a converted transfer costs at most 1.5x the hand-written one")

            # The vault, deployed after the token and initialised with the
            # token's package path, moves the token as itself.
            vault_path = "gno.land/r/quarnchain/vault"
            vault = package_address(vault_path)
            dep = run([args.quarn, "deploy", os.path.join(out, "vault"), "--network", "local",
                       "--remote", chain.remote, "--key", "test1", "--gnokey", gnokey,
                       "--broadcast", "--password-stdin", "--max-deposit", "30000000ugnot",
                       "--init-arg", PKGPATH],
                      stdin=PASSWORD + "\n", check_ok=False, timeout=300)
            print(dep.stdout, flush=True)
            check(dep.returncode == 0 and dep.stdout.count("OK!") == 2,
                  "the vault is published and initialised with the token's path",
                  (dep.stdout + dep.stderr)[-1500:])
            kept = chain.query("vm/qeval", vault_path + ".Token()")
            check('("%s" ' % package_address(PKGPATH) in kept,
                  "the vault keeps the token realm's address", kept)

            held = {stranger: 0}
            in_vault = 0

            def vault_is(what):
                got = (chain.qeval('BalanceOf("%s")' % stranger), chain.qeval('BalanceOf("%s")' % vault),
                       chain.qeval('BalanceOf("%s")' % stranger, pkgpath=vault_path),
                       chain.qeval("TotalHeld()", pkgpath=vault_path))
                want = (str(bal[stranger]), str(in_vault), str(held[stranger]), str(in_vault))
                check(got == want, "%s: stranger's tokens, vault's tokens, stranger's deposit, "
                      "vault total %s, want %s" % (what, got, want))

            r = chain.call("stranger", "Approve", vault, "200")
            check(r.returncode == 0, "the stranger lets the vault spend 200", r.stderr[-1500:])
            r = chain.call("stranger", "Deposit", "150", pkgpath=vault_path)
            check(r.returncode == 0, "deposit into the vault", (r.stdout + r.stderr)[-1500:])
            bal[stranger] -= 150
            held[stranger] += 150
            in_vault += 150
            vault_is("after deposit")
            check(chain.qeval('Allowance("%s", "%s")' % (stranger, vault)) == "50",
                  "the vault spent its allowance as the spender")

            # Beyond the allowance left the token refuses, and the vault's
            # credit, made before the token call, is rolled back with it.
            r = chain.call("stranger", "Deposit", "100", pkgpath=vault_path)
            check(r.returncode != 0 and "Token: insufficient allowance" in r.stdout + r.stderr,
                  "a deposit beyond the allowance is refused by the token",
                  "status %d:\n%s" % (r.returncode, (r.stdout + r.stderr)[-1500:]))
            vault_is("after the refused deposit")

            r = chain.call("stranger", "Withdraw", "60", pkgpath=vault_path)
            check(r.returncode == 0, "withdraw from the vault", (r.stdout + r.stderr)[-1500:])
            bal[stranger] += 60
            held[stranger] -= 60
            in_vault -= 60
            vault_is("after withdraw")

            page = chain.query("vm/qrender", PKGPATH + ":")
            check("# Token" in page and "| totalSupply | %d |" % total in page and
                  "| owner | %s |" % owner in page and "| name | Quarn Token |" in page,
                  "the Render page shows the state", page)
        finally:
            chain.stop()
            still = chain.proc is not None and chain.proc.poll() is None
            check(not still, "the node is stopped")

    if failures:
        fail("%d check(s) failed" % len(failures))
    print("chain test: all checks passed")


if __name__ == "__main__":
    main()
