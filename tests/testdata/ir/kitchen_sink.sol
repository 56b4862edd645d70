// SPDX-License-Identifier: MIT
pragma solidity ^0.8.28;
pragma abicoder v2;

// Every Solidity 0.8 statement and expression form at least once. Lowering
// must turn each into IR or into a hole, and never fail.

import {Helper as H} from "./kitchen_sink_lib.sol";

type Price is uint128;

using {addPrice as +, eqPrice as ==} for Price global;

function addPrice(Price a, Price b) pure returns (Price) {
    return Price.wrap(Price.unwrap(a) + Price.unwrap(b));
}

function eqPrice(Price a, Price b) pure returns (bool) {
    return Price.unwrap(a) == Price.unwrap(b);
}

function freeDouble(uint256 x) pure returns (uint256) {
    return x * 2;
}

uint256 constant FILE_CONST = 7;

struct FileLevel {
    uint8 tag;
}

enum FileEnum { One, Two }

event FileEvent(uint256 indexed id, string note);

error FileError(uint256 code, string why);

interface ICallee {
    function ping(uint256 v) external payable returns (uint256, bool);
    function name() external view returns (string memory);

    event Pinged(uint256 v);
}

library MathLib {
    error Overflow(uint256 a);

    function clampAdd(uint256 a, uint256 b, uint256 cap) internal pure returns (uint256) {
        uint256 s = a + b;
        return s > cap ? cap : s;
    }

    function isZero(uint256 a) internal pure returns (bool) {
        return a == 0;
    }
}

abstract contract Base {
    uint256 internal baseValue;

    constructor(uint256 v) {
        baseValue = v;
    }

    function hook(uint256 x) internal virtual returns (uint256) {
        return x + baseValue;
    }
}

contract Child {
    uint256 public v;

    constructor(uint256 x) payable {
        v = x;
    }
}

