// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

library Steps {
    function sub(uint256 a, uint256 b) internal pure returns (uint256) {
        return a - b;
    }
}

// Named arguments, written in another order than declared, reach the
// parameters they name: internal and library calls, struct constructors,
// events and custom errors.
contract NamedArgs {
    struct Pair {
        uint256 first;
        uint64 second;
        bool flag;
    }

    error TooSmall(uint256 have, uint256 want);
    event Moved(address indexed from, uint256 amount);

    Pair last;

    function sub(uint256 a, uint256 b) public pure returns (uint256) {
        return a - b;
    }

    function mixed(uint64 count, bool flag, uint256 value) public pure returns (uint256) {
        return flag ? value + count : value - count;
    }

    function viaNames(uint256 x, uint256 y) public pure returns (uint256) {
        return sub({b: y, a: x});
    }

    function viaLibrary(uint256 x, uint256 y) public pure returns (uint256) {
        return Steps.sub({b: y, a: x});
    }

    function viaMixed(uint256 v) public pure returns (uint256) {
        return mixed({value: v, flag: false, count: 2});
    }

    function store(uint256 f, uint64 s) public {
        last = Pair({flag: true, second: s, first: f});
    }

    function lastFirst() public view returns (uint256) {
        return last.first;
    }

    function lastSecond() public view returns (uint64) {
        return last.second;
    }

    function lastFlag() public view returns (bool) {
        return last.flag;
    }

    function check(uint256 have) public {
        if (have < 10) revert TooSmall({want: 10, have: have});
        emit Moved({amount: have, from: msg.sender});
    }
}
