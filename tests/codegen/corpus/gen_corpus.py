#!/usr/bin/env python3
"""Writes quarn's reliability corpus: Solidity 0.8 contracts shaped like the
ones people deploy (tokens, vaults, staking, voting, auctions, multisigs,
registries, escrows, order books, NFTs, ...), each built from a template whose
widths, names, options and extra members vary with the contract's number, plus
a few extra members drawn from a pool of common constructs (ternaries, bit
operations, tuples, loops with break/continue, signed arithmetic, fixed and
dynamic arrays, enums, require/revert/assert) and, in many contracts, one
construct quarn turns into a hole (inline assembly, try/catch, a low-level
call, contract creation, abi.encode, keccak256, ...).

The output depends only on the arguments: the same count gives the same files
on every machine and Python version (the script carries its own random number
generator).

Usage: gen_corpus.py OUT_DIR [COUNT]   (COUNT defaults to 240)
Writes OUT_DIR/cNNN_<template>.sol and prints one file name per line.
"""

import os
import sys

MASK64 = (1 << 64) - 1


class Rng:
    """SplitMix64: a small generator whose sequence is fixed by its seed."""

    def __init__(self, seed):
        self.state = (seed * 0x9E3779B97F4A7C15 + 0x2545F4914F6CDD1D) & MASK64

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK64
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def pick(self, items):
        return items[self.below(len(items))]

    def chance(self, percent):
        return self.below(100) < percent

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def sample(self, items, k):
        pool = list(items)
        out = []
        for _ in range(min(k, len(pool))):
            out.append(pool.pop(self.below(len(pool))))
        return out


UWIDTHS = [8, 16, 32, 64, 128, 256]
IWIDTHS = [8, 16, 32, 64, 128, 256]
PRAGMAS = ["^0.8.20", "^0.8.20", "^0.8.24", ">=0.8.4 <0.9.0", "^0.8.19"]


def header(rng, note):
    return ("// SPDX-License-Identifier: MIT\n"
            "pragma solidity %s;\n\n// %s\n\n" % (rng.pick(PRAGMAS), note))


def uint(w):
    return "uint%d" % w


def indent(text, n=1):
    pad = "    " * n
    return "".join(pad + line + "\n" if line else "\n" for line in text.strip("\n").split("\n"))


class Parts:
    """The pieces of one contract being built: state, events, errors,
    functions, and declarations that go before the contract in the file."""

    def __init__(self):
        self.before = []
        self.state = []
        self.decls = []
        self.funcs = []

    def contract(self, head):
        body = []
        for group in (self.decls, self.state):
            if group:
                body.append("\n".join(group))
        body.extend(self.funcs)
        inner = "\n\n".join(indent(b).rstrip("\n") for b in body)
        text = "".join(b.rstrip("\n") + "\n\n" for b in self.before)
        return text + head + " {\n" + inner + "\n}\n"


# ---- Shared bases ----------------------------------------------------------

def ownable_base(name, with_errors):
    check = ("if (msg.sender != owner) revert NotOwner(msg.sender);" if with_errors else
             'require(msg.sender == owner, "Ownable: caller is not the owner");')
    err = "    error NotOwner(address caller);\n" if with_errors else ""
    return ("abstract contract %s {\n"
            "    address public owner;\n"
            "    event OwnershipTransferred(address indexed previousOwner, address indexed newOwner);\n"
            "%s"
            "    constructor() {\n"
            "        owner = msg.sender;\n"
            "        emit OwnershipTransferred(address(0), msg.sender);\n"
            "    }\n"
            "    modifier onlyOwner() {\n"
            "        %s\n"
            "        _;\n"
            "    }\n"
            "    function transferOwnership(address newOwner) public virtual onlyOwner {\n"
            '        require(newOwner != address(0), "Ownable: zero address");\n'
            "        emit OwnershipTransferred(owner, newOwner);\n"
            "        owner = newOwner;\n"
            "    }\n"
            "}\n" % (name, err, check))


def pausable_base(name, owner_base):
    return ("abstract contract %s is %s {\n"
            "    bool public paused;\n"
            "    event Paused(address account);\n"
            "    event Unpaused(address account);\n"
            "    modifier whenNotPaused() {\n"
            '        require(!paused, "Pausable: paused");\n'
            "        _;\n"
            "    }\n"
            "    modifier whenPaused() {\n"
            '        require(paused, "Pausable: not paused");\n'
            "        _;\n"
            "    }\n"
            "    function pause() external onlyOwner whenNotPaused {\n"
            "        paused = true;\n"
            "        emit Paused(msg.sender);\n"
            "    }\n"
            "    function unpause() external onlyOwner whenPaused {\n"
            "        paused = false;\n"
            "        emit Unpaused(msg.sender);\n"
            "    }\n"
            "}\n" % (name, owner_base))


def guard_base(name):
    return ("abstract contract %s {\n"
            "    uint256 private _status = 1;\n"
            "    modifier nonReentrant() {\n"
            '        require(_status != 2, "ReentrancyGuard: reentrant call");\n'
            "        _status = 2;\n"
            "        _;\n"
            "        _status = 1;\n"
            "    }\n"
            "}\n" % name)


def access(rng, p, tag):
    """Optionally makes the contract Ownable (and maybe Pausable); returns the
    inheritance clause, the owner-only modifier text and the pause modifier."""
    kind = rng.below(3)
    if kind == 0:
        p.state.append("address public admin;")
        p.funcs.append("modifier onlyAdmin() {\n"
                       '    require(msg.sender == admin, "not admin");\n'
                       "    _;\n"
                       "}")
        return "", "onlyAdmin", "", "admin = msg.sender;"
    owner = "Ownable" + tag
    p.before.append(ownable_base(owner, rng.chance(50)))
    if kind == 1:
        return " is " + owner, "onlyOwner", "", ""
    pause = "Pausable" + tag
    p.before.append(pausable_base(pause, owner))
    return " is " + pause, "onlyOwner", "whenNotPaused", ""


def mods(*names):
    names = [n for n in names if n]
    return (" " + " ".join(names)) if names else ""


# ---- Extra members drawn from a pool ---------------------------------------

def mx_ternary(rng, p, n):
    w = uint(rng.pick(UWIDTHS))
    p.funcs.append("function clamp%d(%s v, %s lo, %s hi) public pure returns (%s) {\n"
                   "    return v < lo ? lo : (v > hi ? hi : v);\n"
                   "}" % (n, w, w, w, w))
    p.funcs.append("function sign%d(int256 v) public pure returns (int8) {\n"
                   "    return v > 0 ? int8(1) : v < 0 ? int8(-1) : int8(0);\n"
                   "}" % n)


def mx_bits(rng, p, n):
    w = rng.pick([8, 16, 32, 64, 256])
    t = uint(w)
    p.state.append("%s private flags%d;" % (t, n))
    p.funcs.append("function setFlag%d(uint8 bit, bool on) public {\n"
                   '    require(bit < %d, "bit out of range");\n'
                   "    %s mask = %s(1) << bit;\n"
                   "    flags%d = on ? flags%d | mask : flags%d & ~mask;\n"
                   "}" % (n, w, t, t, n, n, n))
    p.funcs.append("function hasFlag%d(uint8 bit) public view returns (bool) {\n"
                   "    return (flags%d >> bit) & 1 == 1;\n"
                   "}" % (n, n))
    p.funcs.append("function popcount%d(uint256 x) public pure returns (uint256 c) {\n"
                   "    while (x != 0) {\n"
                   "        x &= x - 1;\n"
                   "        c++;\n"
                   "    }\n"
                   "}" % n)
    if rng.chance(50):
        p.funcs.append("function pack%d(uint64 hi, uint64 lo) public pure returns (uint128) {\n"
                       "    return (uint128(hi) << 64) | uint128(lo);\n"
                       "}\n\n"
                       "function unpack%d(uint128 v) public pure returns (uint64, uint64) {\n"
                       "    return (uint64(v >> 64), uint64(v));\n"
                       "}" % (n, n))


def mx_loops(rng, p, n):
    limit = rng.between(5, 40)
    p.funcs.append("function sumOdd%d(uint256 n) public pure returns (uint256 total) {\n"
                   "    for (uint256 i = 0; i < n; i++) {\n"
                   "        if (i %% 2 == 0) continue;\n"
                   "        if (i > %d) break;\n"
                   "        total += i;\n"
                   "    }\n"
                   "}" % (n, limit))
    p.funcs.append("function collatz%d(uint256 x) public pure returns (uint256 steps) {\n"
                   '    require(x > 0, "zero");\n'
                   "    while (x != 1) {\n"
                   "        x = x %% 2 == 0 ? x / 2 : 3 * x + 1;\n"
                   "        steps++;\n"
                   "        if (steps == 1000) break;\n"
                   "    }\n"
                   "}" % n)
    if rng.chance(50):
        p.funcs.append("function gcd%d(uint256 a, uint256 b) public pure returns (uint256) {\n"
                       "    while (b != 0) {\n"
                       "        (a, b) = (b, a %% b);\n"
                       "    }\n"
                       "    return a;\n"
                       "}" % n)


def mx_unchecked(rng, p, n):
    w = uint(rng.pick(UWIDTHS))
    p.state.append("%s public ticker%d;" % (w, n))
    p.funcs.append("function tick%d(%s by) public returns (%s) {\n"
                   "    unchecked {\n"
                   "        ticker%d += by;\n"
                   "    }\n"
                   "    return ticker%d;\n"
                   "}" % (n, w, w, n, n))
    p.funcs.append("function triangle%d(uint256 n) public pure returns (uint256 s) {\n"
                   "    for (uint256 i = 1; i <= n; ) {\n"
                   "        s += i;\n"
                   "        unchecked {\n"
                   "            ++i;\n"
                   "        }\n"
                   "    }\n"
                   "}" % n)


def mx_tuple(rng, p, n):
    w = uint(rng.pick([32, 64, 128, 256]))
    p.funcs.append("function divmod%d(%s a, %s b) public pure returns (%s q, %s r) {\n"
                   '    require(b != 0, "division by zero");\n'
                   "    q = a / b;\n"
                   "    r = a %% b;\n"
                   "}" % (n, w, w, w, w))
    p.funcs.append("function minMax%d(%s a, %s b) public pure returns (%s, %s) {\n"
                   "    (%s q, ) = divmod%d(a, 1);\n"
                   "    return q < b ? (q, b) : (b, q);\n"
                   "}" % (n, w, w, w, w, w, n))


def mx_signed(rng, p, n):
    w = rng.pick(IWIDTHS)
    t = "int%d" % w
    p.state.append("%s public balanceDelta%d = -%d;" % (t, n, rng.between(1, 100)))
    p.funcs.append("function adjust%d(%s by) public returns (%s) {\n"
                   "    balanceDelta%d += by;\n"
                   "    return balanceDelta%d;\n"
                   "}" % (n, t, t, n, n))
    p.funcs.append("function abs%d(%s x) public pure returns (%s) {\n"
                   "    return x >= 0 ? x : -x;\n"
                   "}" % (n, t, t))


def mx_arrays(rng, p, n):
    k = rng.between(3, 8)
    p.state.append("uint256[] private history%d;" % n)
    p.state.append("uint32[%d] private slots%d;" % (k, n))
    p.funcs.append("function record%d(uint256 v) public {\n"
                   "    history%d.push(v);\n"
                   "    slots%d[history%d.length %% %d] = uint32(v);\n"
                   "}" % (n, n, n, n, k))
    p.funcs.append("function dropLast%d() public returns (uint256 last) {\n"
                   '    require(history%d.length > 0, "empty");\n'
                   "    last = history%d[history%d.length - 1];\n"
                   "    history%d.pop();\n"
                   "}" % (n, n, n, n, n))
    p.funcs.append("function historyLength%d() public view returns (uint256) {\n"
                   "    return history%d.length;\n"
                   "}" % (n, n))
    p.funcs.append("function slotSum%d() public view returns (uint256 s) {\n"
                   "    for (uint256 i = 0; i < %d; i++) {\n"
                   "        s += slots%d[i];\n"
                   "    }\n"
                   "}" % (n, k, n))


