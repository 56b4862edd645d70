// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

library Ck {
    struct Point {
        uint32 key;
        uint224 value;
    }

    struct Trace {
        Point[] pts;
    }
}

// Locals whose declaration became a hole stay declared; the statements after
// it that index them or take their length must not reach gno as a type
// error when the local's type has no Gno form (a library's struct array).
contract HoleLocals {
    Ck.Trace tr;
    int256[] signedVals;

    function latest() public view returns (uint256) {
        Ck.Point[] storage p = tr.pts;
        if (p.length == 0) return 0;
        return p[p.length - 1].value;
    }

    function signedLength() public view returns (uint256) {
        int256[] memory s = signedVals;
        return s.length;
    }

    function viaCall(address to) public returns (uint256) {
        (bool ok, bytes memory data) = to.call("");
        require(ok);
        return data.length + uint8(data[0]);
    }
}
