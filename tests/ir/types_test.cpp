#include "ir/types.h"

#include <gtest/gtest.h>

#include <string>

#include "ir/print.h"

namespace quarn::ir {
namespace {

TEST(ParseElementaryTypeTest, Names) {
  const std::pair<std::string, std::string> cases[] = {
      {"bool", "bool"},
      {"string", "string"},
      {"address", "address"},
      {"address payable", "address"},
      {"bytes", "bytes"},
      {"bytes1", "bytes1"},
      {"bytes32", "bytes32"},
      {"uint8", "uint8"},
      {"uint", "uint256"},
      {"uint256", "uint256"},
      {"int", "int256"},
      {"int64", "int64"},
      {"fixed128x18", "unknown(\"fixed128x18\")"},
      {"byte", "unknown(\"byte\")"},
      {"uintX", "uint0"},
      {"uint256[]", "uint0"},
      {"bytesX", "bytes"},  // width 0: reads like dynamic bytes
      {"Bool", "unknown(\"Bool\")"},
      {"", "unknown(\"\")"},
  };
  for (const auto& [name, want] : cases) {
    EXPECT_EQ(TypeText(parseElementaryType(name)), want) << name;
  }
}

// The descriptions are the texts the compiler writes (typeString /
// typeIdentifier); lower_types_solc_test.cpp checks them on real output.
TEST(TypeFromDescriptionsTest, Table) {
  struct Case {
    std::string type_string;
    std::string type_identifier;
    std::string want;
  };
  const Case cases[] = {
      {"uint256", "t_uint256", "uint256"},
      {"uint8", "t_uint8", "uint8"},
      {"int_const 42", "t_rational_42_by_1", "int_const"},
      {"int_const -1", "t_rational_minus_1_by_1", "int_const"},
      {"int64", "t_int64", "int64"},
      {"bool", "t_bool", "bool"},
      {"", "t_bool", "bool"},
      {"address payable", "t_address_payable", "address"},
      {"address", "t_address", "address"},
      {"string memory", "t_string_memory_ptr", "string"},
      {"literal_string \"hi\"",
       "t_stringliteral_7624778dedc75f8b322b9fa1632a610d40b85e106c7d9bf0e743a9ce291b9c6f",
       "string"},
      {"bytes memory", "t_bytes_memory_ptr", "bytes"},
      {"bytes32", "t_bytes32", "bytes32"},
      {"struct Token.Info storage ref", "t_struct$_Info_$12_storage", "struct(\"Info\")"},
      {"struct Info memory", "t_struct$_Info_$12_memory_ptr", "struct(\"Info\")"},
      {"enum Pool.State", "t_enum$_State_$3", "enum(\"State\")"},
      {"contract IERC20", "t_contract$_IERC20_$77", "contract(\"IERC20\")"},
      {"bool[] memory", "t_array$_t_bool_$dyn_memory_ptr", "array(bool)"},
      {"bool[][] memory", "t_array$_t_array$_t_bool_$dyn_memory_ptr_$dyn_memory_ptr",
       "array(array(bool))"},
      {"uint256[] memory", "t_array$_t_uint256_$dyn_memory_ptr", "array(uint256)"},
      {"address[] memory", "t_array$_t_address_$dyn_memory_ptr", "array(address)"},
      {"mapping(address => uint256)", "t_mapping$_t_address_$_t_uint256_$",
       "unknown(\"mapping(address => uint256)\")"},
      {"tuple(uint256,bool)", "t_tuple$_t_uint256_$_t_bool_$", "unknown(\"tuple(uint256,bool)\")"},
      // "[]" inside a mapping, tuple or function text does not make an array.
      {"mapping(address => uint256[])", "t_mapping$_t_address_$_t_array$_t_uint256_$dyn_storage_$",
       "unknown(\"mapping(address => uint256[])\")"},
      {"tuple(uint256[] memory,bool[][] memory)", "t_tuple",
       "unknown(\"tuple(uint256[] memory,bool[][] memory)\")"},
      {"function (uint256[] memory) pure", "t_function_internal_pure$",
       "unknown(\"function (uint256[] memory) pure\")"},
      {"Price", "t_userDefinedValueType$_Price_$3", "unknown(\"Price\")"},
      {"  uint64  ", " t_uint64 ", "uint64"},
      {"", "", "unknown(\"\")"},
  };
  for (const auto& c : cases) {
    frontend::TypeDescriptions d{.TypeIdentifier = c.type_identifier, .TypeString = c.type_string};
    EXPECT_EQ(TypeText(typeFromDescriptions(&d)), c.want) << c.type_string;
  }
  EXPECT_EQ(TypeText(typeFromDescriptions(nullptr)), "unknown(\"\")");
  EXPECT_EQ(TypeText(lowerTypeName(nullptr, nullptr)), "unknown(\"\")");
}

// Where a value lives is the tail of its type text; element types and the
// text's other words say nothing about it.
TEST(TypeFromDescriptionsTest, DataLocationFromTheTypeText) {
  struct Case {
    std::string type_string;
    DataLocation want;
  };
  const Case cases[] = {
      {"uint256[] storage ref", DataLocation::Storage},
      {"uint256[] storage pointer", DataLocation::StoragePointer},
      {"uint256[] memory", DataLocation::Memory},
      {"uint256[] calldata", DataLocation::Calldata},
      {"struct Token.Info storage ref", DataLocation::Storage},
      {"struct Info storage pointer", DataLocation::StoragePointer},
      {"bytes memory", DataLocation::Memory},
      {"uint256[2][] storage ref", DataLocation::Storage},
      {"uint256", DataLocation::None},
      {"uint256[3]", DataLocation::None},
      // A mapping stays an unknown type named by its whole text.
      {"mapping(uint256 => uint256[] storage ref)", DataLocation::None},
  };
  for (const auto& c : cases) {
    frontend::TypeDescriptions d{.TypeIdentifier = "", .TypeString = c.type_string};
    TypeRef t = typeFromDescriptions(&d);
    EXPECT_EQ(t.Location, c.want) << c.type_string;
    if (t.ElemType != nullptr) {
      EXPECT_EQ(t.ElemType->Location, DataLocation::None) << c.type_string;
    }
  }
  // The location is no part of the type's identity.
  frontend::TypeDescriptions mem{.TypeIdentifier = "", .TypeString = "uint256[] memory"};
  frontend::TypeDescriptions sto{.TypeIdentifier = "", .TypeString = "uint256[] storage ref"};
  EXPECT_TRUE(typeFromDescriptions(&mem) == typeFromDescriptions(&sto));
}

// The declaration id is read from the compiler's type identifier: the first
// occurrence of the kind's prefix, then the name, then "_$" and the digits.
TEST(DeclIdOfIdentifierTest, Table) {
  struct Case {
    const char* identifier;
    const char* prefix;
    int64_t want;
  };
  const Case cases[] = {
      {"t_struct$_Reserve_$123_storage", "t_struct$_", 123},
      {"t_struct$_Reserve_$123_storage_ptr", "t_struct$_", 123},
      {"t_enum$_Mode_$7", "t_enum$_", 7},
      // An array's element, and the second struct of a mapping is not read.
      {"t_array$_t_struct$_Note_$45_storage_$dyn_storage", "t_struct$_", 45},
      {"t_mapping$_t_struct$_A_$1_$_t_struct$_B_$2_$", "t_struct$_", 1},
      {"t_userDefinedValueType$_Id_$3", "t_userDefinedValueType$_", 3},
      // Underscores and "$" (written "$$$") inside the name.
      {"t_struct$_My_Pair_$99_memory_ptr", "t_struct$_", 99},
      {"t_struct$_a_$$$b_$12_storage", "t_struct$_", 12},
      // Another kind, or no id at all.
      {"t_enum$_Mode_$7", "t_struct$_", 0},
      {"t_uint256", "t_struct$_", 0},
      {"t_struct$_Broken", "t_struct$_", 0},
      {"", "t_enum$_", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeclIdOfIdentifier(c.identifier, c.prefix), c.want) << c.identifier;
  }
}

// Arrays and mappings nest at most 32 levels in one type; a deeper type is
// unknown as a whole. A type text of 100000 "[]" once overflowed the stack.
TEST(TypeNestingTest, DeepTypesBecomeUnknown) {
  auto array_text = [](int levels) {
    std::string s = "uint8";
    for (int i = 0; i < levels; ++i) s += "[]";
    return s;
  };
  auto array_want = [](int levels) {
    std::string s = "uint8";
    for (int i = 0; i < levels; ++i) s = "array(" + s + ")";
    return s;
  };
  for (int levels : {32, 33, 100000}) {
    const std::string text = array_text(levels) + " storage ref";
    frontend::TypeDescriptions d{.TypeIdentifier = "t_array", .TypeString = text};
    const std::string want = levels <= 32 ? array_want(levels) : "unknown(\"" + text + "\")";
    EXPECT_EQ(TypeText(typeFromDescriptions(&d)), want) << levels;
  }

  // The same limit for type-name subtrees: nested ArrayTypeName and Mapping
  // nodes. The declaring node's description names the unknown type.
  auto nested = [](int levels, bool mapping) {
    std::string s = R"({"nodeType":"ElementaryTypeName","name":"uint8"})";
    for (int i = 0; i < levels; ++i) {
      s = mapping
              ? R"({"nodeType":"Mapping","keyType":{"nodeType":"ElementaryTypeName","name":"bool"},"valueType":)" +
                    s + "}"
              : R"({"nodeType":"ArrayTypeName","baseType":)" + s + "}";
    }
    return s;
  };
  frontend::TypeDescriptions outer{.TypeIdentifier = "t_x", .TypeString = "deep"};
  for (bool mapping : {false, true}) {
    for (int levels : {32, 33, 500}) {
      frontend::Ast ast;
      auto node = frontend::DecodeNode(nested(levels, mapping), ast);
      ASSERT_TRUE(node.ok()) << node.error().Message();
      const std::string got = TypeText(lowerTypeName(*node, &outer));
      if (levels > 32) {
        EXPECT_EQ(got, "unknown(\"deep\")") << levels << (mapping ? " mapping" : " array");
      } else {
        EXPECT_EQ(got.rfind(mapping ? "mapping(" : "array(", 0), 0u) << got.substr(0, 40);
      }
    }
  }
}

}  // namespace
}  // namespace quarn::ir
