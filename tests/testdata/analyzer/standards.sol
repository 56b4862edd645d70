// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

abstract contract ReentrancyGuard {}

abstract contract Pausable {}

// The ERC-721 label comes from the function set alone: the public mapping
// ownerOf counts as a function through its getter.
contract Collectible is ReentrancyGuard, Pausable {
    mapping(uint256 => address) public ownerOf;

    function safeTransferFrom(address from, address to, uint256 id) external {
        require(ownerOf[id] == from, "not owner");
        ownerOf[id] = to;
    }

    function tokenURI(uint256) external pure returns (string memory) {
        return "ipfs://";
    }
}
