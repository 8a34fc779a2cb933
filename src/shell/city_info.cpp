/*
 * Keeps the texts of the city maps in a constant table and finds rows by a linear search on the
 * id. The table lives as long as the program, so spans, pointers and references to its rows stay
 * valid.
 */
#include "shell/city_info.h"

#include <array>

namespace quarn {

namespace {

constexpr std::array<CityInfo, 3> CITY_INFO{{
    {"manhattan", "曼哈顿中城", "NEW YORK · MANHATTAN MIDTOWN",
     "时代广场 / 中央公园 / 中城摩天楼群\n全球金融与媒体中心，霓虹与玻璃幕墙的钢铁森林。\n"
     "据点增益：时报广场=宣传广播 / 中央公园=园地瞭望"},
    {"tokyo", "东京新宿", "TOKYO · SHINJUKU",
     "歌舞伎町 / 西新宿超高层\n霓虹招牌与密集街区交织的亚洲不夜城。\n"
     "据点增益：新宿站=交通枢纽 / 西新宿=高层通讯"},
    {"sanfrancisco", "旧金山", "SAN FRANCISCO · CALIFORNIA",
     "金融区 / 渔人码头 / 海湾大桥\n海雾、坡道与海湾大桥环绕的港湾城市。\n"
     "据点增益：金融区=资本中心 / 渔人码头=港口补给"},
}};

}  // namespace

std::span<const CityInfo> city_infos() { return CITY_INFO; }

const CityInfo* find_city_info(std::string_view id) {
  for (const CityInfo& row : CITY_INFO) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

const CityInfo& city_info_or_default(std::string_view id) {
  const CityInfo* row = find_city_info(id);
  // The fallback depends on table order: whichever row comes first stands in for unknown ids.
  return row ? *row : CITY_INFO.front();
}

}  // namespace quarn
