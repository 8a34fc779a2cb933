/*
 * Builds the shared pieces that unit models are put together from: turret, barrel, axle and
 * spinning nodes, rotor blades and hubs, and small details such as hatches and grilles. The shape
 * helpers append boxes and cylinders to a builder owned by the caller, and `_add` turns a filled
 * builder into a mesh node under a parent. The node helpers record plain pointers in the UnitModel
 * while the scene tree owns the nodes. A parent must already hang in the tree when `_add` runs,
 * because the mesh is made with that parent's frame within the model.
 */
#include <cmath>
#include <numbers>

#include "geom/mesh_builder.h"
#include "models/model_mesh.h"
#include "models/unit_materials.h"
#include "models/unit_models.h"
#include "platform/render/mesh.h"

namespace quarn {

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// The unit direction of a yaw: +x turned by `angle` about +y.
glm::vec3 yaw_dir(float angle) { return {std::cos(angle), 0.0f, -std::sin(angle)}; }

// The transform from a node's frame into the model's `content` frame (before the fit scales it).
glm::mat4 model_frame_of(const Node& node) {
  glm::mat4 frame(1.0f);
  // Each ancestor's transform goes on the left, so the outermost acts last, and `content` ends the
  // climb before its own transform is taken in. A barrel at (0, 0.72, 0.7) on an unturned turret
  // at (0, 1.5, -1.15) comes out at (0, 2.22, -0.45).
  for (const Node* at = &node; at != nullptr && at->name() != "content"; at = at->parent()) {
    const auto* spatial = dynamic_cast<const Node3D*>(at);
    // A UnitModel or an ancestor that is not a Node3D also ends the climb, and the frame gathered
    // so far is returned.
    if (spatial == nullptr || dynamic_cast<const UnitModel*>(at) != nullptr) break;
    frame = spatial->transform() * frame;
  }
  return frame;
}

}  // namespace

// ---- Registration.

Node3D* UnitModels::_turret_node(UnitModel& root, Node3D& content, const glm::vec3& position, double limit) {
  auto node = std::make_unique<Node3D>("turret");
  node->position = position;
  // add_child takes ownership, so the position is set before the move and the pointer stored in
  // `root` does not own the node.
  Node3D* turret = content.add_child(std::move(node));
  root.turret = turret;
  root.has_turret = true;
  root.turret_limit = limit;
  return turret;
}

Node3D* UnitModels::_barrel_node(UnitModel& root, Node3D& turret, const MB& builder, const glm::vec3& position,
                                 double recoil) {
  auto node = std::make_unique<Node3D>("barrel");
  node->position = position;
  // The barrel joins the turret before its mesh is made; otherwise the climb in model_frame_of
  // would end at the barrel and miss the turret's offset.
  Node3D* barrel = turret.add_child(std::move(node));
  _add(*barrel, builder, "barrel_mesh");
  root.barrel = barrel;
  // The rest position is in the turret's frame and equals the position the node starts with.
  root.barrel_rest = position;
  root.recoil_len = recoil;
  return barrel;
}

// One node carries both wheels. It sits at height `y`, so the wheels are written around the node's
// own x axis, one at -half_track and one at +half_track.
Node3D* UnitModels::_wheel_axle(Node3D& parent, UnitModel& root, float z, float half_track, float r, float width,
                                float y, const glm::vec4& hub, const glm::vec4& tyre) {
  auto node = std::make_unique<Node3D>("axle");
  node->position = {0.0f, y, z};
  node->set_meta("axle_r", static_cast<double>(r));
  Node3D* axle = parent.add_child(std::move(node));
  MB b;
  for (const float sx : {-1.0f, 1.0f}) {
    b.wheel_x({sx * half_track, 0.0f, 0.0f}, r, width, tyre, hub);
    b.box({sx * (half_track - 0.4f), 0.3f * r, 0.0f}, {0.42f, 0.10f, 0.16f}, darkened(tyre, 0.2f));
    b.box({sx * (half_track - 0.16f), 0.62f * r, 0.0f}, {0.26f, 0.14f, 0.14f}, darkened(hub, 0.15f));
  }
  _add(*axle, b, "wheels");
  // The radius is kept both here and in the node's metadata, so a change must reach both.
  root.axles.push_back({axle, r, 0.0});
  return axle;
}

