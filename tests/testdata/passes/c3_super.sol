// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// A chain and a diamond of overrides that call super. The bases come first
// in the file, so they are flattened before the contracts that use them.
contract A {
    uint256 public total;
    event Touched(uint256 v);

    function f() public virtual returns (uint256) {
        return 1;
    }

    function a() public pure returns (uint256) {
        return 10;
    }
}

contract B is A {
    function f() public virtual override returns (uint256) {
        return super.f() + 1;
    }

    function b() public pure returns (uint256) {
        return 20;
    }
}

contract C is A {
    function f() public virtual override returns (uint256) {
        return super.f() * 2;
    }

    function c() public pure returns (uint256) {
        return 30;
    }
}

contract Chain is B {
    function f() public override returns (uint256) {
        return super.f() * 2;
    }
}

contract D is B, C {
    uint256 public extra;

    function f() public override(B, C) returns (uint256) {
        return super.f() + 100;
    }
}
