// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Nothing here trips a rule of the analysis, but convert cannot translate a
// user-defined operator, nor a mapping inside a mapping passed as a storage
// argument (it is stored under joined keys and has no map of its own).
type Amount is uint128;
using {add as +} for Amount global;

function add(Amount a, Amount b) pure returns (Amount) {
    return Amount.wrap(Amount.unwrap(a) + Amount.unwrap(b));
}

library Book {
    function bump(mapping(address => uint256) storage m, address k) internal {
        m[k] += 1;
    }
}

contract Ops {
    Amount internal total;
    mapping(address => mapping(address => uint256)) internal nested;
    mapping(address => uint256) internal flat;

    function plus(uint128 x) public {
        total = total + Amount.wrap(x);
    }

    function bumpNested(address a) public {
        Book.bump(nested[a], msg.sender);
    }

    function bumpFlat() public {
        Book.bump(flat, msg.sender);
    }
}
