#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "models/mb.h"
#include "models/palette.h"
#include "models/unit_model.h"

namespace quarn {

class Mesh;
struct UnitType;

// The procedural unit models: one template per distinct type appearance, built once for the process
// and cloned for every unit, the registration and part routines the builders share, and the builders
// with their detail passes.
class UnitModels {
 public:
  // The metadata the clone carries over and rebuilds every reference to a moving part from.
  static constexpr std::string_view META_KEYS[] = {"type_id",  "base",     "spin_axis",  "spin_speed",   "spin_var",
                                                   "axle_r",   "mount_id", "mount_tags", "mount_parent", "acc_id"};

  // A base builder or detail routine as the dispatch names it.
  using Routine = std::function<void(UnitModel& root, Node3D& content, const glm::vec4& base)>;
  struct Builder {
    std::string name;
    Routine run;
  };
  struct Detail {
    std::string name;
    std::string base_builder;  // the base builder whose parts it decorates
    Routine run;
  };

  // A clone of the template for the type at unit scale `us`, built on first request.
  static std::unique_ptr<UnitModel> build(const UnitType& t, double us);
  // The cache key: id, arch, the scale snapped to 0.001, colour, w, h, d, joined with "|".
  static std::string template_key(const UnitType& t, double us);
  // The base builder by arch, then id (a missing arch counts as "inf").
  static Builder base_builder(const UnitType& t);
  // The detail routine of an id; nothing for an id without one.
  static std::optional<Detail> detail_routine(std::string_view id);
  // Fits `content` to the roster footprint: uniform scale and offset so that the model stands on
  // y = 0, centred in x and z, fills the footprint in its tighter direction and is never taller than
  // 1.55 x H. Helicopter rotors are left out of the box. A size or scale at or below 0 counts as
  // missing (6, 3, 8 and 3.2).
  static void _finish(UnitModel& root, Node3D& content, const UnitType& t, double us);

  // ---- Registration routines of the builders.
  static Node3D* _turret_node(UnitModel& root, Node3D& content, const glm::vec3& position,
                              double limit = std::numbers::pi);
  static Node3D* _barrel_node(UnitModel& root, Node3D& turret, const MB& builder, const glm::vec3& position,
                              double recoil = 0.35);
  // Two wheel_x wheels at x = +-half_track with their stubs, on a node `axle` at (0, y, z).
  static Node3D* _wheel_axle(Node3D& parent, UnitModel& root, float z, float half_track, float r, float width,
                             float y, const glm::vec4& hub, const glm::vec4& tyre);
  static void _add_spin(UnitModel& root, Node3D& node, const glm::vec3& axis, double speed, bool variable = false);
  // The builder's triangles as a mesh instance under `parent`, casting shadows.
  static MeshInstance3D* _add(Node3D& parent, const MB& builder, std::string name = "part");
  // One triangle-list surface with the unit material, each vertex's custom vec4 its position in the
  // model's frame (`to_model` carries the builder's frame there); see triangle_mesh.
  static std::shared_ptr<Mesh> _mesh_of(const MB& builder, const glm::mat4& to_model = glm::mat4(1.0f));

  // ---- Shared part routines.
  static void _rotor_blades(MB& b, float span, float width, const glm::vec4& colour, const glm::vec4& tip,
                            int blades = 4);
  static void mb_blade(MB& b, float length, float width, const glm::vec4& colour, const glm::vec4& tip, float angle);
  static void _det_rotor_hub(Node3D& hub, const Palette& P, float h, int n, float length);
  static glm::vec3 V3_mirror(float x, float y, float z, float sx) { return {x * sx, y, z}; }

  // ---- Detail primitives.
  static void _d_pads(MB& b, float x0, float x1, float y, float z0, float z1, int n, float th, float pad,
                      const glm::vec4& colour, const glm::vec4& guide = glm::vec4(0.0f));
  static void _d_boltline(MB& b, const glm::vec3& p0, const glm::vec3& p1, int n, float size, const glm::vec4& colour);
  static void _d_grille(MB& b, const glm::vec3& centre, float size_x, float size_z, int n, const glm::vec4& frame,
                        const glm::vec4& slat);
  static void _d_grille_z(MB& b, const glm::vec3& centre, float size_x, float size_z, int n, const glm::vec4& frame,
                          const glm::vec4& slat);
  static void _d_peri(MB& b, const glm::vec3& position, float w, const glm::vec4& frame, const glm::vec4& glass,
                      float yaw = 0.0f);
  static void _d_hatch(MB& b, const glm::vec3& position, float r, const glm::vec4& colour, const glm::vec4& edge);
  static void _d_bar(MB& b, const glm::vec3& p0, const glm::vec3& p1, float w, const glm::vec4& colour, int sides = 5);
  static void _d_cable(MB& b, const glm::vec3& p0, const glm::vec3& p1, float radius, const glm::vec4& colour);
  static void _d_bag(MB& b, const glm::vec3& centre, const glm::vec3& size, const glm::vec4& colour,
                     const glm::vec3& rotation = glm::vec3(0.0f));
  static void _d_smoke(MB& b, const glm::vec3& base, int n, float side, const Palette& P);
  static void _d_flagpoles(MB& b, const glm::vec3& p, const Palette& P);
  static void _d_mudguard(MB& b, float sx, float x_out, float y, float z0, float z1, const Palette& P,
                          float drop = 0.3f);

