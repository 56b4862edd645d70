// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Names that the generated text uses as package qualifiers (time for
// block.timestamp, chain for events, runtime for block.number) given to a
// state variable, a parameter and locals.
contract PackageNames {
    event Seen(uint256 v);

    uint256 public time;

    function stamp() public {
        time = block.timestamp;
    }

    function after_(uint256 time_) public view returns (bool) {
        return block.timestamp >= time_;
    }

    function due(uint256 deadline) public view returns (bool) {
        uint256 time = deadline;
        return block.timestamp >= time;
    }

    function seen(uint256 v) public {
        uint256 chain = v;
        emit Seen(chain);
    }

    function height() public view returns (uint64) {
        uint64 runtime = uint64(block.number);
        return runtime + uint64(block.number);
    }
}
