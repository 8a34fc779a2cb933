/*
 * Builds ground vehicle models and holds them against a table of expected figures: the builder
 * chosen, the node tree, turret and barrel pivots, axles, overall size, mounts and movement. Tree,
 * pivots and size are read below the "content" node, in the frame before the model is scaled to
 * its footprint, so the table does not depend on a unit's dimensions. The tree, mount and
 * tick_view tests loop over the same table; the others compare variants, try ids that the table
 * does not know and look at the scale itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "model_probe.h"
#include "model_rows.h"
#include "models/unit_accessories.h"
#include "models/unit_materials.h"
#include "models/unit_models.h"

namespace quarn {
namespace {

using testing_models::child_names;
using testing_models::row;

constexpr double PI = std::numbers::pi;
// Passed to tick_view as the aim when there is no target to turn to.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

Node3D& content_of(UnitModel& model) { return *dynamic_cast<Node3D*>(model.find_child("content")); }

// The box of every vertex below `content`, in its frame, accessories left out: the model's size
// before the fit.
Aabb model_box(UnitModel& model) {
  // The box starts empty and not at the origin, so it holds just the vertices met. At least one
  // vertex is needed, or there is nothing to return.
  std::optional<Aabb> box;
  testing_models::each_mesh_below(content_of(model), [&](const MeshInstance3D& drawn, const glm::mat4& frame) {
    // Accessories carry the "acc_id" meta and must not count, or a model's size would change with
    // what is hung on it.
    if (drawn.has_meta("acc_id")) return;
    for (std::size_t s = 0; s < drawn.mesh->surface_count(); ++s) {
      for (const glm::vec3& p : drawn.mesh->surface(s).positions) {
        const Aabb point{glm::vec3(frame * glm::vec4(p, 1.0f)), glm::vec3(0.0f)};
        box = box ? box->merged(point) : point;
      }
    }
  });
  return *box;
}

// The names of a node's children other than accessory mounts.
std::set<std::string> parts_of(const Node& node) {
  // Being a set, it folds children of the same name into one: four axles appear as a single
  // "axle", so their number has to be checked apart.
  std::set<std::string> names;
  for (const std::string& name : child_names(node)) {
    if (!name.starts_with("mount_")) names.insert(name);
  }
  return names;
}

// One row of expectations; an empty turret or barrel means that the model must not have that part.
// Turret and axle positions are in the frame of the content, the barrel's in that of the turret:
// for us_tank the barrel pivot lies at y 1.84 + 0.46 = 2.30 and z 0.35 + 1.62 = 1.97 in the
// content.
struct GroundCase {
  const char* id;
  const char* arch;
  const char* builder;
  glm::vec3 size;  // length, width, height before the fit; NONE where no overall figure is given
  std::optional<glm::vec3> turret;
  // The turret's stop in radians. PI lies beyond the aim used in the tick_view test, so it stops
  // nothing there; rows without a turret hold it unread.
  double limit;
  std::optional<glm::vec3> barrel;
  double recoil;
  std::vector<float> axles;  // z of each axle
  // Radius and also height of the axle's centre, which puts the lowest point of the wheels at y =
  // 0. It is 0 in rows without axles, where it is not read.
  float axle_r;
  std::set<std::string> turret_parts;
  std::set<std::string> barrel_parts;
  std::set<std::string> extra_hull_parts;
};

// Marks a size that is not compared, since a comparison with NaN would fail; the heights of ru_apc
// and ru_apc2 use it.
const float NO = std::numeric_limits<float>::quiet_NaN();

const std::vector<GroundCase>& ground_cases() {
  const std::set<std::string> turret = {"turret_mesh", "detail_turret"};
  const std::set<std::string> gun = {"turret_mesh", "detail_turret", "barrel"};
  static const std::vector<GroundCase> cases = {
      {"us_tank", "tank", "_tank_us", {10.69f, 3.55f, 5.02f}, glm::vec3(0, 1.84f, 0.35f), PI, glm::vec3(0, 0.46f, 1.62f),
       0.42, {}, 0, gun, {"barrel_mesh", "detail_m1"}, {}},
      {"us_tank2", "tank", "_tank_us", {10.69f, 3.60f, 5.02f}, glm::vec3(0, 1.84f, 0.35f), PI, glm::vec3(0, 0.46f, 1.62f),
       0.42, {}, 0, gun, {"barrel_mesh", "detail_m1"}, {}},
      {"us_ifv", "ifv", "_bradley", {7.19f, 3.46f, 4.16f}, glm::vec3(0, 1.78f, 0.5f), PI, glm::vec3(0, 0.34f, 0.8f), 0.22,
       {}, 0, gun, {"barrel_mesh", "detail_bradley"}, {}},
      {"us_recon", "ifv", "_bradley", {7.19f, 3.46f, 4.16f}, glm::vec3(0, 1.78f, 0.5f), PI, glm::vec3(0, 0.34f, 0.8f),
       0.22, {}, 0, gun, {"barrel_mesh", "detail_bradley"}, {}},
      {"us_apc2", "apc", "_m113", {5.50f, 3.22f, 2.54f}, glm::vec3(0.5f, 2.12f, 0.35f), PI, std::nullopt, 0.3, {}, 0,
       turret, {}, {}},
      {"us_atv", "atv", "_m901", {5.50f, 3.22f, 4.32f}, glm::vec3(0, 2.12f, -0.15f), PI, std::nullopt, 0.3, {}, 0,
       {"turret_mesh", "detail_turret", "detail_itv"}, {}, {}},
      {"us_apc", "apc", "_stryker", {7.18f, 3.00f, 3.34f}, glm::vec3(0, 1.8f, 0.45f), PI, glm::vec3(0, 0.62f, 0.42f), 0.12,
       {-2.55f, -1.5f, 0.95f, 2.1f}, 0.53f, gun, {"barrel_mesh", "detail_barrel"}, {}},
      {"us_aa", "aa", "_avenger", {4.83f, 2.81f, 2.86f}, glm::vec3(0, 1.62f, -1.0f), PI, std::nullopt, 0.3,
       {-1.45f, 1.55f}, 0.44f, turret, {}, {}},
      {"us_ew", "ew", "_tlq17", {4.83f, 2.81f, 3.74f}, std::nullopt, PI, std::nullopt, 0.3, {-1.45f, 1.55f}, 0.44f, {}, {},
       {"hull_ew"}},
      {"us_arty", "spg", "_m109", {11.54f, 3.55f, 5.26f}, glm::vec3(0, 1.88f, -0.55f), PI, glm::vec3(0, 0.92f, 1.85f),
       0.55, {}, 0, gun, {"barrel_mesh", "detail_m109"}, {}},
      {"us_mlrs", "mlrs", "_himars", {7.31f, 2.77f, 3.62f}, glm::vec3(0, 1.42f, -1.55f), 1.15, std::nullopt, 0.3,
       {-2.65f, -1.25f, 2.55f}, 0.56f, turret, {}, {}},
      {"us_sam", "sam", "_patriot", {8.83f, 3.01f, 5.34f}, glm::vec3(0, 1.16f, -1.55f), 1.3, std::nullopt, 0.3,
       {-1.95f, 1.75f}, 0.52f, turret, {}, {}},
      {"us_cbr", "radar", "_tpq53", {6.66f, 3.98f, 5.64f}, glm::vec3(0, 1.14f, -1.25f), PI, std::nullopt, 0.3,
       {-1.55f, 1.55f}, 0.5f, turret, {}, {}},
      {"ru_tank", "tank", "_tank_ru", {9.60f, 3.45f, 4.46f}, glm::vec3(0, 1.66f, 0.15f), PI, glm::vec3(0, 0.48f, 1.36f),
       0.38, {}, 0, gun, {"barrel_mesh", "detail_ru_tank"}, {}},
      {"ru_tank2", "tank", "_tank_ru", {9.60f, 3.45f, 4.46f}, glm::vec3(0, 1.66f, 0.15f), PI, glm::vec3(0, 0.48f, 1.36f),
       0.38, {}, 0, gun, {"barrel_mesh", "detail_ru_tank"}, {}},
      {"ru_ifv", "ifv", "_bmp3", {7.42f, 3.23f, 3.64f}, glm::vec3(0, 1.64f, 0.4f), PI, glm::vec3(0, 0.28f, 0.76f), 0.22,
       {}, 0, gun, {"barrel_mesh", "detail_bmp"}, {}},
      {"ru_atv", "ifv", "_bmp3", {7.42f, 3.23f, 3.64f}, glm::vec3(0, 1.64f, 0.4f), PI, glm::vec3(0, 0.28f, 0.76f), 0.22,
       {}, 0, gun, {"barrel_mesh", "detail_bmp"}, {}},
      {"ru_apc", "apc", "_btr82", {6.30f, 2.92f, NO}, glm::vec3(0, 1.66f, 0.35f), PI, glm::vec3(0, 0.3f, 0.8f), 0.18,
       {-2.45f, -1.35f, 1.35f, 2.45f}, 0.5f, gun, {"barrel_mesh", "detail_btr"}, {}},
      {"ru_apc2", "apc", "_mtlb", {6.66f, 3.10f, NO}, std::nullopt, PI, std::nullopt, 0.3, {}, 0, {}, {}, {}},
      {"ru_spg", "spg", "_spg_ru", {10.63f, 3.45f, 4.72f}, glm::vec3(0, 1.72f, -0.35f), PI, glm::vec3(0, 0.8f, 1.4f), 0.5,
       {}, 0, gun, {"barrel_mesh", "detail_spg"}, {}},
      {"ru_arty", "spg", "_spg_ru", {10.13f, 3.45f, 4.72f}, glm::vec3(0, 1.72f, -0.35f), PI, glm::vec3(0, 0.8f, 1.4f), 0.5,
       {}, 0, gun, {"barrel_mesh", "detail_spg"}, {}},
      {"ru_mlrs", "mlrs", "_bm30", {7.64f, 2.94f, 3.57f}, glm::vec3(0, 1.5f, -1.5f), 1.2, std::nullopt, 0.3,
       {-3.2f, -2.1f, 1.25f, 2.35f}, 0.56f, turret, {}, {}},
      {"ru_aa", "aa", "_tor", {6.77f, 3.40f, 3.73f}, glm::vec3(0, 1.78f, 0.15f), PI, std::nullopt, 0.3, {}, 0, turret, {},
       {}},
      {"ru_spaa", "aa", "_pantsir", {7.38f, 2.79f, 3.31f}, glm::vec3(0, 1.5f, -1.15f), PI, glm::vec3(0, 0.72f, 0.7f), 0.15,
       {-2.65f, -1.55f, 1.65f, 2.75f}, 0.54f, gun, {"barrel_mesh"}, {}},
      {"ru_cbr", "radar", "_radar_ru", {7.0f, 2.75f, 4.06f}, glm::vec3(0, 1.5f, -1.2f), PI, std::nullopt, 0.3,
       {-2.2f, -1.05f, 1.75f, 2.85f}, 0.54f, turret, {}, {}},
      {"ru_ew", "ew", "_ew_ru", {7.13f, 2.75f, 4.4f}, std::nullopt, PI, std::nullopt, 0.3, {-2.5f, -1.4f, 1.6f, 2.7f},
       0.54f, {}, {}, {}},
  };
  return cases;
}

// The whole table gets the same footprint: the figures compared are taken before the fit, so the
// numbers here do not matter to them.
std::unique_ptr<UnitModel> build(const GroundCase& c) { return UnitModels::build(row(c.id, c.arch, 3.0, 2.5, 7.0), 3.2); }

// Every ground id: its builder, node tree and flags, pivots, limits, recoil, axles and its size before
// the fit (guns and antennas included) within 3 % of the stated overall size.
TEST(GroundModels, EachIdHasItsTreePivotsLimitsAxlesAndSize) {
  for (const GroundCase& c : ground_cases()) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(UnitModels::base_builder(row(c.id, c.arch)).name, c.builder);
    auto model = build(c);
    ASSERT_TRUE(model);
    Node3D& content = content_of(*model);
    std::set<std::string> hull = {"hull", "detail_hull"};
    hull.insert(c.extra_hull_parts.begin(), c.extra_hull_parts.end());
    if (c.turret) hull.insert("turret");
    for (std::size_t i = 0; i < c.axles.size(); ++i) hull.insert("axle");
    EXPECT_EQ(parts_of(content), hull);
    EXPECT_FALSE(model->is_air || model->is_heli || model->is_inf);
    EXPECT_TRUE(model->spin_nodes.empty());

    EXPECT_EQ(model->has_turret, c.turret.has_value());
    if (c.turret) {
      ASSERT_TRUE(model->turret);
      EXPECT_EQ(model->turret->position, *c.turret);
      EXPECT_DOUBLE_EQ(model->turret_limit, c.limit);
      EXPECT_EQ(parts_of(*model->turret), c.turret_parts);
    }
    EXPECT_EQ(model->barrel.get() != nullptr, c.barrel.has_value());
    EXPECT_DOUBLE_EQ(model->recoil_len, c.recoil);
    if (c.barrel) {
      EXPECT_EQ(model->barrel_rest, *c.barrel);
      EXPECT_EQ(parts_of(*model->barrel), c.barrel_parts);
    }
    ASSERT_EQ(model->axles.size(), c.axles.size());
    for (std::size_t i = 0; i < c.axles.size(); ++i) {
      const AxleEntry& axle = model->axles[i];
      EXPECT_DOUBLE_EQ(axle.r, c.axle_r);
      EXPECT_FLOAT_EQ(axle.node->position.z, c.axles[i]);
      EXPECT_FLOAT_EQ(axle.node->position.y, c.axle_r);
      EXPECT_EQ(parts_of(*axle.node), std::set<std::string>{"wheels"});
    }

    const Aabb box = model_box(*model);
    // Put into the table's order of length, width and height: the models lie along z, spread in x
    // and stand up in y.
    const glm::vec3 measured(box.size.z, box.size.x, box.size.y);
    // The tolerance follows the figure: 3 % of us_tank's length of 10.69 allows about 0.32 either
    // way.
    for (int k = 0; k < 3; ++k) {
      if (std::isnan(c.size[k])) continue;
      EXPECT_NEAR(measured[k], c.size[k], 0.03f * c.size[k]) << "length, width, height"[0] << k;
    }
  }
}

// Each mount lies on the model, so that an accessory hung on it sits on the vehicle.
TEST(GroundModels, MountsLieOnTheirModels) {
  for (const GroundCase& c : ground_cases()) {
    SCOPED_TRACE(c.id);
    auto model = build(c);
    const Aabb box = model_box(*model);
    const std::vector<MountSpec>& specs = UnitAccessories::mount_specs(c.id);
    // Mounts on a turret have no place on a model without one, so those specs are taken off the
    // expected count.
    std::size_t turret_rows = 0;
    for (const MountSpec& spec : specs) turret_rows += spec.parent == "turret" ? 1 : 0;
    EXPECT_EQ(model->mounts.size(), specs.size() - (c.turret ? 0 : turret_rows));
    for (const MountEntry& mount : model->mounts) {
      glm::mat4 frame = mount.node->transform();
      // A turret mount is placed relative to the turret, so its frame is brought into that of the
      // content, where the box was measured.
      if (mount.parent == "turret") frame = model->turret->transform() * frame;
      const glm::vec3 at(frame[3]);
      // The margin of 0.06 lets a mount sit on the surface or just outside it.
      const glm::vec3 lo = box.position - glm::vec3(0.06f);
      const glm::vec3 hi = box.position + box.size + glm::vec3(0.06f);
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(at, lo)) && glm::all(glm::lessThanEqual(at, hi)))
          << mount.id << " at " << at.x << " " << at.y << " " << at.z;
    }
  }
}

std::size_t triangles_of(const Node& parent, const char* name) {
  const auto* drawn = dynamic_cast<const MeshInstance3D*>(parent.find_child(name));
  return drawn && drawn->mesh ? drawn->mesh->triangle_count() : 0;
}

TEST(GroundModels, VariantsDifferWhereTheirFlagsSay) {
  auto m1 = UnitModels::build(row("us_tank", "tank"), 3.2);
  auto sep = UnitModels::build(row("us_tank2", "tank"), 3.2);
  EXPECT_GT(triangles_of(content_of(*sep), "hull"), triangles_of(content_of(*m1), "hull"));
  EXPECT_GT(triangles_of(content_of(*sep), "detail_hull"), triangles_of(content_of(*m1), "detail_hull"));
  EXPECT_GT(triangles_of(*sep->turret, "detail_turret"), triangles_of(*m1->turret, "detail_turret"));

  auto m2 = UnitModels::build(row("us_ifv", "ifv"), 3.2);
  auto m3 = UnitModels::build(row("us_recon", "ifv"), 3.2);
  // More triangles in the turret mesh and equal counts in the two detail meshes pin the difference
  // between these variants to the turret itself.
  EXPECT_GT(triangles_of(*m3->turret, "turret_mesh"), triangles_of(*m2->turret, "turret_mesh"));
  EXPECT_EQ(triangles_of(content_of(*m3), "detail_hull"), triangles_of(content_of(*m2), "detail_hull"));
  EXPECT_EQ(triangles_of(*m3->turret, "detail_turret"), triangles_of(*m2->turret, "detail_turret"));

  auto t90 = UnitModels::build(row("ru_tank", "tank"), 3.2);
  auto t72 = UnitModels::build(row("ru_tank2", "tank"), 3.2);
  EXPECT_GT(triangles_of(*t90->turret, "turret_mesh"), triangles_of(*t72->turret, "turret_mesh"));
  EXPECT_EQ(triangles_of(*t90->barrel, "barrel_mesh"), triangles_of(*t72->barrel, "barrel_mesh"));

  // These two have different lengths in the table, 10.63 and 10.13, yet the detail meshes compared
  // here must have equal triangle counts.
  auto msta = UnitModels::build(row("ru_spg", "spg"), 3.2);
  auto arty = UnitModels::build(row("ru_arty", "spg"), 3.2);
  EXPECT_EQ(triangles_of(*msta->turret, "detail_turret"), triangles_of(*arty->turret, "detail_turret"));
  EXPECT_EQ(triangles_of(*msta->barrel, "detail_spg"), triangles_of(*arty->barrel, "detail_spg"));
}

// Ids that only the arch names get the family's fallback builder and no detail.
TEST(GroundModels, UnnamedIdsGetTheFallbackBuilderWithoutDetail) {
  // The fallback follows the arch and can differ from a named id of the same arch: xx_aa gets
  // "_pantsir" although ru_aa is built by "_tor".
  const struct {
    const char* id;
    const char* arch;
    const char* builder;
  } cases[] = {{"xx_apc", "apc", "_m113"},  {"xx_aa", "aa", "_pantsir"}, {"xx_sam", "sam", "_patriot"},
               {"ru_xx", "tank", "_tank_ru"}, {"xx_ifv", "ifv", "_bradley"}, {"ru_radar", "radar", "_radar_ru"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(UnitModels::base_builder(row(c.id, c.arch)).name, c.builder);
    auto model = UnitModels::build(row(c.id, c.arch), 3.2);
    const std::set<std::string> parts = parts_of(content_of(*model));
    EXPECT_TRUE(parts.count("hull"));
    EXPECT_FALSE(parts.count("detail_hull"));
    if (model->turret) {
      EXPECT_FALSE(parts_of(*model->turret).count("detail_turret"));
    }
  }
}

TEST(GroundModels, TheRadarArraySetsTheTpqFit) {
  auto tpq = UnitModels::build(row("us_cbr", "radar", 2.5, 3.4, 6.0), 3.2);
  Node3D& content = content_of(*tpq);
  // The width of the widest wheel mesh, as a measure of the vehicle without its array. It must be
  // about 2.87 against 3.98 for the whole model in the table, so the array is what sticks out.
  const float wheels = [&] {
    float widest = 0.0f;
    for (const AxleEntry& axle : tpq->axles) {
      const auto* mesh = dynamic_cast<MeshInstance3D*>(axle.node->find_child("wheels"))->mesh.get();
      widest = std::max(widest, mesh->aabb().size.x);
    }
    return widest;
  }();
  EXPECT_NEAR(wheels, 2.87f, 0.03f * 2.87f);
  const double s = content.scale.x;
  // The target width is 2.5 * 3.2 = 8.0, so the scale comes to about 8.0 / 3.98 = 2.01. A fit to
  // the wheels would give 8.0 / 2.87 = 2.79 and a model about 11.1 wide.
  EXPECT_NEAR(model_box(*tpq).size.x * s, 2.5 * 3.2, 1e-3) << "the fit fills the width with the array";

  // With equal footprints the tank shrinks more than the MT-LB: its gun, drums and antennas count.
  auto tank = UnitModels::build(row("ru_tank", "tank", 3.0, 2.5, 7.0), 3.2);
  auto mtlb = UnitModels::build(row("ru_apc2", "apc", 3.0, 2.5, 7.0), 3.2);
  // In the table the tank measures 9.60 by 3.45 and the MT-LB 6.66 by 3.10, so the same footprint
  // leaves the tank the smaller scale.
  EXPECT_LT(content_of(*tank).scale.x, content_of(*mtlb).scale.x);
}

// An aim 1.5 rad to the side: launchers with a limit stop there while turrets follow; barrels recoil
// by their lengths; only the wheeled models roll.
TEST(GroundModels, TickViewTurnsRecoilsAndRolls) {
  for (const GroundCase& c : ground_cases()) {
    SCOPED_TRACE(c.id);
    auto model = build(c);
    // 40 steps of 0.1 make 4 s, time enough for the turrets in the table to reach the aim or their
    // stop.
    for (int i = 0; i < 40; ++i) model->tick_view(0.1, 1.5, 8.0, 0.0);
    if (c.turret) {
      // us_mlrs with its limit of 1.15 ends at 1.15, while a tank with PI ends at the aim of 1.5.
      EXPECT_NEAR(model->cur_turret, std::min(1.5, c.limit), 1e-6);
      EXPECT_NEAR(model->turret->rotation.y, std::min(1.5, c.limit), 1e-6);
    } else {
      EXPECT_EQ(model->cur_turret, 0.0);
    }
    // Models without axles have nothing to check here; on the others the 40 steps at a speed of 8
    // must have turned the axles about x.
    for (const AxleEntry& axle : model->axles) EXPECT_GT(std::abs(axle.node->rotation.x), 0.0f);
    if (c.barrel) {
      // A recoil of 1 is the full kick: us_tank's barrel goes from its rest at 1.62 back by 0.42
      // to 1.20 in a single step.
      model->tick_view(0.1, NONE, 0.0, 1.0);
      EXPECT_NEAR(model->barrel->position.z, c.barrel->z - c.recoil, 1e-5);
    }
  }
}

}  // namespace
}  // namespace quarn
