// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Mappings (nested, of structs, of addresses and enums), storage arrays,
// storage references, events and errors.
contract Storage {
    enum Status { None, Active, Closed }
    struct Account { uint256 balance; uint64 nonce; bool frozen; string label; }

    mapping(address => uint256) public balances;
    mapping(address => mapping(address => uint256)) public allowances;
    mapping(address => Account) public accounts;
    mapping(uint256 => mapping(address => Account)) private nested;
    mapping(address => address) public delegates;
    mapping(uint256 => Status) public statuses;
    mapping(address => uint256[]) private history;
    uint256[] public items;
    Account[] private accountList;
    Status public status;

    event Transfer(address indexed from, address indexed to, uint256 value);
    event Noted(string what, bool flag, uint8 small);
    error InsufficientBalance(uint256 have, uint256 want);

    function mint(address to, uint256 amount) public {
        balances[to] += amount;
        emit Transfer(address(0), to, amount);
    }

    function transfer(address to, uint256 amount) public returns (bool) {
        uint256 have = balances[msg.sender];
        if (have < amount) revert InsufficientBalance(have, amount);
        balances[msg.sender] = have - amount;
        balances[to] += amount;
        emit Transfer(msg.sender, to, amount);
        return true;
    }

    function approve(address spender, uint256 amount) public {
        allowances[msg.sender][spender] = amount;
    }

    function spend(address owner, uint256 amount) public {
        require(allowances[owner][msg.sender] >= amount, "allowance too low");
        allowances[owner][msg.sender] -= amount;
    }

    function open(string memory label) public {
        Account storage a = accounts[msg.sender];
        a.label = label;
        a.nonce++;
        a.balance += 10;
        nested[a.nonce][msg.sender] = a;
    }

    function freeze(address who) public {
        accounts[who].frozen = true;
        accounts[who].nonce += 5;
    }

    function account(address who) public view returns (uint256, uint64, bool, string memory) {
        Account memory a = accounts[who];
        return (a.balance, a.nonce, a.frozen, a.label);
    }

    function nestedNonce(uint256 k, address who) public view returns (uint64) {
        return nested[k][who].nonce;
    }

    function copyIsIndependent() public returns (uint256) {
        Account memory m = Account(1, 2, false, "m");
        accounts[address(this)] = m;
        m.balance = 99;
        return accounts[address(this)].balance;
    }

    function setDelegate(address to) public { delegates[msg.sender] = to; }
    function setStatus(uint256 id, Status s) public { statuses[id] = s; status = s; }
    function clearStatus(uint256 id) public { delete statuses[id]; }

    function push(uint256 v) public {
        items.push(v);
        history[msg.sender].push(v);
    }
    function pop() public { items.pop(); }
    function count() public view returns (uint256) { return items.length; }
    function historyOf(address who) public view returns (uint256) { return history[who].length; }
    function sum() public view returns (uint256 total) {
        for (uint256 i = 0; i < items.length; i++) {
            total += items[i];
        }
    }
    function bump(uint256 i) public {
        uint256[] storage arr = items;
        arr[i] += 1;
        arr.push(7);
    }
    function addAccount(uint256 bal) public {
        accountList.push(Account(bal, 0, false, ""));
        accountList[accountList.length - 1].nonce = 3;
    }
    function accountAt(uint256 i) public view returns (uint256, uint64) {
        return (accountList[i].balance, accountList[i].nonce);
    }
    function note() public {
        emit Noted("hello", true, 7);
    }
}
