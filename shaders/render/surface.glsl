// What a surface function may change; shared by both stages.
struct Surface {
  vec3 albedo;
  float alpha;
  float roughness;
  float metallic;
  vec3 emission;
  vec3 normal;     // world space, unit length
  float specular;  // 0.5 is a plain dielectric
  float occlusion;
};
