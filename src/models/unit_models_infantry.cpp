/*
 * Models an infantry squad as four standing figures merged into one mesh, with a second mesh of
 * equipment detail on top. The unit id decides the squad kind, and the kind changes only what the
 * leader, figure 0, carries; the others hold rifles. Both passes walk the same table of places and
 * build through Figure, which turns and moves local parts into the squad's frame, so the detail
 * lands on the bodies as long as both use the same table and the same id.
 */
#include <array>

#include "models/unit_models.h"

namespace quarn {

namespace {

// Index 0 of the table below is the leader, and both passes test for that index, so reordering the
// entries changes who carries the special weapon.
struct FigurePlace {
  glm::vec2 at;  // (x, z) on the ground
  // Turn about the vertical in radians.
  float turn;
};

// The leader in front, three riflemen in a loose staggered group behind.
constexpr std::array<FigurePlace, 4> FIGURES = {{{{0.0f, 0.0f}, 0.0f},
                                                 {{-2.2f, -1.6f}, -0.35f},
                                                 {{2.0f, -1.8f}, 0.3f},
                                                 {{-0.5f, -3.4f}, 0.08f}}};

// One figure's frame: parts are given in the figure's own coordinates (front +z) and land in the
// squad's, turned about the vertical and moved to the figure's place.
class Figure {
 public:
  // at.y is a ground z, so it goes into the third component, and every figure stands at y = 0. The
  // builder is held by reference and has to outlive the figure.
  Figure(MB& b, const glm::vec2& at, float turn)
      : b_(b), turn_(turn), basis_(Node3D::basis_of({0.0f, turn, 0.0f})), at_(at.x, 0.0f, at.y) {}

  // Turns first and then moves, so a figure rotates about its own feet: the local origin of the
  // second figure lands at (-2.2, 0, -1.6) whatever its turn. The other order would swing it
  // around the squad's origin.
  glm::vec3 place(const glm::vec3& local) const { return at_ + basis_ * local; }
  void box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& colour,
           const glm::vec3& rotation = glm::vec3(0.0f)) const {
    // place() moves only the centre, so the box needs the figure's turn as well or it would keep
    // facing +z. For boxes that are also pitched or rolled, adding to the y angle is right only
    // while that angle is applied outermost.
    b_.box(place(centre), size, colour, rotation + glm::vec3(0.0f, turn_, 0.0f));
  }
  void cyl(const glm::vec3& p0, const glm::vec3& p1, float r0, float r1, int sides, const glm::vec4& colour) const {
    b_.cyl(place(p0), place(p1), r0, r1, sides, colour);
  }
  void sphere(const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& colour) const {
    // The radii stay along the squad's axes because no rotation is passed. The ellipsoids used are
    // nearly round in x and z, so this hardly shows.
    b_.sphere(place(centre), radii, colour);
  }

 private:
  MB& b_;
  float turn_;
  glm::mat3 basis_;
  glm::vec3 at_;
};

// Weapons are held at chest height, 0.1 to the right.
constexpr float GUN_X = 0.1f;
constexpr float GUN_Y = 1.2f;

void rifle(const Figure& f, const Palette& P) {
  f.box({GUN_X, GUN_Y, 0.22f}, {0.07f, 0.1f, 0.78f}, P.dark);
  // The barrel starts at 0.6, just inside the body, which ends at 0.22 + 0.39 = 0.61.
  f.cyl({GUN_X, GUN_Y + 0.01f, 0.6f}, {GUN_X, GUN_Y + 0.01f, 1.1f}, 0.018f, 0.016f, 6, P.metal);
  f.box({GUN_X, GUN_Y - 0.12f, 0.3f}, {0.05f, 0.18f, 0.08f}, P.dk);
}

}  // namespace

// The first two tests look at the end of the id and cannot both hold, since `atgm` ends in `gm`.
// The sniper test needs the whole id, so any other id, even an empty one, gives a plain rifle
// squad.
UnitModels::SquadKind UnitModels::squad_kind(std::string_view id) {
  if (id.ends_with("mg")) return SquadKind::mg;
  if (id.ends_with("atgm")) return SquadKind::atgm;
  if (id == "us_sniper") return SquadKind::sniper;
  return SquadKind::inf;
}

void UnitModels::_infantry(UnitModel& /*root*/, Node3D& content, const glm::vec4& base, std::string_view id) {
  const SquadKind kind = squad_kind(id);
  const Palette P = _pal(base);
  MB b;
  for (std::size_t i = 0; i < FIGURES.size(); ++i) {
    _soldier(b, FIGURES[i].at, FIGURES[i].turn, P, kind, static_cast<int>(i));
  }
  _add(content, b, "squad");
}

