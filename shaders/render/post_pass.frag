// The full-screen post-processing pass over the finished 3D image. A post shader material's code
// defines `vec4 post(vec2 uv)` and reads the image through u_screen; without one the image passes.
in vec2 v_uv;
out vec4 frag_color;

uniform sampler2D u_screen;
uniform vec2 u_screen_size;
uniform float u_time;

//@material

void main() {
#ifdef POST_FUNCTION
  frag_color = post(v_uv);
#else
  frag_color = texture(u_screen, v_uv);
#endif
}
