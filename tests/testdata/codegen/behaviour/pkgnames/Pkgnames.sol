// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Contract names that make no package name gno accepts as they stand: one
// letter, a Go keyword, a version element; and Cpkg, whose name is what C
// becomes. Each is its own package.
contract C {
    uint256 public value;

    function set(uint256 v) public {
        value = v;
    }
}

contract A is C {
    function doubled() public view returns (uint256) {
        return value * 2;
    }
}

contract Map {
    mapping(address => uint256) public balances;

    function put(uint256 v) public {
        balances[msg.sender] = v;
    }
}

contract Cpkg {
    string public label = "cpkg";
}

contract V2 {
    function version() public pure returns (uint256) {
        return 2;
    }
}
