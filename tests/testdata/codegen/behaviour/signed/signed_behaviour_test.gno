package signed

import (
	"strconv"
	"strings"
	"testing"
)

// Expected values were computed with Python's integers from Solidity's
// rules (two's complement, truncating division, the dividend's sign for %,
// floor for >>, wrapping modulo 2^width when unchecked).
const (
	minS   = "-57896044618658097711785492504343953926634992332820282019728792003956564819968"
	maxS   = "57896044618658097711785492504343953926634992332820282019728792003956564819967"
	min128 = "-170141183460469231731687303715884105728"
	max128 = "170141183460469231731687303715884105727"
)

// The panic f ends with ("" when it returns).
func panicText(f func()) (msg string) {
	defer func() {
		if r := recover(); r != nil {
			msg, _ = r.(string)
			if msg == "" {
				msg = "<non-string panic>"
			}
		}
	}()
	f()
	return ""
}

func TestSignedResults(t *testing.T) {
	for _, c := range []struct {
		name string
		got  func() string
		want string
	}{
		{"add", func() string { return Add("1"+strings.Repeat("0", 70), "-3"+strings.Repeat("0", 70)) }, "-2" + strings.Repeat("0", 70)},
		{"mul to min", func() string { return Mul("-340282366920938463463374607431768211456", "170141183460469231731687303715884105728") }, minS},
		{"mul", func() string { return Mul("-7", "1"+strings.Repeat("0", 40)) }, "-7" + strings.Repeat("0", 40)},
		{"div -7/2", func() string { return Div("-7", "2") }, "-3"},
		{"div 7/-2", func() string { return Div("7", "-2") }, "-3"},
		{"div min/1", func() string { return Div(minS, "1") }, minS},
		{"div wide", func() string { return Div("-"+strings.Repeat("9", 60), "1"+strings.Repeat("0", 30)) }, "-" + strings.Repeat("9", 30)},
		{"mod -7%2", func() string { return Mod("-7", "2") }, "-1"},
		{"mod 7%-2", func() string { return Mod("7", "-2") }, "1"},
		{"mod min%-1", func() string { return Mod(minS, "-1") }, "0"},
		{"mod wide", func() string { return Mod("-1"+strings.Repeat("0", 55)+"12345", "1"+strings.Repeat("0", 30)) }, "-12345"},
		{"neg", func() string { return Neg(maxS) }, "-" + maxS},
		{"pow (-3)**160", func() string { return Pow("-3", "160") }, "21847450052839212624230656502990235142567050104912751880812823948662932355201"},
		{"pow (-3)**3", func() string { return Pow("-3", "3") }, "-27"},
		{"pow (-2)**255", func() string { return Pow("-2", "255") }, minS},
		{"pow (-1)**1", func() string { return Pow("-1", "1") }, "-1"},
		{"sar -5>>1", func() string { return Sar("-5", "1") }, "-3"},
		{"sar min>>255", func() string { return Sar(minS, "255") }, "-1"},
		{"sar -10**60>>100", func() string { return Sar("-1"+strings.Repeat("0", 60), "100") }, "-788860905221011805411728565283"},
		{"sar 10**60>>100", func() string { return Sar("1"+strings.Repeat("0", 60), "100") }, "788860905221011805411728565282"},
		{"sar -1>>2**64", func() string { return Sar("-1", "18446744073709551616") }, "-1"},
		{"shl -3<<254", func() string { return Shl("-3", "254") }, "28948022309329048855892746252171976963317496166410141009864396001978282409984"},
		{"shl 1<<255", func() string { return Shl("1", "255") }, minS},
		{"shl -1<<256", func() string { return Shl("-1", "256") }, "0"},
		{"bits small", func() string { return Bits("-6", "13") }, "8"},
		{"bits wide", func() string { return Bits("1"+strings.Repeat("0", 50), "-1"+strings.Repeat("0", 40)) }, "99999999992980227171326686006576957838697846276095"},
		{"abs", func() string { return Abs("-42") }, "42"},
		{"add128 edge", func() string { return Add128(min128, "0") }, min128},
		{"mul128 to min", func() string { return Mul128("-9223372036854775808", "18446744073709551616") }, min128},
		{"shl128 3<<126", func() string { return Shl128("3", 126) }, "-85070591730234615865843651857942052864"},
		{"shl128 5<<200", func() string { return Shl128("5", 200) }, "0"},
		{"wrapAdd max+1", func() string { return WrapAdd(maxS, "1") }, minS},
		{"wrapAdd min+min", func() string { return WrapAdd(minS, minS) }, "0"},
		{"wrapDiv min/-1", func() string { return WrapDiv(minS, "-1") }, minS},
		{"wrapNeg min", func() string { return WrapNeg(minS) }, minS},
		{"wrapMul128", func() string { return WrapMul128("-18446744073709551617", "18446744073709551617") }, "-36893488147419103233"},
		{"wrapMul128 2**130", func() string { return WrapMul128("1267650600228229401496703205376", "1073741824") }, "0"},
		{"wrapSub96 down", func() string { return WrapSub96("-39614081257132168796771975168", "1") }, "39614081257132168796771975167"},
		{"wrapSub96 up", func() string { return WrapSub96("19807040628566084398385987584", "-19807040628566084398385987584") }, "-39614081257132168796771975168"},
		{"toUint -1", func() string { return ToUint("-1") }, "115792089237316195423570985008687907853269984665640564039457584007913129639935"},
		{"toUint min", func() string { return ToUint(minS) }, "57896044618658097711785492504343953926634992332820282019728792003956564819968"},
		{"fromUint 2**255", func() string { return FromUint("57896044618658097711785492504343953926634992332820282019728792003956564819968") }, minS},
		{"fromUint max-1", func() string { return FromUint("115792089237316195423570985008687907853269984665640564039457584007913129639934") }, "-2"},
		{"narrow128 2**127", func() string { return Narrow128("170141183460469231731687303715884105728") }, min128},
		{"narrow128 -2**127-1", func() string { return Narrow128("-170141183460469231731687303715884105729") }, max128},
		{"narrow128 -10**40", func() string { return Narrow128("-1" + strings.Repeat("0", 40)) }, "-131811359292784559562136384478721867776"},
		{"narrow24 2**23", func() string { return strconv.FormatInt(int64(Narrow24("8388608")), 10) }, "-8388608"},
		{"narrow24 -10**30", func() string { return strconv.FormatInt(int64(Narrow24("-1" + strings.Repeat("0", 30))), 10) }, "0"},
		{"narrow24 max", func() string { return strconv.FormatInt(int64(Narrow24("8388607")), 10) }, "8388607"},
		{"narrow64 2**63", func() string { return strconv.FormatInt(Narrow64("9223372036854775808"), 10) }, "-9223372036854775808"},
		{"narrow64 -10**30", func() string { return strconv.FormatInt(Narrow64("-1" + strings.Repeat("0", 30)), 10) }, "-5076944270305263616"},
		{"fromU128 2**127", func() string { return FromU128("170141183460469231731687303715884105728") }, min128},
		{"fromU128 max", func() string { return FromU128("340282366920938463463374607431768211455") }, "-1"},
		{"toU128 -1", func() string { return ToU128("-1") }, "340282366920938463463374607431768211455"},
		{"toU128 min", func() string { return ToU128(min128) }, "170141183460469231731687303715884105728"},
		{"widen", func() string { return Widen(-128, 18446744073709551615, "340282366920938463463374607431768211455") }, "340282366920938461102191365996945604735"},
		{"mixed", func() string { return Mixed("-1"+strings.Repeat("0", 50), -9223372036854775808) }, "9223372036854775808" + strings.Repeat("0", 50)},
		{"folded", func() string { return Folded() }, "-1000000000000000000000000000005"},
		{"BIG", func() string { return BIG() }, "-123456789012345678901234567890"},
	} {
		var got string
		if r := panicText(func() { got = c.got() }); r != "" {
			t.Errorf("%s: panic %q, want %s", c.name, r, c.want)
			continue
		}
		if got != c.want {
			t.Errorf("%s = %s, want %s", c.name, got, c.want)
		}
	}
	a, b, c, d := Limits()
	if a != minS || b != maxS || c != min128 || d != "2361183241434822606847" {
		t.Errorf("Limits() = %s, %s, %s, %s", a, b, c, d)
	}
	if !Less(minS, "-1") || Less("1", "-1") || Less("5", "5") {
		t.Errorf("Less orders two's complement values wrongly")
	}
}

