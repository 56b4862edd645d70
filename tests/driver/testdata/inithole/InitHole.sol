// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// A constructor with arguments whose body holds a hole (the realm could
// never be initialised), and an exported function that reaches a hole only
// through an internal helper.
contract InitHole {
    uint256 public seed;

    constructor(uint256 x) {
        seed = uint256(keccak256(abi.encode(x)));
    }

    function helper() internal view returns (uint256 r) {
        assembly { r := sload(0) }
    }

    function get() public view returns (uint256) {
        return helper() + seed;
    }

    function plain() public view returns (uint256) {
        return seed;
    }
}
