// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// An ordinary contract whose live Render page shows its state: one row per
// variable that has a text form, none for the struct, the fixed bytes or the
// wide signed integer.
contract LiveRender {
    enum Phase { Open, Paused, Closed }

    struct Info {
        uint64 id;
        string label;
    }

    uint256 public total;
    mapping(address => uint256) public balances;
    address public owner;
    Phase public phase;
    Info public info;
    bool public active;
    string public title = "ledger";
    int32 public delta = -5;
    uint8 public small = 7;
    uint256[] public history;
    int256 public wide = -1;
    bytes32 public tag;
    uint256 public out;

    constructor() {
        owner = msg.sender;
    }

    function deposit(uint256 amount) public {
        total += amount;
        balances[msg.sender] += amount;
        history.push(amount);
        out = amount;
    }

    function setPhase(Phase p) public {
        phase = p;
    }

    function setActive(bool a) public {
        active = a;
        delta -= 10;
    }

    function setInfo(uint64 id, string memory label) public {
        info = Info(id, label);
    }
}
