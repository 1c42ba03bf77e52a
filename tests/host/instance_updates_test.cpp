/*
 * Tests the instance update log: each call through the LWInstUpdate function from
 * InstanceUpdateLog::function() is recorded with its class name and instance pointer, in call
 * order.
 */
#include <optional>

#include <gtest/gtest.h>

#include <host/instance_updates.h>

#include "host_fixture.h"

namespace host {
namespace {

using testing::HostTest;

class InstanceUpdatesTest : public HostTest {};

TEST_F(InstanceUpdatesTest, LogsClassAndInstanceOfEveryCall) {
  int first = 0, second = 0;
  LWInstUpdate *update = InstanceUpdateLog::function();
  update("NodeHandler", &first);
  // A null class name is stored as nullopt; count totals calls per instance across classes, so
  // first gives 2.
  update(nullptr, &second);
  update("ShaderHandler", &first);

  std::vector<InstanceUpdateRecord> records = host().instanceUpdates().records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].className, "NodeHandler");
  EXPECT_EQ(records[0].instance, &first);
  EXPECT_EQ(records[1].className, std::nullopt);
  EXPECT_EQ(records[1].instance, &second);
  EXPECT_EQ(host().instanceUpdates().count(&first), 2u);
  EXPECT_EQ(host().instanceUpdates().count(&second), 1u);
}

}  // namespace
}  // namespace host
