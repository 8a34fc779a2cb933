// HDR to display: bloom added, exposure, ACES filmic curve with a white point, sRGB, colour adjustment.
in vec2 v_uv;
out vec4 frag_color;

uniform sampler2D u_hdr;
uniform sampler2D u_bloom;
uniform float u_bloom_intensity;
uniform float u_exposure;
uniform float u_white;
uniform float u_brightness;
uniform float u_contrast;
uniform float u_saturation;

vec3 aces(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }

void main() {
  vec3 color = texture(u_hdr, v_uv).rgb;
#ifdef BLOOM
  color += texture(u_bloom, v_uv).rgb * u_bloom_intensity;
#endif
  color = aces(color * u_exposure) / aces(vec3(u_white));
  // The adjustments work on the display-encoded picture, so that contrast pivots about a middle grey
  // as the eye sees it instead of crushing the dark half of the picture.
  color = pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2));
  color *= u_brightness;
  color = mix(vec3(0.5), color, u_contrast);
  color = mix(vec3(dot(color, vec3(0.2126, 0.7152, 0.0722))), color, u_saturation);
  frag_color = vec4(clamp(color, 0.0, 1.0), 1.0);
}
