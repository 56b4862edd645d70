// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Two inline-assembly blocks: two holes for the resolver.
contract Holes {
    uint256 public stored;

    function setRaw(uint256 v) external {
        assembly {
            sstore(stored.slot, v)
        }
    }

    function getRaw() external view returns (uint256 r) {
        assembly {
            r := sload(stored.slot)
        }
    }
}
