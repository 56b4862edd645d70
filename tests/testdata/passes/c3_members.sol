// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

interface IToken {
    event Transfer(address indexed from, address indexed to, uint256 value);

    function totalSupply() external view returns (uint256);

    function balanceOf(address who) external view returns (uint256);

    function transfer(address to, uint256 amount) external returns (bool);
}

library Lib {
    function twice(uint256 x) internal pure returns (uint256) {
        return x * 2;
    }
}

abstract contract Guarded {
    enum Mode { Off, On }

    struct Entry {
        uint256 amount;
    }

    error Denied(address who);

    address internal guard;
    Mode internal mode;

    modifier onlyGuard() {
        require(msg.sender == guard);
        _;
    }
}

// Public state variables implement two of the interface's functions.
contract Token is IToken, Guarded {
    uint256 public override totalSupply;
    mapping(address => uint256) public override balanceOf;

    function transfer(address to, uint256 amount) external override onlyGuard returns (bool) {
        balanceOf[msg.sender] -= amount;
        balanceOf[to] += amount;
        emit Transfer(msg.sender, to, amount);
        return true;
    }
}
