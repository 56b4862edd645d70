// SPDX-License-Identifier: MIT
pragma solidity ^0.8.24;

event Before(uint256 id);
event AlsoBefore();

abstract contract Base {
    enum Phase { Open, Closed }
    struct Entry { address who; uint256 amount; }
    event Own(address indexed who);
    modifier always() { _; }
    function hook() internal virtual;
}

event After();

contract Derived is Base {
    event Moved(Phase phase);
    event Stopped();
    Phase public phase;
    function hook() internal override always {}
}

event Trailing();
