// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// A return in a function body ends that run of the body only: the results
// are kept and the modifier goes on after its placeholder. A return in a
// modifier ends the whole function with the results as they are.
contract ModReturn {
    uint256 public unlocked = 1;
    uint256 public total;
    uint256 public bumps;
    uint256 public extra;
    uint256 public fives;
    uint256 public runs;

    modifier lock() {
        require(unlocked == 1, "LOCKED");
        unlocked = 0;
        _;
        unlocked = 1;
    }

    modifier twice() {
        _;
        _;
    }

    modifier after100() {
        _;
        extra += 100;
    }

    modifier early(bool s) {
        if (s) return;
        _;
    }

    modifier outer() {
        runs += 1;
        _;
        runs += 10;
    }

    modifier thenStop() {
        _;
        return;
        // never reached
    }

    function deposit(uint256 a) external lock returns (uint256) {
        total += a;
        return total;
    }

    function bump() public twice returns (uint256) {
        bumps += 1;
        return bumps;
    }

    function addAfter() public after100 returns (uint256) {
        extra += 1;
        return extra;
    }

    function maybe(bool s) public early(s) returns (uint256) {
        fives += 5;
        return 7;
    }

    function nested(uint256 x) public outer twice returns (uint256 r) {
        if (x > 0) {
            r = x;
            return r * 2;
        }
        r = 1;
    }

    function firstOver(uint256 limit) public after100 returns (uint256) {
        for (uint256 i = 0; i < 10; i++) {
            if (i * i > limit) return i;
        }
        return 99;
    }

    function pair(bool swap) public outer returns (uint256, uint256) {
        if (swap) return (2, 1);
        return (1, 2);
    }

    function kept() public thenStop returns (uint256) {
        return 5;
    }
}
