// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Imported by link_main.sol: a library with a constant, an enum and an
// error, a file-level constant, error and free function, and a struct with
// a global using-for.

uint256 constant SCALE = 100;

error TooBig(uint256 v);

function half(uint256 x) pure returns (uint256) {
    return x / 2;
}

struct Point {
    uint256 x;
    uint256 y;
}

library PointLib {
    function sum(Point memory p) internal pure returns (uint256) {
        return p.x + p.y;
    }
}

using PointLib for Point global;

library L {
    uint256 internal constant K = 7;

    enum Mode {
        Up,
        Down
    }

    error Negative();

    function f(uint256 x) internal pure returns (uint256) {
        return x + K;
    }

    function g(uint256 x) internal pure returns (uint256) {
        if (x > 1000) revert TooBig(x);
        return f(x) * SCALE;
    }

    function pick(uint256 x, Mode m) internal pure returns (uint256) {
        return m == Mode.Up ? x + 1 : x - 1;
    }

    function unused(uint256 x) internal pure returns (uint256) {
        return x;
    }
}
