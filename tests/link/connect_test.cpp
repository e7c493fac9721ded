// Finding the brick, connecting and disconnecting, and the toolbar's link state.
#include "linktest.h"

using brick::ls;

namespace {

TEST_F(LinkTest, PlaceholderConnect) {}

} // namespace
