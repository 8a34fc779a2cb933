/*
 * Builds the prop models in code from boxes, cylinders and slanted blocks, and pairs each with the
 * relative path it is to be saved under. Three group functions make the cars, the street furniture
 * and the military props, and prop_catalogue() joins their lists in that order. Most cars come
 * from one of two shared builders, which add lamps and wheels themselves, and then get their own
 * details on top. Measures are in metres with y up and the ground at y = 0, and a vehicle's front
 * is toward +z. Many detail positions are plain numbers worked out from a shape's measures, so a
 * changed shape needs its details moved too.
 */
#include "prop_catalogue.h"

#include <cmath>
#include <numbers>

#include "world/street_props.h"

namespace quarn {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec3 TYRE{0.07f, 0.07f, 0.075f};
constexpr glm::vec3 HUB{0.62f, 0.63f, 0.66f};
constexpr glm::vec3 GLASS{0.1f, 0.14f, 0.18f};
constexpr glm::vec3 HEADLAMP{1.0f, 0.96f, 0.84f};
constexpr glm::vec3 TAIL_LAMP{0.9f, 0.08f, 0.06f};
constexpr glm::vec3 DARK_TRIM{0.1f, 0.1f, 0.11f};
constexpr glm::vec3 CHROME{0.78f, 0.8f, 0.84f};

// The shape of a street car in metres: body from the clearance up, a cabin (glass below a painted
// roof) whose bottom runs cab_z0..cab_z1 and top leans in by the rakes, wheels at both axles.
struct CarShape {
  // The shapes below are filled in by position and these are all floats, so a changed order would
  // still compile and give wrong cars.
  float length, width, clearance, body_h;
  // cab_z0 and cab_z1 count from the car's middle. The sedan's -1.25 and 1.05 with rakes 0.45 and
  // 0.55 give a roof from -0.8 to 0.5. Only car() reads cab_z0, cab_z1 and rake_back;
  // cab_and_body() places its cab from the lengths, so its shapes pass 0 there.
  float cab_z0, cab_z1, cab_h, rake_back, rake_front;
  float wheel_r;
  glm::vec3 paint;
};

// Axle positions are z values from the car's middle. Each wheel's centre is one radius up, so the
// tyre just touches the ground.
void wheels(PropModel& m, const CarShape& c, float front_axle, float rear_axle) {
  for (const float z : {front_axle, rear_axle}) {
    for (const float side : {-1.0f, 1.0f}) {
      // The tyre is 0.26 wide and its outer face stays 0.03 inside the body's side. For the sedan,
      // 1.82 wide, x is 0.75 and the tyre runs from 0.62 to 0.88.
      const float x = side * (c.width / 2.0f - 0.16f);
      m.cylinder(Finish::Rubber, {x - 0.13f, c.wheel_r, z}, {x + 0.13f, c.wheel_r, z}, c.wheel_r, c.wheel_r, 12,
                 TYRE);
      // The hub starts at the tyre's outer face and stands 0.02 out, still 0.01 inside the body's
      // side.
      const float outer = x + side * 0.14f;
      m.cylinder(Finish::Metal, {outer - 0.01f, c.wheel_r, z}, {outer + 0.01f, c.wheel_r, z}, c.wheel_r * 0.6f,
                 c.wheel_r * 0.6f, 8, HUB);
    }
  }
}

void lamps(PropModel& m, const CarShape& c) {
  // Seven tenths up the body, 0.744 for the sedan. The lamps are centred on the end planes, so
  // half their depth shows outside the paint.
  const float y = c.clearance + c.body_h * 0.7f;
  for (const float side : {-1.0f, 1.0f}) {
    const float x = side * (c.width / 2.0f - 0.28f);
    m.box(Finish::Lamp, {x, y, c.length / 2.0f}, {0.36f, 0.14f, 0.05f}, HEADLAMP);
    m.box(Finish::Lamp, {x, y, -c.length / 2.0f}, {0.34f, 0.12f, 0.05f}, TAIL_LAMP);
  }
}

// Body, bumpers, cabin, roof, lamps and wheels.
PropModel car(const CarShape& c) {
  PropModel m(StreetProps::STREET_CAR_SCALE);
  const float top = c.clearance + c.body_h;
  m.box(Finish::Paint, {0.0f, c.clearance + c.body_h / 2.0f, 0.0f}, {c.width, c.body_h, c.length}, c.paint);
  for (const float end : {-1.0f, 1.0f}) {
    // Reaches from 0.02 inside the body to 0.08 beyond it, so the bumper has no gap behind it and
    // stands out past the lamps.
    m.box(Finish::Trim, {0.0f, c.clearance + 0.12f, end * (c.length / 2.0f + 0.03f)}, {c.width * 0.98f, 0.2f, 0.1f},
          DARK_TRIM);
  }
  const float roof_z0 = c.cab_z0 + c.rake_back;
  const float roof_z1 = c.cab_z1 - c.rake_front;
  // The last two sizes are half widths: the glass is 92% of the car's width at the bottom and 80%
  // at the top, and the 81% roof panel just covers it.
  m.slanted(Finish::Glass, top, top + c.cab_h, c.cab_z0, c.cab_z1, roof_z0, roof_z1, c.width * 0.46f,
            c.width * 0.4f, GLASS);
  m.box(Finish::Paint, {0.0f, top + c.cab_h + 0.03f, (roof_z0 + roof_z1) / 2.0f},
        {c.width * 0.81f, 0.06f, roof_z1 - roof_z0}, c.paint);
  lamps(m, c);
  wheels(m, c, c.length * 0.33f, -c.length * 0.33f);
  return m;
}

// A cab at the front and a box or bed behind it (delivery, ambulance, pickup, fire engine).
PropModel cab_and_body(const CarShape& cab, float body_len, float body_h, glm::vec3 body_paint, bool open_bed) {
  // body_len is taken from the rear and the cab gets what is left. The delivery van, 6.6 long with
  // a 4.4 body, has a 2.2 cab centred at z = 2.2 and a body centred at -1.1.
  PropModel m(StreetProps::STREET_CAR_SCALE);
  const float cab_len = cab.length - body_len;
  const float cab_mid = cab.length / 2.0f - cab_len / 2.0f;
  const float floor = cab.clearance;
  m.box(Finish::Paint, {0.0f, floor + cab.body_h / 2.0f, cab_mid}, {cab.width, cab.body_h, cab_len}, cab.paint);
  const float top = floor + cab.body_h;
  // The cab's back is upright, with the same z at bottom and top. Its windscreen starts 0.25
  // behind the nose and leans back by rake_front.
  m.slanted(Finish::Glass, top, top + cab.cab_h, cab.length / 2.0f - cab_len, cab.length / 2.0f - 0.25f,
            cab.length / 2.0f - cab_len, cab.length / 2.0f - 0.25f - cab.rake_front, cab.width * 0.47f,
            cab.width * 0.45f, GLASS);
  m.box(Finish::Paint, {0.0f, top + cab.cab_h + 0.04f, cab_mid - cab.rake_front / 2.0f},
        {cab.width * 0.92f, 0.08f, cab_len - 0.25f - cab.rake_front}, cab.paint);
  const float body_mid = -cab.length / 2.0f + body_len / 2.0f;
  // An open bed has fixed heights and ignores body_h, which is why the truck can pass 0. It gets a
  // floor, two sides and a tailgate; the cab closes the front.
  if (open_bed) {
    m.box(Finish::Paint, {0.0f, floor + 0.25f, body_mid}, {cab.width, 0.5f, body_len}, body_paint);
    for (const float side : {-1.0f, 1.0f}) {
      m.box(Finish::Paint, {side * (cab.width / 2.0f - 0.05f), floor + 0.75f, body_mid}, {0.1f, 0.5f, body_len},
            body_paint);
    }
    m.box(Finish::Paint, {0.0f, floor + 0.75f, -cab.length / 2.0f + 0.05f}, {cab.width, 0.5f, 0.1f}, body_paint);
  } else {
    // Shorter by 0.1 and moved back by 0.05, so the rear stays at the vehicle's end and a 0.1 gap
    // opens behind the cab: the delivery body runs from -3.3 to 1.0 and the cab starts at 1.1. The
    // extra 2% of width must be allowed for by anything laid on the sides.
    m.box(Finish::Paint, {0.0f, floor + body_h / 2.0f, body_mid - 0.05f}, {cab.width * 1.02f, body_h, body_len - 0.1f},
          body_paint);
  }
  lamps(m, cab);
  // The front axle sits 45% of the cab's length behind the nose and the rear one 28% of the body's
  // length ahead of the tail, so for the delivery van they are at 2.31 and about -2.07.
  wheels(m, cab, cab.length / 2.0f - cab_len * 0.45f, -cab.length / 2.0f + body_len * 0.28f);
  return m;
}

// y is the middle of the dark base, and the lamps rest on its top. The left colour goes to the -x
// side.
void light_bar(PropModel& m, float y, float z, glm::vec3 left, glm::vec3 right) {
  m.box(Finish::Trim, {0.0f, y, z}, {1.1f, 0.08f, 0.28f}, DARK_TRIM);
  m.box(Finish::Lamp, {-0.3f, y + 0.09f, z}, {0.44f, 0.1f, 0.22f}, left);
  m.box(Finish::Lamp, {0.3f, y + 0.09f, z}, {0.44f, 0.1f, 0.22f}, right);
}

std::vector<CataloguedProp> cars() {
  std::vector<CataloguedProp> out;
  // The name becomes the file name, so renaming a prop here moves its output file. The model is
  // moved into the list, so nothing can be added to it afterwards.
  const auto add = [&](std::string_view name, PropModel model) {
    out.push_back({"assets/props/cars/" + std::string(name) + ".res", std::move(model)});
  };
  const CarShape sedan{4.7f, 1.82f, 0.24f, 0.72f, -1.25f, 1.05f, 0.56f, 0.45f, 0.55f, 0.33f, {0.55f, 0.6f, 0.66f}};
  add("sedan", car(sedan));
  PropModel sports = car({4.5f, 1.88f, 0.16f, 0.56f, -1.05f, 0.75f, 0.44f, 0.55f, 0.6f, 0.32f, {0.78f, 0.1f, 0.08f}});
  // The spoiler stands over the tail: its posts start just inside the body's top at 0.72 and reach
  // up into the blade.
  sports.box(Finish::Trim, {0.0f, 0.95f, -2.15f}, {1.6f, 0.05f, 0.3f}, DARK_TRIM);
  for (const float side : {-0.6f, 0.6f}) sports.box(Finish::Trim, {side, 0.82f, -2.1f}, {0.06f, 0.22f, 0.12f}, DARK_TRIM);
  add("sedan-sports", std::move(sports));
  add("hatchback-sports",
      car({4.05f, 1.76f, 0.2f, 0.66f, -1.85f, 0.75f, 0.56f, 0.15f, 0.6f, 0.31f, {0.95f, 0.74f, 0.1f}}));
  PropModel suv = car({4.75f, 1.95f, 0.36f, 0.86f, -2.2f, 1.0f, 0.7f, 0.12f, 0.45f, 0.38f, {0.2f, 0.3f, 0.24f}});
  for (const float side : {-0.7f, 0.7f}) suv.box(Finish::Metal, {side, 2.03f, -0.6f}, {0.05f, 0.06f, 2.2f}, CHROME);
  add("suv", std::move(suv));
  PropModel luxury = car({5.1f, 2.0f, 0.34f, 0.9f, -2.25f, 1.15f, 0.72f, 0.2f, 0.5f, 0.4f, {0.06f, 0.06f, 0.07f}});
  // The nose is at 5.1 / 2 = 2.55 and the plate is 0.04 deep, so its back lies flush on the body.
  luxury.box(Finish::Metal, {0.0f, 0.8f, 2.57f}, {1.0f, 0.4f, 0.04f}, CHROME);
  add("suv-luxury", std::move(luxury));
  // Copies the sedan's measures field by field and changes just the paint, so a new sedan shape
  // reaches the taxi too.
  PropModel taxi = car({sedan.length, sedan.width, sedan.clearance, sedan.body_h, sedan.cab_z0, sedan.cab_z1,
                        sedan.cab_h, sedan.rake_back, sedan.rake_front, sedan.wheel_r, {0.96f, 0.74f, 0.06f}});
  // The sign's bottom, 1.54, is sunk into the sedan's roof, whose top is at 0.24 + 0.72 + 0.56 +
  // 0.06 = 1.58. A taller sedan would swallow it unless this height follows.
  taxi.box(Finish::Lamp, {0.0f, 1.64f, -0.05f}, {0.7f, 0.2f, 0.26f}, {1.0f, 0.95f, 0.7f});
  add("taxi", std::move(taxi));
  PropModel police = car({4.9f, 1.88f, 0.24f, 0.74f, -1.3f, 1.1f, 0.56f, 0.45f, 0.55f, 0.34f, {0.92f, 0.93f, 0.95f}});
  // Half the width is 0.94 and the panel reaches 0.945, so it stands 5 mm proud of the body and
  // doesn't share a plane with it, which would flicker.
  for (const float side : {-1.0f, 1.0f}) police.box(Finish::Paint, {side * 0.925f, 0.62f, 0.2f}, {0.04f, 0.5f, 1.8f}, DARK_TRIM);
  light_bar(police, 1.61f, -0.05f, {1.0f, 0.1f, 0.08f}, {0.15f, 0.35f, 1.0f});
  add("police", std::move(police));
  PropModel van = car({5.2f, 2.0f, 0.3f, 0.95f, -2.55f, 1.7f, 1.0f, 0.0f, 0.5f, 0.36f, {0.86f, 0.86f, 0.84f}});
  // Panels over most of the cabin's sides: at 0.98 from the middle it lies outside the glass,
  // which reaches 0.92. It ends at z = 1.4, behind the windscreen's foot at 1.7.
  van.box(Finish::Paint, {0.0f, 1.9f, -0.55f}, {1.96f, 0.8f, 3.9f}, {0.86f, 0.86f, 0.84f});
  add("van", std::move(van));
  add("delivery", cab_and_body({6.6f, 2.2f, 0.4f, 1.1f, 0.0f, 0.0f, 0.8f, 0.0f, 0.35f, 0.45f, {0.9f, 0.9f, 0.88f}},
                               4.4f, 2.8f, {0.72f, 0.44f, 0.2f}, false));
  add("truck", cab_and_body({5.6f, 2.0f, 0.45f, 0.95f, 0.0f, 0.0f, 0.72f, 0.0f, 0.4f, 0.42f, {0.16f, 0.28f, 0.56f}},
                            2.4f, 0.0f, {0.16f, 0.28f, 0.56f}, true));
  PropModel ambulance = cab_and_body(
      {6.0f, 2.1f, 0.35f, 1.05f, 0.0f, 0.0f, 0.8f, 0.0f, 0.45f, 0.4f, {0.95f, 0.95f, 0.93f}}, 3.7f, 2.55f,
      {0.95f, 0.95f, 0.93f}, false);
  for (const float side : {-1.0f, 1.0f}) {
    // The body here is 1.02 times 2.1 wide, so its side is at 1.071 and the stripe's outer face at
    // 1.095 lies in front of it.
    ambulance.box(Finish::Paint, {side * 1.08f, 1.45f, -1.2f}, {0.03f, 0.3f, 3.5f}, {0.86f, 0.12f, 0.1f});
  }
  light_bar(ambulance, 2.25f, 1.2f, {1.0f, 0.12f, 0.1f}, {1.0f, 0.12f, 0.1f});
  add("ambulance", std::move(ambulance));
  PropModel fire = cab_and_body({8.2f, 2.45f, 0.45f, 1.3f, 0.0f, 0.0f, 0.9f, 0.0f, 0.3f, 0.5f, {0.76f, 0.06f, 0.05f}},
                                5.8f, 1.9f, {0.76f, 0.06f, 0.05f}, false);
  for (const float side : {-0.5f, 0.5f}) fire.box(Finish::Metal, {side, 2.6f, -0.9f}, {0.08f, 0.1f, 6.2f}, CHROME);
  // The rungs run from z = -3.8 to 1.92, inside rails that reach from -4.0 to 2.2. A new count or
  // spacing has to stay within the rails.
  for (int rung = 0; rung < 12; ++rung) {
    fire.box(Finish::Metal, {0.0f, 2.6f, -3.8f + 0.52f * static_cast<float>(rung)}, {1.0f, 0.05f, 0.05f}, CHROME);
  }
  for (const float side : {-1.0f, 1.0f}) {
    fire.box(Finish::Metal, {side * 1.245f, 1.2f, -1.2f}, {0.02f, 0.5f, 5.0f}, CHROME);
  }
  light_bar(fire, 2.5f, 2.6f, {1.0f, 0.1f, 0.08f}, {1.0f, 0.1f, 0.08f});
  add("firetruck", std::move(fire));
  return out;
}

// A pole of `height` with a sign or lamp on it, for the signs and lights.
void pole(PropModel& m, float height, float radius, glm::vec3 srgb) {
  // The pole narrows to 80% of its radius at the top, and a wider collar 0.12 high forms its foot.
  m.cylinder(Finish::Metal, {0.0f, 0.0f, 0.0f}, {0.0f, height, 0.0f}, radius, radius * 0.8f, 8, srgb);
  m.cylinder(Finish::Metal, {0.0f, 0.0f, 0.0f}, {0.0f, 0.12f, 0.0f}, radius * 2.2f, radius * 2.0f, 8, srgb);
}

std::vector<CataloguedProp> street() {
  std::vector<CataloguedProp> out;
  // Finds the scale the world's own table lists for a model. A name not in the table gets 1, so a
  // misspelt name raises no error here.
  const auto scale_of = [](std::string_view name) {
    for (const auto& model : StreetProps::STREET_PROP_SCALES) {
      if (model.name == name) return model.scale;
    }
    return 1.0f;
  };
  const auto add = [&](std::string_view name, PropModel model) {
    out.push_back({"assets/props/street/" + std::string(name) + ".res", std::move(model)});
  };
  // The name given here picks the scale and the one given to add() picks the file, so both must be
  // the same for one prop.
  const auto model = [&](std::string_view name) { return PropModel(glm::vec3(scale_of(name))); };
  const glm::vec3 orange{0.96f, 0.42f, 0.08f};
  const glm::vec3 white{0.94f, 0.94f, 0.92f};
  const glm::vec3 grey{0.36f, 0.37f, 0.39f};

  PropModel cone = model("construction-cone");
  cone.box(Finish::Rubber, {0.0f, 0.02f, 0.0f}, {0.42f, 0.04f, 0.42f}, {0.1f, 0.1f, 0.1f});
  // Each band starts at the radius the one below ends with, 0.095 and then 0.07, so the cone's
  // side runs on without a step.
  cone.cylinder(Finish::Trim, {0.0f, 0.04f, 0.0f}, {0.0f, 0.34f, 0.0f}, 0.16f, 0.095f, 12, orange, false);
  cone.cylinder(Finish::Trim, {0.0f, 0.34f, 0.0f}, {0.0f, 0.46f, 0.0f}, 0.095f, 0.07f, 12, white, false);
  cone.cylinder(Finish::Trim, {0.0f, 0.46f, 0.0f}, {0.0f, 0.72f, 0.0f}, 0.07f, 0.015f, 12, orange);
  add("construction-cone", std::move(cone));

  PropModel barrier = model("construction-barrier");
  for (const float x : {-0.55f, 0.55f}) {
    for (const float lean : {-1.0f, 1.0f}) {
      barrier.box(Finish::Metal, {x, 0.5f, lean * 0.12f}, {0.05f, 1.0f, 0.05f}, grey);
    }
  }
  for (int board = 0; board < 2; ++board) {
    const float y = 0.55f + 0.33f * static_cast<float>(board);
    for (int stripe = 0; stripe < 6; ++stripe) {
      // Six stripes of 0.25 fill a board from -0.75 to 0.75, the first centred at -0.625, in
      // alternating colours that begin with orange.
      barrier.box(Finish::Trim, {-0.625f + 0.25f * static_cast<float>(stripe), y, 0.0f}, {0.25f, 0.2f, 0.04f},
                  stripe % 2 == 0 ? orange : white);
    }
  }
  barrier.box(Finish::Lamp, {0.55f, 1.12f, 0.0f}, {0.12f, 0.12f, 0.08f}, {1.0f, 0.7f, 0.1f});
  add("construction-barrier", std::move(barrier));

  PropModel fence = model("construction-fence");
  for (const float x : {-1.5f, 1.5f}) {
    fence.box(Finish::Trim, {x, 0.06f, 0.0f}, {0.22f, 0.12f, 0.6f}, {0.55f, 0.55f, 0.52f});
    fence.cylinder(Finish::Metal, {x, 0.12f, 0.0f}, {x, 1.9f, 0.0f}, 0.025f, 0.025f, 6, {0.7f, 0.72f, 0.74f});
  }
  for (const float y : {0.14f, 1.88f}) {
    fence.cylinder(Finish::Metal, {-1.5f, y, 0.0f}, {1.5f, y, 0.0f}, 0.02f, 0.02f, 6, {0.7f, 0.72f, 0.74f});
  }
  // Eleven uprights make ten gaps of 0.3, so the first and last fall on the posts at -1.5 and 1.5.
  for (int wire = 0; wire < 11; ++wire) {
    fence.box(Finish::Metal, {-1.5f + 0.3f * static_cast<float>(wire), 1.0f, 0.0f}, {0.012f, 1.72f, 0.012f}, {0.62f, 0.64f, 0.66f});
  }
  for (int wire = 0; wire < 6; ++wire) {
    fence.box(Finish::Metal, {0.0f, 0.3f + 0.3f * static_cast<float>(wire), 0.0f}, {3.0f, 0.012f, 0.012f}, {0.62f, 0.64f, 0.66f});
  }
  fence.box(Finish::Trim, {0.0f, 1.2f, 0.02f}, {1.4f, 0.4f, 0.01f}, orange);
  add("construction-fence", std::move(fence));

  PropModel dumpster = model("dumpster");
  const glm::vec3 green{0.12f, 0.34f, 0.2f};
  // Widens upward from half width 0.9 to 0.95, and the 1.94 lid overhangs the top a little. The
  // bottom at 0.18 is the top of the wheels, which have a radius of 0.09.
  dumpster.slanted(Finish::Paint, 0.18f, 1.2f, -0.55f, 0.55f, -0.6f, 0.6f, 0.9f, 0.95f, green);
  dumpster.box(Finish::Trim, {0.0f, 1.24f, 0.0f}, {1.94f, 0.08f, 1.25f}, {0.08f, 0.2f, 0.12f});
  dumpster.box(Finish::Metal, {0.0f, 0.8f, 0.62f}, {1.7f, 0.06f, 0.06f}, grey);
  for (const float x : {-0.75f, 0.75f}) {
    for (const float z : {-0.4f, 0.4f}) {
      dumpster.cylinder(Finish::Rubber, {x - 0.04f, 0.09f, z}, {x + 0.04f, 0.09f, z}, 0.09f, 0.09f, 8, TYRE);
    }
  }
  add("dumpster", std::move(dumpster));

  // The curved street light: a pole bending over toward +z (the road), the lamp head at its end.
  PropModel light = model("light-curved");
  const glm::vec3 steel{0.22f, 0.24f, 0.26f};
  pole(light, 6.6f, 0.11f, steel);
  glm::vec3 previous(0.0f, 6.6f, 0.0f);
  constexpr int ARC = 8;
  // A quarter circle of radius 1.1 about y = 6.6, z = 1.1, drawn as eight straight pieces. It
  // leaves the pole's top going up and ends level at y = 7.7, z = 1.1; halfway, at 45 degrees, the
  // point is about y = 7.38, z = 0.32.
  for (int i = 1; i <= ARC; ++i) {
    const float a = PI / 2.0f * static_cast<float>(i) / ARC;
    const glm::vec3 point(0.0f, 6.6f + 1.1f * std::sin(a), 1.1f * (1.0f - std::cos(a)));
    light.cylinder(Finish::Metal, previous, point, 0.085f, 0.085f, 6, steel, false);
    // Each piece starts where the last one ended, and after the loop this is the arc's end, from
    // which the level arm goes on.
    previous = point;
  }
  light.cylinder(Finish::Metal, previous, previous + glm::vec3(0.0f, 0.0f, 1.3f), 0.08f, 0.07f, 6, steel);
  // The arm ends at z = 2.4, inside the head, which starts at 2.25. The lamp panel shows just
  // below the head's underside.
  light.box(Finish::Metal, {0.0f, 7.62f, 2.65f}, {0.36f, 0.16f, 0.8f}, steel);
  light.box(Finish::Lamp, {0.0f, 7.53f, 2.65f}, {0.3f, 0.03f, 0.66f}, {1.0f, 0.9f, 0.7f});
  add("light-curved", std::move(light));

  PropModel traffic = model("traffic-light");
  const glm::vec3 olive{0.2f, 0.22f, 0.16f};
  pole(traffic, 4.8f, 0.1f, olive);
  traffic.cylinder(Finish::Metal, {0.0f, 4.6f, 0.0f}, {0.0f, 4.6f, 3.2f}, 0.07f, 0.055f, 6, olive);
  for (const float z : {1.6f, 3.0f}) {
    traffic.box(Finish::Paint, {0.0f, 4.05f, z}, {0.34f, 1.0f, 0.3f}, {0.12f, 0.12f, 0.1f});
    const glm::vec3 signal[] = {{1.0f, 0.12f, 0.08f}, {1.0f, 0.7f, 0.08f}, {0.2f, 1.0f, 0.45f}};
    // Red, amber and green from the top down at 4.37, 4.06 and 3.75. Each is drawn on both x faces
    // of the housing, standing 0.02 out, so the signal reads from either side.
    for (int k = 0; k < 3; ++k) {
      traffic.cylinder(Finish::Lamp, {0.17f, 4.37f - 0.31f * static_cast<float>(k), z}, {0.19f, 4.37f - 0.31f * static_cast<float>(k), z}, 0.1f, 0.1f, 10,
                       signal[k]);
      traffic.cylinder(Finish::Lamp, {-0.17f, 4.37f - 0.31f * static_cast<float>(k), z}, {-0.19f, 4.37f - 0.31f * static_cast<float>(k), z}, 0.1f, 0.1f, 10,
                       signal[k]);
    }
  }
  traffic.box(Finish::Paint, {0.0f, 1.1f, 0.14f}, {0.22f, 0.3f, 0.12f}, {0.8f, 0.8f, 0.76f});
  add("traffic-light", std::move(traffic));

  // Road signs: a plate on a pole, the plate's face toward +z.
  // A regular plate on a pole: a rim and a face, short cylinders along +z.
  const auto sign = [&](std::string_view name, int sides, float radius, glm::vec3 rim, glm::vec3 face) {
    PropModel m = model(name);
    pole(m, 2.5f, 0.04f, {0.66f, 0.68f, 0.7f});
    // The pole is at most 0.04 thick from its axis, so a plate starting at 0.045 clears it.
    const glm::vec3 back(0.0f, 2.2f, 0.045f);
    const glm::vec3 front(0.0f, 2.2f, 0.065f);
    m.cylinder(Finish::Paint, back, front, radius, radius, sides, rim);
    // A thin plate over the rim at 84% of its radius leaves a border of the rim's colour, about
    // 0.07 wide on the stop sign.
    m.cylinder(Finish::Paint, front, front + glm::vec3(0.0f, 0.0f, 0.006f), radius * 0.84f, radius * 0.84f, sides, face);
    add(name, std::move(m));
  };
  sign("road-sign-stop", 8, 0.42f, white, {0.8f, 0.06f, 0.06f});
  sign("road-sign-warning", 3, 0.5f, {0.8f, 0.08f, 0.06f}, {0.98f, 0.82f, 0.2f});

  PropModel street_sign = model("road-sign-street");
  pole(street_sign, 2.9f, 0.045f, {0.2f, 0.32f, 0.24f});
  street_sign.box(Finish::Paint, {0.0f, 2.72f, 0.45f}, {0.04f, 0.22f, 0.95f}, {0.1f, 0.42f, 0.22f});
  street_sign.box(Finish::Paint, {0.45f, 2.48f, 0.0f}, {0.95f, 0.22f, 0.04f}, {0.1f, 0.42f, 0.22f});
  for (const glm::vec3& strip : {glm::vec3(0.03f, 2.72f, 0.45f), glm::vec3(0.45f, 2.48f, 0.03f)}) {
    // The strip's own x tells which plate it belongs to: 0.45 lies on the plate along x, 0.03 on
    // the one along z, and its long side is turned to match.
    street_sign.box(Finish::Trim, strip, strip.x > 0.1f ? glm::vec3(0.7f, 0.06f, 0.005f) : glm::vec3(0.005f, 0.06f, 0.7f),
                    white);
  }
  add("road-sign-street", std::move(street_sign));
  return out;
}

std::vector<CataloguedProp> military() {
  std::vector<CataloguedProp> out;
  const auto add = [&](std::string_view name, PropModel model) {
    out.push_back({"assets/props/military/" + std::string(name) + ".res", std::move(model)});
  };
  const auto barrel = [&](std::string_view name, glm::vec3 paint) {
    // No scale is passed for the military props, unlike the cars and street props.
    PropModel m;
    m.cylinder(Finish::Paint, {0.0f, 0.0f, 0.0f}, {0.0f, 0.88f, 0.0f}, 0.29f, 0.29f, 16, paint);
    for (const float y : {0.29f, 0.59f}) {
      // The hoops sit about a third and two thirds up, 0.01 proud of the barrel and darker, so
      // they show as ribs.
      m.cylinder(Finish::Paint, {0.0f, y - 0.02f, 0.0f}, {0.0f, y + 0.02f, 0.0f}, 0.3f, 0.3f, 16, paint * 0.8f, false);
    }
    m.cylinder(Finish::Metal, {0.0f, 0.88f, 0.0f}, {0.0f, 0.9f, 0.0f}, 0.26f, 0.26f, 16, paint * 0.7f);
    m.cylinder(Finish::Metal, {0.15f, 0.9f, 0.05f}, {0.15f, 0.93f, 0.05f}, 0.03f, 0.03f, 6, {0.5f, 0.5f, 0.5f});
    add(name, std::move(m));
  };
  barrel("barrel_green", {0.24f, 0.32f, 0.18f});
  barrel("barrel_rust", {0.46f, 0.24f, 0.12f});
  barrel("barrel_black", {0.08f, 0.08f, 0.09f});

  PropModel can;
  const glm::vec3 can_green{0.3f, 0.36f, 0.2f};
  can.box(Finish::Paint, {0.0f, 0.235f, 0.0f}, {0.17f, 0.47f, 0.35f}, can_green);
  can.box(Finish::Paint, {0.0f, 0.26f, 0.0f}, {0.18f, 0.06f, 0.36f}, can_green * 0.85f);
  for (const float z : {-0.08f, 0.0f, 0.08f}) can.box(Finish::Metal, {0.0f, 0.5f, z}, {0.03f, 0.06f, 0.025f}, can_green);
  can.box(Finish::Metal, {0.0f, 0.535f, 0.0f}, {0.03f, 0.02f, 0.2f}, can_green);
  can.cylinder(Finish::Metal, {0.0f, 0.47f, 0.13f}, {0.0f, 0.53f, 0.15f}, 0.025f, 0.025f, 8, {0.4f, 0.42f, 0.3f});
  add("fuel_can", std::move(can));

  // A fuel tank on two saddles, lying along x.
  PropModel tank;
  const glm::vec3 tank_green{0.28f, 0.33f, 0.22f};
  tank.cylinder(Finish::Paint, {-1.1f, 0.82f, 0.0f}, {1.1f, 0.82f, 0.0f}, 0.62f, 0.62f, 16, tank_green);
  for (const float x : {-1.12f, 1.12f}) {
    // The sign of x turns each end piece outward, narrowing from 0.6 to 0.45 over 0.08 to round
    // off the tank's end.
    tank.cylinder(Finish::Paint, {x, 0.82f, 0.0f}, {x + (x > 0 ? 0.08f : -0.08f), 0.82f, 0.0f}, 0.6f, 0.45f, 16,
                  tank_green);
  }
  for (const float x : {-0.7f, 0.7f}) {
    // The tank's underside is at 0.82 - 0.62 = 0.2 and the saddles reach 0.4, so it rests sunk
    // into them.
    tank.box(Finish::Trim, {x, 0.2f, 0.0f}, {0.2f, 0.4f, 1.1f}, {0.35f, 0.34f, 0.32f});
  }
  tank.cylinder(Finish::Metal, {0.0f, 1.4f, 0.0f}, {0.0f, 1.56f, 0.0f}, 0.18f, 0.18f, 10, {0.5f, 0.5f, 0.48f});
  tank.box(Finish::Trim, {0.0f, 0.82f, 0.625f}, {0.9f, 0.3f, 0.01f}, {0.85f, 0.8f, 0.2f});
  add("gaz_tank", std::move(tank));
  return out;
}

}  // namespace

std::vector<CataloguedProp> prop_catalogue() {
  std::vector<CataloguedProp> all = cars();
  for (std::vector<CataloguedProp> (*group)() : {street, military}) {
    // The list a group returns lives until its loop ends, so its models can be moved out of it,
    // which spares copying them.
    for (CataloguedProp& prop : group()) all.push_back(std::move(prop));
  }
  return all;
}

}  // namespace quarn
