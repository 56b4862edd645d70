// Package untestedbroken has no tests and does not compile: Twice returns
// a string where it declares an int.
package untestedbroken

// Twice should double n.
func Twice(n int) int { return "twice" }
