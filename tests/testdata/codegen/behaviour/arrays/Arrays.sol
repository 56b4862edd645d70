// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Fixed-size arrays keep their length; new T[](n), new bytes(n) and
// new string(n) create zero-filled values.
contract Arrays {
    struct Slot { uint8[4] marks; uint256 id; }

    uint256[3] public triple;
    uint8[2][3] public grid;
    Slot private slot;

    function fillTriple() public {
        for (uint256 i = 0; i < triple.length; i++) {
            triple[i] = (i + 1) * 10;
        }
    }

    function tripleSum() public view returns (uint256 s) {
        for (uint256 i = 0; i < 3; i++) s += triple[i];
    }

    function fillGrid() public {
        for (uint256 r = 0; r < grid.length; r++) {
            for (uint256 c = 0; c < grid[r].length; c++) {
                grid[r][c] = uint8(r * 2 + c);
            }
        }
    }

    function gridAt(uint256 r, uint256 c) public view returns (uint8) { return grid[r][c]; }
    function gridLengths() public view returns (uint256, uint256) { return (grid.length, grid[0].length); }

    function mark(uint256 i, uint8 v) public {
        slot.marks[i] = v;
        slot.id += 1;
    }
    function marks() public view returns (uint8, uint8, uint256, uint256) {
        return (slot.marks[0], slot.marks[3], slot.marks.length, slot.id);
    }

    function buffer() public pure returns (bytes32[4] memory buf) {
        buf[0] = bytes32(0);
        buf[3] = bytes32(0);
    }

    function copyIsIndependent() public returns (uint256) {
        uint256[3] memory local = triple;
        local[0] = 999;
        return triple[0];
    }

    function made(uint256 n) public pure returns (uint256 total, uint256 len) {
        uint256[] memory xs = new uint256[](n);
        for (uint256 i = 0; i < n; i++) xs[i] = i * i;
        for (uint256 i = 0; i < xs.length; i++) total += xs[i];
        len = xs.length;
    }

    function bytesOf(uint8 n) public pure returns (uint256, bytes1) {
        bytes memory b = new bytes(n);
        b[1] = 0x41;
        return (b.length, b[1]);
    }

    function outOfRange(uint256 i) public view returns (uint256) { return triple[i]; }

    // Inline arrays: a state initialiser, memory values of several element
    // types, a nested one, and one passed as an argument.
    uint16[3] public weights = [uint16(1), 2, 300];

    function weightSum() public view returns (uint256 s) {
        for (uint256 i = 0; i < weights.length; i++) s += weights[i];
    }

    function inlined(uint256 x) public pure returns (uint256, uint8, uint256) {
        uint256[3] memory a = [x, x + 1, 10 ** 20];
        uint8[2][2] memory grid = [[1, 2], [3, 4]];
        return (a[0] + a[1] + a[2], grid[1][0], sumOf([uint256(7), 8]));
    }

    function sumOf(uint256[2] memory pair) internal pure returns (uint256) {
        return pair[0] + pair[1];
    }
}