def mx_checks(rng, p, n):
    p.state.append("uint256 public checked%d;" % n)
    p.funcs.append("function guarded%d(uint256 a, uint256 b) public returns (uint256) {\n"
                   '    require(a >= b, "a must not be below b");\n'
                   "    if (a == b) {\n"
                   '        revert("equal inputs");\n'
                   "    }\n"
                   "    checked%d = a - b;\n"
                   "    assert(checked%d > 0);\n"
                   "    return checked%d;\n"
                   "}" % (n, n, n, n))


def mx_enum(rng, p, n):
    states = rng.pick([["Idle", "Running", "Stopped"], ["Draft", "Open", "Closed", "Archived"],
                       ["Low", "Medium", "High"]])
    p.decls.append("enum Level%d { %s }" % (n, ", ".join(states)))
    p.state.append("Level%d public level%d;" % (n, n))
    p.funcs.append("function advance%d() public returns (Level%d) {\n"
                   "    if (level%d != Level%d.%s) {\n"
                   "        level%d = Level%d(uint8(level%d) + 1);\n"
                   "    }\n"
                   "    return level%d;\n"
                   "}" % (n, n, n, n, states[-1], n, n, n, n))
    p.funcs.append("function isLevel%d(Level%d l) public view returns (bool) {\n"
                   "    return level%d == l;\n"
                   "}" % (n, n, n))


def mx_constants(rng, p, n):
    p.state.append("uint256 public constant SCALE%d = 1e%d;" % (n, rng.pick([6, 9, 18])))
    p.state.append("uint256 public constant MASK%d = 0x%s;" % (n, "ff" * rng.between(1, 16)))
    p.state.append("uint64 private constant WINDOW%d = %d hours;" % (n, rng.between(1, 48)))
    p.funcs.append("function scaled%d(uint256 v) public pure returns (uint256) {\n"
                   "    return (v * SCALE%d) & MASK%d;\n"
                   "}" % (n, n, n))
    p.funcs.append("function window%d() public pure returns (uint64) {\n"
                   "    return WINDOW%d * 2;\n"
                   "}" % (n, n))


def mx_string(rng, p, n):
    p.state.append('string public label%d = "%s";' % (n, rng.pick(["alpha", "beta", "gamma"])))
    p.funcs.append("function setLabel%d(string calldata v) public {\n"
                   '    require(bytes(v).length > 0, "empty label");\n'
                   "    label%d = v;\n"
                   "}" % (n, n))
    p.funcs.append("function labelLength%d() public view returns (uint256) {\n"
                   "    return bytes(label%d).length;\n"
                   "}" % (n, n))


MIXINS = [mx_ternary, mx_bits, mx_loops, mx_unchecked, mx_tuple, mx_signed, mx_arrays,
          mx_checks, mx_enum, mx_constants, mx_string]


# Constructs quarn turns into holes: the package still compiles, and the
# function panics only when it is called.
def hole_assembly(rng, p, n):
    p.funcs.append("function chainIdAsm%d() public view returns (uint256 id) {\n"
                   "    assembly {\n"
                   "        id := chainid()\n"
                   "    }\n"
                   "}" % n)


def hole_try(rng, p, n):
    p.before.append("interface IPriceSource%d {\n"
                    "    function latestPrice() external view returns (uint256);\n"
                    "}" % n)
    p.state.append("address public priceSource%d;" % n)
    p.funcs.append("function safePrice%d() public view returns (uint256) {\n"
                   "    try IPriceSource%d(priceSource%d).latestPrice() returns (uint256 v) {\n"
                   "        return v;\n"
                   "    } catch {\n"
                   "        return 0;\n"
                   "    }\n"
                   "}" % (n, n, n))


def hole_call(rng, p, n):
    p.funcs.append("function sendValue%d(address payable to, uint256 amount) public {\n"
                   '    (bool ok, ) = to.call{value: amount}("");\n'
                   '    require(ok, "send failed");\n'
                   "}" % n)


def hole_new(rng, p, n):
    p.before.append("contract Receipt%d {\n"
                    "    uint256 public amount;\n"
                    "    address public issuer;\n"
                    "    constructor(uint256 a) {\n"
                    "        amount = a;\n"
                    "        issuer = msg.sender;\n"
                    "    }\n"
                    "}" % n)
    p.state.append("address[] public receipts%d;" % n)
    p.funcs.append("function issue%d(uint256 amount) public returns (address) {\n"
                   "    Receipt%d r = new Receipt%d(amount);\n"
                   "    receipts%d.push(address(r));\n"
                   "    return address(r);\n"
                   "}" % (n, n, n, n))


def hole_encode(rng, p, n):
    p.funcs.append("function digest%d(address who, uint256 amount) public pure returns (bytes32) {\n"
                   "    return keccak256(abi.encode(who, amount));\n"
                   "}" % n)


def hole_keccak(rng, p, n):
    p.funcs.append("function nameHash%d(string memory name) public pure returns (bytes32) {\n"
                   "    return keccak256(bytes(name));\n"
                   "}" % n)


def hole_packed(rng, p, n):
    p.funcs.append("function pseudoRandom%d(uint256 salt) public view returns (uint256) {\n"
                   "    return uint256(keccak256(abi.encodePacked(block.timestamp, msg.sender, salt)));\n"
                   "}" % n)


def hole_balance(rng, p, n):
    p.funcs.append("function sweep%d(address payable to) public {\n"
                   "    uint256 amount = address(this).balance;\n"
                   "    to.transfer(amount);\n"
                   "}" % n)


def hole_ecrecover(rng, p, n):
    p.funcs.append("function signer%d(bytes32 h, uint8 v, bytes32 r, bytes32 s) public pure returns (address) {\n"
                   "    return ecrecover(h, v, r, s);\n"
                   "}" % n)


def hole_gas(rng, p, n):
    p.funcs.append("function gasLeft%d() public view returns (uint256) {\n"
                   "    return gasleft();\n"
                   "}" % n)


HOLES = [hole_assembly, hole_try, hole_call, hole_new, hole_encode, hole_keccak, hole_packed,
         hole_balance, hole_ecrecover, hole_gas]


# ---- Templates -------------------------------------------------------------

def t_token(rng, n, name):
    p = Parts()
    errors = rng.chance(60)
    inherit, only, pause, init = access(rng, p, str(n))
    dec = rng.pick([6, 8, 9, 18])
    supply = rng.pick(["1_000_000", "21_000_000", "100", "1e9"])
    p.state += ['string public name = "%s Token";' % name,
                'string public symbol = "%s";' % name[:3].upper(),
                "uint8 public constant decimals = %d;" % dec,
                "uint256 public totalSupply;",
                "mapping(address => uint256) public balanceOf;",
                "mapping(address => mapping(address => uint256)) public allowance;"]
    capped = rng.chance(40)
    if capped:
        p.state.append("uint256 public immutable cap;")
    p.decls += ["event Transfer(address indexed from, address indexed to, uint256 value);",
                "event Approval(address indexed owner, address indexed spender, uint256 value);"]
    if errors:
        p.decls += ["error InsufficientBalance(address account, uint256 balance, uint256 needed);",
                    "error InsufficientAllowance(address spender, uint256 allowance, uint256 needed);",
                    "error InvalidReceiver(address receiver);"]
    ctor_arg = rng.chance(50)
    body = init + "\n" if init else ""
    if capped:
        body += "cap = %s * 10 ** decimals * 2;\n" % supply
    body += ("_mint(msg.sender, initialSupply);" if ctor_arg else
             "_mint(msg.sender, %s * 10 ** decimals);" % supply)
    p.funcs.append("constructor(%s) {\n%s}" % ("uint256 initialSupply" if ctor_arg else "",
                                               indent(body)))
    p.funcs.append("function transfer(address to, uint256 value) external%s returns (bool) {\n"
                   "    _transfer(msg.sender, to, value);\n"
                   "    return true;\n"
                   "}" % mods(pause))
    p.funcs.append("function approve(address spender, uint256 value) external returns (bool) {\n"
                   "    allowance[msg.sender][spender] = value;\n"
                   "    emit Approval(msg.sender, spender, value);\n"
                   "    return true;\n"
                   "}")
    fail_allow = ("revert InsufficientAllowance(msg.sender, current, value);" if errors else
                  'revert("ERC20: insufficient allowance");')
    p.funcs.append("function transferFrom(address from, address to, uint256 value) external%s returns (bool) {\n"
                   "    uint256 current = allowance[from][msg.sender];\n"
                   "    if (current != type(uint256).max) {\n"
                   "        if (current < value) %s\n"
                   "        unchecked {\n"
                   "            allowance[from][msg.sender] = current - value;\n"
                   "        }\n"
                   "    }\n"
                   "    _transfer(from, to, value);\n"
                   "    return true;\n"
                   "}" % (mods(pause), fail_allow))
    zero = ("if (to == address(0)) revert InvalidReceiver(to);" if errors else
            'require(to != address(0), "ERC20: transfer to the zero address");')
    low = ("if (bal < value) revert InsufficientBalance(from, bal, value);" if errors else
           'require(bal >= value, "ERC20: transfer amount exceeds balance");')
    p.funcs.append("function _transfer(address from, address to, uint256 value) internal {\n"
                   "    %s\n"
                   "    uint256 bal = balanceOf[from];\n"
                   "    %s\n"
                   "    unchecked {\n"
                   "        balanceOf[from] = bal - value;\n"
                   "    }\n"
                   "    balanceOf[to] += value;\n"
                   "    emit Transfer(from, to, value);\n"
                   "}" % (zero, low))
    capcheck = '    require(totalSupply + value <= cap, "cap exceeded");\n' if capped else ""
    p.funcs.append("function _mint(address to, uint256 value) internal {\n%s"
                   "    totalSupply += value;\n"
                   "    balanceOf[to] += value;\n"
                   "    emit Transfer(address(0), to, value);\n"
                   "}" % capcheck)
    if rng.chance(60):
        p.funcs.append("function mint(address to, uint256 value) external %s {\n"
                       "    _mint(to, value);\n"
                       "}" % only)
    if rng.chance(60):
        p.funcs.append("function burn(uint256 value) external {\n"
                       '    require(balanceOf[msg.sender] >= value, "burn exceeds balance");\n'
                       "    balanceOf[msg.sender] -= value;\n"
                       "    totalSupply -= value;\n"
                       "    emit Transfer(msg.sender, address(0), value);\n"
                       "}")
    if rng.chance(40):
        p.funcs.append("function increaseAllowance(address spender, uint256 added) external returns (bool) {\n"
                       "    allowance[msg.sender][spender] += added;\n"
                       "    emit Approval(msg.sender, spender, allowance[msg.sender][spender]);\n"
                       "    return true;\n"
                       "}")
    return p, "contract %s%s" % (name, inherit)


def t_vault(rng, n, name):
    p = Parts()
    guard = rng.chance(50)
    if guard:
        p.before.append(guard_base("Guard%d" % n))
    fee = rng.between(0, 500)
    p.state += ["uint256 public constant FEE_BPS = %d;" % fee,
                "uint256 public constant BPS = 10_000;",
                "address public immutable treasury;",
                "uint256 public totalShares;",
                "uint256 public totalAssets;",
                "mapping(address => uint256) public sharesOf;"]
    p.decls += ["event Deposit(address indexed who, uint256 assets, uint256 shares);",
                "event Withdraw(address indexed who, uint256 assets, uint256 shares);",
                "error ZeroAmount();"]
    p.funcs.append("constructor(address treasury_) {\n"
                   '    require(treasury_ != address(0), "treasury");\n'
                   "    treasury = treasury_;\n"
                   "}")
    p.funcs.append("function previewDeposit(uint256 assets) public view returns (uint256) {\n"
                   "    return totalShares == 0 ? assets : (assets * totalShares) / totalAssets;\n"
                   "}")
    p.funcs.append("function previewRedeem(uint256 shares) public view returns (uint256) {\n"
                   "    if (totalShares == 0) return 0;\n"
                   "    uint256 gross = (shares * totalAssets) / totalShares;\n"
                   "    return gross - (gross * FEE_BPS) / BPS;\n"
                   "}")
    nr = "nonReentrant" if guard else ""
    payable = rng.chance(50)
    if payable:
        p.funcs.append("function deposit() external payable%s returns (uint256 shares) {\n"
                       "    if (msg.value == 0) revert ZeroAmount();\n"
                       "    shares = previewDeposit(msg.value);\n"
                       "    sharesOf[msg.sender] += shares;\n"
                       "    totalShares += shares;\n"
                       "    totalAssets += msg.value;\n"
                       "    emit Deposit(msg.sender, msg.value, shares);\n"
                       "}" % mods(nr))
    else:
        p.funcs.append("function deposit(uint256 assets) external%s returns (uint256 shares) {\n"
                       "    if (assets == 0) revert ZeroAmount();\n"
                       "    shares = previewDeposit(assets);\n"
                       "    sharesOf[msg.sender] += shares;\n"
                       "    totalShares += shares;\n"
                       "    totalAssets += assets;\n"
                       "    emit Deposit(msg.sender, assets, shares);\n"
                       "}" % mods(nr))
    p.funcs.append("function redeem(uint256 shares) external%s returns (uint256 assets) {\n"
                   '    require(sharesOf[msg.sender] >= shares, "not enough shares");\n'
                   "    assets = previewRedeem(shares);\n"
                   "    sharesOf[msg.sender] -= shares;\n"
                   "    totalShares -= shares;\n"
                   "    totalAssets -= assets;\n"
                   "    emit Withdraw(msg.sender, assets, shares);\n"
                   "}" % mods(nr))
    if rng.chance(50):
        p.funcs.append("receive() external payable {\n"
                       "    totalAssets += msg.value;\n"
                       "}")
    return p, "contract %s%s" % (name, " is Guard%d" % n if guard else "")