 private:
  static std::unique_ptr<UnitModel> _build_template(const UnitType& t, double us, const Builder& builder);
  static std::unique_ptr<UnitModel> _clone_template(const UnitModel& source);

  // ---- US tracked armour.
  static void _tank_us(UnitModel& root, Node3D& content, const glm::vec4& base, bool sepv3);
  static void _bradley(UnitModel& root, Node3D& content, const glm::vec4& base, bool cav);
  static void _m113(UnitModel& root, Node3D& content, const glm::vec4& base, bool itv);
  static void _m901(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_m1(UnitModel& root, Node3D& content, const glm::vec4& base, bool sepv3);
  static void _det_bradley(UnitModel& root, Node3D& content, const glm::vec4& base, bool cav);
  static void _det_m113(UnitModel& root, Node3D& content, const glm::vec4& base, bool itv);

  // ---- US wheeled vehicles.
  static void _stryker(UnitModel& root, Node3D& content, const glm::vec4& base);
  // The light four-wheeled chassis; the rear body is 0.75 high whatever `height` says.
  static void _humvee_chassis(UnitModel& root, Node3D& content, const Palette& P, float length, float z, float height);
  static void _avenger(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _tlq17(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_stryker(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_humvee(Node3D& content, const glm::vec4& base, std::string_view variant);
  static void _det_avenger(UnitModel& root, Node3D& content, const glm::vec4& base);

  // ---- US fire support and sensors.
  static void _m109(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _himars(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _patriot(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _tpq53(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_m109(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_himars(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_patriot(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_tpq53(UnitModel& root, Node3D& content, const glm::vec4& base);

  // ---- Russian armour.
  static void _tank_ru(UnitModel& root, Node3D& content, const glm::vec4& base, bool t90);
  static void _bmp3(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _btr82(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _mtlb(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_ru_tank(UnitModel& root, Node3D& content, const glm::vec4& base, bool t90);
  static void _det_bmp3(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_btr82(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_mtlb(UnitModel& root, Node3D& content, const glm::vec4& base);

  // ---- Russian artillery.
  static void _spg_ru(UnitModel& root, Node3D& content, const glm::vec4& base, bool msta);
  static void _bm30(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_spg_ru(UnitModel& root, Node3D& content, const glm::vec4& base, bool msta);
  static void _det_bm30(UnitModel& root, Node3D& content, const glm::vec4& base);

  // ---- Russian air defence, radar and electronic warfare.
  static void _tor(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _pantsir(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _radar_ru(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _ew_ru(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_tor(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_pantsir(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_radar_ru(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_ew_ru(UnitModel& root, Node3D& content, const glm::vec4& base);

  // ---- Helicopters.
  static void _apache(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _blackhawk(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _mi28(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _ka52(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_apache(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_blackhawk(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_mi28(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_ka52(UnitModel& root, Node3D& content, const glm::vec4& base);

  // ---- Jets.
  static void _a10(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _f35(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _su25(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _su34(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_a10(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_f35(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_su25(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_su34(UnitModel& root, Node3D& content, const glm::vec4& base);

  // ---- Drones.
  static void _mq9(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _orlan(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_mq9(UnitModel& root, Node3D& content, const glm::vec4& base);
  static void _det_orlan(UnitModel& root, Node3D& content, const glm::vec4& base);

  // ---- The infantry squad.
  enum class SquadKind { mg, atgm, sniper, inf };
  static SquadKind squad_kind(std::string_view id);
  static void _infantry(UnitModel& root, Node3D& content, const glm::vec4& base, std::string_view id);
  static void _soldier(MB& b, const glm::vec2& position, float turn, const Palette& P, SquadKind kind, int figure);
  static void _det_inf_extra(Node3D& content, const glm::vec4& base, std::string_view id);
};

}  // namespace quarn
