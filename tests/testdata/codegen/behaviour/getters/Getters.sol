// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Every public variable keeps a getter when Go names collide: `map` and
// `Map` both export to Map, and `init` meets the Init of a constructor with
// arguments. The later holder gets a suffixed name.
contract Getters {
    uint256 public map = 1;
    uint256 public Map = 2;
    uint256 public init = 3;
    uint256 public total;

    constructor(uint256 x) {
        init = x;
    }

    function Total() public pure returns (uint256) {
        return 5;
    }
}
