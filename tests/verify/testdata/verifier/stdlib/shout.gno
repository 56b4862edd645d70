// Package verifystd needs gno's standard library ("strings"), so a gno whose
// GNOROOT holds no stdlibs cannot build it.
package verifystd

import "strings"

// Shout upper-cases s.
func Shout(s string) string { return strings.ToUpper(s) + "!" }
