// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

interface IERC20 {
    function transfer(address to, uint256 amount) external returns (bool);
    function approve(address spender, uint256 amount) external returns (bool);
    function transferFrom(address from, address to, uint256 amount) external returns (bool);
    function balanceOf(address who) external view returns (uint256);
}

contract Child {
    uint256 public value;
}

contract Holes {
    int256 public signedTotal;
    mapping(address => int128) internal debts;
    address public treasury = 0x5B38Da6a701c568545dCfcB03FcB875f56beddC4;
    address public burnSink = 0x0000000000000000000000000000000000000000;
    address public shortOne = address(0x1234);
    address public zero = address(0);

    constructor(address initialTreasury, uint256 seed) payable {
        treasury = initialTreasury;
        debts[initialTreasury] = int128(int256(seed));
    }

    fallback() external {}

    receive() external payable {}

    function shift(int256 v) external pure returns (uint256 r) {
        assembly {
            r := shl(1, v)
        }
    }

    function kill() external {
        selfdestruct(payable(msg.sender));
    }

    function raw(address target, bytes calldata data) external returns (bool ok) {
        (ok, ) = target.call(data);
    }

    function proxy(address impl) external returns (bool ok) {
        (ok, ) = impl.delegatecall("");
    }

    function attempt(address token) external returns (bool) {
        try IERC20(token).transfer(msg.sender, 1) returns (bool done) {
            return done;
        } catch {
            return false;
        }
    }

    function deploy() external returns (Child) {
        uint256[] memory sizes = new uint256[](2);
        sizes[0] = 1;
        return new Child();
    }

    function bump(uint256 a) external pure returns (uint256) {
        unchecked {
            return a + 1;
        }
    }

    function local() external pure returns (bool) {
        int128 big = -1;
        return big < 0;
    }

    function origin() external view returns (address) {
        /* ñ */ return tx.origin;
    }

    function funds() external view returns (uint256) {
        return address(this).balance;
    }

    function selfCall() external view returns (uint256) {
        return this.peek();
    }

    function peek() public view returns (uint256) {
        return uint256(uint160(treasury));
    }

    function pay(uint256 amount) external returns (bool) {
        return IERC20(treasury).approve(msg.sender, amount);
    }

    function fixedTarget() external pure returns (address, address) {
        return (0xAb8483F64d9C6d1EcF9b849Ae677dD3315835cb2, address(0xBEEF));
    }
}

// Constructs inside catch blocks, call options and slice bounds are audited too.
contract Reach {
    function guarded(address token) external returns (address) {
        try IERC20(token).approve(msg.sender, 1) returns (bool) {
            return msg.sender;
        } catch {
            return tx.origin;
        }
    }

    function sweep(address payable to) external returns (bool ok) {
        (ok, ) = to.call{value: address(this).balance}("");
    }

    function head(bytes calldata data) external view returns (bytes calldata) {
        return data[0:address(this).balance];
    }
}