def t_staking(rng, n, name):
    p = Parts()
    aw = rng.pick([64, 128, 256])
    tw = rng.pick([32, 40, 64])
    lock = rng.pick(["1 days", "7 days", "30 days", "12 hours", "3600"])
    p.decls.append("struct StakeInfo {\n"
                   "    %s amount;\n"
                   "    uint%d since;\n"
                   "    uint%d lastClaim;\n"
                   "    uint256 claimed;\n"
                   "}" % (uint(aw), tw, tw))
    p.decls += ["event Staked(address indexed user, uint256 amount);",
                "event Unstaked(address indexed user, uint256 amount);",
                "event RewardPaid(address indexed user, uint256 reward);",
                "error Locked(uint256 until);"]
    p.state += ["uint256 public immutable rewardRate;",
                "uint256 public constant LOCK = %s;" % lock,
                "uint256 public totalStaked;",
                "mapping(address => StakeInfo) public stakes;",
                "address[] public stakers;"]
    p.funcs.append("constructor(uint256 rate) {\n"
                   "    rewardRate = rate;\n"
                   "}")
    p.funcs.append("function stake(%s amount) external {\n"
                   '    require(amount > 0, "stake: zero");\n'
                   "    StakeInfo storage s = stakes[msg.sender];\n"
                   "    if (s.amount == 0) {\n"
                   "        stakers.push(msg.sender);\n"
                   "        s.since = uint%d(block.timestamp);\n"
                   "        s.lastClaim = uint%d(block.timestamp);\n"
                   "    }\n"
                   "    s.amount += amount;\n"
                   "    totalStaked += amount;\n"
                   "    emit Staked(msg.sender, amount);\n"
                   "}" % (uint(aw), tw, tw))
    p.funcs.append("function pendingReward(address user) public view returns (uint256) {\n"
                   "    StakeInfo memory s = stakes[user];\n"
                   "    if (s.amount == 0) return 0;\n"
                   "    uint256 elapsed = block.timestamp - s.lastClaim;\n"
                   "    return (uint256(s.amount) * elapsed * rewardRate) / 1e18;\n"
                   "}")
    p.funcs.append("function claim() external returns (uint256 reward) {\n"
                   "    reward = pendingReward(msg.sender);\n"
                   "    stakes[msg.sender].lastClaim = uint%d(block.timestamp);\n"
                   "    stakes[msg.sender].claimed += reward;\n"
                   "    emit RewardPaid(msg.sender, reward);\n"
                   "}" % tw)
    p.funcs.append("function unstake(%s amount) external {\n"
                   "    StakeInfo storage s = stakes[msg.sender];\n"
                   "    uint256 until = uint256(s.since) + LOCK;\n"
                   "    if (block.timestamp < until) revert Locked(until);\n"
                   '    require(s.amount >= amount, "unstake: too much");\n'
                   "    s.amount -= amount;\n"
                   "    totalStaked -= amount;\n"
                   "    emit Unstaked(msg.sender, amount);\n"
                   "}" % uint(aw))
    if rng.chance(60):
        p.funcs.append("function activeStakers() external view returns (uint256 count) {\n"
                       "    for (uint256 i = 0; i < stakers.length; i++) {\n"
                       "        if (stakes[stakers[i]].amount == 0) continue;\n"
                       "        count++;\n"
                       "    }\n"
                       "}")
    return p, "contract " + name


def t_voting(rng, n, name):
    p = Parts()
    p.decls.append("enum Status { Pending, Active, Passed, Rejected }")
    p.decls.append("struct Proposal {\n"
                   "    string title;\n"
                   "    address proposer;\n"
                   "    uint256 yes;\n"
                   "    uint256 no;\n"
                   "    uint64 deadline;\n"
                   "    Status status;\n"
                   "}")
    p.decls += ["event Proposed(uint256 indexed id, address proposer, string title);",
                "event Voted(uint256 indexed id, address indexed voter, bool support, uint256 weight);"]
    p.state += ["Proposal[] public proposals;",
                "mapping(uint256 => mapping(address => bool)) public hasVoted;",
                "mapping(address => uint256) public weightOf;",
                "address public chair;",
                "uint256 public quorum = %d;" % rng.between(1, 50)]
    p.funcs.append("constructor() {\n"
                   "    chair = msg.sender;\n"
                   "    weightOf[msg.sender] = 1;\n"
                   "}")
    p.funcs.append("function giveRight(address voter, uint256 weight) external {\n"
                   '    require(msg.sender == chair, "only chair");\n'
                   "    weightOf[voter] = weight;\n"
                   "}")
    p.funcs.append("function propose(string calldata title, uint64 duration) external returns (uint256 id) {\n"
                   '    require(weightOf[msg.sender] > 0, "no voting right");\n'
                   "    id = proposals.length;\n"
                   "    proposals.push(Proposal({title: title, proposer: msg.sender, yes: 0, no: 0,\n"
                   "        deadline: uint64(block.timestamp) + duration, status: Status.Active}));\n"
                   "    emit Proposed(id, msg.sender, title);\n"
                   "}")
    p.funcs.append("function vote(uint256 id, bool support) external {\n"
                   '    require(id < proposals.length, "no such proposal");\n'
                   "    Proposal storage prop = proposals[id];\n"
                   '    require(prop.status == Status.Active, "not active");\n'
                   '    require(block.timestamp <= prop.deadline, "voting closed");\n'
                   '    require(!hasVoted[id][msg.sender], "already voted");\n'
                   "    uint256 w = weightOf[msg.sender];\n"
                   "    hasVoted[id][msg.sender] = true;\n"
                   "    if (support) {\n"
                   "        prop.yes += w;\n"
                   "    } else {\n"
                   "        prop.no += w;\n"
                   "    }\n"
                   "    emit Voted(id, msg.sender, support, w);\n"
                   "}")
    p.funcs.append("function finalize(uint256 id) external returns (Status) {\n"
                   "    Proposal storage prop = proposals[id];\n"
                   '    require(prop.status == Status.Active, "not active");\n'
                   "    bool passed = prop.yes > prop.no && prop.yes + prop.no >= quorum;\n"
                   "    prop.status = passed ? Status.Passed : Status.Rejected;\n"
                   "    return prop.status;\n"
                   "}")
    p.funcs.append("function winningProposal() public view returns (uint256 winner) {\n"
                   "    uint256 best = 0;\n"
                   "    for (uint256 i = 0; i < proposals.length; i++) {\n"
                   "        if (proposals[i].status == Status.Rejected) continue;\n"
                   "        if (proposals[i].yes > best) {\n"
                   "            best = proposals[i].yes;\n"
                   "            winner = i;\n"
                   "        }\n"
                   "    }\n"
                   "}")
    if rng.chance(50):
        p.funcs.append("function proposalCount() external view returns (uint256) {\n"
                       "    return proposals.length;\n"
                       "}")
    return p, "contract " + name


def t_auction(rng, n, name):
    p = Parts()
    p.state += ["address public immutable seller;",
                "uint256 public endAt;",
                "address public highestBidder;",
                "uint256 public highestBid;",
                "uint256 public minIncrement = %d;" % rng.between(1, 1000),
                "mapping(address => uint256) public pendingReturns;",
                "bool public ended;"]
    p.decls += ["event HighestBidIncreased(address bidder, uint256 amount);",
                "event AuctionEnded(address winner, uint256 amount);",
                "error AuctionAlreadyEnded();",
                "error BidNotHighEnough(uint256 highestBid);",
                "error AuctionNotYetEnded();"]
    p.funcs.append("constructor(uint256 biddingTime) {\n"
                   "    seller = msg.sender;\n"
                   "    endAt = block.timestamp + biddingTime;\n"
                   "}")
    p.funcs.append("function bid() external payable {\n"
                   "    if (block.timestamp > endAt) revert AuctionAlreadyEnded();\n"
                   "    if (msg.value < highestBid + minIncrement) revert BidNotHighEnough(highestBid);\n"
                   "    if (highestBid != 0) {\n"
                   "        pendingReturns[highestBidder] += highestBid;\n"
                   "    }\n"
                   "    highestBidder = msg.sender;\n"
                   "    highestBid = msg.value;\n"
                   "    emit HighestBidIncreased(msg.sender, msg.value);\n"
                   "}")
    p.funcs.append("function withdrawable(address who) external view returns (uint256) {\n"
                   "    return pendingReturns[who];\n"
                   "}")
    p.funcs.append("function claimRefund() external returns (uint256 amount) {\n"
                   "    amount = pendingReturns[msg.sender];\n"
                   "    if (amount > 0) {\n"
                   "        pendingReturns[msg.sender] = 0;\n"
                   "    }\n"
                   "}")
    p.funcs.append("function end() external {\n"
                   "    if (block.timestamp < endAt) revert AuctionNotYetEnded();\n"
                   '    require(!ended, "already ended");\n'
                   "    ended = true;\n"
                   "    emit AuctionEnded(highestBidder, highestBid);\n"
                   "}")
    if rng.chance(50):
        p.funcs.append("function timeLeft() external view returns (uint256) {\n"
                       "    return block.timestamp >= endAt ? 0 : endAt - block.timestamp;\n"
                       "}")
    return p, "contract " + name


