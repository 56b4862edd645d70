// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Gate's base is the imported (shimmed) Ownable, and a contract of this file
// has the same name: onlyOwner must still be the imported Ownable's.
import {Ownable as OzOwnable} from "@openzeppelin/contracts/access/Ownable.sol";

contract Ownable {
    uint256 public unrelated;
}

contract Gate is OzOwnable {
    uint256 public x;

    modifier positive(uint256 v) {
        require(v > 0, "zero");
        _;
    }

    constructor() OzOwnable(msg.sender) {}

    function set(uint256 v) public onlyOwner {
        x = v;
    }

    function bump(uint256 v) public positive(v) {
        x += v;
    }
}
