// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// A contract with holes: the package still compiles, the translatable
// functions still work, and the holes panic loudly when reached.
contract Holes {
    uint256 public stored;
    mapping(address => uint256) public weights;

    function set(uint256 v) public { stored = v; }

    function viaAssembly() public view returns (uint256 r) {
        assembly { r := sload(0) }
    }

    function hashed(uint256 v) public pure returns (bytes32) {
        return keccak256(abi.encodePacked(v));
    }

    function lowLevel(address to) public returns (bool) {
        (bool ok, ) = to.call("");
        return ok;
    }

    function mixed(uint256 v) public returns (uint256) {
        stored = v;
        uint256 h = uint256(keccak256(abi.encode(v)));
        weights[msg.sender] = h;
        return h;
    }

    function double(uint256 v) public pure returns (uint256) { return v * 2; }
}
