// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Deployment always reverts, so the package's init panics and its test fails.
contract Broken {
    uint256 public limit;

    constructor() {
        limit = 1;
        require(limit == 2, "Broken: cannot deploy");
    }
}
