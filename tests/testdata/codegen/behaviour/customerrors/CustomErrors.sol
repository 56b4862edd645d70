// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// A custom error reaches the caller with its arguments, so that the failure
// can be told apart from another of the same name.
contract CustomErrors {
    enum Phase { Open, Closed }

    error NotOwner(address who);
    error Mismatch(bytes4 want, bytes32 got, bool strict);
    error Named(string what, int64 delta, Phase phase, uint8 code);
    error Bare();

    address public owner;
    uint256 public calls;

    function setOwner(address o) public {
        owner = o;
    }

    function guarded() public {
        if (msg.sender != owner) revert NotOwner(msg.sender);
        calls += 1;
    }

    function mismatch(bytes4 want, bytes32 got) public pure {
        revert Mismatch(want, got, true);
    }

    function named(int64 delta) public pure {
        revert Named("limit", delta, Phase.Closed, 7);
    }

    function bare() public pure {
        revert Bare();
    }

    // Arguments that are values of no variable: calls' results.
    function same4(bytes4 v) internal pure returns (bytes4) {
        return v;
    }

    function same32(bytes32 v) internal pure returns (bytes32) {
        return v;
    }

    function computed(bytes4 want, bytes32 got) public pure {
        revert Mismatch(same4(want), same32(got), false);
    }

    // The zero address as an argument.
    function toNobody() public pure {
        revert NotOwner(address(0));
    }
}
