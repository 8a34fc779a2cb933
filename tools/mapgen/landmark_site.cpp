/*
 * Matches a landmark's spec to the surveyed building it should replace. A first pass over the
 * extract picks the best match near the named place and the heading to use if there is none; a
 * second pass looks round that match for the piece whose footprint gives the size and turn. The
 * resulting site is then written out through entry() and tested against other buildings through
 * covers().
 */
#include "landmark_site.h"

#include <cmath>

#include "battle_layout.h"

namespace quarn {

namespace {

constexpr double SEARCH = 150.0;          // from the named place
constexpr double PIECES = 30.0;           // the pieces of one building stand this close to its tallest
constexpr double MIN_HEIGHT_SHARE = 0.5;  // of the landmark's height, for a surveyed building to match
// 150 m of distance costs 0.5, as much as a height that is off by half.
constexpr double DISTANCE_WEIGHT = 1.0 / 300.0;
constexpr double MIN_FILL = 0.3;

// Rejects empty rectangles and outlines that fill less than 30 % of theirs, whose w and d say
// little about the real shape.
bool usable(const ExtractBuilding& b) { return b.w > 0 && b.d > 0 && b.area >= MIN_FILL * b.w * b.d; }

}  // namespace

Json LandmarkSite::entry() const {
  return {{"kind", kind},
          {"x", meta_round(at.x)},
          {"z", meta_round(at.z)},
          {"w", meta_round(w)},
          {"d", meta_round(d)},
          {"h", meta_round(h)},
          {"rot", std::round(-rot * 1000.0) / 1000.0}};
}

bool LandmarkSite::covers(double x, double z, double margin) const {
  const double hw = w * base_share / 2 + margin;
  const double hd = d * base_share / 2 + margin;
  // A turned rectangle never reaches farther than hw + hd along either map axis, so this cheap
  // test drops distant points before the frame is built.
  if (std::abs(x - at.x) > hw + hd || std::abs(z - at.z) > hw + hd) return false;
  return FootprintFrame::of(at.x, at.z, rot).contains(x, z, hw, hd);
}

LandmarkSite find_landmark_site(const LandmarkSpec& spec, const CitySource& source) {
  const GroundPoint place = source.place(spec.place);
  const auto& buildings = source.extract().buildings;
  const ExtractBuilding* best = nullptr;
  double best_score = 1e18;
  const ExtractBuilding* nearest = nullptr;  // for the street grid's heading
  double nearest_d = 1e18;
  for (const ExtractBuilding& b : buildings) {
    const double d = std::hypot(b.x - place.x, b.z - place.z);
    if (d > SEARCH || !usable(b)) continue;
    if (d < nearest_d && b.w * b.d > 200.0) {
      nearest = &b;
      nearest_d = d;
    }
    double score = 0;
    if (spec.match_height) {
      if (b.h < MIN_HEIGHT_SHARE * spec.h) continue;
      score = std::abs(b.h - spec.h) / spec.h + d * DISTANCE_WEIGHT;
    } else {
      // The lowest score wins, so the negated area picks the largest building; distance then
      // counts only through SEARCH.
      score = -b.area;
    }
    if (score < best_score) {
      best = &b;
      best_score = score;
    }
  }
  // Without a match the site stays at the named place with the spec's sizes, turned like the
  // nearest sizeable building.
  LandmarkSite site{spec.kind, place, spec.w, spec.d, spec.h, nearest ? nearest->rot : 0.0, spec.base_share};
  if (!best) return site;
  // The footprint of the building's largest piece that is at least half as high.
  const ExtractBuilding* footprint = best;
  for (const ExtractBuilding& b : buildings) {
    if (std::hypot(b.x - best->x, b.z - best->z) > PIECES || !usable(b)) continue;
    if (spec.match_height && b.h < MIN_HEIGHT_SHARE * spec.h) continue;
    if (b.area > footprint->area) footprint = &b;
  }
  site.at = {best->x, best->z};
  site.rot = footprint->rot;
  if (!spec.sizes_fixed) {
    // The footprint is the base, while w and d are the model's widest part; covers() multiplies by
    // base_share again.
    site.w = footprint->w / spec.base_share;
    site.d = footprint->d / spec.base_share;
  }
  return site;
}

}  // namespace quarn
