// golden: EmbedRuntime=false
// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

interface IEvents {
    event Logged(uint256 amount, address who);
}

abstract contract ReentrancyGuard {
    modifier nonReentrant() {
        _;
    }
}

// The runtime imported (solrt.), the reentrancy guard written once, events
// with a known definition (named keys), unnamed parameters and a definition
// elsewhere (arg0, arg1, ...); chain and chain/runtime/unsafe imported,
// chain/runtime not.
contract Guarded is ReentrancyGuard {
    event Transfer(address from, address to, uint256 value);
    event Ping(uint64, bool);

    // The guard is written once however often the modifier is applied.
    function send(address to, uint256 value) public nonReentrant nonReentrant {
        emit Transfer(msg.sender, to, value);
        emit Ping(7, true);
        emit IEvents.Logged(value, to);
    }

    function whoami() public view returns (address) {
        return caller();
    }

    function caller() internal view returns (address) {
        return msg.sender;
    }
}
