/*
 * Walks the full truth table of developer_tools_enabled: either flag alone must turn the tools on,
 * and just the case with both flags false may leave them off.
 */
#include "core/developer_tools.hpp"

#include <gtest/gtest.h>

namespace quillora {
namespace {

TEST(DeveloperToolsTest, OnlyTheTestBuildOrAnAutomatedRunGetsThem) {
  const struct {
    bool test_build, automation, expected;
  } cases[] = {
      {false, false, false},  // the program as shipped
      {false, true, true},
      {true, false, true},
      {true, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(developer_tools_enabled(c.test_build, c.automation), c.expected)
        << "test build " << c.test_build << ", automation " << c.automation;
  }
}

}  // namespace
}  // namespace quillora