void UnitModels::_soldier(MB& b, const glm::vec2& position, float turn, const Palette& P, SquadKind kind,
                          int figure) {
  const Figure f(b, position, turn);
  for (const float sx : {-1.0f, 1.0f}) {
    f.box({0.16f * sx, 0.42f, 0.0f}, {0.2f, 0.82f, 0.24f}, P.dk, {0.0f, 0.0f, 0.04f * sx});
    // The boots span y from 0 to 0.14 and so stand on the ground.
    f.box({0.18f * sx, 0.07f, 0.06f}, {0.22f, 0.14f, 0.34f}, P.rubber);
  }
  f.box({0.0f, 1.1f, 0.0f}, {0.48f, 0.58f, 0.32f}, P.base);
  // The vest is 0.04 wider and deeper than the torso, so it shows 0.02 outside it on all four
  // sides.
  f.box({0.0f, 1.12f, 0.0f}, {0.52f, 0.42f, 0.36f}, P.gr);
  f.box({0.0f, 1.16f, -0.28f}, {0.36f, 0.44f, 0.22f}, P.dk);
  f.sphere({0.0f, 1.56f, 0.02f}, {0.15f, 0.17f, 0.16f}, P.tarp);
  f.sphere({0.0f, 1.64f, 0.0f}, {0.19f, 0.13f, 0.2f}, P.gr);
  // Both arms hang from the shoulders and reach forward to the weapon.
  f.box({-0.3f, 1.3f - 0.25f * 0.62f, 0.25f * 0.78f}, {0.14f, 0.5f, 0.16f}, P.base, {-0.9f, 0.0f, 0.0f});
  // The offsets keep the arm's upper end at the shoulder, y = 1.3 and z = 0. They are half the
  // length times the cosine and sine of the tilt: 0.23 long, with cos 0.7 = 0.76 and sin 0.7 =
  // 0.64. A new angle needs new factors, in the left arm too.
  f.box({0.3f, 1.3f - 0.23f * 0.76f, 0.23f * 0.64f}, {0.14f, 0.46f, 0.16f}, P.base, {-0.7f, 0.0f, 0.0f});
  // Past this point there is only the leader of a special squad, so the switch adds one weapon and
  // no rifle.
  if (figure != 0 || kind == SquadKind::inf) {
    rifle(f, P);
    return;
  }
  switch (kind) {
    case SquadKind::mg:
      f.box({GUN_X, GUN_Y, 0.2f}, {0.08f, 0.12f, 0.9f}, P.metal);
      f.cyl({GUN_X, GUN_Y, 0.65f}, {GUN_X, GUN_Y, 1.2f}, 0.026f, 0.022f, 6, P.dark);
      f.cyl({GUN_X, GUN_Y - 0.04f, 0.9f}, {GUN_X, GUN_Y - 0.52f, 1.0f}, 0.012f, 0.012f, 5, P.dark);
      f.box({GUN_X + 0.12f, GUN_Y - 0.08f, 0.2f}, {0.14f, 0.16f, 0.2f}, P.dk);
      break;
    case SquadKind::atgm:
      // The tube rests on the shoulder at x = 0.22 and y = 1.4, so it does not use the
      // chest-height constants.
      f.cyl({0.22f, 1.4f, -0.2f}, {0.22f, 1.4f, 1.15f}, 0.11f, 0.11f, 10, P.dk);
      f.box({0.22f, 1.26f, 0.35f}, {0.1f, 0.12f, 0.3f}, P.metal);
      break;
    case SquadKind::sniper:
      f.box({GUN_X, GUN_Y, 0.3f}, {0.07f, 0.09f, 1.25f}, P.dark);
      f.cyl({GUN_X, GUN_Y + 0.1f, 0.1f}, {GUN_X, GUN_Y + 0.1f, 0.52f}, 0.03f, 0.03f, 8, P.metal);
      f.box({GUN_X, GUN_Y + 0.15f, 0.3f}, {0.05f, 0.04f, 0.12f}, P.dk);
      break;
    case SquadKind::inf:
      break;
  }
}

