// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract Mixed {
    function mixed(uint8 a) public pure returns (uint256) {
        return a * 1000;
    }
}
