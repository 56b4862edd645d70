// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Imported by c3_support.sol: bases that only lend their members.
library Twice {
    function times(uint256 x) internal pure returns (uint256) {
        return x * 2;
    }
}

abstract contract Root {
    uint256 internal total;

    function store(uint256 v) internal {
        total = Twice.times(v);
    }

    function unusedHelper() internal pure returns (uint256) {
        return Twice.times(1);
    }

    function peek() public view returns (uint256) {
        return total;
    }
}

abstract contract Base is Root {
    function twice(uint256 v) internal pure returns (uint256) {
        return Twice.times(v);
    }
}

// Has the name of a contract of c3_support.sol.
abstract contract Twin {
    function fromImport() public pure returns (uint256) {
        return 1;
    }
}

abstract contract UsesTwin is Twin {}
