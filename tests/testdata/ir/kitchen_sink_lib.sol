// SPDX-License-Identifier: MIT
pragma solidity ^0.8.28;

// An imported library, so the kitchen sink fixture exercises import aliases.
library Helper {
    function help(uint256 x) internal pure returns (uint256) {
        return x + 1;
    }
}
