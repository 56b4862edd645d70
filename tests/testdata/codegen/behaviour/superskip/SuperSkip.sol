// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// super.f() where the next contract of the linearization only declares f
// (an interface, an abstract contract) reaches the next contract that
// implements it.
interface IValue {
    function value() external returns (uint256);
}

abstract contract Counted {
    function count() public virtual returns (uint256);
}

contract Base {
    function value() public virtual returns (uint256) {
        return 42;
    }

    function count() public virtual returns (uint256) {
        return 7;
    }
}

contract SuperSkip is Base, IValue, Counted {
    function value() public override(Base, IValue) returns (uint256) {
        return super.value();
    }

    function count() public override(Base, Counted) returns (uint256) {
        return super.count() + 1;
    }
}