// The node's rotation is read once, here, so set it before the call. `root` keeps the node's
// address, so the node must outlive its entry.
void UnitModels::_add_spin(UnitModel& root, Node3D& node, const glm::vec3& axis, double speed, bool variable) {
  node.set_meta("spin_axis", glm::vec4(axis, 0.0f));
  node.set_meta("spin_speed", speed);
  node.set_meta("spin_var", variable);
  root.spin_nodes.push_back({&node, axis, speed, variable, 0.0, Node3D::basis_of(node.rotation)});
}

std::shared_ptr<Mesh> UnitModels::_mesh_of(const MB& builder, const glm::mat4& to_model) {
  return triangle_mesh(builder, unit_material(), to_model, true);
}

// The new node gets no transform of its own, so the parent's frame serves for its vertices too.
// The returned pointer stays owned by `parent`.
MeshInstance3D* UnitModels::_add(Node3D& parent, const MB& builder, std::string name) {
  auto node = std::make_unique<MeshInstance3D>(std::move(name));
  node->mesh = _mesh_of(builder, model_frame_of(parent));
  node->cast_shadow = true;
  return parent.add_child(std::move(node));
}

// ---- Rotors.

void UnitModels::_rotor_blades(MB& b, float span, float width, const glm::vec4& colour, const glm::vec4& tip,
                               int blades) {
  // One bar spans the full diameter and stands for two opposite blades, so the bars need only
  // share half a turn: 4 blades give 2 bars, at 0 and 90 degrees. The division rounds down, so a
  // count below 2 draws nothing.
  const int bars = blades / 2;
  for (int k = 0; k < bars; ++k) {
    const float a = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(std::max(1, bars));
    const glm::vec3 turn(0.0f, a, 0.0f);
    b.box({0.0f, 0.0f, 0.0f}, {span, 0.05f, width}, colour, turn);
    for (const float end : {-1.0f, 1.0f}) {
      // The tip reaches 0.55 widths either side of its centre, so it ends 0.05 widths short of the
      // bar's end. Being 0.01 thicker than the bar, it shows above and below.
      b.box(yaw_dir(a) * (end * (span / 2.0f - 0.6f * width)), {1.1f * width, 0.06f, 1.8f * width}, tip, turn);
    }
  }
}

// Unlike a bar in `_rotor_blades`, this is a single blade that starts at the origin and runs out
// to `length`.
void UnitModels::mb_blade(MB& b, float length, float width, const glm::vec4& colour, const glm::vec4& tip,
                          float angle) {
  const glm::vec3 turn(0.0f, angle, 0.0f);
  b.box(yaw_dir(angle) * (length / 2.0f), {length, 0.05f, width}, colour, turn);
  b.box(yaw_dir(angle) * (length - 0.6f * width), {1.1f * width, 0.06f, 1.8f * width}, tip, turn);
}

void UnitModels::_det_rotor_hub(Node3D& hub, const Palette& P, float h, int n, float length) {
  MB b;
  b.cyl({0.0f, -0.55f, 0.0f}, {0.0f, -0.45f, 0.0f}, 1.9f * h, 1.9f * h, 14, P.dk);
  b.cyl({0.0f, -0.44f, 0.0f}, {0.0f, -0.38f, 0.0f}, 1.5f * h, 1.5f * h, 14, P.metal);
  // The blades share a full turn, so 4 of them stand 90 degrees apart. With n at 0 the loop is
  // skipped and the division by n is never reached.
  for (int k = 0; k < n; ++k) {
    const float a = TAU * static_cast<float>(k) / static_cast<float>(n);
    const glm::vec3 dir = yaw_dir(a);
    const glm::vec3 turn(0.0f, a, 0.0f);
    b.box(dir * (1.2f * h), {1.4f * h, 0.16f, 0.8f * h}, P.dk, turn);
    b.cyl(dir * (1.55f * h) + glm::vec3(0.0f, -0.34f, 0.0f), dir * (1.2f * h + 0.22f * length), 0.025f, 0.025f, 6,
          P.metal);
    // The strip lies on the blade's top face, where it shows.
    b.box(dir * (length / 2.0f) + glm::vec3(0.0f, 0.035f, 0.0f), {0.94f * length, 0.02f, 0.06f}, P.metal, turn);
  }
  _add(hub, b, "detail_hub");
}

