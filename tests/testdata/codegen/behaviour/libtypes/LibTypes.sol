// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

import {Position, PositionLib, Id, Shares} from "./Types.sol";

// Types declared in libraries, in another contract and in an imported file;
// two libraries declare a struct named Config.
library DataTypes {
    enum Mode { Off, On, Frozen }
    struct Reserve { uint256 total; uint64 updates; Mode mode; }
    struct Config { uint8 decimals; bool active; }
}

library Limits {
    struct Config { uint256 cap; }
}

library ReserveLogic {
    function add(DataTypes.Reserve storage self, uint256 by) internal {
        self.total += by;
        self.updates += 1;
    }

    function freeze(DataTypes.Reserve storage self) internal {
        self.mode = DataTypes.Mode.Frozen;
    }

    function credit(mapping(address => DataTypes.Reserve) storage all, address who, uint256 by)
        internal
    {
        all[who].total += by;
        add(all[who], 0);
    }
}

contract Registry {
    struct Note { address author; uint256 value; }
}

contract LibTypes {
    using ReserveLogic for DataTypes.Reserve;
    using PositionLib for Position;

    DataTypes.Reserve internal reserve;
    mapping(address => DataTypes.Reserve) internal reserves;
    DataTypes.Config internal config;
    Limits.Config internal limits;
    Registry.Note[] internal notes;
    mapping(address => Position) internal positions;
    mapping(Id => uint256) internal byId;
    Id public lastId;
    Shares internal totalShares;

    function deposit(uint256 amount) public {
        reserve.add(amount);
        DataTypes.Reserve storage r = reserves[msg.sender];
        r.add(amount * 2);
        positions[msg.sender].add(amount + 1);
    }

    // The state mapping passed to a library function, directly and through
    // a local storage reference to it.
    function credit(address who, uint256 by) public {
        ReserveLogic.credit(reserves, who, by);
        mapping(address => DataTypes.Reserve) storage all = reserves;
        all[who].updates += 10;
    }

    function freeze() public {
        reserve.freeze();
    }

    function configure(uint8 decimals, uint256 cap) public {
        config = DataTypes.Config({decimals: decimals, active: true});
        limits.cap = cap;
        reserve.mode = DataTypes.Mode.On;
    }

    function reserveState() public view returns (uint256 total, uint64 updates, uint8 mode) {
        return (reserve.total, reserve.updates, uint8(reserve.mode));
    }

    function reserveOf(address who) public view returns (uint256 total, uint64 updates) {
        DataTypes.Reserve storage r = reserves[who];
        return (r.total, r.updates);
    }

    function settings() public view returns (uint8 decimals, bool active, uint256 cap) {
        return (config.decimals, config.active, limits.cap);
    }

    // A memory copy of a library struct: writes to it stay in the copy.
    function memoryCopy() public view returns (uint256 copied, uint256 kept) {
        DataTypes.Reserve memory c = reserve;
        c.total = c.total + 1000;
        c.mode = DataTypes.Mode.Off;
        return (c.total, reserve.total);
    }

    function positionTotal(address who) public view returns (uint256) {
        return positions[who].total();
    }

    function addNote(uint256 value) public {
        notes.push(Registry.Note(msg.sender, value));
    }

    function noteAt(uint256 i) public view returns (address author, uint256 value) {
        Registry.Note storage n = notes[i];
        return (n.author, n.value);
    }

    function setId(bytes32 raw, uint256 v) public {
        Id id = Id.wrap(raw);
        byId[id] = v;
        lastId = id;
    }

    function valueOf(bytes32 raw) public view returns (uint256) {
        return byId[Id.wrap(raw)];
    }

    function addShares(uint128 s) public {
        totalShares = Shares.wrap(Shares.unwrap(totalShares) + s);
    }

    function sharesTotal() public view returns (uint128) {
        return Shares.unwrap(totalShares);
    }
}
