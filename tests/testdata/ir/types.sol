// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Type lowering: declared type names, and the type descriptions the
// compiler attaches to expressions.

type Price is uint128;

interface IERC20 {
    function totalSupply() external view returns (uint256);
}

contract Types {
    type Amount is uint256;

    struct Info {
        uint256 a;
    }

    enum State { Idle, Busy }

    mapping(address => mapping(address => uint256)) allowance;
    uint256[3] fixedArr;
    bool[][] grid;
    Info info;
    State state;
    IERC20 token;
    Price price;
    Amount amount;
    function(uint256) external returns (bool) callback;
    address payable wallet;
    bytes32 hash;
    bytes data;
    string name;
    int64 i64;
    uint u;
    int i;
    uint8 u8;
    mapping(Price => Info[]) byPrice;

    function descriptions() public view {
        uint256[] memory xs;
        bool[][] memory g;
        address[] memory owners;
        xs;
        g;
        owners;
        allowance;
        (xs, g);
        "lit";
        42;
        info;
        state;
        token;
        price;
        wallet;
    }
}
