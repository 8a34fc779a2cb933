/*
 * Binds each supporting-arm interface to its concrete class, so that callers depend on the
 * interfaces alone. Each call makes a fresh object owned by the caller; the arms are set up
 * separately.
 */
#include "arms/arms_factory.h"

#include "arms/air_operations.h"
#include "arms/building_damage.h"
#include "arms/ew.h"
#include "arms/fire_support.h"

namespace quarn {

std::unique_ptr<FireSupportArm> ArmsFactory::make_fire_support() { return std::make_unique<FireSupport>(); }

std::unique_ptr<EwArm> ArmsFactory::make_ew() { return std::make_unique<ElectronicWarfare>(); }

std::unique_ptr<AirArm> ArmsFactory::make_air() { return std::make_unique<AirOperations>(); }

std::unique_ptr<BattleArm> ArmsFactory::make_building_damage() { return std::make_unique<BuildingDamage>(); }

}  // namespace quarn
