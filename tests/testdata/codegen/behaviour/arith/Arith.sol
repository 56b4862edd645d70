// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Checked and unchecked arithmetic at several widths.
contract Arith {
    uint256 public total;

    function add8(uint8 a, uint8 b) public pure returns (uint8) { return a + b; }
    function sub16(uint16 a, uint16 b) public pure returns (uint16) { return a - b; }
    function mul24(uint24 a, uint24 b) public pure returns (uint24) { return a * b; }
    function add64(uint64 a, uint64 b) public pure returns (uint64) { return a + b; }
    function mul128(uint128 a, uint128 b) public pure returns (uint128) { return a * b; }
    function add256(uint256 a, uint256 b) public pure returns (uint256) { return a + b; }
    function sub256(uint256 a, uint256 b) public pure returns (uint256) { return a - b; }
    function div256(uint256 a, uint256 b) public pure returns (uint256) { return a / b; }
    function mod32(uint32 a, uint32 b) public pure returns (uint32) { return a % b; }
    function neg32(int32 a) public pure returns (int32) { return -a; }
    function addI8(int8 a, int8 b) public pure returns (int8) { return a + b; }

    function wrap8(uint8 a, uint8 b) public pure returns (uint8) {
        unchecked { return a + b; }
    }
    function wrap24(uint24 a, uint24 b) public pure returns (uint24) {
        unchecked { return a * b; }
    }
    function wrapSub256(uint256 a, uint256 b) public pure returns (uint256) {
        unchecked { return a - b; }
    }

    function pow8(uint8 a, uint8 b) public pure returns (uint8) { return a ** b; }
    function pow256(uint256 a, uint256 b) public pure returns (uint256) { return a ** b; }
    function wrapPow8(uint8 a, uint8 b) public pure returns (uint8) {
        unchecked { return a ** b; }
    }

    function bits(uint256 a, uint256 b) public pure returns (uint256, uint256, uint256, uint256) {
        return (a & b, a | b, a ^ b, ~a);
    }
    function shifts(uint256 a, uint8 n) public pure returns (uint256, uint256) {
        return (a << n, a >> n);
    }
    function shift8(uint8 a, uint8 n) public pure returns (uint8) { return a << n; }
    function not16(uint16 a) public pure returns (uint16) { return ~a; }

    function constants() public pure returns (uint256, uint256, uint64, uint256) {
        return (10 ** 18, 0xff, 1e9, type(uint256).max - 1);
    }

    function widen(uint8 a, uint256 b) public pure returns (uint256) { return a + b; }
    function narrow(uint256 a) public pure returns (uint8, uint128) { return (uint8(a), uint128(a)); }

    function accumulate(uint256 n) public returns (uint256) {
        total += n;
        total *= 2;
        return total;
    }

    // Public functions calling public functions: inside the package the
    // values stay typed.
    function addThrice(uint256 a) public pure returns (uint256) { return add256(add256(a, a), a); }
    function mulThenAdd(uint128 a, uint256 b) external pure returns (uint256) {
        return add256(mul128(a, a), b);
    }

    function pick(bool c, uint256 a, uint256 b) public pure returns (uint256) {
        return c ? a : b;
    }
}
