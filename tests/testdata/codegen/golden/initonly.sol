// golden: GenerateRender=false
// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Constructor arguments but no state variables: the variable block holds the
// deployer and the initialised flag only, init records the deployer, and Init
// starts with the guard. No Render page.
contract InitOnly {
    constructor(uint64 seed) {
        require(seed > 0, "seed");
    }

    function ping() public pure returns (bool) {
        return true;
    }
}
