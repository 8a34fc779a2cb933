/*
 * Feeds JSON match records to parse_online_match_config and checks that a good one is read field
 * by field, that absent fields get defaults, and that a malformed one gives no config but an error
 * text.
 */
#include <gtest/gtest.h>

#include "sim/online_match_config.h"

namespace quarn {
namespace {

TEST(OnlineMatchConfig, ReadsTheServersRecordWithDefaults) {
  const auto full = parse_online_match_config(Json::parse(R"({
    "match_id": "m-9", "you_seat": 1, "tick_ms": 40, "input_delay": 3, "start_at": 1700000000123, "seed": 42,
    "seats": [{"seat": 0, "team": 0, "name": "甲"}, {"seat": 1, "team": 1, "deck": {"veh": []}},
              {"team": 2, "ai": true}]
  })"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->match_id, "m-9");
  EXPECT_EQ(full->you_seat, 1);
  EXPECT_EQ(full->tick_ms, 40);
  EXPECT_EQ(full->input_delay, 3);
  // Milliseconds of this size do not fit in 32 bits, but a double holds them exactly.
  EXPECT_DOUBLE_EQ(full->start_at, 1700000000123.0);
  EXPECT_EQ(full->seed, 42);
  ASSERT_EQ(full->seats.size(), 3u);
  EXPECT_EQ(full->seats[0].name, "甲");
  EXPECT_TRUE(full->seats[1].deck.is_object());
  EXPECT_FALSE(full->seats[2].seat);  // matches no seat number
  EXPECT_TRUE(full->seats[2].ai);

  const auto bare = parse_online_match_config(Json::object());
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->tick_ms, 50);
  EXPECT_EQ(bare->input_delay, 4);
  EXPECT_FALSE(bare->seed);
  EXPECT_TRUE(bare->seats.empty());
}

TEST(OnlineMatchConfig, RefusesMalformedRecords) {
  // Each record after the first breaks a single field: a wrong type, a fraction, a value out of
  // range or a bad seat entry. An absent field gets its default, but a bad one refuses the whole
  // record instead of falling back to that default.
  const char* records[] = {
      R"([])",
      R"({"match_id": 5})",
      R"({"you_seat": 1.5})",
      R"({"tick_ms": 0})",
      R"({"tick_ms": 9})",
      R"({"input_delay": 0})",
      R"({"tick_ms": "50"})",
      R"({"input_delay": -1})",
      R"({"start_at": "soon"})",
      R"({"seed": 1e300})",
      R"({"seats": {}})",
      R"({"seats": [7]})",
      R"({"seats": [{"team": 3}]})",
      R"({"seats": [{"team": 1, "ai": "yes"}]})",
  };
  for (const char* record : records) {
    std::string error;
    EXPECT_FALSE(parse_online_match_config(Json::parse(record), &error)) << record;
    EXPECT_FALSE(error.empty()) << record;
  }
}

}  // namespace
}  // namespace quarn
