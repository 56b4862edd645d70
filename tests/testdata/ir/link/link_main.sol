// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

import {L, half, Point} from "./link_lib.sol";
import {Mid as Middle} from "./link_base.sol";
import "@prb/math/contracts/PRBMath.sol";
import "@openzeppelin/contracts/access/Ownable.sol";

contract Main is Middle, Ownable {
    using L for uint256;
    using {half} for uint256;
    using PRBMath for uint256;

    constructor() Ownable(msg.sender) {}

    // Takes the name a copy of L.f would have had.
    function L_f() public pure returns (uint256) {
        return 1;
    }

    function direct(uint256 x) public pure returns (uint256) {
        return L.g(x);
    }

    function bound(uint256 x) public pure returns (uint256) {
        return x.g() + x.half();
    }

    function free(uint256 x) public pure returns (uint256) {
        return half(x) + SCALE_COPY;
    }

    uint256 private constant SCALE_COPY = 3;

    function mode(uint256 x) public pure returns (uint256) {
        return L.pick({m: L.Mode.Down, x: x});
    }

    function point(uint256 a) public pure returns (uint256) {
        Point memory p = Point(a, a);
        return p.sum();
    }

    function scaled(uint256 x, uint256 y, uint256 d) public pure returns (uint256) {
        return x.mulDiv(y, d);
    }

    function over(uint256 a) public pure returns (uint256) {
        return a;
    }

    function over(address a) public pure returns (address) {
        return a;
    }

    function callsOver(address who) public pure returns (address) {
        return over(who);
    }
}