func TestSignedReverts(t *testing.T) {
	for _, c := range []struct {
		name string
		f    func()
		want string // a word the revert message holds
	}{
		{"add max+1", func() { Add(maxS, "1") }, "overflow"},
		{"sub min-1", func() { Sub(minS, "1") }, "overflow"},
		{"mul 2**128*2**127", func() { Mul("340282366920938463463374607431768211456", "170141183460469231731687303715884105728") }, "overflow"},
		{"mul min*-1", func() { Mul(minS, "-1") }, "overflow"},
		{"div min/-1", func() { Div(minS, "-1") }, "overflow"},
		{"div by zero", func() { Div("1", "0") }, "by zero"},
		{"mod by zero", func() { Mod("-1", "0") }, "by zero"},
		{"wrapDiv by zero", func() { WrapDiv("1", "0") }, "by zero"},
		{"neg min", func() { Neg(minS) }, "overflow"},
		{"abs min", func() { Abs(minS) }, "overflow"},
		{"pow 2**255", func() { Pow("2", "255") }, "overflow"},
		{"pow (-3)**161", func() { Pow("-3", "161") }, "overflow"},
		{"pow (-2)**256", func() { Pow("-2", "256") }, "overflow"},
		{"add128 max+1", func() { Add128(max128, "1") }, "overflow"},
		{"mul128 2**64*2**63", func() { Mul128("18446744073709551616", "9223372036854775808") }, "overflow"},
		{"div128 min/-1", func() { Div128(min128, "-1") }, "overflow"},
		{"neg128 min", func() { Neg128(min128) }, "overflow"},
	} {
		if r := panicText(c.f); !strings.Contains(r, c.want) {
			t.Errorf("%s: panic %q, want one holding %q", c.name, r, c.want)
		}
	}
}

