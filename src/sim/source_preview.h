#pragma once

#include <string>

namespace quarn {

struct MunitionDef;
struct OffmapAsset;
struct Unit;

// A checked fire-support source with its munition and mode, before a target is chosen; only ok and
// error on refusal.
struct SourcePreview {
  bool ok = false;
  std::string error;
  std::string source_kind;  // "offmap" or "unit"
  OffmapAsset* asset = nullptr;
  Unit* unit = nullptr;
  std::string kind;  // gun kind
  std::string asset_id;
  std::string asset_name;
  const MunitionDef* def = nullptr;
  std::string mun;
  int rounds = 0;
  double cost = 0;
  std::string stock_key;
  double unit_rounds = 0;
  std::string mode;
  double delay = 0;
  double flight = 0;
  double eta = 0;
  std::string mode_name;
};

}  // namespace quarn
