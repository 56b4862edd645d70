// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Declaration lowering: file-level events and errors, bases and their
// arguments, wide signed integers, fallback and receive functions.

event Early(address indexed who);

abstract contract Ownable {
    address public owner;

    constructor(address initial) {
        owner = initial;
    }

    modifier onlyOwner() {
        require(msg.sender == owner, "not owner");
        _;
    }

    event OwnerSet(address owner);
}

error Late(uint256 code);

abstract contract ReentrancyGuard {
    uint256 private status;
}

abstract contract Vault is Ownable, ReentrancyGuard {
    enum State { Open, Closed }
    struct Position {
        uint128 amount;
        State state;
    }

    int128 public debt;
    mapping(address => int72) internal credits;
    uint256 public constant LIMIT = 10;
    address public immutable admin = msg.sender;
    mapping(address => Position) positions;

    error Denied();

    modifier limited(uint256 n) {
        require(n < LIMIT, "limit");
        _;
        selfdestruct(payable(admin));
    }

    constructor() Ownable(msg.sender) {}

    function set(int256 a) external view returns (int128) {
        return int128(a);
    }

    function deposit(uint256 n) external payable virtual onlyOwner limited(n + 1) returns (bool ok) {
        positions[msg.sender].amount += uint128(n);
        return true;
    }

    function peek() public pure virtual returns (uint256);

    fallback() external {
        revert("no");
    }

    receive() external payable {
        assembly { sstore(0, 1) }
    }
}

contract Token is Ownable(address(1)) {
    constructor(int256 start) {}

    fallback() external {
        revert("no");
    }

    function total() public view virtual returns (uint256) {
        return 1;
    }
}

interface IThing {
    function thing(uint8 x) external returns (bytes32);
}

library Lib {
    function twice(uint256 x) internal pure returns (uint256) {
        return 2 * x;
    }
}

contract Base2 {
    constructor(string memory a, string memory b) {}
}

contract Named is Base2("Tok", "TK") {
    function total() public pure returns (uint256) { return 2; }
}
