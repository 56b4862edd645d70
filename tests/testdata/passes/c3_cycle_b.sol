// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

import {X} from "./c3_cycle_a.sol";

// A second Y that derives from X: by name, X is Y and Y is X.
contract Y is X {}
