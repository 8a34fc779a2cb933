#pragma once

#include <memory>

#include "sim/air_arm.h"
#include "sim/battle_arm.h"
#include "sim/ew_arm.h"
#include "sim/fire_support_arm.h"

namespace quarn {

// Makes the battle's supporting-arms objects; arms not built yet are null.
class ArmsFactory : public BattleArmsFactory {
 public:
  std::unique_ptr<FireSupportArm> make_fire_support() override;
  std::unique_ptr<EwArm> make_ew() override;
  std::unique_ptr<AirArm> make_air() override;
  std::unique_ptr<BattleArm> make_building_damage() override;
};

}  // namespace quarn
