// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// A struct kept in state gets the helpers getOrInitCfg, getCfg and setCfg; an
// internal function named setCfg must not collide with the last one.
contract SetHelper {
    struct Cfg { bool on; }
    Cfg private cfg;

    function setCfg(bool on) internal {
        cfg.on = on;
    }

    function turn(bool on) public {
        setCfg(on);
    }
}
