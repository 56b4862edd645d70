// Package untested compiles and has no tests.
package untested

// Twice doubles n.
func Twice(n int) int { return 2 * n }