// ---- Detail primitives.

void UnitModels::_d_pads(MB& b, float x0, float x1, float y, float z0, float z1, int n, float th, float pad,
                         const glm::vec4& colour, const glm::vec4& guide) {
  const float mid = (x0 + x1) / 2.0f;
  for (int k = 0; k < n; ++k) {
    // Each pad sits in the middle of its slot: 4 pads from 0 to 4 land at 0.5, 1.5, 2.5 and 3.5. A
    // guide colour with zero alpha leaves the guides out.
    const float z = z0 + (z1 - z0) * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
    b.box({mid, y, z}, {x1 - x0, th, pad}, colour);
    if (guide.a > 0.0f) b.box({mid, y + th / 2.0f + 0.035f, z}, {0.08f, 0.06f, 0.42f * pad}, guide);
  }
}

void UnitModels::_d_boltline(MB& b, const glm::vec3& p0, const glm::vec3& p1, int n, float size,
                             const glm::vec4& colour) {
  // Both ends get a bolt: 5 bolts stand at 0, 0.25, 0.5, 0.75 and 1 of the way. A single bolt
  // lands on p0, and the max keeps its division from being 0 by 0.
  for (int k = 0; k < n; ++k) {
    b.box(p0 + (p1 - p0) * (static_cast<float>(k) / static_cast<float>(std::max(1, n - 1))), glm::vec3(size), colour);
  }
}

void UnitModels::_d_grille(MB& b, const glm::vec3& centre, float size_x, float size_z, int n, const glm::vec4& frame,
                           const glm::vec4& slat) {
  b.box(centre, {size_x, 0.05f, size_z}, frame);
  // The slats run along z and are spread over x, each filling 52% of its slot. They start 0.01
  // inside the frame plate and stand 0.04 above it.
  for (int k = 0; k < n; ++k) {
    const float x = centre.x - size_x / 2.0f + size_x * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
    b.box({x, centre.y + 0.04f, centre.z}, {size_x / static_cast<float>(n) * 0.52f, 0.05f, 0.92f * size_z}, slat);
  }
}

void UnitModels::_d_grille_z(MB& b, const glm::vec3& centre, float size_x, float size_z, int n,
                             const glm::vec4& frame, const glm::vec4& slat) {
  b.box(centre, {size_x, 0.05f, size_z}, frame);
  // The same layout turned a quarter: the slats run along x and are spread over z.
  for (int k = 0; k < n; ++k) {
    const float z = centre.z - size_z / 2.0f + size_z * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
    b.box({centre.x, centre.y + 0.04f, z}, {0.92f * size_x, 0.05f, size_z / static_cast<float>(n) * 0.52f}, slat);
  }
}

void UnitModels::_d_peri(MB& b, const glm::vec3& position, float w, const glm::vec4& frame, const glm::vec4& glass,
                         float yaw) {
  const glm::vec3 turn(0.0f, yaw, 0.0f);
  // Yaw 0 looks along +z here, whereas yaw_dir starts from +x. The glass begins 0.07 out, right at
  // the housing's front face.
  const glm::vec3 front(std::sin(yaw), 0.0f, std::cos(yaw));
  b.box(position, {w + 0.08f, 0.12f, 0.14f}, frame, turn);
  b.box(position + front * 0.085f, {w, 0.07f, 0.03f}, glass, turn);
}

void UnitModels::_d_hatch(MB& b, const glm::vec3& position, float r, const glm::vec4& colour, const glm::vec4& edge) {
  // `position` is the underside of the hatch; heights are measured up from it, with the lid disc
  // resting on the rim disc at 0.05.
  const auto up = [&](float y) { return position + glm::vec3(0.0f, y, 0.0f); };
  b.cyl(up(0.0f), up(0.05f), r, 0.96f * r, 14, edge);
  b.cyl(up(0.05f), up(0.10f), 0.86f * r, 0.82f * r, 14, colour);
  b.box(position + glm::vec3(0.0f, 0.13f, -0.95f * r), {0.9f * r, 0.08f, 0.1f}, edge);
  b.box(position + glm::vec3(0.5f * r, 0.13f, 0.3f * r), {0.05f, 0.06f, 0.5f}, edge);
}

