// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract Broken {
    function f() external pure returns (uint256) {
        return missing;
    }
}
