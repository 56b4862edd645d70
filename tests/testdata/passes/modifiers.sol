// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract Mods {
    address public owner;
    uint256 public count;
    bool public paused;

    modifier a() {
        count += 1;
        _;
        count += 2;
    }

    modifier b() {
        count += 3;
        _;
        count += 4;
    }

    modifier onlyOwner() {
        require(msg.sender == owner, "not owner");
        _;
    }

    modifier whenNotPaused() {
        if (!paused) {
            _;
        }
    }

    modifier twice() {
        _;
        _;
    }

    modifier scratch() {
        uint256 x = 10;
        count = x;
        _;
    }

    modifier nonReentrant() {
        _;
    }

    modifier atLeast(uint256 amount) {
        require(count >= amount);
        _;
    }

    modifier costs(uint256 price, uint256 unused) {
        require(count >= price);
        _;
    }

    function ab() public a b {
        count = 5;
    }

    function guarded() public onlyOwner {
        count = 6;
    }

    function pausable() public whenNotPaused {
        count = 7;
    }

    function doubled() public twice {
        uint256 x = 1;
        count += x;
    }

    function shadowed() public scratch {
        uint256 x = 2;
        count += x;
    }

    function locked() public nonReentrant {
        count = 9;
    }

    function atLeastOne(uint256 amount) public atLeast(amount + 1) {
        count = amount;
    }

    function tick() internal returns (uint256) {
        count += 1;
        return count;
    }

    function priced() public costs(10, tick()) {
        count = 11;
    }

    function plain() public {
        count = 12;
    }
}