def t_multisig(rng, n, name):
    p = Parts()
    p.decls.append("struct Transaction {\n"
                   "    address to;\n"
                   "    uint256 value;\n"
                   "    bytes data;\n"
                   "    bool executed;\n"
                   "    uint256 numConfirmations;\n"
                   "}")
    p.decls += ["event Submit(uint256 indexed txIndex, address indexed to, uint256 value);",
                "event Confirm(address indexed owner, uint256 indexed txIndex);",
                "event Revoke(address indexed owner, uint256 indexed txIndex);",
                "event Execute(uint256 indexed txIndex);"]
    p.state += ["address[] public owners;",
                "mapping(address => bool) public isOwner;",
                "uint256 public required;",
                "Transaction[] public transactions;",
                "mapping(uint256 => mapping(address => bool)) public isConfirmed;"]
    p.funcs.append("modifier onlyOwner() {\n"
                   '    require(isOwner[msg.sender], "not owner");\n'
                   "    _;\n"
                   "}")
    p.funcs.append("modifier txExists(uint256 i) {\n"
                   '    require(i < transactions.length, "tx does not exist");\n'
                   "    _;\n"
                   "}")
    p.funcs.append("modifier notExecuted(uint256 i) {\n"
                   '    require(!transactions[i].executed, "tx already executed");\n'
                   "    _;\n"
                   "}")
    p.funcs.append("constructor(address[] memory owners_, uint256 required_) {\n"
                   '    require(owners_.length > 0, "owners required");\n'
                   '    require(required_ > 0 && required_ <= owners_.length, "invalid required");\n'
                   "    for (uint256 i = 0; i < owners_.length; i++) {\n"
                   "        address o = owners_[i];\n"
                   '        require(o != address(0), "invalid owner");\n'
                   '        require(!isOwner[o], "owner not unique");\n'
                   "        isOwner[o] = true;\n"
                   "        owners.push(o);\n"
                   "    }\n"
                   "    required = required_;\n"
                   "}")
    p.funcs.append("function submit(address to, uint256 value, bytes calldata data) external onlyOwner {\n"
                   "    transactions.push(Transaction({to: to, value: value, data: data, executed: false, numConfirmations: 0}));\n"
                   "    emit Submit(transactions.length - 1, to, value);\n"
                   "}")
    p.funcs.append("function confirm(uint256 i) external onlyOwner txExists(i) notExecuted(i) {\n"
                   '    require(!isConfirmed[i][msg.sender], "tx already confirmed");\n'
                   "    transactions[i].numConfirmations += 1;\n"
                   "    isConfirmed[i][msg.sender] = true;\n"
                   "    emit Confirm(msg.sender, i);\n"
                   "}")
    p.funcs.append("function revoke(uint256 i) external onlyOwner txExists(i) notExecuted(i) {\n"
                   '    require(isConfirmed[i][msg.sender], "tx not confirmed");\n'
                   "    transactions[i].numConfirmations -= 1;\n"
                   "    isConfirmed[i][msg.sender] = false;\n"
                   "    emit Revoke(msg.sender, i);\n"
                   "}")
    p.funcs.append("function execute(uint256 i) external onlyOwner txExists(i) notExecuted(i) {\n"
                   "    Transaction storage t = transactions[i];\n"
                   '    require(t.numConfirmations >= required, "cannot execute tx");\n'
                   "    t.executed = true;\n"
                   "    emit Execute(i);\n"
                   "}")
    p.funcs.append("function getOwners() external view returns (address[] memory) {\n"
                   "    return owners;\n"
                   "}")
    if rng.chance(50):
        p.funcs.append("function removeOwner(address o) external onlyOwner {\n"
                       '    require(isOwner[o], "not an owner");\n'
                       "    isOwner[o] = false;\n"
                       "    for (uint256 i = 0; i < owners.length; i++) {\n"
                       "        if (owners[i] == o) {\n"
                       "            owners[i] = owners[owners.length - 1];\n"
                       "            owners.pop();\n"
                       "            break;\n"
                       "        }\n"
                       "    }\n"
                       "    if (required > owners.length) required = owners.length;\n"
                       "}")
    return p, "contract " + name


def t_registry(rng, n, name):
    p = Parts()
    p.decls.append("struct Record {\n"
                   "    address owner;\n"
                   "    uint64 registeredAt;\n"
                   "    uint32 renewals;\n"
                   "    string uri;\n"
                   "}")
    p.decls += ["event Registered(string name, address indexed owner);",
                "event Transferred(string name, address indexed from, address indexed to);",
                "error NameTaken(string name);",
                "error NotNameOwner(string name, address caller);"]
    p.state += ["mapping(string => Record) private records;",
                "mapping(string => address) public resolver;",
                "mapping(address => uint256) public namesOwned;",
                "string[] public allNames;",
                "uint256 public fee = %d;" % rng.between(0, 100)]
    p.funcs.append("function register(string calldata name, string calldata uri) external payable {\n"
                   "    if (records[name].owner != address(0)) revert NameTaken(name);\n"
                   '    require(msg.value >= fee, "fee");\n'
                   "    records[name] = Record({owner: msg.sender, registeredAt: uint64(block.timestamp), renewals: 0, uri: uri});\n"
                   "    resolver[name] = msg.sender;\n"
                   "    namesOwned[msg.sender]++;\n"
                   "    allNames.push(name);\n"
                   "    emit Registered(name, msg.sender);\n"
                   "}")
    p.funcs.append("function transferName(string calldata name, address to) external {\n"
                   "    Record storage r = records[name];\n"
                   "    if (r.owner != msg.sender) revert NotNameOwner(name, msg.sender);\n"
                   "    r.owner = to;\n"
                   "    namesOwned[msg.sender]--;\n"
                   "    namesOwned[to]++;\n"
                   "    emit Transferred(name, msg.sender, to);\n"
                   "}")
    p.funcs.append("function ownerOf(string calldata name) external view returns (address) {\n"
                   "    return records[name].owner;\n"
                   "}")
    p.funcs.append("function uriOf(string calldata name) external view returns (string memory) {\n"
                   "    return records[name].uri;\n"
                   "}")
    p.funcs.append("function renew(string calldata name) external {\n"
                   "    Record storage r = records[name];\n"
                   '    require(r.owner == msg.sender, "not owner");\n'
                   "    r.renewals += 1;\n"
                   "}")
    p.funcs.append("function nameCount() external view returns (uint256) {\n"
                   "    return allNames.length;\n"
                   "}")
    if rng.chance(50):
        p.funcs.append("function release(string calldata name) external {\n"
                       '    require(records[name].owner == msg.sender, "not owner");\n'
                       "    delete records[name];\n"
                       "    delete resolver[name];\n"
                       "    namesOwned[msg.sender] -= 1;\n"
                       "}")
    return p, "contract " + name


def t_inherit(rng, n, name):
    """Ownable and Pausable through inheritance, a virtual hook overridden
    with super, and modifiers with arguments."""
    p = Parts()
    owner = "Ownable%d" % n
    pause = "Pausable%d" % n
    p.before.append(ownable_base(owner, rng.chance(50)))
    p.before.append(pausable_base(pause, owner))
    mid = "Counter%dBase" % n
    p.before.append("abstract contract %s is %s {\n"
                    "    uint256 public count;\n"
                    "    uint256 public limit = %d;\n"
                    "    modifier below(uint256 v) {\n"
                    '        require(v < limit, "over limit");\n'
                    "        _;\n"
                    "    }\n"
                    "    function _step(uint256 by) internal virtual returns (uint256) {\n"
                    "        count += by;\n"
                    "        return count;\n"
                    "    }\n"
                    "}" % (mid, pause, rng.between(10, 1000)))
    p.decls.append("event Stepped(address indexed by, uint256 newCount);")
    p.funcs.append("function _step(uint256 by) internal override returns (uint256 c) {\n"
                   "    c = super._step(by);\n"
                   "    emit Stepped(msg.sender, c);\n"
                   "}")
    p.funcs.append("function step(uint256 by) external whenNotPaused below(by) returns (uint256) {\n"
                   "    return _step(by);\n"
                   "}")
    p.funcs.append("function setLimit(uint256 v) external onlyOwner {\n"
                   "    limit = v;\n"
                   "}")
    if rng.chance(50):
        p.funcs.append("function transferOwnership(address newOwner) public override onlyOwner {\n"
                       '    require(newOwner != owner, "same owner");\n'
                       "    super.transferOwnership(newOwner);\n"
                       "}")
    return p, "contract %s is %s" % (name, mid)


def t_mathlib(rng, n, name):
    p = Parts()
    lib = "FixedMath%d" % n
    public_lib = rng.chance(30)
    vis = "public" if public_lib else "internal"
    p.before.append("library %s {\n"
                    "    uint256 internal constant WAD = 1e18;\n"
                    "    function min(uint256 a, uint256 b) %s pure returns (uint256) {\n"
                    "        return a < b ? a : b;\n"
                    "    }\n"
                    "    function max(uint256 a, uint256 b) %s pure returns (uint256) {\n"
                    "        return a > b ? a : b;\n"
                    "    }\n"
                    "    function average(uint256 a, uint256 b) %s pure returns (uint256) {\n"
                    "        return (a & b) + (a ^ b) / 2;\n"
                    "    }\n"
                    "    function mulWad(uint256 a, uint256 b) %s pure returns (uint256) {\n"
                    "        return (a * b) / WAD;\n"
                    "    }\n"
                    "    function sqrt(uint256 x) %s pure returns (uint256 y) {\n"
                    "        if (x == 0) return 0;\n"
                    "        uint256 z = (x + 1) / 2;\n"
                    "        y = x;\n"
                    "        while (z < y) {\n"
                    "            y = z;\n"
                    "            z = (x / z + z) / 2;\n"
                    "        }\n"
                    "    }\n"
                    "    function log2(uint256 x) %s pure returns (uint256 r) {\n"
                    "        while (x > 1) {\n"
                    "            x >>= 1;\n"
                    "            r++;\n"
                    "        }\n"
                    "    }\n"
                    "    function absDiff(int256 a, int256 b) %s pure returns (uint256) {\n"
                    "        return a > b ? uint256(a - b) : uint256(b - a);\n"
                    "    }\n"
                    "}" % (lib, vis, vis, vis, vis, vis, vis, vis))
    p.state += ["using %s for uint256;" % lib, "uint256 public last;"]
    p.funcs.append("function hypot(uint256 a, uint256 b) external returns (uint256) {\n"
                   "    last = (a * a + b * b).sqrt();\n"
                   "    return last;\n"
                   "}")
    p.funcs.append("function between(uint256 v, uint256 lo, uint256 hi) external pure returns (uint256) {\n"
                   "    return %s.min(%s.max(v, lo), hi);\n"
                   "}" % (lib, lib))
    p.funcs.append("function bits(uint256 v) external pure returns (uint256) {\n"
                   "    return v.log2();\n"
                   "}")
    p.funcs.append("function mid(uint256 a, uint256 b) external pure returns (uint256) {\n"
                   "    return a.average(b);\n"
                   "}")
    p.funcs.append("function spread(int256 a, int256 b) external pure returns (uint256) {\n"
                   "    return %s.absDiff(a, b);\n"
                   "}" % lib)
    return p, "contract " + name


def t_accumulator(rng, n, name):
    p = Parts()
    w = uint(rng.pick([32, 64, 128, 256]))
    p.state += ["%s[] public values;" % w, "uint256 public maxLen = %d;" % rng.between(10, 500)]
    p.funcs.append("function add(%s v) external {\n"
                   '    require(values.length < maxLen, "full");\n'
                   "    values.push(v);\n"
                   "}" % w)
    p.funcs.append("function sum() external view returns (uint256 s) {\n"
                   "    uint256 len = values.length;\n"
                   "    for (uint256 i; i < len; ) {\n"
                   "        s += values[i];\n"
                   "        unchecked {\n"
                   "            ++i;\n"
                   "        }\n"
                   "    }\n"
                   "}")
    p.funcs.append("function maxValue() external view returns (%s m) {\n"
                   "    for (uint256 i = 0; i < values.length; i++) {\n"
                   "        if (values[i] > m) m = values[i];\n"
                   "    }\n"
                   "}" % w)
    p.funcs.append("function removeAt(uint256 i) external {\n"
                   '    require(i < values.length, "index out of bounds");\n'
                   "    values[i] = values[values.length - 1];\n"
                   "    values.pop();\n"
                   "}")
    p.funcs.append("function firstAbove(%s limit) external view returns (bool found, uint256 index) {\n"
                   "    uint256 i = 0;\n"
                   "    while (i < values.length) {\n"
                   "        if (values[i] > limit) {\n"
                   "            found = true;\n"
                   "            index = i;\n"
                   "            break;\n"
                   "        }\n"
                   "        i++;\n"
                   "    }\n"
                   "}" % w)
    p.funcs.append("function clear() external {\n"
                   "    delete values;\n"
                   "}")
    return p, "contract " + name


