// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Unsigned integers whose width is not a Gno integer width: narrow ones
// (uint24, uint40) held in a wider Gno integer and wide ones (uint72 ...
// uint248) held in 256 bits. Unchecked arithmetic wraps at the declared
// width, checked arithmetic reverts past it, left shifts and ~ keep only the
// declared bits, and explicit conversions down keep the low bits.
contract OddWidths {
    uint24 public s24;
    uint96 public s96;
    uint128 public s128;
    mapping(uint256 => uint72) public m72;

    function maxPlusOne24() public pure returns (uint24) {
        unchecked {
            uint24 x = type(uint24).max;
            x += 1;
            return x;
        }
    }
    function maxPlusOne96() public pure returns (uint96) {
        unchecked {
            uint96 x = type(uint96).max;
            x += 1;
            return x;
        }
    }
    function zeroMinusOne160() public pure returns (uint160) {
        unchecked {
            uint160 x = 0;
            x--;
            return x;
        }
    }

    function wrapAdd24(uint24 a, uint24 b) public pure returns (uint24) {
        unchecked { return a + b; }
    }
    function wrapSub40(uint40 a, uint40 b) public pure returns (uint40) {
        unchecked { return a - b; }
    }
    function wrapMul72(uint72 a, uint72 b) public pure returns (uint72) {
        unchecked { return a * b; }
    }
    function wrapAdd96(uint96 a, uint96 b) public pure returns (uint96) {
        unchecked { return a + b; }
    }
    function wrapSub128(uint128 a, uint128 b) public pure returns (uint128) {
        unchecked { return a - b; }
    }
    function wrapMul128(uint128 a, uint128 b) public pure returns (uint128) {
        unchecked {
            uint128 c = a * b;
            return c;
        }
    }
    function wrapMul248(uint248 a, uint248 b) public pure returns (uint248) {
        unchecked { return a * b; }
    }
    function wrapPow96(uint96 a, uint8 e) public pure returns (uint96) {
        unchecked { return a ** e; }
    }

    function add40(uint40 a, uint40 b) public pure returns (uint40) { return a + b; }
    function add72(uint72 a, uint72 b) public pure returns (uint72) { return a + b; }
    function mul96(uint96 a, uint96 b) public pure returns (uint96) { return a * b; }
    function pow128(uint128 a, uint8 e) public pure returns (uint128) { return a ** e; }

    function shl96(uint96 a, uint8 n) public pure returns (uint96) { return a << n; }
    function shl24(uint24 a, uint8 n) public pure returns (uint24) { return a << n; }
    function not72(uint72 a) public pure returns (uint72) { return ~a; }

    // State and mapping values wrap in place.
    function lowerS96(uint96 by) public returns (uint96) {
        unchecked { s96 -= by; }
        return s96;
    }
    function raiseS24(uint24 by) public returns (uint24) {
        unchecked { s24 += by; }
        return s24;
    }
    function raiseS128(uint128 by) public returns (uint128) {
        s128 += by;
        return s128;
    }
    function raiseM72(uint256 k, uint72 by) public returns (uint72) {
        unchecked { m72[k] += by; }
        return m72[k];
    }

    function down(uint256 v) public pure returns (uint24, uint40, uint96, uint128, uint248) {
        return (uint24(v), uint40(v), uint96(v), uint128(v), uint248(v));
    }
    function down64(uint64 v) public pure returns (uint24, uint40) {
        return (uint24(v), uint40(v));
    }
    function down128(uint128 v) public pure returns (uint72, uint96) {
        return (uint72(v), uint96(v));
    }
}
