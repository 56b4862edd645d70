// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Shifts by any amount: once every bit is shifted out the result is 0, or
// all ones for a negative value shifted right; a shift never reverts.
contract Shifts {
    function shl(uint256 x, uint256 s) public pure returns (uint256) {
        return x << s;
    }

    function shr(uint256 x, uint256 s) public pure returns (uint256) {
        return x >> s;
    }

    function shl8(uint8 x, uint256 s) public pure returns (uint8) {
        return x << s;
    }

    function shr64(uint64 x, uint256 s) public pure returns (uint64) {
        return x >> s;
    }

    function sar(int64 x, uint256 s) public pure returns (int64) {
        return x >> s;
    }
}
