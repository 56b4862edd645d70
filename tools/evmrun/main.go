// Command evmrun runs call sequences against a contract on an in-memory EVM
// (go-ethereum's core/vm/runtime) and reports every result as JSON. quarn's
// differential check runs the same sequences on the converted Gno realm and
// compares the two reports.
//
// Input (standard input, one JSON object):
//
//	{"abi": [...compiler ABI...], "bytecode": "hex creation code",
//	 "deployer": "0x...", "block": {"number": N, "timestamp": T, "chainid": C},
//	 "gas": per-call gas limit (0: 30,000,000),
//	 "probes": [{"sig": "totalSupply()", "args": []}, ...],
//	 "sequences": [{"ctor": ["arg", ...],
//	                "calls": [{"from": "0x...", "sig": "f(uint8)", "args": ["66"]}]}]}
//
// Values are text: integers in decimal, booleans true/false, addresses and
// bytes as 0x-prefixed hex, strings as they are. Every sequence starts from an
// empty chain: the deployer deploys the contract (constructor arguments
// appended to the creation code), then the calls run in order; after the
// deployment and after each call every probe (a view call from the deployer,
// usually a public getter) is read.
//
// Output (standard output): {"sequences": [{"deploy": R, "calls": [R, ...]}]}
// where R is {"ok": bool, "values": [...], "revert": {"kind": "error"|"panic"|
// "custom"|"empty"|"other"|"failure", "text": ..., "code": ..., "name": ...},
// "probes": [R without probes, ...]}.
package main

import (
	"encoding/hex"
	"encoding/json"
	"errors"
	"fmt"
	"math/big"
	"os"
	"reflect"
	"strings"

	"github.com/ethereum/go-ethereum/accounts/abi"
	"github.com/ethereum/go-ethereum/common"
	"github.com/ethereum/go-ethereum/core/state"
	"github.com/ethereum/go-ethereum/core/types"
	"github.com/ethereum/go-ethereum/core/vm"
	"github.com/ethereum/go-ethereum/core/vm/runtime"
	"github.com/ethereum/go-ethereum/params"
)

type call struct {
	From string   `json:"from"`
	Sig  string   `json:"sig"`
	Args []string `json:"args"`
}

type sequence struct {
	Ctor  []string `json:"ctor"`
	Calls []call   `json:"calls"`
}

type job struct {
	ABI      json.RawMessage `json:"abi"`
	Bytecode string          `json:"bytecode"`
	Deployer string          `json:"deployer"`
	Block    struct {
		Number    uint64 `json:"number"`
		Timestamp uint64 `json:"timestamp"`
		ChainID   uint64 `json:"chainid"`
	} `json:"block"`
	Gas       uint64     `json:"gas"`
	Probes    []call     `json:"probes"`
	Sequences []sequence `json:"sequences"`
}

type revert struct {
	Kind string `json:"kind"`
	Text string `json:"text,omitempty"`
	Code string `json:"code,omitempty"`
	Name string `json:"name,omitempty"`
}

type result struct {
	OK     bool      `json:"ok"`
	Values []string  `json:"values"`
	Revert *revert   `json:"revert,omitempty"`
	Probes []*result `json:"probes,omitempty"`
}

type seqResult struct {
	Deploy *result   `json:"deploy"`
	Calls  []*result `json:"calls"`
}

func main() {
	var j job
	dec := json.NewDecoder(os.Stdin)
	if err := dec.Decode(&j); err != nil {
		fail("reading the job: %v", err)
	}
	contract, err := abi.JSON(strings.NewReader(string(j.ABI)))
	if err != nil {
		fail("reading the ABI: %v", err)
	}
	code, err := decodeHex(j.Bytecode)
	if err != nil || len(code) == 0 {
		fail("bytecode is not hex or empty")
	}
	methods := map[string]abi.Method{}
	for _, m := range contract.Methods {
		methods[m.Sig] = m
	}
	r := &runner{job: &j, abi: contract, code: code, methods: methods}
	out := struct {
		Sequences []seqResult `json:"sequences"`
	}{Sequences: []seqResult{}}
	for i := range j.Sequences {
		s, err := r.run(&j.Sequences[i])
		if err != nil {
			fail("sequence %d: %v", i, err)
		}
		out.Sequences = append(out.Sequences, s)
	}
	enc := json.NewEncoder(os.Stdout)
	if err := enc.Encode(out); err != nil {
		fail("writing the report: %v", err)
	}
}

