/*
 * Scatters one jittered seed per lattice cell, then lays a small turned street grid around each
 * seed. All seeds are drawn before the first grid, since a patch is bounded by its neighbours'
 * seeds. The order of the draws from rng decides the layout, so moving one changes everything
 * after it.
 */
#include "patchwork.h"

#include <cmath>
#include <vector>

namespace quarn {

void lay_patchwork(MapBuilder& map, Rng& rng, const Patchwork& pw, const BlockLook& look) {
  const int ni = static_cast<int>(std::ceil((pw.x1 - pw.x0) / pw.cell)) + 1;
  const int nj = static_cast<int>(std::ceil((pw.z1 - pw.z0) / pw.cell)) + 1;
  std::vector<GroundPoint> seeds(static_cast<std::size_t>(ni * nj));
  for (int j = 0; j < nj; ++j) {
    for (int i = 0; i < ni; ++i) {
      seeds[static_cast<std::size_t>(j * ni + i)] = {
          pw.x0 + (i + static_cast<double>(rng.randf_range(0.15f, 0.85f))) * pw.cell,
          pw.z0 + (j + static_cast<double>(rng.randf_range(0.15f, 0.85f))) * pw.cell};
    }
  }
  // Searches the 3 by 3 lattice cells around the point. Far outside the lattice it returns -1,
  // which matches no patch.
  auto nearest = [&](double x, double z) {
    const int ci = static_cast<int>(std::floor((x - pw.x0) / pw.cell));
    const int cj = static_cast<int>(std::floor((z - pw.z0) / pw.cell));
    int best = -1;
    double best_d = 1e18;
    for (int j = cj - 1; j <= cj + 1; ++j) {
      for (int i = ci - 1; i <= ci + 1; ++i) {
        if (i < 0 || j < 0 || i >= ni || j >= nj) continue;
        const GroundPoint s = seeds[static_cast<std::size_t>(j * ni + i)];
        const double d = (s.x - x) * (s.x - x) + (s.z - z) * (s.z - z);
        if (d < best_d) {
          best_d = d;
          best = j * ni + i;
        }
      }
    }
    return best;
  };
  for (int k = 0; k < ni * nj; ++k) {
    const GroundPoint seed = seeds[static_cast<std::size_t>(k)];
    GridDistrict g;
    g.origin = seed;
    g.rot =
        pw.base_rot + rng.randf_range(static_cast<float>(-pw.rot_spread), static_cast<float>(pw.rot_spread));
    // The lines run past the patch's own cell because its border with the neighbours is irregular;
    // g.inside marks where the patch ends.
    const double reach = pw.cell * 1.1;
    const double sa = rng.randf_range(static_cast<float>(pw.spacing_min), static_cast<float>(pw.spacing_max));
    // Blocks are longer one way: spacings of 60 to 110 m become 84 to 154 m here.
    const double sb =
        rng.randf_range(static_cast<float>(pw.spacing_min), static_cast<float>(pw.spacing_max)) * 1.4;
    g.a_lines = grid_lines(-reach, reach, sa, rng, sa * 0.18);
    g.b_lines = grid_lines(-reach, reach, sb, rng, sb * 0.18);
    // Giving each point a single owner keeps neighbouring patches from overlapping.
    g.inside = [&, k](double x, double z) { return nearest(x, z) == k && pw.inside(x, z); };
    g.a_road = [&](int index) { return index % 4 == 0 ? pw.major : pw.minor; };
    g.b_road = g.a_road;
    g.sidewalk = 2.0;
    lay_grid_district(map, rng, g, look);
  }
}

}  // namespace quarn
