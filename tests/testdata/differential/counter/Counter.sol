// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

/// A counter with a per-sender tally and a fixed step: small enough that
/// every function is reached in a few calls.
contract Counter {
    uint64 public constant STEP = 7;
    uint256 public total;
    mapping(address => uint256) public tally;

    function add(uint256 v) public {
        total += v;
        tally[msg.sender] += 1;
    }

    function stepped(uint64 x) public pure returns (uint64) {
        return x + STEP;
    }
}
