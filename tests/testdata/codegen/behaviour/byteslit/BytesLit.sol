// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Number, string and hex literals where fixed or dynamic bytes are expected.
contract BytesLit {
    bytes32 public constant ADMIN = 0x00;
    bytes32 public constant FULL = 0x0102030405060708091011121314151617181920212223242526272829303132;
    bytes32 public constant NAME = "hello";
    bytes4 public constant IFACE = 0x01ffc9a7;
    bytes2 public two = 0xffff;
    bytes2 public twoStr = "ab";
    bytes3 public hexed = hex"00ff10";
    bytes public data;

    function isIface(bytes4 id) public pure returns (bool) {
        return id == 0x01ffc9a7;
    }

    function notFive(bytes1 x) public pure returns (bool) {
        return bytes1(0x05) != x;
    }

    function castLiterals() public pure returns (bytes4, bytes4, bytes1) {
        return (bytes4(0x12345678), bytes4("abcd"), bytes1(0x00));
    }

    function noteLen(bytes memory d) internal pure returns (uint256) {
        return d.length;
    }

    function emptyNote() public pure returns (uint256) {
        return noteLen("");
    }

    function hexNote() public pure returns (uint256) {
        return noteLen(hex"00ff");
    }

    function fill() public {
        data = "abc";
        data.push("d");
        data.push(0x65);
        data.push(hex"ff");
    }

    function dataLength() public view returns (uint256) {
        return data.length;
    }

    function locals() public pure returns (bytes2, bytes2, bytes memory) {
        bytes2 x = "ab";
        bytes2 y = 0xffff;
        bytes memory b = "xy";
        return (x, y, b);
    }
}
