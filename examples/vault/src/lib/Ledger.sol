// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

/// Per-account bookkeeping shared by the vault: balances in a mapping of
/// structs, with accounts that can be frozen.
abstract contract Ledger {
    struct Account {
        uint256 balance;
        uint64 deposits;
        bool frozen;
    }

    mapping(address => Account) internal accounts;
    uint256 public totalHeld;

    event Deposited(address indexed account, uint256 amount, uint64 depositCount);
    event Withdrawn(address indexed account, uint256 amount);
    event Frozen(address indexed account, bool frozen);

    modifier notFrozen(address account) {
        require(!accounts[account].frozen, "Ledger: account frozen");
        _;
    }

    function _credit(address account, uint256 amount) internal {
        Account storage a = accounts[account];
        a.balance += amount;
        a.deposits += 1;
        totalHeld += amount;
        emit Deposited(account, amount, a.deposits);
    }

    function _debit(address account, uint256 amount) internal {
        Account storage a = accounts[account];
        require(a.balance >= amount, "Ledger: insufficient balance");
        a.balance -= amount;
        totalHeld -= amount;
        emit Withdrawn(account, amount);
    }
}
