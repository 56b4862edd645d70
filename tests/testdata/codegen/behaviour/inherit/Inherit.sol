// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Inheritance with super and modifiers, a constructor with arguments
// (through Init), and the reentrancy guard.
abstract contract Owned {
    address public owner;
    error NotOwner();

    constructor(address first) { owner = first; }

    modifier onlyOwner() {
        if (msg.sender != owner) revert NotOwner();
        _;
    }

    function transferOwnership(address next) public virtual onlyOwner {
        owner = next;
    }
}

abstract contract Counter {
    uint256 public count;
    function bump() public virtual returns (uint256) {
        count += 1;
        return count;
    }
}

abstract contract ReentrancyGuard {
    modifier nonReentrant() { _; }
}

contract Vault is Owned, Counter, ReentrancyGuard {
    string public name;
    uint256 public cap;
    bool public paused;
    mapping(address => uint256) public deposits;

    event Deposited(address who, uint256 amount);

    modifier whenNotPaused() {
        require(!paused, "paused");
        _;
    }

    modifier atMost(uint256 amount) {
        require(amount <= cap, "over cap");
        _;
    }

    constructor(string memory n, uint256 c, address admin) Owned(admin) {
        name = n;
        cap = c;
    }

    function bump() public override returns (uint256) {
        uint256 v = super.bump();
        count += 10;
        return v + 100;
    }

    function pause(bool p) public onlyOwner { paused = p; }

    function deposit(uint256 amount) public whenNotPaused atMost(amount) nonReentrant {
        deposits[msg.sender] += amount;
        emit Deposited(msg.sender, amount);
    }

    function transferOwnership(address next) public override onlyOwner {
        require(next != address(0), "zero owner");
        super.transferOwnership(next);
    }
}
