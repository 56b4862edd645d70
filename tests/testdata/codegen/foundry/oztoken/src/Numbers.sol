// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

import {Math} from "@openzeppelin/contracts/utils/math/Math.sol";
import {SafeCast} from "@openzeppelin/contracts/utils/math/SafeCast.sol";
import {Strings} from "@openzeppelin/contracts/utils/Strings.sol";

// OpenZeppelin's math, cast and string libraries, each called through
// `using for` and directly.
contract Numbers {
    using Math for uint256;
    using SafeCast for uint256;
    using Strings for uint256;

    function share(uint256 amount, uint256 part, uint256 whole) public pure returns (uint256) {
        return amount.mulDiv(part, whole);
    }

    function shareDirect(uint256 amount, uint256 part, uint256 whole) public pure returns (uint256) {
        return Math.mulDiv(amount, part, whole);
    }

    function larger(uint256 a, uint256 b) public pure returns (uint256) {
        return a.max(b) + Math.min(a, b);
    }

    function narrow(uint256 v) public pure returns (uint128) {
        return v.toUint128();
    }

    function narrowDirect(uint256 v) public pure returns (uint64) {
        return SafeCast.toUint64(v);
    }

    function label(uint256 n) public pure returns (string memory) {
        return n.toString();
    }

    function labelDirect(uint256 n) public pure returns (string memory) {
        return Strings.toString(n);
    }
}
