// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract Names {
    struct Order {
        uint256 amount_due;
    }

    enum Side { Buy, Sell }

    mapping(address => uint256) private _balances;
    address private _owner;
    address public owner;
    uint256 public totalSupply;
    mapping(address => mapping(address => uint256)) public allowance;
    uint256 public supply;
    bool private _paused;

    constructor(uint256 initial) {
        totalSupply = initial;
    }

    function init() public {}

    function transfer(address to, uint256 amount) public returns (bool) {
        _balances[to] += amount;
        return true;
    }

    function transfer(address to) public {
        _balances[to] += 1;
    }

    function transfer(address to, uint256 a, uint256 b) public {
        _balances[to] += a + b;
    }

    function _mint(uint256 balances, address) internal {
        totalSupply += balances;
    }

    function setOwner(address owner_) public {
        _owner = owner_;
    }

    function len() private pure returns (uint256 type_) {
        return 1;
    }

    function Supply() public view returns (uint256) {
        return supply;
    }

    function paused() internal view returns (bool) {
        return _paused;
    }

    function order() public pure returns (uint256) {
        return 1;
    }

    fallback() external {}

    receive() external payable {}
}

contract Plain {
    uint256 private initialized;
    uint256 public count;

    constructor() {
        count = 1;
    }

    function init() private {
        count = 2;
    }

    function run() public {
        init();
    }
}

contract Guarded {
    bool private initialized;

    constructor(bool start) {
        initialized = start;
    }

    function isReady(bool initialized_) public pure returns (bool) {
        return initialized_;
    }
}

contract ERC20_Token {}
