// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Construction: state initialisers run in declaration order before the
// constructor, and a construction that cannot be written (a hole in an
// initialiser or in the constructor) must still leave a package that loads.

// A hole in a constant's initialiser.
contract Roles {
    bytes32 public constant MINTER_ROLE = bytes32(ripemd160("MINTER_ROLE"));
    uint256 public value = 7;

    function set(uint256 v) public {
        value = v;
    }
}

// A hole in the parameterless constructor.
contract ChainBound {
    uint256 public immutable INITIAL_CHAIN_ID;
    uint256 public count;

    constructor() {
        count = 1;
        INITIAL_CHAIN_ID = block.chainid;
    }

    function bump() public {
        count += 1;
    }
}

// Initialisers that call functions reading other state: a and b refer to
// each other, x reads y before y is initialised, and the constructor runs
// after every initialiser.
contract Ordered {
    uint256 public a = fa();
    uint256 public b = fb();
    uint256 public x = readY();
    uint256 public y = 5;
    uint256 public constant K = 3;
    uint256 public z = K + y;

    constructor() {
        y = y + 1;
    }

    function fa() internal view returns (uint256) {
        return b + 1;
    }

    function fb() internal view returns (uint256) {
        return a + 1;
    }

    function readY() internal view returns (uint256) {
        return y;
    }
}
