// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Locals that are assigned but never read, and a name declared in two blocks
// of which only one reads it: Gno rejects a local that is never used, and an
// assignment is not a use.
contract UnusedLocals {
    function overwrite(uint64 v) public pure returns (uint64) {
        uint64 a = v;
        a = v + 1;
        return v;
    }

    function twoBlocks(uint64 v) public pure returns (uint64) {
        {
            uint64 b = v;
            v = b;
        }
        {
            uint64 b = v + 1;
        }
        return v;
    }
}
