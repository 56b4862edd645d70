// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Enums, loops with break and continue, conditionals, delete, complement,
// increments through mappings, literals in every notation, chain values.
contract Control {
    enum Phase { Setup, Running, Done }
    Phase public phase;
    mapping(address => uint256) public hits;
    mapping(uint256 => uint8) public small;
    uint256 public last;
    uint64 public stamp;
    uint256 public received;

    function advance() public {
        if (phase == Phase.Setup) {
            phase = Phase.Running;
        } else if (phase == Phase.Running) {
            phase = Phase.Done;
        } else {
            revert("already done");
        }
    }

    function sumOdd(uint256 limit) public pure returns (uint256 s) {
        for (uint256 i = 0; i < 100; i++) {
            if (i >= limit) break;
            if (i % 2 == 0) continue;
            s += i;
        }
    }

    function countdown(uint32 from) public pure returns (uint32 steps) {
        while (from > 0) {
            from--;
            steps++;
        }
    }

    function maxOf(uint256 a, uint256 b) public pure returns (uint256) {
        return a > b ? a : b;
    }

    function sign(int64 x) public pure returns (int64) {
        return x < 0 ? int64(-1) : (x == 0 ? int64(0) : int64(1));
    }

    function hit() public returns (uint256) {
        hits[msg.sender]++;
        hits[msg.sender] += 2;
        small[1]++;
        return hits[msg.sender];
    }

    // An internal function that calls a crossing one: msg.sender stays the
    // outer caller, as in Solidity.
    function hitInternally() internal returns (uint256) {
        return hit();
    }

    function hitViaHelper() public returns (uint256) {
        return hitInternally();
    }

    function reset() public {
        delete hits[msg.sender];
        delete last;
        delete phase;
    }

    function complement(uint8 a, uint256 b) public pure returns (uint8, uint256) {
        return (~a, ~b);
    }

    function literals() public pure returns (uint256, uint256, uint256, uint8) {
        return (0xdeadbeef, 2e20, 1_000_000, 0x7f);
    }

    function record() public payable {
        last = block.number;
        stamp = uint64(block.timestamp);
        received = msg.value;
    }

    function assertPositive(uint256 x) public pure returns (uint256) {
        assert(x > 0);
        return x;
    }
}
