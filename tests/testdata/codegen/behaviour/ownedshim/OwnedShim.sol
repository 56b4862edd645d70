// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// No OpenZeppelin on disk: Ownable and ReentrancyGuard come from quarn's
// built-in shims. Ownable's onlyOwner must still guard set, and the
// reentrancy guard is the generator's, written once.
import "@openzeppelin/contracts/access/Ownable.sol";
import "@openzeppelin/contracts/utils/ReentrancyGuard.sol";

contract V is Ownable, ReentrancyGuard {
    uint256 public x;

    constructor(address initialOwner) Ownable(initialOwner) {}

    function set(uint256 v) public onlyOwner nonReentrant {
        x = v;
    }
}