def t_flags(rng, n, name):
    p = Parts()
    w = rng.pick([8, 16, 32, 64, 256])
    t = uint(w)
    p.state += ["mapping(address => %s) public roles;" % t,
                "%s public constant ADMIN = 1;" % t,
                "%s public constant MINTER = 2;" % t,
                "%s public constant BURNER = 4;" % t,
                "%s public constant ALL = ADMIN | MINTER | BURNER;" % t]
    p.decls.append("event RolesChanged(address indexed who, %s roles);" % t)
    p.funcs.append("constructor() {\n"
                   "    roles[msg.sender] = ALL;\n"
                   "}")
    p.funcs.append("function grant(address who, %s role) external {\n"
                   '    require(roles[msg.sender] & ADMIN != 0, "not admin");\n'
                   "    roles[who] |= role;\n"
                   "    emit RolesChanged(who, roles[who]);\n"
                   "}" % t)
    p.funcs.append("function revokeRole(address who, %s role) external {\n"
                   '    require(roles[msg.sender] & ADMIN != 0, "not admin");\n'
                   "    roles[who] &= ~role;\n"
                   "    emit RolesChanged(who, roles[who]);\n"
                   "}" % t)
    p.funcs.append("function hasRole(address who, %s role) external view returns (bool) {\n"
                   "    return roles[who] & role == role;\n"
                   "}" % t)
    p.funcs.append("function shifted(%s v, uint8 by) external pure returns (%s, %s) {\n"
                   "    return (v << by, v >> by);\n"
                   "}" % (t, t, t))
    p.funcs.append("function xorMix(%s a, %s b) external pure returns (%s) {\n"
                   "    return (a ^ b) & ~(a & b);\n"
                   "}" % (t, t, t))
    return p, "contract " + name


def t_leaderboard(rng, n, name):
    p = Parts()
    k = rng.between(3, 10)
    p.state += ["address[%d] public top;" % k, "uint256[%d] public scores;" % k,
                "bytes32 public season;", "uint16[3] public weights = [uint16(1), 2, 3];"]
    p.decls.append("event NewHighScore(address indexed player, uint256 score, uint256 rank);")
    p.funcs.append("function submit(address player, uint256 score) external returns (bool) {\n"
                   "    if (score <= scores[%d]) return false;\n"
                   "    uint256 i = %d;\n"
                   "    while (i > 0 && scores[i - 1] < score) {\n"
                   "        scores[i] = scores[i - 1];\n"
                   "        top[i] = top[i - 1];\n"
                   "        i--;\n"
                   "    }\n"
                   "    scores[i] = score;\n"
                   "    top[i] = player;\n"
                   "    emit NewHighScore(player, score, i);\n"
                   "    return true;\n"
                   "}" % (k - 1, k - 1))
    p.funcs.append("function rankOf(address player) external view returns (uint256) {\n"
                   "    for (uint256 i = 0; i < %d; i++) {\n"
                   "        if (top[i] == player) return i + 1;\n"
                   "    }\n"
                   "    return 0;\n"
                   "}" % k)
    p.funcs.append("function weighted(uint256 a, uint256 b, uint256 c) external view returns (uint256) {\n"
                   "    return a * weights[0] + b * weights[1] + c * weights[2];\n"
                   "}")
    p.funcs.append("function setSeason(bytes32 s) external {\n"
                   "    season = s;\n"
                   "}")
    p.funcs.append("function reset() external {\n"
                   "    for (uint256 i = 0; i < %d; i++) {\n"
                   "        delete top[i];\n"
                   "        scores[i] = 0;\n"
                   "    }\n"
                   "}" % k)
    return p, "contract " + name


def t_orderbook(rng, n, name):
    p = Parts()
    pw = rng.pick([64, 96, 128])
    p.decls.append("enum Side { Buy, Sell }")
    p.decls.append("struct Order {\n"
                   "    address maker;\n"
                   "    uint%d price;\n"
                   "    uint%d amount;\n"
                   "    Side side;\n"
                   "    bool open;\n"
                   "}" % (pw, pw))
    p.decls += ["event Placed(address indexed maker, uint256 indexed id, Side side, uint256 price, uint256 amount);",
                "event Cancelled(address indexed maker, uint256 indexed id);",
                "event Filled(address indexed maker, uint256 indexed id, address taker, uint256 amount);",
                "error OrderClosed(address maker, uint256 id);"]
    p.state += ["mapping(address => mapping(uint256 => Order)) public orders;",
                "mapping(address => uint256) public nextId;",
                "mapping(address => mapping(Side => uint256)) public openVolume;"]
    p.funcs.append("function place(Side side, uint%d price, uint%d amount) external returns (uint256 id) {\n"
                   '    require(price > 0 && amount > 0, "empty order");\n'
                   "    id = nextId[msg.sender]++;\n"
                   "    orders[msg.sender][id] = Order(msg.sender, price, amount, side, true);\n"
                   "    openVolume[msg.sender][side] += amount;\n"
                   "    emit Placed(msg.sender, id, side, price, amount);\n"
                   "}" % (pw, pw))
    p.funcs.append("function cancel(uint256 id) external {\n"
                   "    Order storage o = orders[msg.sender][id];\n"
                   "    if (!o.open) revert OrderClosed(msg.sender, id);\n"
                   "    o.open = false;\n"
                   "    openVolume[msg.sender][o.side] -= o.amount;\n"
                   "    emit Cancelled(msg.sender, id);\n"
                   "}")
    p.funcs.append("function fill(address maker, uint256 id, uint%d amount) external returns (uint256 cost) {\n"
                   "    Order storage o = orders[maker][id];\n"
                   "    if (!o.open) revert OrderClosed(maker, id);\n"
                   '    require(amount <= o.amount, "overfill");\n'
                   "    o.amount -= amount;\n"
                   "    openVolume[maker][o.side] -= amount;\n"
                   "    if (o.amount == 0) o.open = false;\n"
                   "    cost = uint256(amount) * o.price;\n"
                   "    emit Filled(maker, id, msg.sender, amount);\n"
                   "}" % pw)
    p.funcs.append("function priceOf(address maker, uint256 id) external view returns (uint256) {\n"
                   "    return orders[maker][id].price;\n"
                   "}")
    return p, "contract " + name


def t_pair(rng, n, name):
    p = Parts()
    p.state += ["uint112 private reserve0;", "uint112 private reserve1;",
                "uint32 private blockTimestampLast;", "uint256 public kLast;",
                "uint256 public constant MINIMUM_LIQUIDITY = 10**3;"]
    p.decls += ["event Sync(uint112 reserve0, uint112 reserve1);",
                "event Swap(address indexed sender, uint256 amountIn, uint256 amountOut, bool zeroForOne);"]
    p.funcs.append("function getReserves() public view returns (uint112 r0, uint112 r1, uint32 ts) {\n"
                   "    r0 = reserve0;\n"
                   "    r1 = reserve1;\n"
                   "    ts = blockTimestampLast;\n"
                   "}")
    p.funcs.append("function sync(uint256 b0, uint256 b1) external {\n"
                   '    require(b0 <= type(uint112).max && b1 <= type(uint112).max, "overflow");\n'
                   "    reserve0 = uint112(b0);\n"
                   "    reserve1 = uint112(b1);\n"
                   "    blockTimestampLast = uint32(block.timestamp % 2**32);\n"
                   "    kLast = uint256(reserve0) * reserve1;\n"
                   "    emit Sync(reserve0, reserve1);\n"
                   "}")
    fee = rng.pick([997, 995, 990, 998])
    p.funcs.append("function getAmountOut(uint256 amountIn, bool zeroForOne) public view returns (uint256) {\n"
                   "    (uint112 r0, uint112 r1, ) = getReserves();\n"
                   "    (uint256 rin, uint256 rout) = zeroForOne ? (uint256(r0), uint256(r1)) : (uint256(r1), uint256(r0));\n"
                   '    require(amountIn > 0, "INSUFFICIENT_INPUT_AMOUNT");\n'
                   '    require(rin > 0 && rout > 0, "INSUFFICIENT_LIQUIDITY");\n'
                   "    uint256 withFee = amountIn * %d;\n"
                   "    return (withFee * rout) / (rin * 1000 + withFee);\n"
                   "}" % fee)
    p.funcs.append("function swap(uint256 amountIn, bool zeroForOne) external returns (uint256 out) {\n"
                   "    out = getAmountOut(amountIn, zeroForOne);\n"
                   "    if (zeroForOne) {\n"
                   "        reserve0 += uint112(amountIn);\n"
                   "        reserve1 -= uint112(out);\n"
                   "    } else {\n"
                   "        reserve1 += uint112(amountIn);\n"
                   "        reserve0 -= uint112(out);\n"
                   "    }\n"
                   "    emit Swap(msg.sender, amountIn, out, zeroForOne);\n"
                   "}")
    p.funcs.append("function swapOrder(uint256 a, uint256 b) external pure returns (uint256, uint256) {\n"
                   "    if (a > b) (a, b) = (b, a);\n"
                   "    return (a, b);\n"
                   "}")
    return p, "contract " + name


def t_escrow(rng, n, name):
    p = Parts()
    p.decls.append("enum State { AwaitingPayment, AwaitingDelivery, Complete, Refunded }")
    p.decls += ["event Paid(address buyer, uint256 amount);", "event Released(address seller);",
                "event Refunded(address buyer);", "error InvalidState(State expected, State actual);"]
    p.state += ["address public buyer;", "address public seller;", "address public arbiter;",
                "uint256 public amount;", "State public state;", "uint256 public deadline;"]
    p.funcs.append("modifier inState(State s) {\n"
                   "    if (state != s) revert InvalidState(s, state);\n"
                   "    _;\n"
                   "}")
    p.funcs.append("modifier only(address who) {\n"
                   '    require(msg.sender == who, "unauthorized");\n'
                   "    _;\n"
                   "}")
    p.funcs.append("constructor(address seller_, address arbiter_, uint256 window) {\n"
                   "    buyer = msg.sender;\n"
                   "    seller = seller_;\n"
                   "    arbiter = arbiter_;\n"
                   "    deadline = block.timestamp + window;\n"
                   "}")
    p.funcs.append("function pay() external payable only(buyer) inState(State.AwaitingPayment) {\n"
                   '    require(msg.value > 0, "no value");\n'
                   "    amount = msg.value;\n"
                   "    state = State.AwaitingDelivery;\n"
                   "    emit Paid(msg.sender, msg.value);\n"
                   "}")
    p.funcs.append("function confirmDelivery() external only(buyer) inState(State.AwaitingDelivery) {\n"
                   "    state = State.Complete;\n"
                   "    emit Released(seller);\n"
                   "}")
    p.funcs.append("function refund() external only(arbiter) inState(State.AwaitingDelivery) {\n"
                   '    require(block.timestamp > deadline, "too early");\n'
                   "    state = State.Refunded;\n"
                   "    emit Refunded(buyer);\n"
                   "}")
    p.funcs.append("function isFinal() external view returns (bool) {\n"
                   "    return state == State.Complete || state == State.Refunded;\n"
                   "}")
    return p, "contract " + name


def t_crowdfund(rng, n, name):
    p = Parts()
    p.decls.append("struct Campaign {\n"
                   "    address creator;\n"
                   "    uint256 goal;\n"
                   "    uint256 pledged;\n"
                   "    uint32 startAt;\n"
                   "    uint32 endAt;\n"
                   "    bool claimed;\n"
                   "}")
    p.decls += ["event Launch(uint256 id, address indexed creator, uint256 goal, uint32 startAt, uint32 endAt);",
                "event Pledge(uint256 indexed id, address indexed caller, uint256 amount);",
                "event Unpledge(uint256 indexed id, address indexed caller, uint256 amount);",
                "event Claim(uint256 id);", "event Refund(uint256 id, address indexed caller, uint256 amount);"]
    p.state += ["uint256 public count;", "mapping(uint256 => Campaign) public campaigns;",
                "mapping(uint256 => mapping(address => uint256)) public pledgedAmount;",
                "uint256 public constant MAX_DURATION = %d days;" % rng.between(7, 120)]
    p.funcs.append("function launch(uint256 goal, uint32 startAt, uint32 endAt) external returns (uint256) {\n"
                   '    require(startAt >= block.timestamp, "start at < now");\n'
                   '    require(endAt >= startAt, "end at < start at");\n'
                   '    require(endAt <= block.timestamp + MAX_DURATION, "end at > max duration");\n'
                   "    count += 1;\n"
                   "    campaigns[count] = Campaign({creator: msg.sender, goal: goal, pledged: 0, startAt: startAt, endAt: endAt, claimed: false});\n"
                   "    emit Launch(count, msg.sender, goal, startAt, endAt);\n"
                   "    return count;\n"
                   "}")
    p.funcs.append("function pledge(uint256 id, uint256 amount) external {\n"
                   "    Campaign storage c = campaigns[id];\n"
                   '    require(block.timestamp >= c.startAt, "not started");\n'
                   '    require(block.timestamp <= c.endAt, "ended");\n'
                   "    c.pledged += amount;\n"
                   "    pledgedAmount[id][msg.sender] += amount;\n"
                   "    emit Pledge(id, msg.sender, amount);\n"
                   "}")
    p.funcs.append("function unpledge(uint256 id, uint256 amount) external {\n"
                   "    Campaign storage c = campaigns[id];\n"
                   '    require(block.timestamp <= c.endAt, "ended");\n'
                   "    c.pledged -= amount;\n"
                   "    pledgedAmount[id][msg.sender] -= amount;\n"
                   "    emit Unpledge(id, msg.sender, amount);\n"
                   "}")
    p.funcs.append("function claim(uint256 id) external {\n"
                   "    Campaign storage c = campaigns[id];\n"
                   '    require(c.creator == msg.sender, "not creator");\n'
                   '    require(block.timestamp > c.endAt, "not ended");\n'
                   '    require(c.pledged >= c.goal, "pledged < goal");\n'
                   '    require(!c.claimed, "claimed");\n'
                   "    c.claimed = true;\n"
                   "    emit Claim(id);\n"
                   "}")
    p.funcs.append("function refund(uint256 id) external {\n"
                   "    Campaign memory c = campaigns[id];\n"
                   '    require(block.timestamp > c.endAt, "not ended");\n'
                   '    require(c.pledged < c.goal, "pledged >= goal");\n'
                   "    uint256 bal = pledgedAmount[id][msg.sender];\n"
                   "    pledgedAmount[id][msg.sender] = 0;\n"
                   "    emit Refund(id, msg.sender, bal);\n"
                   "}")
    return p, "contract " + name


