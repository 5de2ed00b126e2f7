/*
 * Checks that JSON text over a size or nesting limit is refused with the reason left in a string,
 * and that text within both limits parses normally.
 */
#include <gtest/gtest.h>

#include "engine/content/BoundedJson.h"

using eng::JsonNesting;
using eng::ParseBoundedJson;

TEST(BoundedJsonTest, MeasuresNestingOutsideStringsAndRefusesPastTheLimits) {
    EXPECT_EQ(JsonNesting("1", 10), 0);
    EXPECT_EQ(JsonNesting(R"({"a":[1,{"b":[]}]})", 10), 4);
    EXPECT_EQ(JsonNesting(R"({"a":"[[[[\"[[[["})", 10), 1) << "brackets inside text, escaped quotes too";
    // One past the limit is enough to signal excess, so the remaining brackets need not be
    // counted.
    EXPECT_EQ(JsonNesting(std::string(1000000, '['), 8), 9) << "stops soon after the limit";

    const eng::JsonLimits limits{64, 3};
    std::string why;
    auto ok = ParseBoundedJson(R"({"a":[{"b":1}]})", limits, why);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ((*ok)["a"][0]["b"], 1);
    // Object, array, array, object: four levels against three allowed.
    EXPECT_FALSE(ParseBoundedJson(R"({"a":[[{"b":1}]]})", limits, why));
    EXPECT_EQ(why, "nested deeper than 3 levels");
    EXPECT_FALSE(ParseBoundedJson("[" + std::string(70, ' ') + "]", limits, why));
    EXPECT_EQ(why, "72 bytes is more than the 64 allowed");
    EXPECT_FALSE(ParseBoundedJson("{not json", limits, why));
    EXPECT_EQ(why, "not JSON");
}