func TestSignedState(cur realm, t *testing.T) {
	Deposit(cross(cur), "-1000")
	Deposit(cross(cur), "1"+strings.Repeat("0", 40))
	// A panic that ends a crossing call is seen through revive.
	if r := revive(func() { Deposit(cross(cur), "-1001") }); r == nil || r.(string) != "too low" {
		t.Errorf("Deposit(-1001): panic %v, want too low", r)
	}
	want := "9999999999999999999999999999999999999000" // 10**40 - 1000
	if got := Total(); got != want {
		t.Errorf("total = %s, want %s", got, want)
	}
	if got := Credit(cur.Address()); got != want {
		t.Errorf("credit[caller] = %s, want %s", got, want)
	}
	if got := Credit(address("g1nobody")); got != "0" {
		t.Errorf("credit of an unknown account = %s, want 0", got)
	}
	// small += v, then small++: the last step leaves int128 and reverts.
	if got := Bump(cross(cur), "170141183460469231731687303715884105726"); got != max128 {
		t.Errorf("Bump = %s, want %s", got, max128)
	}
	if r := revive(func() { Bump(cross(cur), "0") }); r == nil || !strings.Contains(r.(string), "overflow") {
		t.Errorf("Bump past int128: panic %v, want an overflow", r)
	}
	if got := Small(); got != max128 {
		t.Errorf("small = %s, want %s", got, max128)
	}
}

// Exported functions take signed integers wider than 64 bits as decimal
// text: an optional "-" and digits, inside the parameter's own range.
// Anything else reverts naming the parameter and its Solidity type.
func TestSignedTextParameters(t *testing.T) {
	for _, c := range []struct {
		name   string
		call   func() string
		want   string // the result, when accepted
		reject string // the revert message, when refused
	}{
		{"leading zeros and -0", func() string { return Add("-0", "007") }, "7", ""},
		{"negative leading zeros", func() string { return Add("-0010", "3") }, "-7", ""},
		{"int256 min accepted", func() string { return Add(minS, "0") }, minS, ""},
		{"int128 min accepted", func() string { return Add128(min128, "0") }, min128, ""},
		{"int256 max+1", func() string { return Add("57896044618658097711785492504343953926634992332820282019728792003956564819968", "0") },
			"", `parameter a: "57896044618658097711785492504343953926634992332820282019728792003956564819968" is not an int256 in decimal`},
		{"int256 min-1", func() string { return Add("0", "-57896044618658097711785492504343953926634992332820282019728792003956564819969") },
			"", `parameter b: "-57896044618658097711785492504343953926634992332820282019728792003956564819969" is not an int256 in decimal`},
		{"79 digits", func() string { return Add("-1"+strings.Repeat("0", 78), "0") },
			"", `parameter a: "-1` + strings.Repeat("0", 78) + `" is not an int256 in decimal`},
		{"int128 max+1", func() string { return Add128("170141183460469231731687303715884105728", "0") },
			"", `parameter a: "170141183460469231731687303715884105728" is not an int128 in decimal`},
		{"int128 min-1", func() string { return Add128("1", "-170141183460469231731687303715884105729") },
			"", `parameter b: "-170141183460469231731687303715884105729" is not an int128 in decimal`},
		{"int96 max+1", func() string { return WrapSub96("39614081257132168796771975168", "0") },
			"", `parameter a: "39614081257132168796771975168" is not an int96 in decimal`},
		{"empty", func() string { return Neg("") }, "", `parameter a: "" is not an int256 in decimal`},
		{"minus alone", func() string { return Neg("-") }, "", `parameter a: "-" is not an int256 in decimal`},
		{"plus sign", func() string { return Neg("+5") }, "", `parameter a: "+5" is not an int256 in decimal`},
		{"two minus signs", func() string { return Neg("--5") }, "", `parameter a: "--5" is not an int256 in decimal`},
		{"space", func() string { return Neg(" 5") }, "", `parameter a: " 5" is not an int256 in decimal`},
		{"hex", func() string { return Neg("0x10") }, "", `parameter a: "0x10" is not an int256 in decimal`},
		{"underscore", func() string { return Neg("1_000") }, "", `parameter a: "1_000" is not an int256 in decimal`},
		{"negative uint256", func() string { return FromUint("-1") }, "", `parameter a: "-1" is not a uint256 in decimal`},
	} {
		var got string
		r := panicText(func() { got = c.call() })
		if r != c.reject {
			t.Errorf("%s: panic %q, want %q", c.name, r, c.reject)
		} else if c.reject == "" && got != c.want {
			t.Errorf("%s = %s, want %s", c.name, got, c.want)
		}
	}
}
