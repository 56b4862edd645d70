// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Declarations named like the runtime's own top-level names (rotateLeft is a
// helper of its ordered map, MulDiv one of its functions): with the runtime
// merged into the package, the contract's names must not meet them.
contract RuntimeNames {
    uint256 public total;

    function rotateLeft(uint64 x, uint64 n) internal pure returns (uint64) {
        return (x << n) | (x >> (64 - n));
    }

    function rot(uint64 x) public pure returns (uint64) {
        return rotateLeft(x, 3);
    }

    function mulDiv(uint256 a, uint256 b, uint256 c) public pure returns (uint256) {
        return a * b / c;
    }

    function add(uint256 v) public {
        total += v;
    }
}
