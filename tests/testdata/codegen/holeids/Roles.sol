// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract Roles {
    bytes32 public constant MINTER_ROLE = keccak256("MINTER_ROLE");
    bytes32 public constant BURNER_ROLE = keccak256("BURNER_ROLE");
    mapping(bytes32 => mapping(address => bool)) public hasRole;

    constructor() {
        hasRole[MINTER_ROLE][msg.sender] = true;
    }

    function grant(address who) public {
        hasRole[keccak256("MINTER_ROLE")][who] = true;
        hasRole[keccak256("BURNER_ROLE")][who] = true;
    }
}
