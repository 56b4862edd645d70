// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract Cross {
    address public owner;
    uint64 public small;

    modifier onlyOwner() {
        require(msg.sender == owner);
        _;
    }

    function setSmall(uint64 v) public {
        small = v;
    }

    function ext() external {
        small = 1;
    }

    function peek() public view returns (uint64) {
        return small;
    }

    function whoami() public view returns (address) {
        return msg.sender;
    }

    function guardedPeek() public view onlyOwner returns (uint64) {
        return small;
    }

    function callerInternal() internal view returns (address) {
        return msg.sender;
    }

    function self() private view returns (address) {
        return address(this);
    }

    function helper() internal {
        small = 2;
    }
}

contract CtorArgs {
    uint64 public v;

    constructor(uint64 v_) {
        v = v_;
    }
}

contract CtorNoArgs {
    uint64 public v;

    constructor() {
        v = 1;
    }
}

contract CtorCaller {
    address public owner;

    constructor() {
        owner = msg.sender;
    }
}

contract OnlyRequire {
    function check(bool ok) public pure {
        require(ok);
    }
}

contract Wide {
    uint256 public big;
}

contract Mapped {
    mapping(uint64 => bool) public seen;
}

contract Narrow {
    uint64 public n;

    function set(uint64 v) public {
        if (v > n) {
            n = v;
        }
        n = n;
    }
}

contract Compound {
    uint64 public n;

    function bump() public {
        n += 1;
    }
}

contract Emits {
    event Ping(uint64 v);

    function ping() public {
        emit Ping(1);
    }
}

contract Usage {
    function value() public payable returns (uint256) {
        return msg.value;
    }

    function origin() public view returns (address) {
        return tx.origin;
    }

    function height() public view returns (uint256) {
        return block.number;
    }

    function bal(address who) public view returns (uint256) {
        return who.balance;
    }
}

contract Fallbacks {
    fallback() external {}

    receive() external payable {}
}