void UnitModels::_det_inf_extra(Node3D& content, const glm::vec4& base, std::string_view id) {
  const SquadKind kind = squad_kind(id);
  const Palette P = _pal(base);
  MB b;
  for (std::size_t i = 0; i < FIGURES.size(); ++i) {
    const Figure f(b, FIGURES[i].at, FIGURES[i].turn);
    f.box({0.0f, 1.14f, 0.2f}, {0.3f, 0.32f, 0.06f}, P.dk);
    f.box({0.0f, 1.14f, -0.2f}, {0.32f, 0.34f, 0.05f}, P.dk);
    // Three pouches at x = -0.16, 0 and 0.16; at 0.11 wide they leave gaps of 0.05.
    for (int k = -1; k <= 1; ++k) f.box({0.16f * static_cast<float>(k), 0.94f, 0.2f}, {0.11f, 0.16f, 0.08f}, P.dk);
    for (const float sx : {-1.0f, 1.0f}) {
      f.box({0.27f * sx, 0.9f, 0.02f}, {0.08f, 0.14f, 0.14f}, P.dk);
      f.box({0.16f * sx, 0.5f, 0.13f}, {0.16f, 0.14f, 0.06f}, P.dk);
      f.box({0.3f * sx, 1.38f, 0.0f}, {0.14f, 0.06f, 0.2f}, P.dk);
      f.box({0.12f * sx, 1.12f, 0.19f}, {0.05f, 0.5f, 0.02f}, P.dk, {0.0f, 0.0f, 0.3f * sx});
    }
    f.box({0.0f, 1.66f, 0.17f}, {0.3f, 0.04f, 0.04f}, P.dk);
    f.box({0.0f, 1.7f, 0.19f}, {0.06f, 0.05f, 0.04f}, P.dk);
    f.box({0.0f, 1.6f, -0.18f}, {0.2f, 0.05f, 0.03f}, P.dk);
    f.cyl({0.0f, 1.39f, 0.0f}, {0.0f, 1.46f, 0.01f}, 0.07f, 0.07f, 8, P.tarp);
    // This has to agree with the figure test in _soldier, or the extras would be fitted to a
    // weapon that the figure does not hold. The last branch serves the riflemen and also the
    // leader of a plain squad.
    const bool leader = i == 0;
    if (leader && kind == SquadKind::sniper) {
      f.box({GUN_X, GUN_Y - 0.02f, -0.4f}, {0.07f, 0.14f, 0.28f}, P.dk);
      f.box({GUN_X, GUN_Y + 0.1f, 0.52f}, {0.07f, 0.07f, 0.04f}, P.dk);
      // A sleeve around the middle of the scope, 0.004 larger in radius so that it is not hidden
      // inside.
      f.cyl({GUN_X, GUN_Y + 0.1f, 0.18f}, {GUN_X, GUN_Y + 0.1f, 0.44f}, 0.034f, 0.034f, 8, P.metal);
      f.cyl({GUN_X, GUN_Y, 0.78f}, {GUN_X, GUN_Y, 1.12f}, 0.014f, 0.014f, 6, P.metal);
    } else if (leader && kind == SquadKind::mg) {
      f.box({GUN_X, GUN_Y + 0.08f, 0.1f}, {0.1f, 0.04f, 0.26f}, P.dk);
      f.box({GUN_X, GUN_Y - 0.12f, 0.1f}, {0.08f, 0.1f, 0.2f}, P.dk);
      f.cyl({GUN_X, GUN_Y + 0.01f, 0.7f}, {GUN_X, GUN_Y + 0.01f, 1.22f}, 0.012f, 0.012f, 6, P.metal);
    } else if (leader && kind == SquadKind::atgm) {
      f.box({0.1f, 1.47f, 0.55f}, {0.08f, 0.1f, 0.16f}, P.dk);
      // Closes the front of the launcher tube, which ends at z = 1.15, with a dark disc slightly
      // narrower than the tube.
      f.cyl({0.22f, 1.4f, 1.15f}, {0.22f, 1.4f, 1.19f}, 0.1f, 0.1f, 10, P.dark);
    } else {
      f.box({GUN_X, GUN_Y + 0.07f, 0.3f}, {0.03f, 0.03f, 0.4f}, P.metal);
      f.box({GUN_X, GUN_Y - 0.16f, 0.38f}, {0.04f, 0.14f, 0.07f}, P.dk);
      f.box({GUN_X, GUN_Y - 0.03f, -0.3f}, {0.05f, 0.12f, 0.22f}, P.dk);
      f.box({GUN_X, GUN_Y + 0.12f, 0.22f}, {0.05f, 0.06f, 0.12f}, P.dk);
    }
  }
  _add(content, b, "detail_squad");
}

}  // namespace quarn
