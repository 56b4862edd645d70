// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract Y {}

contract X is Y {}
