// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

library Slots {
    struct Uint256Slot {
        uint256 value;
    }

    function getUint256Slot(bytes32 slot) internal pure returns (Uint256Slot storage r) {
        assembly {
            r.slot := slot
        }
    }
}

// Constructs whose Gno form differs in shape from their Solidity: calls in
// return position, writes through returned storage references, constant
// operands in unchecked arithmetic, arrays of other lengths, element types
// and dimensions, and a fixed array too large to allocate.
contract Shapes {
    struct S {
        uint256 v;
    }

    S s;
    uint256 public counter;
    uint256[9] fixedNine;
    uint256[] dyn;
    uint32[] small;
    uint32[5] five;
    uint256[3][6] grid;
    uint256[2000000000000000000] huge;

    function bump() internal {
        counter += 1;
    }

    function bumpTwice() internal {
        bump();
        return bump();
    }

    function twice() public {
        return bumpTwice();
    }

    function ref() internal view returns (S storage) {
        return s;
    }

    function writeThroughRef() public {
        ref().v = 2;
    }

    function writeThroughSlot() public {
        Slots.getUint256Slot(bytes32(uint256(1))).value = 1;
    }

    function wrapNeg() public pure returns (int8) {
        unchecked {
            return -int8(-128);
        }
    }

    function wrapAdd() public pure returns (int8, uint8) {
        unchecked {
            return (int8(127) + 1, uint8(255) * 2);
        }
    }

    function checkedNeg() public pure returns (int8) {
        return -int8(-128);
    }

    function copyFixed() public {
        fixedNine[3] = 7;
        dyn = fixedNine;
        fixedNine[3] = 8;
    }

    function dynAt(uint256 i) public view returns (uint256) {
        return dyn[i];
    }

    function dynLength() public view returns (uint256) {
        return dyn.length;
    }

    function literals() public {
        small = [1, 2, 300];
        five = [1, 2, 3];
    }

    function smallAt(uint256 i) public view returns (uint32) {
        return small[i];
    }

    function fiveAt(uint256 i) public view returns (uint32) {
        return five[i];
    }

    function otherDimensions() public {
        uint64[2][5] memory m;
        m[1][1] = 4;
        grid = m;
    }

    function hugeAt(uint256 i) public view returns (uint256) {
        return huge[i];
    }
}
