// The city reflection image: the city seen from its middle as an equirectangular panorama, the
// direction (x, y, z) at u = atan(x, -z) / 2pi + 0.5 and v = acos(y) / pi (v = 0 straight up, the
// image's first row). Without an image the given sky stands in.
uniform sampler2D tCityRefl;
uniform float u_use_city_refl;

vec2 city_reflection_uv(vec3 d) {
  d = normalize(d);
  return vec2(atan(d.x, -d.z) / 6.2831853 + 0.5, acos(clamp(d.y, -1.0, 1.0)) / 3.14159265);
}

vec3 city_reflection(vec3 direction, vec3 sky) {
  if (u_use_city_refl < 0.5) return sky;
  vec2 uv = city_reflection_uv(direction);
  // Where u wraps from 1 to 0 (looking along +z) its gradient is taken half a turn round, so that the
  // seam does not pick the smallest mip level.
  vec2 dx = dFdx(uv);
  vec2 dy = dFdy(uv);
  float turned = fract(uv.x + 0.5);
  vec2 turned_grad = vec2(dFdx(turned), dFdy(turned));
  if (abs(turned_grad.x) + abs(turned_grad.y) < abs(dx.x) + abs(dy.x)) {
    dx.x = turned_grad.x;
    dy.x = turned_grad.y;
  }
  return textureGrad(tCityRefl, uv, dx, dy).rgb;
}
