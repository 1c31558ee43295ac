/*
 * Checks that MayMap refuses while a hold is active and that the first Release then reports the
 * deferred map as due once, while a hold with no request ends with nothing due.
 */
#include "platform/view/map_hold.h"

#include <gtest/gtest.h>

namespace platform::view {
namespace {

TEST(MapHold, AMapAskedForDuringTheHoldGoesOutOnceAtItsEnd) {
  MapHold hold;
  EXPECT_TRUE(hold.MayMap()) << "nothing held: the map goes out at once";
  EXPECT_FALSE(hold.Release()) << "no map was deferred";

  hold.Hold();
  EXPECT_FALSE(hold.MayMap());
  // A second request in the same hold still leaves only one map due at the release.
  EXPECT_FALSE(hold.MayMap());
  EXPECT_TRUE(hold.Release()) << "the deferred map is due";
  EXPECT_FALSE(hold.Release()) << "a second end (the time limit after the load) maps no more";
  EXPECT_TRUE(hold.MayMap());
}

TEST(MapHold, AHoldWithNoMapAskedForEndsWithNothingDue) {
  MapHold hold;
  hold.Hold();
  EXPECT_FALSE(hold.Release());
  EXPECT_TRUE(hold.MayMap());
}

}  // namespace
}  // namespace platform::view
