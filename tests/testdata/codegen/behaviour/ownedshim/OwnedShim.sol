// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// No OpenZeppelin on disk: Ownable comes from quarn's built-in shim, and its
// onlyOwner must still guard set.
import "@openzeppelin/contracts/access/Ownable.sol";

contract V is Ownable {
    uint256 public x;

    constructor(address initialOwner) Ownable(initialOwner) {}

    function set(uint256 v) public onlyOwner {
        x = v;
    }
}
