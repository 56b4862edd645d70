// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Signed integers wider than 64 bits: checked arithmetic at the declared
// width, division toward zero, remainders with the dividend's sign,
// arithmetic right shifts, wrapping in unchecked blocks, conversions,
// constants, storage and mappings.
contract Signed {
    int256 public total;
    int128 public small;
    mapping(address => int256) public credit;

    int256 public constant BIG = -123456789012345678901234567890;
    int256 constant NEG = -5;

    function add(int256 a, int256 b) public pure returns (int256) { return a + b; }
    function sub(int256 a, int256 b) public pure returns (int256) { return a - b; }
    function mul(int256 a, int256 b) public pure returns (int256) { return a * b; }
    function div(int256 a, int256 b) public pure returns (int256) { return a / b; }
    function mod(int256 a, int256 b) public pure returns (int256) { return a % b; }
    function neg(int256 a) public pure returns (int256) { return -a; }
    function pow(int256 a, uint256 e) public pure returns (int256) { return a ** e; }
    function sar(int256 a, uint256 s) public pure returns (int256) { return a >> s; }
    function shl(int256 a, uint256 s) public pure returns (int256) { return a << s; }
    function less(int256 a, int256 b) public pure returns (bool) { return a < b; }
    function bits(int256 a, int256 b) public pure returns (int256) { return (a & b) | (~a ^ b); }
    function abs(int256 a) public pure returns (int256) { return a < 0 ? -a : a; }

    function add128(int128 a, int128 b) public pure returns (int128) { return a + b; }
    function mul128(int128 a, int128 b) public pure returns (int128) { return a * b; }
    function div128(int128 a, int128 b) public pure returns (int128) { return a / b; }
    function neg128(int128 a) public pure returns (int128) { return -a; }
    function shl128(int128 a, uint8 s) public pure returns (int128) { return a << s; }

    function wrapAdd(int256 a, int256 b) public pure returns (int256) { unchecked { return a + b; } }
    function wrapDiv(int256 a, int256 b) public pure returns (int256) { unchecked { return a / b; } }
    function wrapNeg(int256 a) public pure returns (int256) { unchecked { return -a; } }
    function wrapMul128(int128 a, int128 b) public pure returns (int128) { unchecked { return a * b; } }
    function wrapSub96(int96 a, int96 b) public pure returns (int96) { unchecked { return a - b; } }

    function toUint(int256 a) public pure returns (uint256) { return uint256(a); }
    function fromUint(uint256 a) public pure returns (int256) { return int256(a); }
    function narrow128(int256 a) public pure returns (int128) { return int128(a); }
    function narrow64(int256 a) public pure returns (int64) { return int64(a); }
    function narrow24(int256 a) public pure returns (int24) { return int24(a); }
    function fromU128(uint128 a) public pure returns (int128) { return int128(a); }
    function toU128(int128 a) public pure returns (uint128) { return uint128(a); }
    function widen(int8 a, uint64 b, uint128 c) public pure returns (int256) {
        int256 x = a;
        return x * int256(uint256(b)) + int256(uint256(c));
    }
    function mixed(int256 a, int64 b) public pure returns (int256) { return a * b; }

    function limits() public pure returns (int256, int256, int128, int72) {
        return (type(int256).min, type(int256).max, type(int128).min, type(int72).max);
    }
    function folded() public pure returns (int256) { return -1 * 10 ** 30 + NEG; }

    function deposit(int256 v) public {
        require(v >= -1000, "too low");
        credit[msg.sender] += v;
        total += v;
    }
    function bump(int128 v) public returns (int128) {
        small += v;
        small++;
        return small;
    }
}
