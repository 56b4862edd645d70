// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Imported bases of link_main.sol: Root uses a library function of its own.
import {L} from "./link_lib.sol";

abstract contract Root {
    uint256 internal r;

    function rootVal() internal view returns (uint256) {
        return L.f(r);
    }
}

abstract contract Mid is Root {
    function mid() public view returns (uint256) {
        return rootVal();
    }
}