def t_nft(rng, n, name):
    p = Parts()
    p.decls += ["event Transfer(address indexed from, address indexed to, uint256 indexed id);",
                "event Approval(address indexed owner, address indexed spender, uint256 indexed id);",
                "event ApprovalForAll(address indexed owner, address indexed operator, bool approved);"]
    p.state += ['string public name = "%s";' % name, "uint256 public nextTokenId = 1;",
                "uint256 public maxSupply = %d;" % rng.between(100, 10000),
                "mapping(uint256 => address) internal _ownerOf;",
                "mapping(address => uint256) internal _balanceOf;",
                "mapping(uint256 => address) public getApproved;",
                "mapping(address => mapping(address => bool)) public isApprovedForAll;",
                "mapping(uint256 => string) private tokenURIs;"]
    p.funcs.append("function ownerOf(uint256 id) external view returns (address owner) {\n"
                   "    owner = _ownerOf[id];\n"
                   '    require(owner != address(0), "token doesn\'t exist");\n'
                   "}")
    p.funcs.append("function balanceOf(address owner) external view returns (uint256) {\n"
                   '    require(owner != address(0), "owner = zero address");\n'
                   "    return _balanceOf[owner];\n"
                   "}")
    p.funcs.append("function setApprovalForAll(address operator, bool approved) external {\n"
                   "    isApprovedForAll[msg.sender][operator] = approved;\n"
                   "    emit ApprovalForAll(msg.sender, operator, approved);\n"
                   "}")
    p.funcs.append("function approve(address spender, uint256 id) external {\n"
                   "    address owner = _ownerOf[id];\n"
                   '    require(msg.sender == owner || isApprovedForAll[owner][msg.sender], "not authorized");\n'
                   "    getApproved[id] = spender;\n"
                   "    emit Approval(owner, spender, id);\n"
                   "}")
    p.funcs.append("function _isApprovedOrOwner(address owner, address spender, uint256 id) internal view returns (bool) {\n"
                   "    return (spender == owner || isApprovedForAll[owner][spender] || spender == getApproved[id]);\n"
                   "}")
    p.funcs.append("function transferFrom(address from, address to, uint256 id) public {\n"
                   '    require(from == _ownerOf[id], "from != owner");\n'
                   '    require(to != address(0), "transfer to zero address");\n'
                   '    require(_isApprovedOrOwner(from, msg.sender, id), "not authorized");\n'
                   "    _balanceOf[from]--;\n"
                   "    _balanceOf[to]++;\n"
                   "    _ownerOf[id] = to;\n"
                   "    delete getApproved[id];\n"
                   "    emit Transfer(from, to, id);\n"
                   "}")
    p.funcs.append("function mint(address to, string calldata uri) external returns (uint256 id) {\n"
                   '    require(to != address(0), "mint to zero address");\n'
                   '    require(nextTokenId <= maxSupply, "sold out");\n'
                   "    id = nextTokenId++;\n"
                   "    _balanceOf[to]++;\n"
                   "    _ownerOf[id] = to;\n"
                   "    tokenURIs[id] = uri;\n"
                   "    emit Transfer(address(0), to, id);\n"
                   "}")
    p.funcs.append("function burn(uint256 id) external {\n"
                   "    address owner = _ownerOf[id];\n"
                   '    require(msg.sender == owner, "not owner");\n'
                   "    _balanceOf[owner] -= 1;\n"
                   "    delete _ownerOf[id];\n"
                   "    delete getApproved[id];\n"
                   "    emit Transfer(owner, address(0), id);\n"
                   "}")
    p.funcs.append("function tokenURI(uint256 id) external view returns (string memory) {\n"
                   "    return tokenURIs[id];\n"
                   "}")
    return p, "contract " + name


def t_timelock(rng, n, name):
    p = Parts()
    p.decls.append("struct Operation {\n"
                   "    address target;\n"
                   "    uint256 value;\n"
                   "    uint256 readyAt;\n"
                   "    bool done;\n"
                   "    bool cancelled;\n"
                   "}")
    p.decls += ["event Queued(uint256 indexed id, address target, uint256 readyAt);",
                "event Executed(uint256 indexed id);", "event Cancelled(uint256 indexed id);",
                "error NotReady(uint256 id, uint256 readyAt, uint256 nowTs);",
                "error DelayOutOfRange(uint256 delay);"]
    lo = rng.between(1, 3)
    p.state += ["uint256 public constant MIN_DELAY = %d days;" % lo,
                "uint256 public constant MAX_DELAY = %d days;" % (lo + rng.between(5, 30)),
                "uint256 public constant GRACE_PERIOD = 14 days;",
                "address public immutable admin;",
                "Operation[] public operations;"]
    p.funcs.append("constructor() {\n    admin = msg.sender;\n}")
    p.funcs.append("function queue(address target, uint256 value, uint256 delay) external returns (uint256 id) {\n"
                   '    require(msg.sender == admin, "admin only");\n'
                   "    if (delay < MIN_DELAY || delay > MAX_DELAY) revert DelayOutOfRange(delay);\n"
                   "    id = operations.length;\n"
                   "    operations.push(Operation(target, value, block.timestamp + delay, false, false));\n"
                   "    emit Queued(id, target, block.timestamp + delay);\n"
                   "}")
    p.funcs.append("function execute(uint256 id) external {\n"
                   "    Operation storage op = operations[id];\n"
                   '    require(!op.done && !op.cancelled, "finished");\n'
                   "    if (block.timestamp < op.readyAt) revert NotReady(id, op.readyAt, block.timestamp);\n"
                   '    require(block.timestamp <= op.readyAt + GRACE_PERIOD, "stale");\n'
                   "    op.done = true;\n"
                   "    emit Executed(id);\n"
                   "}")
    p.funcs.append("function cancel(uint256 id) external {\n"
                   '    require(msg.sender == admin, "admin only");\n'
                   "    operations[id].cancelled = true;\n"
                   "    emit Cancelled(id);\n"
                   "}")
    p.funcs.append("function pendingCount() external view returns (uint256 c) {\n"
                   "    for (uint256 i = 0; i < operations.length; i++) {\n"
                   "        Operation memory op = operations[i];\n"
                   "        if (op.done || op.cancelled) continue;\n"
                   "        c++;\n"
                   "    }\n"
                   "}")
    return p, "contract " + name


def t_pricefeed(rng, n, name):
    p = Parts()
    w = rng.pick([64, 128, 256])
    t = "int%d" % w
    p.decls.append("struct Round {\n"
                   "    %s answer;\n"
                   "    uint64 updatedAt;\n"
                   "    uint80 roundId;\n"
                   "}" % t)
    p.decls += ["event AnswerUpdated(%s indexed current, uint256 indexed roundId, uint256 updatedAt);" % t,
                "error StalePrice(uint256 updatedAt);"]
    p.state += ["mapping(uint80 => Round) public rounds;", "uint80 public latestRound;",
                "%s public constant MIN_ANSWER = -%d;" % (t, rng.between(1, 10**6)),
                "%s public constant MAX_ANSWER = %d;" % (t, rng.between(10**6, 10**9)),
                "uint8 public decimals = %d;" % rng.pick([8, 18]),
                "address public reporter;"]
    p.funcs.append("constructor() {\n    reporter = msg.sender;\n}")
    p.funcs.append("function report(%s answer) external {\n"
                   '    require(msg.sender == reporter, "reporter only");\n'
                   '    require(answer >= MIN_ANSWER && answer <= MAX_ANSWER, "answer out of range");\n'
                   "    latestRound += 1;\n"
                   "    rounds[latestRound] = Round(answer, uint64(block.timestamp), latestRound);\n"
                   "    emit AnswerUpdated(answer, latestRound, block.timestamp);\n"
                   "}" % t)
    p.funcs.append("function latestAnswer(uint256 maxAge) external view returns (%s) {\n"
                   "    Round memory r = rounds[latestRound];\n"
                   "    if (block.timestamp - r.updatedAt > maxAge) revert StalePrice(r.updatedAt);\n"
                   "    return r.answer;\n"
                   "}" % t)
    p.funcs.append("function change(uint80 a, uint80 b) external view returns (%s) {\n"
                   "    return rounds[b].answer - rounds[a].answer;\n"
                   "}" % t)
    p.funcs.append("function average(uint80 from, uint80 to) external view returns (%s avg) {\n"
                   '    require(from <= to && to <= latestRound, "bad range");\n'
                   "    %s sum = 0;\n"
                   "    for (uint80 i = from; i <= to; i++) {\n"
                   "        sum += rounds[i].answer;\n"
                   "    }\n"
                   "    avg = sum / %s(uint%d(to - from + 1));\n"
                   "}" % (t, t, t, w))
    return p, "contract " + name


def t_numbers(rng, n, name):
    p = Parts()
    p.state.append("uint256 public lastResult;")
    p.funcs.append("function isPrime(uint256 x) public pure returns (bool) {\n"
                   "    if (x < 2) return false;\n"
                   "    for (uint256 d = 2; d * d <= x; d++) {\n"
                   "        if (x % d == 0) return false;\n"
                   "    }\n"
                   "    return true;\n"
                   "}")
    p.funcs.append("function countPrimes(uint256 limit) external returns (uint256 c) {\n"
                   "    for (uint256 i = 0; i <= limit; i++) {\n"
                   "        if (!isPrime(i)) continue;\n"
                   "        c++;\n"
                   "    }\n"
                   "    lastResult = c;\n"
                   "}")
    fw = uint(rng.pick([64, 128, 256]))
    p.funcs.append("function fib(uint8 k) external pure returns (%s a) {\n"
                   "    %s b = 1;\n"
                   "    for (uint8 i = 0; i < k; i++) {\n"
                   "        (a, b) = (b, a + b);\n"
                   "    }\n"
                   "}" % (fw, fw))
    p.funcs.append("function factorial(uint256 k) external pure returns (uint256 r) {\n"
                   "    r = 1;\n"
                   "    while (k > 1) {\n"
                   "        r *= k;\n"
                   "        k--;\n"
                   "    }\n"
                   "}")
    p.funcs.append("function power(uint%d base, uint8 e) external pure returns (uint%d) {\n"
                   "    return base ** e;\n"
                   "}" % ((rng.pick([32, 64, 256]),) * 2))
    p.funcs.append("function digits(uint256 x) external pure returns (uint256 d) {\n"
                   "    do {\n"
                   "        d++;\n"
                   "        x /= 10;\n"
                   "    } while (x != 0);\n"
                   "}")
    return p, "contract " + name