func fail(format string, args ...interface{}) {
	fmt.Fprintf(os.Stderr, "evmrun: "+format+"\n", args...)
	os.Exit(2)
}

type runner struct {
	job     *job
	abi     abi.ABI
	code    []byte
	methods map[string]abi.Method
}

func (r *runner) config(st *state.StateDB, from common.Address) *runtime.Config {
	chain := *params.MergedTestChainConfig
	chain.ChainID = new(big.Int).SetUint64(r.job.Block.ChainID)
	gas := r.job.Gas
	if gas == 0 {
		gas = 30_000_000
	}
	return &runtime.Config{
		ChainConfig: &chain,
		Origin:      from,
		BlockNumber: new(big.Int).SetUint64(r.job.Block.Number),
		Time:        r.job.Block.Timestamp,
		GasLimit:    gas,
		State:       st,
	}
}

func (r *runner) run(s *sequence) (seqResult, error) {
	out := seqResult{Calls: []*result{}}
	st, err := state.New(types.EmptyRootHash, state.NewDatabaseForTesting())
	if err != nil {
		return out, err
	}
	deployer := common.HexToAddress(r.job.Deployer)
	ctorArgs, err := packArgs(r.abi.Constructor.Inputs, s.Ctor)
	if err != nil {
		return out, fmt.Errorf("constructor arguments: %v", err)
	}
	input := append(append([]byte{}, r.code...), ctorArgs...)
	_, addr, _, err := runtime.Create(input, r.config(st, deployer))
	out.Deploy = r.outcome(nil, nil, err)
	if !out.Deploy.OK {
		return out, nil
	}
	out.Deploy.Probes = r.probes(st, addr)
	for _, c := range s.Calls {
		res, err := r.call(st, addr, c)
		if err != nil {
			return out, err
		}
		res.Probes = r.probes(st, addr)
		out.Calls = append(out.Calls, res)
	}
	return out, nil
}

func (r *runner) probes(st *state.StateDB, addr common.Address) []*result {
	res := []*result{}
	for _, p := range r.job.Probes {
		if p.From == "" {
			p.From = r.job.Deployer
		}
		got, err := r.call(st, addr, p)
		if err != nil {
			got = &result{Values: []string{}, Revert: &revert{Kind: "failure", Text: err.Error()}}
		}
		res = append(res, got)
	}
	return res
}

func (r *runner) call(st *state.StateDB, addr common.Address, c call) (*result, error) {
	m, ok := r.methods[c.Sig]
	if !ok {
		return nil, fmt.Errorf("no function %s in the ABI", c.Sig)
	}
	args, err := packArgs(m.Inputs, c.Args)
	if err != nil {
		return nil, fmt.Errorf("%s: %v", c.Sig, err)
	}
	input := append(append([]byte{}, m.ID...), args...)
	ret, _, err := runtime.Call(addr, input, r.config(st, common.HexToAddress(c.From)))
	return r.outcome(&m, ret, err), nil
}

// outcome turns a finished call into its report: the decoded results, or
// the class of the revert read from its data.
func (r *runner) outcome(m *abi.Method, ret []byte, err error) *result {
	if err == nil {
		res := &result{OK: true, Values: []string{}}
		if m != nil {
			vals, uerr := m.Outputs.Unpack(ret)
			if uerr != nil {
				return &result{Values: []string{}, Revert: &revert{Kind: "failure", Text: "undecodable results: " + uerr.Error()}}
			}
			for i, v := range vals {
				res.Values = append(res.Values, formatValue(m.Outputs[i].Type, v))
			}
		}
		return res
	}
	res := &result{Values: []string{}}
	if !errors.Is(err, vm.ErrExecutionReverted) {
		res.Revert = &revert{Kind: "failure", Text: err.Error()}
		return res
	}
	res.Revert = classifyRevert(r.abi, ret)
	return res
}

var (
	errorSelector = []byte{0x08, 0xc3, 0x79, 0xa0}
	panicSelector = []byte{0x4e, 0x48, 0x7b, 0x71}
)

