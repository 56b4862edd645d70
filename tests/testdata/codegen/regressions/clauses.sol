// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// A loop variable declared without a value, a narrow value compared with a
// constant beyond its width, and a tuple used as a statement.
contract Clauses {
    function count(uint256 n) public pure returns (uint256 c) {
        for (uint256 i; i < n; i++) c += 2;
    }

    function inRange(uint8 bit, int8 s) public pure returns (bool, bool) {
        require(bit < 256, "bit");
        return (bit <= 300, s > -200);
    }

    function touch(uint256 a, bool b) public pure returns (uint256) {
        (a, b);
        return a;
    }
}
