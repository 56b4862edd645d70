package solrt

// OrderedMap is a map from strings to values kept in key order (byte-wise),
// standing in for Solidity mappings: its behaviour never depends on hashing,
// and lookups and insertions take logarithmic time. It has no deletion.
// Only Size and Get (and the typed getters) accept a nil map.
type OrderedMap struct {
	root *avlNode
	size int
}

// avlNode is one entry of the AVL tree behind OrderedMap. A leaf has height
// 1; an absent child counts as height 0.
type avlNode struct {
	key    string
	val    interface{}
	height int
	left   *avlNode
	right  *avlNode
}

// NewOrderedMap returns an empty map.
func NewOrderedMap() *OrderedMap {
	return &OrderedMap{}
}

// Size returns the number of entries; 0 for a nil map.
func (m *OrderedMap) Size() int {
	if m == nil {
		return 0
	}
	return m.size
}

// Get returns the value stored under key and true, or nil and false when the
// key is absent or the map is nil.
func (m *OrderedMap) Get(key string) (interface{}, bool) {
	if m == nil {
		return nil, false
	}
	n := m.root
	for n != nil {
		if key < n.key {
			n = n.left
		} else if key > n.key {
			n = n.right
		} else {
			return n.val, true
		}
	}
	return nil, false
}

// Set stores val under key, replacing the value of an existing key.
func (m *OrderedMap) Set(key string, val interface{}) {
	var inserted bool
	m.root, inserted = avlInsert(m.root, key, val)
	if inserted {
		m.size++
	}
}

// GetU256 returns the U256 stored under key, or U256Zero() when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetU256(key string) U256 {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return U256Zero()
	}
	return v.(U256)
}

// SetU256 stores a U256 under key.
func (m *OrderedMap) SetU256(key string, val U256) {
	m.Set(key, val)
}

// GetU64 returns the uint64 stored under key, or 0 when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetU64(key string) uint64 {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return 0
	}
	return v.(uint64)
}

// SetU64 stores a uint64 under key.
func (m *OrderedMap) SetU64(key string, val uint64) {
	m.Set(key, val)
}

// GetU32 returns the uint32 stored under key, or 0 when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetU32(key string) uint32 {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return 0
	}
	return v.(uint32)
}

// SetU32 stores a uint32 under key.
func (m *OrderedMap) SetU32(key string, val uint32) {
	m.Set(key, val)
}

// GetU16 returns the uint16 stored under key, or 0 when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetU16(key string) uint16 {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return 0
	}
	return v.(uint16)
}

// SetU16 stores a uint16 under key.
func (m *OrderedMap) SetU16(key string, val uint16) {
	m.Set(key, val)
}

// GetU8 returns the uint8 stored under key, or 0 when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetU8(key string) uint8 {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return 0
	}
	return v.(uint8)
}

// SetU8 stores a uint8 under key.
func (m *OrderedMap) SetU8(key string, val uint8) {
	m.Set(key, val)
}

// GetI64 returns the int64 stored under key, or 0 when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetI64(key string) int64 {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return 0
	}
	return v.(int64)
}

// SetI64 stores a int64 under key.
func (m *OrderedMap) SetI64(key string, val int64) {
	m.Set(key, val)
}

// GetI32 returns the int32 stored under key, or 0 when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetI32(key string) int32 {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return 0
	}
	return v.(int32)
}

// SetI32 stores a int32 under key.
func (m *OrderedMap) SetI32(key string, val int32) {
	m.Set(key, val)
}

// GetI16 returns the int16 stored under key, or 0 when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetI16(key string) int16 {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return 0
	}
	return v.(int16)
}

// SetI16 stores a int16 under key.
func (m *OrderedMap) SetI16(key string, val int16) {
	m.Set(key, val)
}

// GetI8 returns the int8 stored under key, or 0 when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetI8(key string) int8 {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return 0
	}
	return v.(int8)
}

// SetI8 stores a int8 under key.
func (m *OrderedMap) SetI8(key string, val int8) {
	m.Set(key, val)
}

// GetBool returns the bool stored under key, or false when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetBool(key string) bool {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return false
	}
	return v.(bool)
}

// SetBool stores a bool under key.
func (m *OrderedMap) SetBool(key string, val bool) {
	m.Set(key, val)
}

// GetString returns the string stored under key, or the empty string when the key is
// absent or holds nil. A value of another type makes the assertion panic.
func (m *OrderedMap) GetString(key string) string {
	v, ok := m.Get(key)
	if !ok || v == nil {
		return ""
	}
	return v.(string)
}

// SetString stores a string under key.
func (m *OrderedMap) SetString(key string, val string) {
	m.Set(key, val)
}

// nodeHeight returns the height of n, 0 for an absent node.
func nodeHeight(n *avlNode) int {
	if n == nil {
		return 0
	}
	return n.height
}

// updateHeight recomputes the height of n from its children.
func updateHeight(n *avlNode) {
	l, r := nodeHeight(n.left), nodeHeight(n.right)
	if l > r {
		n.height = l + 1
	} else {
		n.height = r + 1
	}
}

// balanceFactor returns the height of n's left subtree minus its right one.
func balanceFactor(n *avlNode) int {
	return nodeHeight(n.left) - nodeHeight(n.right)
}

// rotateRight lifts y's left child above y and returns the new subtree root.
func rotateRight(y *avlNode) *avlNode {
	x := y.left
	y.left = x.right
	x.right = y
	updateHeight(y)
	updateHeight(x)
	return x
}

// rotateLeft lifts x's right child above x and returns the new subtree root.
func rotateLeft(x *avlNode) *avlNode {
	y := x.right
	x.right = y.left
	y.left = x
	updateHeight(x)
	updateHeight(y)
	return y
}

// avlInsert puts key into the subtree rooted at n and returns the subtree's
// new root and whether a node was added (false when an existing key only got
// a new value).
func avlInsert(n *avlNode, key string, val interface{}) (*avlNode, bool) {
	if n == nil {
		return &avlNode{key: key, val: val, height: 1}, true
	}
	var inserted bool
	if key < n.key {
		n.left, inserted = avlInsert(n.left, key, val)
	} else if key > n.key {
		n.right, inserted = avlInsert(n.right, key, val)
	} else {
		n.val = val
		return n, false
	}
	if !inserted {
		// The shape below did not change, so neither heights nor balance did.
		return n, false
	}
	updateHeight(n)
	b := balanceFactor(n)
	if b > 1 && key < n.left.key {
		return rotateRight(n), true
	}
	if b < -1 && key > n.right.key {
		return rotateLeft(n), true
	}
	if b > 1 && key > n.left.key {
		n.left = rotateLeft(n.left)
		return rotateRight(n), true
	}
	if b < -1 && key < n.right.key {
		n.right = rotateRight(n.right)
		return rotateLeft(n), true
	}
	return n, true
}
