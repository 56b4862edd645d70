// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

interface ICounter {
    function increment() external;
}

abstract contract Base is ICounter {
    function count() public view virtual returns (uint256);
}