def t_allowlist(rng, n, name):
    p = Parts()
    inherit, only, pause, init = access(rng, p, str(n))
    p.decls += ["event Added(address indexed who);", "event Removed(address indexed who);"]
    p.state += ["address[] public members;", "mapping(address => uint256) private indexOf;",
                "mapping(address => bool) public allowed;",
                "uint256 public immutable maxMembers;"]
    body = (init + "\n" if init else "") + "maxMembers = limit;"
    p.funcs.append("constructor(uint256 limit) {\n%s}" % indent(body))
    p.funcs.append("function add(address who) external %s {\n"
                   '    require(!allowed[who], "already allowed");\n'
                   '    require(members.length < maxMembers, "full");\n'
                   "    allowed[who] = true;\n"
                   "    members.push(who);\n"
                   "    indexOf[who] = members.length;\n"
                   "    emit Added(who);\n"
                   "}" % only)
    p.funcs.append("function remove(address who) external %s {\n"
                   "    uint256 idx = indexOf[who];\n"
                   '    require(idx != 0, "not a member");\n'
                   "    address last = members[members.length - 1];\n"
                   "    members[idx - 1] = last;\n"
                   "    indexOf[last] = idx;\n"
                   "    members.pop();\n"
                   "    delete indexOf[who];\n"
                   "    delete allowed[who];\n"
                   "    emit Removed(who);\n"
                   "}" % only)
    p.funcs.append("function memberCount() external view returns (uint256) {\n"
                   "    return members.length;\n"
                   "}")
    p.funcs.append("function allMembers() external view returns (address[] memory out) {\n"
                   "    out = new address[](members.length);\n"
                   "    for (uint256 i = 0; i < members.length; i++) {\n"
                   "        out[i] = members[i];\n"
                   "    }\n"
                   "}")
    if pause:
        p.funcs.append("function ping() external view %s returns (bool) {\n"
                       "    return true;\n"
                       "}" % pause)
    return p, "contract %s%s" % (name, inherit)


def t_vesting(rng, n, name):
    p = Parts()
    p.decls.append("struct Schedule {\n"
                   "    uint128 total;\n"
                   "    uint128 released;\n"
                   "    uint64 start;\n"
                   "    uint64 cliff;\n"
                   "    uint64 duration;\n"
                   "    bool revocable;\n"
                   "}")
    p.decls += ["event Released(address indexed beneficiary, uint256 amount);",
                "event Revoked(address indexed beneficiary);"]
    p.state += ["mapping(address => Schedule) public schedules;", "address public immutable owner;",
                "uint256 public totalAllocated;"]
    p.funcs.append("constructor() {\n    owner = msg.sender;\n}")
    p.funcs.append("function create(address who, uint128 total, uint64 cliff, uint64 duration, bool revocable) external {\n"
                   '    require(msg.sender == owner, "owner only");\n'
                   '    require(duration > 0 && cliff <= duration, "bad schedule");\n'
                   "    schedules[who] = Schedule(total, 0, uint64(block.timestamp), cliff, duration, revocable);\n"
                   "    totalAllocated += total;\n"
                   "}")
    p.funcs.append("function vested(address who) public view returns (uint256) {\n"
                   "    Schedule memory s = schedules[who];\n"
                   "    if (block.timestamp < s.start + s.cliff) return 0;\n"
                   "    uint256 elapsed = block.timestamp - s.start;\n"
                   "    return elapsed >= s.duration ? s.total : (uint256(s.total) * elapsed) / s.duration;\n"
                   "}")
    p.funcs.append("function release() external returns (uint256 amount) {\n"
                   "    Schedule storage s = schedules[msg.sender];\n"
                   "    amount = vested(msg.sender) - s.released;\n"
                   '    require(amount > 0, "nothing to release");\n'
                   "    s.released += uint128(amount);\n"
                   "    emit Released(msg.sender, amount);\n"
                   "}")
    p.funcs.append("function revoke(address who) external {\n"
                   '    require(msg.sender == owner, "owner only");\n'
                   '    require(schedules[who].revocable, "not revocable");\n'
                   "    totalAllocated -= schedules[who].total - schedules[who].released;\n"
                   "    delete schedules[who];\n"
                   "    emit Revoked(who);\n"
                   "}")
    return p, "contract " + name


def t_bank(rng, n, name):
    p = Parts()
    inherit, only, pause, init = access(rng, p, str(n))
    p.decls += ["event Deposited(address indexed who, uint256 amount);",
                "event Withdrawn(address indexed who, uint256 amount);",
                "event Moved(address indexed from, address indexed to, uint256 amount);",
                "error Insufficient(uint256 available, uint256 required);"]
    p.state += ["mapping(address => uint256) private balances;",
                "mapping(address => uint64) public lastActivity;",
                "uint256 public totalDeposits;",
                "uint256 public dailyLimit = %d ether;" % rng.between(1, 100)]
    if init:
        p.funcs.append("constructor() {\n    %s\n}" % init)
    p.funcs.append("function deposit() external payable%s {\n"
                   '    require(msg.value > 0, "nothing sent");\n'
                   "    balances[msg.sender] += msg.value;\n"
                   "    totalDeposits += msg.value;\n"
                   "    lastActivity[msg.sender] = uint64(block.timestamp);\n"
                   "    emit Deposited(msg.sender, msg.value);\n"
                   "}" % mods(pause))
    p.funcs.append("function withdraw(uint256 amount) external%s {\n"
                   "    uint256 bal = balances[msg.sender];\n"
                   "    if (bal < amount) revert Insufficient(bal, amount);\n"
                   '    require(amount <= dailyLimit, "over daily limit");\n'
                   "    balances[msg.sender] = bal - amount;\n"
                   "    totalDeposits -= amount;\n"
                   "    lastActivity[msg.sender] = uint64(block.timestamp);\n"
                   "    emit Withdrawn(msg.sender, amount);\n"
                   "}" % mods(pause))
    p.funcs.append("function move(address to, uint256 amount) external {\n"
                   "    uint256 bal = balances[msg.sender];\n"
                   "    if (bal < amount) revert Insufficient(bal, amount);\n"
                   "    balances[msg.sender] -= amount;\n"
                   "    balances[to] += amount;\n"
                   "    emit Moved(msg.sender, to, amount);\n"
                   "}")
    p.funcs.append("function balanceOf(address who) external view returns (uint256) {\n"
                   "    return balances[who];\n"
                   "}")
    p.funcs.append("function setDailyLimit(uint256 v) external %s {\n"
                   "    dailyLimit = v;\n"
                   "}" % only)
    return p, "contract %s%s" % (name, inherit)


def t_lottery(rng, n, name):
    p = Parts()
    p.state += ["address[] public players;", "address public manager;",
                "uint256 public ticketPrice = %d gwei;" % rng.between(1, 1000),
                "uint256 public round;", "mapping(uint256 => address) public winners;"]
    p.decls.append("event Entered(address indexed player, uint256 round);")
    p.funcs.append("constructor() {\n    manager = msg.sender;\n}")
    p.funcs.append("function enter() external payable {\n"
                   '    require(msg.value == ticketPrice, "wrong price");\n'
                   "    players.push(msg.sender);\n"
                   "    emit Entered(msg.sender, round);\n"
                   "}")
    p.funcs.append("function playerCount() external view returns (uint256) {\n"
                   "    return players.length;\n"
                   "}")
    p.funcs.append("function random() private view returns (uint256) {\n"
                   "    return uint256(keccak256(abi.encodePacked(block.prevrandao, block.timestamp, players.length)));\n"
                   "}")
    p.funcs.append("function pickWinner() external returns (address winner) {\n"
                   '    require(msg.sender == manager, "manager only");\n'
                   '    require(players.length > 0, "no players");\n'
                   "    winner = players[random() % players.length];\n"
                   "    winners[round] = winner;\n"
                   "    round++;\n"
                   "    delete players;\n"
                   "}")
    return p, "contract " + name


def t_factory(rng, n, name):
    """Contract creation, interface calls and a low-level call: most of it
    becomes holes, the bookkeeping around it must still work."""
    p = Parts()
    p.before.append("interface IWidget%d {\n"
                    "    function poke(uint256 v) external returns (uint256);\n"
                    "}" % n)
    p.before.append("contract Widget%d is IWidget%d {\n"
                    "    uint256 public value;\n"
                    "    address public creator;\n"
                    "    constructor(uint256 v) {\n"
                    "        value = v;\n"
                    "        creator = msg.sender;\n"
                    "    }\n"
                    "    function poke(uint256 v) external returns (uint256) {\n"
                    "        value += v;\n"
                    "        return value;\n"
                    "    }\n"
                    "}" % (n, n))
    p.state += ["address[] public widgets;", "mapping(address => bool) public isWidget;",
                "uint256 public created;"]
    p.decls.append("event Created(address widget, uint256 value);")
    p.funcs.append("function create(uint256 v) external returns (address w) {\n"
                   "    w = address(new Widget%d(v));\n"
                   "    widgets.push(w);\n"
                   "    isWidget[w] = true;\n"
                   "    created++;\n"
                   "    emit Created(w, v);\n"
                   "}" % n)
    p.funcs.append("function pokeAll(uint256 v) external returns (uint256 total) {\n"
                   "    for (uint256 i = 0; i < widgets.length; i++) {\n"
                   "        total += IWidget%d(widgets[i]).poke(v);\n"
                   "    }\n"
                   "}" % n)
    p.funcs.append("function rawPing(address target, bytes calldata data) external returns (bool ok, bytes memory ret) {\n"
                   "    (ok, ret) = target.call(data);\n"
                   "}")
    p.funcs.append("function widgetCount() external view returns (uint256) {\n"
                   "    return widgets.length;\n"
                   "}")
    return p, "contract " + name


def t_shapes(rng, n, name):
    """Structs inside arrays inside mappings, struct copies to memory, nested
    struct fields, and returning structs' fields as tuples."""
    p = Parts()
    p.decls.append("struct Point {\n    int64 x;\n    int64 y;\n}")
    p.decls.append("struct Shape {\n    string kind;\n    Point origin;\n    uint32 size;\n    bool visible;\n}")
    p.state += ["mapping(address => Shape[]) private shapesOf;", "uint256 public totalShapes;"]
    p.funcs.append("function addShape(string calldata kind, int64 x, int64 y, uint32 size) external returns (uint256) {\n"
                   "    shapesOf[msg.sender].push(Shape(kind, Point(x, y), size, true));\n"
                   "    totalShapes++;\n"
                   "    return shapesOf[msg.sender].length - 1;\n"
                   "}")
    p.funcs.append("function moveShape(uint256 i, int64 dx, int64 dy) external {\n"
                   "    Shape storage s = shapesOf[msg.sender][i];\n"
                   "    s.origin.x += dx;\n"
                   "    s.origin.y += dy;\n"
                   "}")
    p.funcs.append("function origin(address who, uint256 i) external view returns (int64, int64) {\n"
                   "    Shape memory s = shapesOf[who][i];\n"
                   "    return (s.origin.x, s.origin.y);\n"
                   "}")
    p.funcs.append("function hide(uint256 i) external {\n"
                   "    shapesOf[msg.sender][i].visible = false;\n"
                   "}")
    p.funcs.append("function visibleCount(address who) external view returns (uint256 c) {\n"
                   "    Shape[] storage list = shapesOf[who];\n"
                   "    for (uint256 i = 0; i < list.length; i++) {\n"
                   "        if (!list[i].visible) continue;\n"
                   "        c++;\n"
                   "    }\n"
                   "}")
    p.funcs.append("function area(address who, uint256 i) external view returns (uint64) {\n"
                   "    uint32 s = shapesOf[who][i].size;\n"
                   "    return uint64(s) * uint64(s);\n"
                   "}")
    return p, "contract " + name