// `w` is the full thickness and is halved for the radius, while `_d_cable` takes a radius
// directly.
void UnitModels::_d_bar(MB& b, const glm::vec3& p0, const glm::vec3& p1, float w, const glm::vec4& colour, int sides) {
  b.cyl(p0, p1, w / 2.0f, w / 2.0f, sides, colour);
}

void UnitModels::_d_cable(MB& b, const glm::vec3& p0, const glm::vec3& p1, float radius, const glm::vec4& colour) {
  b.cyl(p0, p1, radius, radius, 6, colour);
}

void UnitModels::_d_bag(MB& b, const glm::vec3& centre, const glm::vec3& size, const glm::vec4& colour,
                        const glm::vec3& rotation) {
  b.box(centre, size, colour, rotation);
  b.box(centre + glm::vec3(0.0f, size.y / 2.0f + 0.02f, 0.0f), size * glm::vec3(0.96f, 0.22f, 0.88f),
        darkened(colour, 0.2f), rotation);
  // The straps are 3% larger than the bag where they wrap it, so their faces stand clear of its
  // sides instead of coinciding.
  const glm::vec4 strap = darkened(colour, 0.3f);
  b.box(centre, size * glm::vec3(0.2f, 1.03f, 1.03f), strap, rotation);
  b.box(centre, size * glm::vec3(1.03f, 1.03f, 0.18f), strap, rotation);
}

void UnitModels::_d_smoke(MB& b, const glm::vec3& base, int n, float side, const Palette& P) {
  for (int k = 0; k < n; ++k) {
    const float kf = static_cast<float>(k);
    const glm::vec3 p0 = base + glm::vec3(0.0f, 0.045f * kf, 0.13f * kf);
    // Tubes point forward and lean outward, with `side` giving the sign, and each later tube rises
    // more steeply. The forward part is fixed at 0.34, so the direction normalised below can't be
    // zero.
    const glm::vec3 p1 = p0 + glm::vec3(0.16f * side, 0.10f + 0.02f * kf, 0.34f);
    b.cyl(p0, p1, 0.058f, 0.062f, 8, P.dk);
    const glm::vec3 dir = glm::normalize(p1 - p0);
    // The narrower dark disc pokes 0.02 out of the muzzle and reads as the bore.
    b.cyl(p1 - dir * 0.02f, p1 + dir * 0.02f, 0.044f, 0.044f, 8, P.dark);
  }
  const float nf = static_cast<float>(n);
  // The bracket grows with the tube count: for 4 tubes it runs from -0.08 to 0.6 in z, behind feet
  // that go from 0 to 0.39.
  b.box(base + glm::vec3(0.05f * side, 0.02f + 0.03f * nf, 0.065f * nf), {0.1f, 0.16f + 0.05f * nf, 0.16f + 0.13f * nf},
        P.dk);
}

void UnitModels::_d_flagpoles(MB& b, const glm::vec3& p, const Palette& P) {
  for (const float sx : {-1.0f, 1.0f}) {
    const glm::vec3 foot = p + glm::vec3(0.1f * sx, 0.0f, 0.0f);
    const glm::vec3 top = foot + glm::vec3(0.0f, 0.14f, 0.0f);
    b.cyl(foot, top, 0.045f, 0.04f, 8, P.metal);
    // The pole's top is measured from `p`, not from its foot, so the two poles spread from 0.1 to
    // 0.16 off the middle.
    b.cyl(top, p + glm::vec3(0.16f * sx, 2.3f, -0.1f), 0.018f, 0.008f, 5, P.metal, false);
  }
}

void UnitModels::_d_mudguard(MB& b, float sx, float x_out, float y, float z0, float z1, const Palette& P, float drop) {
  // The guard is 0.64 wide and centred 0.31 inside x_out, so its outer edge passes x_out by 0.01.
  // The flap hangs at the z1 end, its top level with the guard's middle.
  const float x = sx * (x_out - 0.31f);
  b.box({x, y, (z0 + z1) / 2.0f}, {0.64f, 0.06f, z1 - z0}, P.base);
  b.box({x, y - drop / 2.0f, z1 + 0.02f}, {0.62f, drop, 0.05f}, P.rubber);
}

}  // namespace quarn
