/*
 * A trivially true test, showing that the test program builds and runs.
 */
#include <gtest/gtest.h>
TEST(Smoke, Builds) { EXPECT_EQ(1 + 1, 2); }
