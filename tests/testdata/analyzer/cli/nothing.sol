// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Only file-level declarations: no contract to report on.
struct Point {
    uint256 x;
    uint256 y;
}

function manhattan(Point memory p) pure returns (uint256) {
    return p.x + p.y;
}