contract KitchenSink is Base(1) {
    using MathLib for uint256;

    struct Entry {
        address who;
        uint64 amount;
        bool flag;
        uint256[] values;
        mapping(uint256 => bool) seen;
    }

    enum Mode { Off, On, Auto }

    event Logged(address indexed who, uint256 amount);
    error Bad(uint256 code);

    uint256 public constant CAP = 1_000_000;
    uint256 public immutable born;
    uint256 transient lock;
    mapping(address => mapping(uint256 => Entry)) private entries;
    mapping(address => uint256[]) private lists;
    uint256[4] private fixedSlots;
    bytes private blob;
    string private label = "sink";
    Mode public mode = Mode.Auto;
    Price public price;
    int64 public delta = -5;
    int256 public wideDelta;
    function(uint256) internal pure returns (uint256) private op;
    function(uint256) external payable returns (uint256, bool) private remote;

    modifier when(Mode m) {
        require(mode == m, "mode");
        _;
    }

    modifier nonZero(uint256 x) {
        if (x == 0) revert Bad({code: 1});
        _;
        unchecked {
            lock = 0;
        }
    }

    constructor(uint256 start) payable {
        born = block.timestamp;
        baseValue = start;
        op = freeDouble;
        remote = ICallee(address(this)).ping;
    }

    receive() external payable {}

    fallback(bytes calldata input) external payable returns (bytes memory) {
        return input;
    }

    function hook(uint256 x) internal override returns (uint256) {
        return super.hook(x) + 1;
    }

    function statements(uint256 n) public when(Mode.Auto) nonZero(n) returns (uint256 acc, bool done) {
        {
            uint256 scoped = n;
            acc = scoped;
        }
        unchecked {
            acc += 1;
            acc--;
        }
        for (uint256 i = 0; i < n; ++i) {
            if (i % 2 == 0) continue;
            else if (i > 10) break;
            acc = acc + i;
        }
        for (;;) break;
        uint256 j;
        for (j = 0; j < 3; j++) {}
        while (acc > CAP) acc /= 2;
        do {
            acc -= 1;
        } while (acc > CAP);
        (uint256 q, , bool ok) = (acc, n, true);
        (acc, q) = (q, acc);
        (, done) = ICallee(address(this)).ping{value: 0, gas: 50000}(q);
        emit Logged(msg.sender, acc);
        emit FileEvent({note: "named", id: 2});
        emit ICallee.Pinged(acc);
        if (acc == 1) revert MathLib.Overflow(acc);
        if (!ok) revert FileError(2, "not ok");
        if (acc == type(uint256).max) revert Bad(3);
        try ICallee(address(this)).ping{value: 1}(1) returns (uint256 r, bool) {
            acc = r;
        } catch Error(string memory why) {
            revert(why);
        } catch Panic(uint256 code) {
            acc = code;
        } catch (bytes memory raw) {
            acc = raw.length;
        }
        try new Child(1) returns (Child c) {
            acc += c.v();
        } catch {}
        assembly ("memory-safe") {
            let x := add(1, 2)
            if gt(x, 2) { x := sub(x, 1) }
            mstore(0x40, x)
        }
        return (acc, done);
    }

    function expressions(uint256 a, uint256 b, bytes calldata data) external payable returns (uint256) {
        uint256 r = a + b - a * b / (b == 0 ? 1 : b) % 7 ** 2;
        r = (a << 2) | (b >> 1) & (a ^ b);
        r = a > b ? (a > 10 ? a : 10) : (b < 5 ? b : 5);
        bool cmp = a <= b && b >= a || a != b && !(a == b);
        r = ~r;
        int64 neg = -delta;
        r += 1 wei + 2 gwei + 3 ether + 1 seconds + 2 minutes + 3 hours + 4 days + 5 weeks;
        r = 0.5 ether + 1e18 + 2.5e3 + 0xff + 1_000;
        r -= uint256(uint64(neg));
        r *= 2;
        r /= 2;
        r %= 1000;
        r |= 1;
        r &= 0xffff;
        r ^= 2;
        r <<= 1;
        r >>= 1;
        r = r++ + ++r - r-- - --r;
        bytes32 h = keccak256(abi.encodePacked(a, b, "x"));
        h = sha256(abi.encode(a)) ^ bytes32(uint256(uint160(address(ripemd160(data)))));
        address signer = ecrecover(h, 27, h, h);
        r = addmod(a, b, 7) + mulmod(a, b, 7) + gasleft() + uint256(blockhash(block.number - 1));
        r += block.timestamp + block.chainid + block.basefee + block.prevrandao + block.gaslimit;
        r += tx.gasprice + uint256(uint160(tx.origin)) + uint256(uint160(address(block.coinbase)));
        r += msg.value + msg.data.length + uint256(uint32(msg.sig));
        r += address(this).balance + signer.code.length + uint256(signer.codehash);
        bytes memory enc = abi.encodeWithSelector(ICallee.ping.selector, a);
        enc = abi.encodeWithSignature("ping(uint256)", a);
        enc = abi.encodeCall(ICallee.ping, (a));
        (uint256 d1, address d2) = abi.decode(data, (uint256, address));
        uint256[] memory decoded = abi.decode(data, (uint256[]));
        r += d1 + uint256(uint160(d2)) + decoded.length;
        string memory s = string.concat(label, "-", "y");
        bytes memory cat = bytes.concat(bytes(s), hex"00ff", unicode"é");
        bytes calldata tail = data[1:];
        bytes calldata head = data[:2];
        bytes calldata mid = data[1:3];
        r += bytes(s).length + cat.length + tail.length + head.length + mid.length;
        r += type(uint8).max + uint256(int256(type(int8).min) + 128);
        r += uint256(uint32(type(ICallee).interfaceId)) + bytes(type(Child).name).length;
        r += type(Child).creationCode.length + type(Child).runtimeCode.length;
        r += uint256(Mode.On) + uint256(FileEnum.Two) + FILE_CONST + freeDouble(a);
        Price p = Price.wrap(1) + price;
        r += p == price ? 1 : 0;
        r += a.clampAdd(b, CAP) + MathLib.clampAdd({cap: CAP, a: a, b: b}) + H.help(a);
        r += (a.isZero() ? 1 : 0) + op(a) + this.expressions.selector.length;
        r += uint256(Logged.selector) + uint256(uint32(Bad.selector));
        uint256[3] memory arr = [uint256(1), 2, 3];
        uint256[] memory dyn = new uint256[](a);
        bytes memory fresh = new bytes(2);
        FileLevel memory fl = FileLevel({tag: 1});
        FileLevel memory fl2 = FileLevel(2);
        r += arr[0] + dyn.length + fresh.length + fl.tag + fl2.tag;
        address payable wallet = payable(msg.sender);
        r += wallet == address(0) ? 0 : 1;
        r += uint256(uint8(bytes1(data[0]))) + uint256(bytes32("abc"));
        r += cmp ? 1 : 0;
        return r;
    }

    function storageOps(address who, uint256 k) external returns (uint256) {
        Entry storage e = entries[who][k];
        e.who = who;
        e.amount += 1;
        e.values.push(k);
        e.values.push();
        e.values.pop();
        e.seen[k] = true;
        delete e.values[0];
        delete entries[who][k + 1].flag;
        lists[who].push(k);
        uint256[] storage l = lists[who];
        l[0] = fixedSlots[1];
        fixedSlots[2] = l.length;
        blob.push(0x01);
        mode = Mode(1);
        price = Price.wrap(uint128(k));
        payable(who).transfer(0);
        bool sent = payable(who).send(0);
        (bool ok, bytes memory ret) = who.call{value: 0}(abi.encode(k));
        (ok, ret) = who.staticcall("");
        (ok, ret) = who.delegatecall("");
        (uint256 v1, bool b1) = remote{value: 0}(k);
        Child c = new Child{value: 0, salt: bytes32(k)}(k);
        if (!sent || !ok || !b1) selfdestruct(payable(who));
        assert(v1 >= 0);
        return ret.length + c.v() + hook(k);
    }

    function named() external pure returns (uint256 total) {
        total = MathLib.clampAdd({b: 2, a: 1, cap: 10});
    }

    function tupleReturn() external pure returns (uint256, bool, string memory) {
        return (1, true, "t");
    }

    function emptyBody() external {}
}

contract Layout layout at 0x1234 {
    uint256 slotValue;

    function get() external view returns (uint256) {
        return slotValue;
    }
}
