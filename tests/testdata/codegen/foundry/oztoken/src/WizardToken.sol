// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

import {ERC20} from "@openzeppelin/contracts/token/ERC20/ERC20.sol";
import {Ownable} from "@openzeppelin/contracts/access/Ownable.sol";

// The wizard's other default: the deployer owns the token and gets the
// first supply, both read from msg.sender in a constructor without
// parameters.
contract WizardToken is ERC20, Ownable {
    constructor() ERC20("Wizard", "WIZ") Ownable(msg.sender) {
        _mint(msg.sender, 1000);
    }

    function mint(address to, uint256 amount) public onlyOwner {
        _mint(to, amount);
    }
}
