// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Interface ids and selectors are values fixed by the declarations they
// name: ERC-165's supportsInterface compares against type(I).interfaceId,
// and code compares or stores f.selector, E.selector and an event's topic.
interface IA {
    function f(uint256 v) external;
    function g() external view returns (bool);
}

// An interface id counts only the functions the interface declares itself.
interface IB is IA {
    function h(address a) external;
}

contract Selectors is IB {
    error Refused(uint256 code, address who);
    event Moved(address indexed from, uint256 amount);

    uint256 public total;

    function f(uint256 v) external {
        total = v;
    }

    function g() external pure returns (bool) {
        return true;
    }

    function h(address) external {}

    function supportsInterface(bytes4 id) external pure returns (bool) {
        return id == type(IA).interfaceId || id == type(IB).interfaceId;
    }

    function idOfA() external pure returns (bytes4) {
        return type(IA).interfaceId;
    }

    function idOfB() external pure returns (bytes4) {
        return type(IB).interfaceId;
    }

    function selectorOfF() external pure returns (bytes4) {
        return this.f.selector;
    }

    function selectorOfG() external pure returns (bytes4) {
        return IA.g.selector;
    }

    function selectorOfTotal() external pure returns (bytes4) {
        return this.total.selector;
    }

    function selectorOfRefused() external pure returns (bytes4) {
        return Refused.selector;
    }

    function topicOfMoved() external pure returns (bytes32) {
        return Moved.selector;
    }
}
