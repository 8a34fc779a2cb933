#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quarn {

// The HUD's display tables.

struct KindTag {
  std::string_view kind;
  std::string_view tag;
};
// The one-character tag inside a unit's marker, by the type's kind.
inline constexpr std::array<KindTag, 19> KIND_TAG{{
    {"inf", "步"},   {"mg", "机"},    {"atgm", "反"}, {"sniper", "狙"}, {"recon", "侦"},
    {"tank", "装"},  {"ifv", "战"},   {"apc", "运"},  {"atv", "反"},    {"arty", "炮"},
    {"spg", "炮"},   {"mlrs", "火"},  {"aa", "防"},   {"sam", "防"},    {"ew", "电"},
    {"radar", "雷"}, {"drone", "无"}, {"heli", "直"}, {"jet", "飞"},
}};
// "?" for a kind the table lacks.
std::string_view kind_tag(std::string_view kind);

// Veterancy names by rank 0, 1, 2; a rank outside is clamped into the range.
inline constexpr std::array<std::string_view, 3> RANK_NAMES{"新兵", "老兵", "精锐"};
std::string_view rank_name(int rank);


struct AbilityName {
  std::string_view key;
  std::string_view name;
};
// Skill button labels by ability key.
inline constexpr std::array<AbilityName, 5> ABIL_NAMES{{
    {"salvo", "齐射"},
    {"smoke", "烟幕"},
    {"mark", "标记"},
    {"burst", "齐射"},
    {"harden", "规避"},
}};
// The key itself for a key the table lacks.
std::string abil_name(std::string_view key);

// A quick-fire preset of the fire-support panel: munition, fire mode and label, by gun kind.
struct PresetDef {
  std::string_view gun_kind;
  std::string_view mun;
  std::string_view mode;
  std::string_view label;
};
inline constexpr std::array<PresetDef, 10> PRESET_DEFS{{
    {"tube", "HE", "ffe", "高爆·急促"},
    {"tube", "HE", "adjust", "高爆·校射"},
    {"tube", "FRAG", "ffe", "空爆·急促"},
    {"tube", "SMOKE", "ffe", "烟幕"},
    {"tube", "ILLUM", "ffe", "照明"},
    {"tube", "GUIDED", "precision", "制导"},
    {"rocket", "AREA", "ffe", "面积齐射"},
    {"rocket", "AREA", "suppress", "面积压制"},
    {"rocket", "GMLRS", "precision", "GMLRS精确"},
    {"missile", "MISSILE", "precision", "战术导弹"},
}};

// The camera pad's captions in button order.
inline constexpr std::array<std::string_view, 6> CAM_CAPTIONS{"放大", "缩小", "左转", "右转", "俯视", "平视"};

}  // namespace quarn
