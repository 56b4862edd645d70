// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// keccak256 and sha256: constants whose input is fixed are computed at
// conversion time; other inputs are hashed at run time.
contract Hashing {
    bytes32 public constant MINTER_ROLE = keccak256("MINTER_ROLE");
    bytes32 public constant EMPTY = keccak256("");
    string constant NAME = "quarn";
    bytes32 public constant NAME_HASH = keccak256(bytes(NAME));
    bytes32 public constant SHA_ABC = sha256("abc");
    bytes32 public constant RAW = keccak256(hex"00ff");

    mapping(bytes32 => mapping(address => bool)) public roles;

    function keccakOf(bytes memory data) public pure returns (bytes32) {
        return keccak256(data);
    }

    function keccakOfText(string memory s) public pure returns (bytes32) {
        return keccak256(bytes(s));
    }

    function shaOf(bytes memory data) public pure returns (bytes32) {
        return sha256(data);
    }

    function grant(address who) public {
        roles[MINTER_ROLE][who] = true;
    }

    function isMinter(address who) public view returns (bool) {
        return roles[keccak256("MINTER_ROLE")][who];
    }
}
