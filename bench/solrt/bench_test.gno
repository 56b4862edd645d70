package solrt

import "testing"

// Each BenchXxx test repeats one operation benchIters times on fixed
// operands; run.py subtracts BenchBaseline (the same loop around a plain
// copy) and divides by benchIters to get the cost of one operation.
const benchIters = 10

var (
	benchMax    = U256{w: [4]uint64{^uint64(0), ^uint64(0), ^uint64(0), ^uint64(0)}}
	benchMaxM1  = U256{w: [4]uint64{^uint64(0) - 1, ^uint64(0), ^uint64(0), ^uint64(0)}}
	bench256b   = U256{w: [4]uint64{0x0123456789abcdef, 0xfedcba9876543210, 0x0f1e2d3c4b5a6978, 0x8000000000000001}}
	bench255a   = U256{w: [4]uint64{0x9e3779b97f4a7c15, 0xbf58476d1ce4e5b9, 0x94d049bb133111eb, 0xd6e8feb86659fd93}}
	bench128    = U256{w: [4]uint64{0xd1b54a32d192ed03, 0xabc98388fb8fac03, 0, 0}}
	bench128Max = U256{w: [4]uint64{^uint64(0), ^uint64(0), 0, 0}}
	benchSink   U256
	benchText   string
)

func TestBenchBaseline(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchSink = benchMax
	}
}

func TestBenchStringMax(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchText = benchMax.String()
	}
	if benchText != "115792089237316195423570985008687907853269984665640564039457584007913129639935" {
		t.Fatalf("String = %s", benchText)
	}
}

func TestBenchFromStringMax(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchSink = U256FromString("115792089237316195423570985008687907853269984665640564039457584007913129639935")
	}
	if !benchSink.Eq(benchMax) {
		t.Fatalf("U256FromString = %s", benchSink.String())
	}
}

// A full 256-bit dividend by a full 256-bit divisor.
func TestBenchDiv256By256(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchSink = bench255a.Div(bench256b)
	}
}

// A full 256-bit dividend by a 128-bit divisor: three quotient words.
func TestBenchDiv256By128(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchSink = benchMax.Div(bench128)
	}
}

func TestBenchMul128x128(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchSink = bench128Max.Mul(bench128Max)
	}
}

// The 512-bit intermediate (2^256-1)*(2^256-2) divided by 2^256-1.
func TestBenchMulDiv(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchSink = MulDiv(benchMax, benchMaxM1, benchMax)
	}
	if !benchSink.Eq(benchMaxM1) {
		t.Fatalf("MulDiv = %s", benchSink.String())
	}
}

// Signed 256-bit operations beside their unsigned counterparts, on the same
// magnitudes; the signed operands are negative where a sign changes the work
// (Mul, Div and Mod take magnitudes and restore the sign).
var (
	benchI255a    = I256{w: bench255a.w}.Rsh(1)
	benchI128     = I256{w: bench128.w}
	benchI128Neg  = I256{w: bench128.w}.Neg()
	benchI128Max  = I256{w: bench128Max.w}.Rsh(1)
	benchI128MaxN = I256{w: bench128Max.w}.Rsh(1).Neg()
	benchU255a    = bench255a.Rsh(1)
	benchISink    I256
	benchBool     bool
)

func TestBenchAddU256(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchSink = benchU255a.Add(bench128)
	}
}

func TestBenchAddI256(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchISink = benchI255a.Add(benchI128)
	}
}

func TestBenchSubU256(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchSink = benchU255a.Sub(bench128)
	}
}

func TestBenchSubI256(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchISink = benchI255a.Sub(benchI128)
	}
}

func TestBenchMulI128x128(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchISink = benchI128Max.Mul(benchI128MaxN)
	}
}

func TestBenchDivI256By128(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchISink = benchI255a.Div(benchI128Neg)
	}
}

func TestBenchModU256By128(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchSink = benchU255a.Mod(bench128)
	}
}

func TestBenchModI256By128(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchISink = benchI255a.Mod(benchI128Neg)
	}
}

func TestBenchLtU256(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchBool = benchU255a.Lt(bench128)
	}
}

func TestBenchLtI256(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchBool = benchI255a.Lt(benchI128)
	}
}

func TestBenchRshI256(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchISink = benchI255a.Rsh(77)
	}
}

func TestBenchCheckBitsI128(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchISink = benchI128MaxN.CheckBits(128)
	}
}

func TestBenchStringI256(t *testing.T) {
	for i := 0; i < benchIters; i++ {
		benchText = benchI255a.String()
	}
}
