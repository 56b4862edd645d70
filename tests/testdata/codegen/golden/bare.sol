// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// No state variables, no constructor arguments, no guard: no variable block.
// Nothing from the chain and the runtime merged: no import block.
contract Bare {
    // One named result, body ending in an assignment: a bare return is added.
    function sum(uint8 a, uint8 b) public pure returns (uint8 total) {
        total = a + b;
    }

    // A named and an unnamed result: "_" for the unnamed one.
    function pair(uint64 x) public pure returns (uint64 first, uint64) {
        first = x;
    }

    // A named result and a body ending in a return: no extra return.
    function twice(uint64 x) public pure returns (uint64 r) {
        r = x;
        return r * 2;
    }

    // A for header with declaration, condition and increment; a nested block
    // that declares x (braced, its own scope) and one that only assigns
    // (written in place); a local named len.
    function count(uint256 n) public pure returns (uint256) {
        uint256 len = 0;
        for (uint256 i = 0; i < n; i++) {
            len += i;
        }
        {
            uint256 x = len * 2;
            len = x;
        }
        {
            len = len + 1;
        }
        uint256 x = len + 1;
        return x;
    }

    // A for loop without a condition, and one with only a condition.
    function spin(uint64 n) public pure returns (uint64 acc) {
        for (uint64 i = n / 2; ; i++) {
            if (i >= n) break;
            acc += 2;
        }
        for (; acc > n; ) {
            acc--;
        }
    }

    // A hole in the body of an if that stands directly in the function body:
    // spliced at depth 2.
    function guarded(uint256 n) public pure returns (uint256 r) {
        r = n;
        if (n > 100) {
            assembly { r := 1 }
        }
    }
}
