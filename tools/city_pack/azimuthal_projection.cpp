/*
 * Projects a latitude and longitude to box metres by solving for the geodesic distance and azimuth
 * from the centre and laying them off from the middle of the box. The loop settles the longitude
 * difference on the auxiliary sphere, and the series after it turn the loop's last values into
 * metres.
 */
#include "azimuthal_projection.h"

#include <cmath>

namespace quarn {

namespace {

constexpr double A = 6378137.0;  // WGS84
constexpr double F = 1.0 / 298.257223563;
constexpr double B = A * (1.0 - F);

double radians(double degrees) { return degrees * M_PI / 180.0; }

}  // namespace

GroundPoint AzimuthalProjection::to_box(double lat, double lon) const {
  // Distance and azimuth from the centre by Vincenty's inverse formula on the ellipsoid.
  const double l = radians(lon - lon0_);
  const double u1 = std::atan((1 - F) * std::tan(radians(lat0_)));
  const double u2 = std::atan((1 - F) * std::tan(radians(lat)));
  const double sin_u1 = std::sin(u1), cos_u1 = std::cos(u1);
  const double sin_u2 = std::sin(u2), cos_u2 = std::cos(u2);
  double lambda = l;
  double sin_sigma = 0, cos_sigma = 1, sigma = 0, cos2_alpha = 1, cos_2sm = 0;
  for (int k = 0; k < 200; ++k) {
    const double sin_l = std::sin(lambda), cos_l = std::cos(lambda);
    sin_sigma = std::hypot(cos_u2 * sin_l, cos_u1 * sin_u2 - sin_u1 * cos_u2 * cos_l);
    // At the centre itself sin_sigma is zero and the division below would give no number, so the
    // middle of the box is returned directly.
    if (sin_sigma == 0) return {half_, half_};
    cos_sigma = sin_u1 * sin_u2 + cos_u1 * cos_u2 * cos_l;
    sigma = std::atan2(sin_sigma, cos_sigma);
    const double sin_alpha = cos_u1 * cos_u2 * sin_l / sin_sigma;
    cos2_alpha = 1 - sin_alpha * sin_alpha;
    // cos2_alpha is zero for a path along the equator, where the quotient has no value.
    cos_2sm = cos2_alpha != 0 ? cos_sigma - 2 * sin_u1 * sin_u2 / cos2_alpha : 0;
    const double c = F / 16 * cos2_alpha * (4 + F * (4 - 3 * cos2_alpha));
    const double previous = lambda;
    lambda = l + (1 - c) * F * sin_alpha *
                     (sigma + c * sin_sigma * (cos_2sm + c * cos_sigma * (-1 + 2 * cos_2sm * cos_2sm)));
    // A change of 1e-13 rad is less than a micrometre on the ground.
    if (std::abs(lambda - previous) < 1e-13) break;
  }
  const double u_sq = cos2_alpha * (A * A - B * B) / (B * B);
  const double big_a = 1 + u_sq / 16384 * (4096 + u_sq * (-768 + u_sq * (320 - 175 * u_sq)));
  const double big_b = u_sq / 1024 * (256 + u_sq * (-128 + u_sq * (74 - 47 * u_sq)));
  const double delta_sigma =
      big_b * sin_sigma *
      (cos_2sm + big_b / 4 *
                     (cos_sigma * (-1 + 2 * cos_2sm * cos_2sm) -
                      big_b / 6 * cos_2sm * (-3 + 4 * sin_sigma * sin_sigma) * (-3 + 4 * cos_2sm * cos_2sm)));
  const double distance = B * big_a * (sigma - delta_sigma);
  const double azimuth = std::atan2(cos_u2 * std::sin(lambda), cos_u1 * sin_u2 - sin_u1 * cos_u2 * std::cos(lambda));
  // z grows southwards, so north is subtracted: 1000 m due north in a 20000 m box gives (10000,
  // 9000).
  return {half_ + distance * std::sin(azimuth), half_ - distance * std::cos(azimuth)};
}

}  // namespace quarn
