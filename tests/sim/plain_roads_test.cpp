// The roads file's plain form is read without a JSON document; anything else is left to the general
// reader.

#include "sim/plain_roads.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(PlainRoads, ReadsThePlainFormWhateverTheSpacingAndKeyOrder) {
  const auto roads = read_plain_roads(
      " [ {\"pts\":[[1.5,-2],[3e2, 4.25E-1]],\"t\":4,\"w\":12.5},\n"
      "{ \"w\" : 8 , \"t\" : 0 } , {\"t\":-1.0,\"pts\":[]}, {} ] \n");
  ASSERT_TRUE(roads);
  ASSERT_EQ(roads->size(), 4u);
  EXPECT_EQ((*roads)[0].t, 4);
  EXPECT_EQ((*roads)[0].w, 12.5);
  ASSERT_EQ((*roads)[0].pts.size(), 2u);
  EXPECT_EQ((*roads)[0].pts[0].z, -2.0);
  EXPECT_EQ((*roads)[0].pts[1].x, 300.0);
  EXPECT_EQ((*roads)[0].pts[1].z, 0.425);
  EXPECT_TRUE((*roads)[1].pts.empty());
  EXPECT_EQ((*roads)[2].t, -1);
  // Absent keys keep the defaults, as the general reader gives them.
  EXPECT_EQ((*roads)[3].t, 0);
  EXPECT_EQ((*roads)[3].w, 8.0);
  EXPECT_TRUE(read_plain_roads("[]"));
}

TEST(PlainRoads, LeavesEverythingElseToTheGeneralReader) {
  for (const char* text : {
           "",
           "{}",
           R"([{"t":4,"w":8,"pts":[[0,0]],"name":"Broadway"}])",  // another key
           R"([{"t":4,"t":3}])",                                  // a key twice
           R"([{"t":2.5}])",                                      // not a whole number
           R"([{"t":"4"}])",                                      // not a number
           R"([{"w":08}])",                                       // not JSON's number grammar
           R"([{"w":1e999}])",                                    // not finite
           R"([{"pts":[[0,0,0]]}])",                              // a point of three
           R"([{"pts":[[0,0],]}])",                               // a trailing comma
           R"([5])",                                              // not an object
           R"([{"t":4}] x)",                                      // text after the list
           R"([{"t":4})",                                         // cut short
           R"([{"t\u0031":4}])",                                  // an escaped key
       }) {
    EXPECT_FALSE(read_plain_roads(text)) << text;
  }
}

}  // namespace
}  // namespace quarn
