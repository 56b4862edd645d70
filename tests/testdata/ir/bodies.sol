// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Body lowering: one function per row of the statement and expression
// tables. The tests look functions up by name.

contract Pair {
    constructor(uint256 a, uint256 b) {}
}

interface IFlash {
    function flash(uint256 amount) external returns (bool);
}

contract Rows {
    error Unauthorized(address who);
    event Transfer(address indexed from, address indexed to, uint256 value);

    struct Pos {
        uint64 amount;
        address holder;
    }

    uint256 total;
    address owner;
    Pos[] positions;

    modifier guarded() {
        if (msg.sender != owner) {
            assembly { stop() }
        }
        _;
    }

    function blocks() public {
        {
            total = 1;
        }
        unchecked {
            total += 2;
        }
    }

    function loops(uint256 n) public {
        for (uint256 i = 0; i < n; i++) {
            if (i == 2) continue;
            if (i == 5) break;
        }
        while (n > 0) n--;
        for (;;) {
            break;
        }
    }

    function branches(uint256 a) public pure returns (uint256) {
        if (a > 1) return 1;
        else if (a > 0) {
            return 2;
        }
        return a;
    }

    function bare() public {
        return;
    }

    function emits(address to, uint256 v) public {
        emit Transfer(msg.sender, to, v);
    }

    function reverts() public view {
        if (msg.sender != owner) revert Unauthorized(msg.sender);
        revert("no");
    }

    function assigns(uint256 x, uint256 y) public {
        uint256 a;
        uint256 b;
        a = b = y;
        total += x;
        x = y;
    }

    function increments() public pure {
        uint256 i;
        i++;
        ++i;
    }

    function pair() public pure returns (uint256, uint256) {
        return (1, 2);
    }

    function tuples() public pure {
        (uint256 a, uint256 b) = pair();
        (a, b) = pair();
        (, uint256 y) = pair();
        a = (y);
    }

    function locals() public {
        Pos storage p = positions[0];
        Pos memory q = p;
        int64 small = -1;
        int256 wide = small;
        q.amount = uint64(small);
    }

    function killer() public {
        selfdestruct(payable(owner));
        selfdestruct(payable(msg.sender));
    }

    function creates(uint256 a) public returns (address) {
        return address(new Pair(a, a + 1));
    }

    function lowLevel(address target, address payable recipient, bytes memory data, uint256 v) public {
        target.delegatecall(data);
        (bool ok, ) = recipient.call(data);
        recipient.staticcall(data);
        recipient.call{value: v}("");
        recipient.transfer(v);
        require(ok);
    }

    function doWhile(uint256 n) public pure {
        do {
            n--;
        } while (n > 0);
    }

    function tries(IFlash f) public {
        try f.flash(1) returns (bool ok) {
            require(ok);
        } catch {
            revert();
        }
    }

    function asm() public view returns (uint256 r) {
        assembly {
            r := chainid()
        }
    }

    function slice(bytes calldata data) external pure returns (bytes calldata) {
        return data[4:];
    }

    function literals() public pure returns (address) {
        bool t = true;
        string memory s = "hi";
        uint256 n = 1_000;
        return t && bytes(s).length == n ? 0xdAC17F958D2ee523a2206206994597C13D831ec7 : address(0);
    }

    function calls(uint256 x) public view returns (Pos memory) {
        require(x > 0, "zero");
        uint8 y = uint8(x);
        keccak256(abi.encodePacked(y));
        return Pos(uint64(x), owner);
    }

    function members() public view returns (uint256) {
        return positions.length + positions[0].amount + owner.balance;
    }

    function unaries(uint256 x) public pure returns (bool) {
        delete x;
        return !(x == 0) && ~x != 0 && -int8(1) < 0;
    }

    function guardedFn() public guarded {}

    function units() public pure returns (uint256) {
        return 1 ether + 2 days + 0.5 wei * 2 + 1.5e3 gwei;
    }

    function inlineArray(uint256 x) public pure returns (uint256) {
        uint256[1] memory a = [x];
        return a[0];
    }
}