def t_tokenstaking(rng, n, name):
    """Staking of an outside ERC-20 through interface calls."""
    p = Parts()
    p.before.append("interface IERC20 {\n"
                    "    function transfer(address to, uint256 amount) external returns (bool);\n"
                    "    function transferFrom(address from, address to, uint256 amount) external returns (bool);\n"
                    "    function balanceOf(address who) external view returns (uint256);\n"
                    "}")
    p.state += ["IERC20 public immutable stakingToken;", "uint256 public totalSupply;",
                "mapping(address => uint256) public balanceOf;",
                "uint256 public rewardPerTokenStored;", "uint256 public updatedAt;",
                "uint256 public rewardRate = %d;" % rng.between(1, 10**6),
                "mapping(address => uint256) public userRewardPerTokenPaid;",
                "mapping(address => uint256) public rewards;"]
    p.funcs.append("constructor(address token) {\n"
                   "    stakingToken = IERC20(token);\n"
                   "    updatedAt = block.timestamp;\n"
                   "}")
    p.funcs.append("modifier updateReward(address account) {\n"
                   "    rewardPerTokenStored = rewardPerToken();\n"
                   "    updatedAt = block.timestamp;\n"
                   "    if (account != address(0)) {\n"
                   "        rewards[account] = earned(account);\n"
                   "        userRewardPerTokenPaid[account] = rewardPerTokenStored;\n"
                   "    }\n"
                   "    _;\n"
                   "}")
    p.funcs.append("function rewardPerToken() public view returns (uint256) {\n"
                   "    if (totalSupply == 0) {\n"
                   "        return rewardPerTokenStored;\n"
                   "    }\n"
                   "    return rewardPerTokenStored + (rewardRate * (block.timestamp - updatedAt) * 1e18) / totalSupply;\n"
                   "}")
    p.funcs.append("function earned(address account) public view returns (uint256) {\n"
                   "    return ((balanceOf[account] * (rewardPerToken() - userRewardPerTokenPaid[account])) / 1e18) + rewards[account];\n"
                   "}")
    p.funcs.append("function stake(uint256 amount) external updateReward(msg.sender) {\n"
                   '    require(amount > 0, "amount = 0");\n'
                   "    stakingToken.transferFrom(msg.sender, address(this), amount);\n"
                   "    balanceOf[msg.sender] += amount;\n"
                   "    totalSupply += amount;\n"
                   "}")
    p.funcs.append("function withdraw(uint256 amount) external updateReward(msg.sender) {\n"
                   '    require(amount > 0, "amount = 0");\n'
                   "    balanceOf[msg.sender] -= amount;\n"
                   "    totalSupply -= amount;\n"
                   '    require(stakingToken.transfer(msg.sender, amount), "transfer failed");\n'
                   "}")
    p.funcs.append("function pendingOf(address account) external view returns (uint256) {\n"
                   "    return earned(account);\n"
                   "}")
    return p, "contract " + name


def t_multitoken(rng, n, name):
    """Several token ids per holder, with batch operations over calldata arrays."""
    p = Parts()
    p.decls += ["event TransferSingle(address indexed operator, address indexed from, address indexed to, uint256 id, uint256 value);",
                "event TransferBatch(address indexed operator, address indexed from, address indexed to, uint256[] ids, uint256[] values);",
                "error LengthMismatch(uint256 ids, uint256 values);"]
    p.state += ["mapping(uint256 => mapping(address => uint256)) private balances;",
                "mapping(uint256 => uint256) public totalSupply;",
                "mapping(address => mapping(address => bool)) public isApprovedForAll;",
                "address public minter;"]
    p.funcs.append("constructor() {\n    minter = msg.sender;\n}")
    p.funcs.append("function balanceOf(address account, uint256 id) public view returns (uint256) {\n"
                   "    return balances[id][account];\n"
                   "}")
    p.funcs.append("function balanceOfBatch(address[] calldata accounts, uint256[] calldata ids) external view returns (uint256[] memory out) {\n"
                   "    if (accounts.length != ids.length) revert LengthMismatch(ids.length, accounts.length);\n"
                   "    out = new uint256[](accounts.length);\n"
                   "    for (uint256 i = 0; i < accounts.length; ++i) {\n"
                   "        out[i] = balanceOf(accounts[i], ids[i]);\n"
                   "    }\n"
                   "}")
    p.funcs.append("function mint(address to, uint256 id, uint256 value) external {\n"
                   '    require(msg.sender == minter, "minter only");\n'
                   "    balances[id][to] += value;\n"
                   "    totalSupply[id] += value;\n"
                   "    emit TransferSingle(msg.sender, address(0), to, id, value);\n"
                   "}")
    p.funcs.append("function setApprovalForAll(address operator, bool approved) external {\n"
                   "    isApprovedForAll[msg.sender][operator] = approved;\n"
                   "}")
    p.funcs.append("function safeTransferFrom(address from, address to, uint256 id, uint256 value) public {\n"
                   '    require(from == msg.sender || isApprovedForAll[from][msg.sender], "not approved");\n'
                   "    uint256 bal = balances[id][from];\n"
                   '    require(bal >= value, "insufficient balance");\n'
                   "    unchecked {\n"
                   "        balances[id][from] = bal - value;\n"
                   "    }\n"
                   "    balances[id][to] += value;\n"
                   "    emit TransferSingle(msg.sender, from, to, id, value);\n"
                   "}")
    p.funcs.append("function safeBatchTransferFrom(address from, address to, uint256[] calldata ids, uint256[] calldata values) external {\n"
                   "    if (ids.length != values.length) revert LengthMismatch(ids.length, values.length);\n"
                   "    for (uint256 i = 0; i < ids.length; i++) {\n"
                   "        safeTransferFrom(from, to, ids[i], values[i]);\n"
                   "    }\n"
                   "    emit TransferBatch(msg.sender, from, to, ids, values);\n"
                   "}")
    return p, "contract " + name


def t_game(rng, n, name):
    """A turn-based game: an enum state machine, structs returned from
    memory, a fixed board and checks of rows with nested loops."""
    p = Parts()
    size = rng.pick([3, 4])
    p.decls.append("enum Phase { Waiting, Playing, Finished }")
    p.decls.append("struct Game {\n"
                   "    address playerX;\n"
                   "    address playerO;\n"
                   "    uint8 turns;\n"
                   "    Phase phase;\n"
                   "    address winner;\n"
                   "}")
    p.decls += ["event Joined(uint256 indexed gameId, address player);",
                "event Moved(uint256 indexed gameId, address player, uint8 cell);",
                "event Won(uint256 indexed gameId, address winner);"]
    p.state += ["Game[] private games;", "mapping(uint256 => uint8[%d]) private boards;" % (size * size),
                "mapping(address => uint32) public wins;"]
    p.funcs.append("function open() external returns (uint256 id) {\n"
                   "    id = games.length;\n"
                   "    games.push(Game(msg.sender, address(0), 0, Phase.Waiting, address(0)));\n"
                   "}")
    p.funcs.append("function join(uint256 id) external {\n"
                   "    Game storage g = games[id];\n"
                   '    require(g.phase == Phase.Waiting, "not waiting");\n'
                   '    require(g.playerX != msg.sender, "cannot play yourself");\n'
                   "    g.playerO = msg.sender;\n"
                   "    g.phase = Phase.Playing;\n"
                   "    emit Joined(id, msg.sender);\n"
                   "}")
    p.funcs.append("function play(uint256 id, uint8 cell) external {\n"
                   "    Game storage g = games[id];\n"
                   '    require(g.phase == Phase.Playing, "not playing");\n'
                   '    require(cell < %d, "no such cell");\n'
                   "    address expected = g.turns %% 2 == 0 ? g.playerX : g.playerO;\n"
                   '    require(msg.sender == expected, "not your turn");\n'
                   '    require(boards[id][cell] == 0, "cell taken");\n'
                   "    boards[id][cell] = g.turns %% 2 == 0 ? 1 : 2;\n"
                   "    g.turns++;\n"
                   "    emit Moved(id, msg.sender, cell);\n"
                   "    if (hasRow(id, boards[id][cell])) {\n"
                   "        g.phase = Phase.Finished;\n"
                   "        g.winner = msg.sender;\n"
                   "        wins[msg.sender] += 1;\n"
                   "        emit Won(id, msg.sender);\n"
                   "    } else if (g.turns == %d) {\n"
                   "        g.phase = Phase.Finished;\n"
                   "    }\n"
                   "}" % (size * size, size * size))
    p.funcs.append("function hasRow(uint256 id, uint8 mark) public view returns (bool) {\n"
                   "    for (uint256 r = 0; r < %d; r++) {\n"
                   "        bool full = true;\n"
                   "        for (uint256 c = 0; c < %d; c++) {\n"
                   "            if (boards[id][r * %d + c] != mark) {\n"
                   "                full = false;\n"
                   "                break;\n"
                   "            }\n"
                   "        }\n"
                   "        if (full) return true;\n"
                   "    }\n"
                   "    return false;\n"
                   "}" % (size, size, size))
    p.funcs.append("function gameOf(uint256 id) external view returns (Game memory) {\n"
                   "    return games[id];\n"
                   "}")
    p.funcs.append("function phaseOf(uint256 id) external view returns (Phase) {\n"
                   "    return games[id].phase;\n"
                   "}")
    return p, "contract " + name


TEMPLATES = [
    ("token", t_token, ["Token", "Coin", "Credit", "Point", "Gem", "Stable"]),
    ("vault", t_vault, ["Vault", "Reserve", "Pool", "Treasury"]),
    ("staking", t_staking, ["Staking", "Farm", "RewardPool", "Locker"]),
    ("voting", t_voting, ["Ballot", "Governor", "Council", "Poll"]),
    ("auction", t_auction, ["Auction", "BlindBid", "Sale"]),
    ("multisig", t_multisig, ["MultiSig", "Safe", "Wallet"]),
    ("registry", t_registry, ["NameRegistry", "Directory", "Names"]),
    ("inherit", t_inherit, ["Counter", "Meter", "Tally"]),
    ("mathlib", t_mathlib, ["Calculator", "Geometry", "Curve"]),
    ("accumulator", t_accumulator, ["Accumulator", "Series", "Samples"]),
    ("flags", t_flags, ["Roles", "Permissions", "AccessFlags"]),
    ("leaderboard", t_leaderboard, ["Leaderboard", "HighScores", "Ranking"]),
    ("orderbook", t_orderbook, ["OrderBook", "Market", "Exchange"]),
    ("pair", t_pair, ["Pair", "Amm", "SwapPool"]),
    ("escrow", t_escrow, ["Escrow", "SafePurchase", "Deal"]),
    ("crowdfund", t_crowdfund, ["CrowdFund", "Kickstart", "Campaigns"]),
    ("nft", t_nft, ["Collectibles", "Badges", "Artworks"]),
    ("timelock", t_timelock, ["Timelock", "DelayedOps", "Queue"]),
    ("pricefeed", t_pricefeed, ["PriceFeed", "Oracle", "Aggregator"]),
    ("numbers", t_numbers, ["NumberTheory", "Sequences", "Puzzles"]),
    ("allowlist", t_allowlist, ["Allowlist", "Members", "Whitelist"]),
    ("vesting", t_vesting, ["Vesting", "Grants", "Payroll"]),
    ("bank", t_bank, ["Bank", "Piggy", "Ledger"]),
    ("lottery", t_lottery, ["Lottery", "Raffle", "Draw"]),
    ("factory", t_factory, ["WidgetFactory", "Deployer", "Spawner"]),
    ("shapes", t_shapes, ["Canvas", "Shapes", "Sketch"]),
    ("tokenstaking", t_tokenstaking, ["StakingRewards", "Yield", "Gauge"]),
    ("multitoken", t_multitoken, ["MultiToken", "Items", "Editions"]),
    ("game", t_game, ["TicTacToe", "Board", "Arena"]),
]


def contract_file(i):
    """The text of corpus file number i and its file name."""
    rng = Rng(i)
    key, build, names = TEMPLATES[i % len(TEMPLATES)]
    name = "%s%d" % (rng.pick(names), i)
    p, head = build(rng, i, name)
    for k, mixin in enumerate(rng.sample(MIXINS, rng.between(1, 4))):
        mixin(rng, p, k)
    if rng.chance(45):
        rng.pick(HOLES)(rng, p, 0)
    note = "corpus contract %d: %s template" % (i, key)
    return "c%03d_%s.sol" % (i, key), header(rng, note) + p.contract(head)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write("usage: gen_corpus.py OUT_DIR [COUNT]\n")
        return 2
    out = argv[1]
    count = int(argv[2]) if len(argv) > 2 else 240
    os.makedirs(out, exist_ok=True)
    for i in range(count):
        fname, text = contract_file(i)
        with open(os.path.join(out, fname), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(fname)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
