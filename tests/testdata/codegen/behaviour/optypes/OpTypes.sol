// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Each operation is done, and checked, in the type the compiler converts
// both operands to: uint8 times a constant of 1000 is a uint16
// multiplication, so it overflows where a uint64 one would not.
contract OpTypes {
    function mixed(uint8 a) public pure returns (uint256) {
        return a * 1000;
    }

    function mixedLeft(uint8 a) public pure returns (uint256) {
        return 1000 * a;
    }

    function wrapped(uint8 a) public pure returns (uint256) {
        unchecked {
            return a * 1000;
        }
    }

    function sum(uint8 a, uint16 b) public pure returns (uint256) {
        return a + b;
    }

    function doubled(int8 a) public pure returns (int16) {
        return a * 2;
    }

    function below(uint8 a) public pure returns (bool) {
        return a < 256;
    }

    function widened(uint8 a, uint32 b) public pure returns (uint64) {
        return uint64(a * b);
    }
}
