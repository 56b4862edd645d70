// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Public functions whose parameters a chain transaction can and cannot carry.
contract Surface {
    struct Item {
        uint256 id;
        address owner;
    }

    uint256 public total;

    function setAll(uint256[] calldata values, uint8 tag) external {
        total = values.length + tag;
    }

    function put(Item memory item) public {
        total = item.id;
    }

    function signedWide(int128 v, bool flag) public pure returns (bool) {
        return flag;
    }

    function carried(uint256 a, address b, bytes32 h, int64 x, string calldata s, bytes calldata d,
                     bool f) public {
        total = a;
    }

    function count(uint256[] memory v) internal pure returns (uint256) {
        return v.length;
    }
}
