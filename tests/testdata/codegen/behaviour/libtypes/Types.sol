// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// File-level declarations that LibTypes.sol imports.
struct Position {
    uint256 shares;
    uint128 collateral;
}

type Id is bytes32;
type Shares is uint128;

library PositionLib {
    function add(Position storage p, uint256 by) internal {
        p.shares += by;
    }

    function total(Position memory p) internal pure returns (uint256) {
        return p.shares + p.collateral;
    }
}
