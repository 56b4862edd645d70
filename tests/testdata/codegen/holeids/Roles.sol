// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract Roles {
    mapping(bytes32 => mapping(address => bool)) public hasRole;

    function grant(address who) public {
        hasRole[bytes32(ripemd160("MINTER_ROLE"))][who] = true;
        hasRole[bytes32(ripemd160("BURNER_ROLE"))][who] = true;
    }

    function revoke(address who) public {
        hasRole[bytes32(ripemd160("MINTER_ROLE"))][who] = false;
        hasRole[bytes32(ripemd160("BURNER_ROLE"))][who] = false;
    }
}
