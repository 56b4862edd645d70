// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

/// One owner, set at deployment, who may hand the contract over.
abstract contract Owned {
    address public owner;

    event OwnershipTransferred(address indexed previousOwner, address indexed newOwner);

    error NotOwner(address caller);

    constructor() {
        owner = msg.sender;
        emit OwnershipTransferred(address(0), msg.sender);
    }

    modifier onlyOwner() {
        if (msg.sender != owner) revert NotOwner(msg.sender);
        _;
    }

    function transferOwnership(address newOwner) external onlyOwner {
        require(newOwner != address(0), "Owned: zero address");
        emit OwnershipTransferred(owner, newOwner);
        owner = newOwner;
    }
}
