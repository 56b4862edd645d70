// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Native integer locals initialised with a constant: the local must have the
// declared Solidity width, not Gno's default int.
contract LiteralLocals {
    function loop(uint64 n) public pure returns (uint64 acc) {
        for (uint64 i = 0; i < n; i++) {
            acc += i;
        }
    }

    function pair() public pure returns (uint64, int32) {
        (uint64 a, int32 b) = (1, -2);
        return (a, b);
    }

    function scaled(uint64 a) public pure returns (uint64) {
        uint64 k = 10**9;
        uint8 one = 1;
        return a + k + one;
    }
}
