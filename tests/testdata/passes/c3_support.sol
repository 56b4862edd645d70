// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

import {Base as B, UsesTwin} from "./c3_support_base.sol";
import "@openzeppelin/contracts/access/Ownable.sol";

// Bases from an imported file (through an alias) and from a shim.
contract Owned is B, Ownable {
    constructor() Ownable(msg.sender) {}

    function set(uint256 v) public onlyOwner {
        store(v);
    }
}

// Same name as an imported contract: base names that resolve by name reach
// this one.
contract Twin {
    function fromTarget() public pure returns (uint256) {
        return 2;
    }
}

contract Twinned is UsesTwin {}
