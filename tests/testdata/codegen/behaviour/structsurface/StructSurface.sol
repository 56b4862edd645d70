// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

library Book {
    struct Entry {
        uint256 amount;
        uint64 since;
        address owner;
        uint256[] history;
        mapping(uint256 => uint256) marks;
        bool open;
        string label;
    }
}

// What a caller sees of structs: the getters of struct state (members other
// than arrays and mappings), struct arguments of events and errors, a
// function named like a struct, and views reading through a storage
// reference into a mapping.
contract StructSurface {
    struct Note {
        uint256 id;
        string text;
    }

    struct Inner {
        uint8 a;
        uint256 b;
    }

    struct Outer {
        Inner inner;
        uint256 c;
    }

    struct Wrapped {
        uint256[] items;
        uint128 only;
    }

    event Noted(address indexed who, Note note, uint256 count);
    error Refused(Note note, address to, uint256 code);

    Book.Entry public entry;
    Note public last;
    Outer public outer;
    Wrapped public wrapped;
    mapping(address => Book.Entry) public entries;
    mapping(uint256 => Note) public notes;
    uint256 public count;

    function note(uint256 id) external view returns (string memory) {
        return notes[id].text;
    }

    function write(uint256 id, string calldata text) external {
        notes[id] = Note(id, text);
        last = notes[id];
        count += 1;
        emit Noted(msg.sender, notes[id], count);
    }

    function refuse(uint256 id, address to) external view {
        revert Refused(notes[id], to, 7);
    }

    function open(uint256 amount, string calldata label) external {
        Book.Entry storage e = entries[msg.sender];
        e.amount += amount;
        e.since = 5;
        e.owner = msg.sender;
        e.history.push(amount);
        e.open = true;
        e.label = label;
        entry.amount += amount * 2;
        entry.open = true;
        entry.label = label;
        entry.history.push(1);
        outer = Outer(Inner(3, amount), amount + 1);
        wrapped.items.push(amount);
        wrapped.only = uint128(amount) + 4;
    }

    function amountOf(address who) external view returns (uint256) {
        Book.Entry storage e = entries[who];
        return e.amount;
    }

    function labelOf(address who) public view returns (string memory) {
        Book.Entry storage e = entries[who];
        return e.label;
    }
}
