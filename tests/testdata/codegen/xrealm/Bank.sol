// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

interface IERC20 {
    function totalSupply() external view returns (uint256);
    function balanceOf(address who) external view returns (uint256);
    function transfer(address to, uint256 amount) external returns (bool);
    function transferFrom(address from, address to, uint256 amount) external returns (bool);
    function approve(address spender, uint256 amount) external returns (bool);
}

/// A plain ERC-20 token; anyone may mint (a test token).
contract Coin {
    uint256 public totalSupply;
    mapping(address => uint256) public balanceOf;
    mapping(address => mapping(address => uint256)) public allowance;

    function mint(address to, uint256 amount) external {
        balanceOf[to] += amount;
        totalSupply += amount;
    }

    function transfer(address to, uint256 amount) external returns (bool) {
        require(balanceOf[msg.sender] >= amount, "Coin: balance too low");
        balanceOf[msg.sender] -= amount;
        balanceOf[to] += amount;
        return true;
    }

    function approve(address spender, uint256 amount) external returns (bool) {
        allowance[msg.sender][spender] = amount;
        return true;
    }

    function transferFrom(address from, address to, uint256 amount) external returns (bool) {
        require(allowance[from][msg.sender] >= amount, "Coin: allowance too low");
        require(balanceOf[from] >= amount, "Coin: balance too low");
        allowance[from][msg.sender] -= amount;
        balanceOf[from] -= amount;
        balanceOf[to] += amount;
        return true;
    }
}

/// Holds one token for its depositors.
contract Safe {
    IERC20 public token;
    mapping(address => uint256) public deposited;

    constructor(address token_) {
        token = IERC20(token_);
    }

    function deposit(uint256 amount) external {
        deposited[msg.sender] += amount;
        require(token.transferFrom(msg.sender, address(this), amount), "Safe: pull failed");
    }

    function withdraw(uint256 amount) external {
        deposited[msg.sender] -= amount;
        require(token.transfer(msg.sender, amount), "Safe: push failed");
    }

    function held() external view returns (uint256) {
        return token.balanceOf(address(this));
    }

    function supply() external view returns (uint256) {
        return token.totalSupply();
    }
}
