// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Every modifier has a definition the conversion sees: the shimmed Ownable's
// onlyOwner (through an alias), a modifier of a base of a base, and the
// reentrancy guard.
import {Ownable as O} from "@openzeppelin/contracts/access/Ownable.sol";
import "@openzeppelin/contracts/utils/ReentrancyGuard.sol";

abstract contract Limited {
    modifier below(uint256 v, uint256 cap) {
        require(v < cap, "cap");
        _;
    }
}

abstract contract Middle is Limited {}

contract Kept is O, Middle, ReentrancyGuard {
    uint256 public x;

    constructor() O(msg.sender) {}

    function set(uint256 v) public onlyOwner below(v, 100) nonReentrant {
        x = v;
    }
}
