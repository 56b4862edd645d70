// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// A number becomes an enum only when it names a member: a conversion from a
// larger number reverts (Panic 0x21), and so does an argument of an exported
// function that names no member (the ABI decoder refuses it).
contract Enums {
    enum Phase { Open, Closed, Settled }

    Phase public phase;

    function advance() public {
        phase = Phase(uint8(phase) + 1);
    }

    function fromNumber(uint256 n) public pure returns (Phase) {
        return Phase(n);
    }

    function fromSmall(uint8 n) public pure returns (Phase) {
        return Phase(n);
    }

    function isClosed(Phase p) public pure returns (bool) {
        return p == Phase.Closed;
    }

    function set(Phase p) public {
        phase = p;
    }
}
