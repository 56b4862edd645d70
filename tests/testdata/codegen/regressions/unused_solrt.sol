// golden: EmbedRuntime=false
// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// The runtime imported, and a contract flagged as using it (an event) whose
// written body calls nothing of it: no solrt import may be left unused.
contract UnusedSolrt {
    event Named(address who, string label);

    function name(string memory label) public {
        emit Named(msg.sender, label);
    }
}
