package getters

import (
	"strconv"
	"testing"
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

func TestEveryPublicVariableKeepsAGetter(cur realm, t *testing.T) {
	deployerAddr := address("g1deployer0000000000000000000000000000000")
	deployer = deployerAddr
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	Init(cross(cur), n(9))
	for _, c := range []struct {
		name string
		got  string
		want string
	}{
		{"map", Map(), "1"},
		{"Map", Map_2(), "2"},
		{"init", Init_2(), "9"},
		{"function Total", Total(), "5"},
		{"total", Total_2(), "0"},
	} {
		if c.got != c.want {
			t.Errorf("getter of %s = %s, want %s", c.name, c.got, c.want)
		}
	}
}
