// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Libraries named like OpenZeppelin's but written in plain Solidity: their
// functions are copied as written, not mapped onto the runtime or rewritten.
library Math {
    function mulDiv(uint256 x, uint256 y, uint256 d) internal pure returns (uint256) {
        return (x * y) / d;
    }
}

library Strings {
    function toString(uint256 v) internal pure returns (string memory) {
        return v == 0 ? "0" : "many";
    }
}

contract Plain {
    using Math for uint256;

    function share(uint256 a, uint256 b, uint256 d) public pure returns (uint256) {
        return a.mulDiv(b, d);
    }

    function label(uint256 v) public pure returns (string memory) {
        return Strings.toString(v);
    }
}
