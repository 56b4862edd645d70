// SPDX-License-Identifier: MIT
pragma solidity ^0.8.28;

// Transient state lasts one transaction: every call from outside starts
// with it zeroed, while calls inside one transaction see each other's
// writes.
contract Transient {
    uint256 transient counter;
    bool transient entered;
    uint256 public persisted;

    function bump() public returns (uint256) {
        counter += 1;
        persisted += 1;
        return counter;
    }

    function bumpTwice() public returns (uint256) {
        bump();
        return bump();
    }

    function enter() public returns (bool) {
        bool before = entered;
        entered = true;
        return before;
    }

    function bumpThenFail() public {
        counter += 5;
        revert("failed");
    }

    function peek() public view returns (uint256) {
        return counter;
    }
}
