/*
 * Renders small scenes offscreen and judges the renderer by single pixels and by its draw
 * statistics. Each test builds a FlatScene, usually with quads of plain colour, renders it at 48
 * by 48 and reads the centre or a point 10 pixels beside it. The thresholds are wide, so they tell
 * colours apart rather than pin exact values. The context and renderer are shared by the whole
 * suite: before each test the fixture resets the shadow map size, render scale and post material,
 * and other renderer settings carry over unless a test puts them back.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "platform/render/camera3d.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/world_environment.h"
#include "render_fixture.h"

namespace quarn {
namespace {

constexpr int kSize = 48;

// A scene owned through its root node. root must stay declared before camera, whose initialiser
// adds to it. camera and the pointers add_quad returns are borrowed and live only as long as the
// scene.
struct FlatScene {
  std::unique_ptr<Node3D> root = std::make_unique<Node3D>();
  Camera3D* camera = root->add_child(std::make_unique<Camera3D>());

  MeshInstance3D* add_quad(std::shared_ptr<Material> material, glm::vec3 position = {0, 0, 0}) {
    auto node = std::make_unique<MeshInstance3D>();
    node->mesh = make_quad_mesh({4, 4}, std::move(material));
    node->position = position;
    return root->add_child(std::move(node));
  }
};

// Unshaded and without fog, so neither lights nor distance changes the colour that the pixel
// checks look for.
std::shared_ptr<Material> flat(glm::vec4 colour, BlendMode blend = BlendMode::Opaque) {
  auto material = Material::make_unshaded(blend);
  material->albedo = colour;
  material->fog = false;
  return material;
}

glm::u8vec4 centre(const RgbaImage& image) {
  return image.pixel(kSize / 2, kSize / 2);
}

using RenderPipeline = RenderTest;

TEST_F(RenderPipeline, CullModesFollowTheClockwiseFrontFace) {
  struct Case {
    CullMode cull;
    float camera_z;  // +5 sees the quad's front (it faces +z), -5 its back
    bool drawn;
  };
  // Each mode is seen from both sides, so a mode that was ignored or had its sides swapped fails
  // at least one row.
  const Case cases[] = {{CullMode::Back, 5, true},     {CullMode::Back, -5, false},
                        {CullMode::Front, 5, false},   {CullMode::Front, -5, true},
                        {CullMode::Disabled, 5, true}, {CullMode::Disabled, -5, true}};
  for (const Case& c : cases) {
    FlatScene scene;
    auto material = flat({1, 0, 0, 1});
    material->cull = c.cull;
    scene.add_quad(material);
    scene.camera->look_at_from({0, 0, c.camera_z}, {0, 0, 0});
    const auto pixel = centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize));
    EXPECT_EQ(pixel.r > 200 && pixel.g < 60, c.drawn) << int(c.cull) << " from z " << c.camera_z;
  }
}

TEST_F(RenderPipeline, BillboardsFaceTheCameraWhateverTheirTurn) {
  FlatScene scene;
  auto material = flat({0, 1, 0, 1});
  material->billboard = true;
  auto* quad = scene.add_quad(material);
  quad->rotation = {0, glm::radians(180.0f), 0};  // its front looks away from the camera
  scene.camera->look_at_from({3, 2, 5}, {0, 0, 0});
  const auto pixel = centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize));
  EXPECT_GT(pixel.g, 200);
}

TEST_F(RenderPipeline, TransparentSurfacesDrawByPriorityThenFarToNear) {
  FlatScene scene;
  scene.camera->look_at_from({0, 0, 5}, {0, 0, 0});
  auto near_red = flat({1, 0, 0, 1}, BlendMode::Alpha);
  auto far_blue = flat({0, 0, 1, 1}, BlendMode::Alpha);
  // With depth testing off, draw order alone decides whether blue covers red once it is drawn
  // last; the nearer quad's depth cannot hide it.
  far_blue->depth_test = false;
  // Near goes in first, so drawing in scene order would leave blue on top and fail the first
  // check. Both have an alpha of 1, so the last one drawn covers the other fully.
  scene.add_quad(near_red, {0, 0, 1});
  scene.add_quad(far_blue, {0, 0, -1});
  // Far to near: the near red quad is drawn last and covers the blue one.
  EXPECT_GT(centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize)).r, 200);
  // A higher priority draws later whatever the distance.
  far_blue->render_priority = 2;
  EXPECT_GT(centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize)).b, 200);
}

TEST_F(RenderPipeline, CullsWhatIsOutOfViewOrOutOfRange) {
  FlatScene scene;
  scene.camera->look_at_from({0, 0, 5}, {0, 0, 0});
  auto* visible = scene.add_quad(flat({1, 1, 0, 1}));
  scene.add_quad(flat({1, 0, 1, 1}), {0, 0, 20});  // behind the camera
  // The third value is the range's end: 3 is less than the camera's distance of 5, so the quad
  // drops out, and the later end of 10 brings it back.
  visible->visibility_range = {0.0f, 0.0f, 3.0f, 0.0f, false};
  const auto pixel = centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize));
  EXPECT_EQ(renderer_->stats().culled, 2);
  EXPECT_EQ(renderer_->stats().draw_calls, 0);
  EXPECT_GT(pixel.b, 100);  // sky, not the yellow quad
  visible->visibility_range.end = 10.0f;
  renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
  EXPECT_EQ(renderer_->stats().draw_calls, 1);
  EXPECT_EQ(renderer_->stats().triangles, 2u);
}

TEST_F(RenderPipeline, PostPassRunsOverTheWholeImageAtEveryRenderScale) {
  FlatScene scene;
  scene.camera->look_at_from({0, 0, 5}, {0, 0, 0});
  scene.add_quad(flat({1, 0, 0, 1}));
  // At full strength the shader gives 1 - c, turning red (1, 0, 0) into cyan (0, 1, 1), so low red
  // and high green show that it ran.
  renderer_->post_material = Material::make_shader_code("test_invert", R"(
uniform float u_strength;
vec4 post(vec2 uv) {
  vec3 c = texture(u_screen, uv).rgb;
  return vec4(mix(c, vec3(1.0) - c, u_strength), 1.0);
}
)");
  renderer_->post_material->set_uniform("u_strength", 1.0f);
  for (const float scale : {1.0f, 0.5f}) {
    renderer_->render_scale = scale;
    const RgbaImage image = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
    // The render scale must not change the size of the image handed back.
    ASSERT_EQ(image.width(), kSize);
    EXPECT_LT(centre(image).r, 40) << scale;
    EXPECT_GT(centre(image).g, 200) << scale;
  }
  renderer_->post_visible = false;
  EXPECT_GT(centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize)).r, 200);
  // The renderer outlives this test and SetUp does not reset this flag, so it is put back by hand.
  renderer_->post_visible = true;
}

TEST_F(RenderPipeline, ShaderVertexFunctionMovesTheMesh) {
  FlatScene scene;
  scene.camera->look_at_from({0, 0, 5}, {0, 0, 0});
  // The source is built for both stages, and dFdx exists only in fragment shaders, hence the
  // guard. Multiplying it by 0.0 keeps it in the code without changing the blue.
  auto material = Material::make_shader_code("test_shift", R"(
uniform float u_shift;
void vertex(inout vec3 position, inout vec3 normal) { position.x += u_shift; }
void surface(inout Surface s) {
#ifndef VERTEX_STAGE
  s.albedo = vec3(0.0);
  s.emission = vec3(0.0, 0.0, 4.0 + 0.0 * dFdx(v_uv.x));
#endif
}
)");
  material->set_uniform("u_shift", 0.0f);
  auto* quad = scene.add_quad(material);
  // A quarter scale leaves the quad 1 m wide, reaching 0.5 m to each side. The later shift of 8
  // acts before the node's scale and so moves it 2 m, to between 1.5 and 2.5, clear of the centre.
  quad->scale = glm::vec3(0.25f);
  const auto blue_at_centre = [&] {
    const auto pixel = centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize));
    return pixel.b > 200 && pixel.r < 60;
  };
  EXPECT_TRUE(blue_at_centre());
  material->set_uniform("u_shift", 8.0f);  // moved out of the middle (scaled by the node to 2 m)
  EXPECT_FALSE(blue_at_centre());
}

TEST_F(RenderPipeline, BadShadersAreSkippedAndTheRestStillDraws) {
  struct Case {
    const char* what;
    std::shared_ptr<Material> material;
    bool drawn_as_plain;  // a missing file leaves the surface in its plain colours
  };
  const Case cases[] = {
      {"missing data file", Material::make_shader("no_such_shader_here"), true},
      {"name leaving the shader folder", Material::make_shader("../../etc/passwd"), true},
      {"code that does not compile",
       Material::make_shader_code("test_broken", "void surface(inout Surface s) { oops; }"), false},
  };
  for (const Case& c : cases) {
    FlatScene scene;
    scene.camera->look_at_from({0, 0, 5}, {0, 0, 0});
    c.material->kind = MaterialKind::Shader;
    c.material->albedo = {0, 0, 0, 1};
    // With black albedo the plain look comes from the emission, so a red left quad means the
    // material's own values were used.
    c.material->emission = {3, 0, 0};
    // Half scale makes both quads 2 wide; centred at -1.2 and 1.2 they leave a gap of 0.4 and do
    // not overlap.
    scene.add_quad(c.material, {-1.2f, 0, 0})->scale = glm::vec3(0.5f);
    scene.add_quad(flat({0, 1, 0, 1}), {1.2f, 0, 0})->scale = glm::vec3(0.5f);
    const RgbaImage image = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
    EXPECT_GT(image.pixel(kSize / 2 + 10, kSize / 2).g, 200) << c.what;
    const auto left = image.pixel(kSize / 2 - 10, kSize / 2);
    EXPECT_EQ(left.r > 200 && left.g < 100, c.drawn_as_plain) << c.what;
  }
}

TEST_F(RenderPipeline, ColourTexturesAreReadLinearAndDataTexturesAsStored) {
  const auto grey_after = [&](bool srgb) {
    auto texture = Texture::from_image(RgbaImage(4, 4, {128, 128, 128, 255}));
    // The texel and everything else stay equal between the two calls, so this flag alone accounts
    // for the difference.
    texture->srgb = srgb;
    auto material = flat({1, 1, 1, 1});
    material->albedo_texture = texture;
    FlatScene scene;
    scene.camera->look_at_from({0, 0, 5}, {0, 0, 0});
    scene.add_quad(material);
    auto world = std::make_unique<WorldEnvironment>();
    world->environment = std::make_shared<Environment>();
    world->environment->white = 1000.0f;  // all but linear tone mapping near black
    scene.root->add_child(std::move(world));
    return centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize)).r;
  };
  // A data texel of 0.5 comes out brighter than the colour texel 128, which is 0.22 in linear light.
  EXPECT_GT(grey_after(false), grey_after(true) + 30);
}

TEST_F(RenderPipeline, RewrittenTexelsShowAtTheNextFrame) {
  auto texture = Texture::from_image(RgbaImage(2, 2, {255, 0, 0, 255}));
  auto material = flat({1, 1, 1, 1});
  material->albedo_texture = texture;
  FlatScene scene;
  scene.camera->look_at_from({0, 0, 5}, {0, 0, 0});
  scene.add_quad(material);
  EXPECT_GT(centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize)).r, 200);
  // Only the texture is touched; the material still points to the same object, so the renderer has
  // to notice the new contents itself.
  ASSERT_TRUE(texture->set_image(RgbaImage(2, 2, {0, 255, 0, 255})));
  const auto pixel = centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize));
  EXPECT_LT(pixel.r, 40);
  EXPECT_GT(pixel.g, 200);
  // New contents must keep the size: 3 by 2 is refused for a 2 by 2 texture.
  EXPECT_FALSE(texture->set_image(RgbaImage(3, 2)));
}

// A mesh that gives up its arrays after upload draws the same, frame after frame, and in the shadow pass;
// one out of view goes up (and gives them up) with the first frame too, and draws once turned to.
TEST_F(RenderPipeline, AReleasedMeshKeepsDrawing) {
  FlatScene scene;
  scene.camera->look_at_from({0, 0, 5}, {0, 0, 0});
  MeshInstance3D* quad = scene.add_quad(flat({0.2f, 0.9f, 0.3f, 1.0f}));
  quad->mesh->release_after_upload = true;
  MeshInstance3D* behind = scene.add_quad(flat({0.9f, 0.1f, 0.1f, 1.0f}), {0, 0, 40});
  // Turned to face -z, so its front meets the camera that later stands at z 35 and looks towards z
  // 40.
  behind->rotation = {0, glm::radians(180.0f), 0};
  behind->mesh->release_after_upload = true;
  const RgbaImage first = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
  EXPECT_TRUE(quad->mesh->surface(0).positions.empty());
  EXPECT_TRUE(behind->mesh->surface(0).positions.empty()) << "out of view, yet uploaded";
  EXPECT_EQ(renderer_->stats().culled, 1);
  const RgbaImage second = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
  EXPECT_GT(centre(second).g, 200);
  EXPECT_EQ(second.differing_fraction(first, 0), 0.0);
  // Still two although the positions are gone, so the count cannot come from the emptied arrays.
  EXPECT_EQ(renderer_->stats().triangles, 2u);
  scene.camera->look_at_from({0, 0, 35}, {0, 0, 40});
  EXPECT_GT(centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize)).r, 200);
}

TEST_F(RenderPipeline, PanoramaSkyLoadsFromAnHdrFileAndTakesItsEnergy) {
  const std::vector<float> texels(8 * 4 * 3, 0.25f);
  const auto path = std::filesystem::path(testing::TempDir()) / "flat_sky.hdr";
  ASSERT_NE(stbi_write_hdr(path.c_str(), 8, 4, 3, texels.data()), 0);
  FlatScene scene;
  auto world = std::make_unique<WorldEnvironment>();
  world->environment = std::make_shared<Environment>();
  world->environment->sky_panorama = Texture::load(path);
  ASSERT_NE(world->environment->sky_panorama, nullptr);
  ASSERT_TRUE(world->environment->sky_panorama->is_float());
  // Taken after the move, from the node the root now owns; the pointer is good while the scene
  // lives.
  auto* environment = scene.root->add_child(std::move(world))->environment.get();
  scene.camera->look_at_from({0, 0, 5}, {0, 3, -10});
  const auto dim = centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize));
  environment->sky_energy = 4.0f;
  const auto bright = centre(renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize));
  EXPECT_EQ(dim.r, dim.b);  // grey, as the file
  EXPECT_GT(dim.r, 40);
  EXPECT_GT(bright.r, dim.r + 40);
  EXPECT_EQ(Texture::load(path.string() + ".missing"), nullptr);
}

TEST_F(RenderPipeline, BloomSpreadsLightBeyondBrightSurfaces) {
  FlatScene scene;
  auto world = std::make_unique<WorldEnvironment>();
  world->environment = std::make_shared<Environment>();
  // A single black texel serves as the sky, so light found beside the quad can only have come from
  // the quad.
  world->environment->sky_panorama = Texture::from_float_rgba(1, 1, {0, 0, 0, 1});
  auto* environment = scene.root->add_child(std::move(world))->environment.get();
  auto* quad = scene.add_quad(flat({8, 8, 8, 1}));
  quad->scale = glm::vec3(0.3f);
  scene.camera->look_at_from({0, 0, 5}, {0, 0, 0});
  const auto beside = [&] {
    return renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize)
        .pixel(kSize / 2 + 10, kSize / 2);
  };
  // Taken before glow is switched on: near black here shows that the sampled point lies outside
  // the quad itself.
  const auto plain = beside();
  environment->glow = true;
  environment->glow_threshold = 1.0f;
  environment->glow_intensity = 1.0f;
  const auto glowing = beside();
  EXPECT_LT(plain.r, 5);
  EXPECT_GT(glowing.r, plain.r + 10);
}

}  // namespace
}  // namespace quarn
