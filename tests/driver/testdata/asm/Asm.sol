// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// One inline-assembly block: one hole, which `stored = v` answers in Gno.
contract Asm {
    uint256 public stored;

    function setRaw(uint256 v) external {
        assembly {
            sstore(stored.slot, v)
        }
    }
}
