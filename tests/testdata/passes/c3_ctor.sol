// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract ERC20Base {
    string internal _name;
    string internal _symbol;

    constructor(string memory name_, string memory symbol_) {
        _name = name_;
        _symbol = symbol_;
    }
}

// Arguments in the inheritance list.
contract T is ERC20Base("Tok", "TK") {
    uint256 public x;

    constructor() {
        x = 1;
    }
}

// The same base, its arguments in the constructor header.
contract H is ERC20Base {
    uint256 public y;

    constructor(string memory n) ERC20Base(n, "H") {
        y = 2;
    }
}

contract NeedsArg {
    uint256 internal v;

    constructor(uint256 v_) {
        v = v_;
    }
}

// No arguments anywhere: the base constructor cannot be bound.
abstract contract Pending is NeedsArg {}

contract Mid is NeedsArg {
    constructor() NeedsArg(7) {}
}

// Mid passes NeedsArg's argument in its own constructor header.
contract Leaf is Mid {}

// Relay hands on an expression of its own parameter: restated in terms of
// Relay's argument.
contract Relay is NeedsArg {
    constructor(uint256 r) NeedsArg(r + 1) {}
}

contract Tip is Relay(41) {}

// Relay's argument is a call, which must run once: NeedsArg stays unbound.
contract Drift is Relay {
    constructor() Relay(gasleft()) {}
}

contract P0 {
    uint256 internal s;

    constructor() {
        s = 5;
    }
}

// No constructor of its own.
contract Q0 is P0 {}

contract Pair {
    uint256 public a;
    uint256 public b;

    constructor(uint256 a_, uint256 b_) {
        a = a_;
        b = b_;
    }
}

// The arguments name the base's parameters the other way round.
contract Swap is Pair {
    constructor(uint256 b_, uint256 a_) Pair(b_, a_) {}
}

contract Seeded {
    constructor(uint256 seed, uint256 salt) {
        require(salt > 0);
    }
}

function makeSeed() pure returns (uint256) {
    return 42;
}

// seed is never used: its argument is evaluated, no local is declared.
contract UsesSeed is Seeded {
    constructor() Seeded(makeSeed(), 3) {}
}