func classifyRevert(contract abi.ABI, data []byte) *revert {
	if len(data) == 0 {
		return &revert{Kind: "empty"}
	}
	if len(data) >= 4 {
		sel, body := data[:4], data[4:]
		stringT, _ := abi.NewType("string", "", nil)
		uintT, _ := abi.NewType("uint256", "", nil)
		switch {
		case string(sel) == string(errorSelector):
			if v, err := (abi.Arguments{{Type: stringT}}).Unpack(body); err == nil {
				return &revert{Kind: "error", Text: v[0].(string)}
			}
		case string(sel) == string(panicSelector):
			if v, err := (abi.Arguments{{Type: uintT}}).Unpack(body); err == nil {
				return &revert{Kind: "panic", Code: fmt.Sprintf("0x%x", v[0].(*big.Int))}
			}
		default:
			for name, e := range contract.Errors {
				if string(e.ID[:4]) == string(sel) {
					return &revert{Kind: "custom", Name: name}
				}
			}
		}
	}
	return &revert{Kind: "other", Text: "0x" + hex.EncodeToString(data)}
}

func decodeHex(s string) ([]byte, error) {
	return hex.DecodeString(strings.TrimPrefix(strings.TrimPrefix(s, "0x"), "0X"))
}

var bigT = reflect.TypeOf(&big.Int{})

// packArgs builds the Go values go-ethereum's encoder wants for each
// parameter from the text form and encodes them.
func packArgs(params abi.Arguments, texts []string) ([]byte, error) {
	if len(params) != len(texts) {
		return nil, fmt.Errorf("%d arguments for %d parameters", len(texts), len(params))
	}
	vals := make([]interface{}, len(params))
	for i, p := range params {
		v, err := parseValue(p.Type, texts[i])
		if err != nil {
			return nil, fmt.Errorf("argument %d (%s): %v", i, p.Type.String(), err)
		}
		vals[i] = v
	}
	return params.Pack(vals...)
}

func parseValue(t abi.Type, text string) (interface{}, error) {
	rt := t.GetType()
	switch t.T {
	case abi.IntTy, abi.UintTy:
		n, ok := new(big.Int).SetString(text, 10)
		if !ok {
			return nil, fmt.Errorf("not an integer: %q", text)
		}
		if rt == bigT {
			return n, nil
		}
		v := reflect.New(rt).Elem()
		if t.T == abi.IntTy {
			v.SetInt(n.Int64())
		} else {
			v.SetUint(n.Uint64())
		}
		return v.Interface(), nil
	case abi.BoolTy:
		switch text {
		case "true":
			return true, nil
		case "false":
			return false, nil
		}
		return nil, fmt.Errorf("not a bool: %q", text)
	case abi.AddressTy:
		if !common.IsHexAddress(text) {
			return nil, fmt.Errorf("not an address: %q", text)
		}
		return common.HexToAddress(text), nil
	case abi.StringTy:
		return text, nil
	case abi.BytesTy:
		return decodeHex(text)
	case abi.FixedBytesTy:
		b, err := decodeHex(text)
		if err != nil || len(b) != t.Size {
			return nil, fmt.Errorf("not %d bytes of hex: %q", t.Size, text)
		}
		v := reflect.New(rt).Elem()
		reflect.Copy(v, reflect.ValueOf(b))
		return v.Interface(), nil
	}
	return nil, fmt.Errorf("type %s is not supported", t.String())
}

func formatValue(t abi.Type, v interface{}) string {
	switch t.T {
	case abi.IntTy, abi.UintTy:
		if b, ok := v.(*big.Int); ok {
			return b.String()
		}
		return fmt.Sprint(v)
	case abi.BoolTy:
		return fmt.Sprint(v)
	case abi.AddressTy:
		return strings.ToLower(v.(common.Address).Hex())
	case abi.StringTy:
		return v.(string)
	case abi.BytesTy:
		return "0x" + hex.EncodeToString(v.([]byte))
	case abi.FixedBytesTy:
		rv := reflect.ValueOf(v)
		b := make([]byte, rv.Len())
		reflect.Copy(reflect.ValueOf(b), rv)
		return "0x" + hex.EncodeToString(b)
	}
	return fmt.Sprintf("unsupported:%s", t.String())
}
