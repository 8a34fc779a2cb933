#include "faction_flags.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/text/font.h"
#include "platform/ui/canvas.h"

namespace quarn::pictures {

namespace {

using Points = std::vector<glm::vec2>;
constexpr float PI = std::numbers::pi_v<float>;

// A regular star of `points` tips about `centre`.
Points star(glm::vec2 centre, float outer, float inner, int points, float turn = -PI / 2.0f) {
  Points shape;
  for (int i = 0; i < points * 2; ++i) {
    const float radius = i % 2 == 0 ? outer : inner;
    const float angle = turn + PI * static_cast<float>(i) / static_cast<float>(points);
    shape.push_back(centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
  }
  return shape;
}

void polygon(Canvas& canvas, Points points, Color color) { canvas.draw_polygon(std::move(points), {color}); }

void ring(Canvas& canvas, glm::vec2 centre, float radius, float width, Color color) {
  canvas.draw_arc(centre, radius, 0.0f, 2.0f * PI, 96, color, width, true);
}

// Every emblem stands in the upper part of its flag, between the screen's top bar and the faction's texts
// that the pre-match screen lays over the lower part.

// The federal task force: navy over steel with a gold chevron, a white star in a ring.
void federal(Canvas& canvas, glm::vec2 s) {
  canvas.draw_gradient_rect({{0.0f, 0.0f}, s}, Color::hex("#14254a"), Color::hex("#0a1226"));
  polygon(canvas, {{0.0f, s.y * 0.12f}, {s.x * 0.5f, s.y * 0.2f}, {s.x, s.y * 0.12f}, {s.x, s.y * 0.16f},
                   {s.x * 0.5f, s.y * 0.24f}, {0.0f, s.y * 0.16f}},
          Color::hex("#c9a227"));
  const glm::vec2 c{s.x * 0.5f, s.y * 0.36f};
  canvas.draw_circle(c, s.x * 0.18f, Color::hex("#9e2a2b"));
  ring(canvas, c, s.x * 0.18f, 8.0f, Color::hex("#e8e6df"));
  polygon(canvas, star(c, s.x * 0.135f, s.x * 0.054f, 5), Color::hex("#f4f1e8"));
}

// The state guard of the 42nd division: a blue field, an orange keystone with the division's number.
void state_guard(Canvas& canvas, glm::vec2 s) {
  canvas.draw_gradient_rect({{0.0f, 0.0f}, s}, Color::hex("#1d3f7a"), Color::hex("#0e1f3f"));
  for (int i = 0; i < 3; ++i) {
    const float y = s.y * (0.145f + 0.02f * static_cast<float>(i));
    canvas.draw_rect({{0.0f, y}, {s.x, 6.0f}}, Color::hex("#d98b2b"));
  }
  const glm::vec2 c{s.x * 0.5f, s.y * 0.35f};
  polygon(canvas, {{c.x - s.x * 0.21f, c.y - s.y * 0.135f}, {c.x + s.x * 0.21f, c.y - s.y * 0.135f},
                   {c.x + s.x * 0.14f, c.y + s.y * 0.145f}, {c.x - s.x * 0.14f, c.y + s.y * 0.145f}},
          Color::hex("#e08e2b"));
  polygon(canvas, {{c.x - s.x * 0.175f, c.y - s.y * 0.11f}, {c.x + s.x * 0.175f, c.y - s.y * 0.11f},
                   {c.x + s.x * 0.113f, c.y + s.y * 0.124f}, {c.x - s.x * 0.113f, c.y + s.y * 0.124f}},
          Color::hex("#122852"));
  canvas.draw_string(Font::default_font(), {0.0f, c.y + s.y * 0.05f}, "42", 130, Color::hex("#f2d27a"),
                     HAlign::center, s.x);
}

// The California guard: an ochre field, a green range of mountains under a low sun, a red base.
void california(Canvas& canvas, glm::vec2 s) {
  canvas.draw_gradient_rect({{0.0f, 0.0f}, s}, Color::hex("#d9a441"), Color::hex("#b57a2a"));
  canvas.draw_circle({s.x * 0.5f, s.y * 0.32f}, s.x * 0.17f, Color::hex("#f6d98a"));
  polygon(canvas, {{0.0f, s.y * 0.5f}, {s.x * 0.22f, s.y * 0.32f}, {s.x * 0.38f, s.y * 0.42f},
                   {s.x * 0.6f, s.y * 0.24f}, {s.x * 0.82f, s.y * 0.39f}, {s.x, s.y * 0.33f}, {s.x, s.y * 0.53f},
                   {0.0f, s.y * 0.53f}},
          Color::hex("#2f5a3a"));
  canvas.draw_rect({{0.0f, s.y * 0.53f}, {s.x, s.y * 0.47f}}, Color::hex("#8e2f25"));
  canvas.draw_rect({{0.0f, s.y * 0.53f}, {s.x, 8.0f}}, Color::hex("#f2e6c8"));
}

// The Bay Area council: a teal field crossed by a bridge's towers and cables, a ring of network nodes.
void bay_council(Canvas& canvas, glm::vec2 s) {
  canvas.draw_gradient_rect({{0.0f, 0.0f}, s}, Color::hex("#0f5257"), Color::hex("#072a2e"));
  const float top = s.y * 0.17f;
  const float deck = s.y * 0.47f;
  for (const float x : {s.x * 0.3f, s.x * 0.7f}) {
    canvas.draw_rect({{x - 12.0f, top}, {24.0f, deck - top + 36.0f}}, Color::hex("#d9573b"));
  }
  const auto cable = [&](float from, float to, float sag) {
    Points points;
    for (int i = 0; i <= 40; ++i) {
      const float t = static_cast<float>(i) / 40.0f;
      const float x = from + (to - from) * t;
      points.push_back({x, top + 20.0f + sag * (1.0f - std::pow(2.0f * t - 1.0f, 2.0f))});
    }
    canvas.draw_polyline(points, Color::hex("#d9573b"), 6.0f, true);
  };
  const float sag = deck - top - 40.0f;
  cable(s.x * 0.3f, s.x * 0.7f, sag);
  cable(-s.x * 0.1f, s.x * 0.3f, sag * 0.5f);
  cable(s.x * 0.7f, s.x * 1.1f, sag * 0.5f);
  canvas.draw_rect({{0.0f, deck}, {s.x, 16.0f}}, Color::hex("#e8e6df"));
  for (int i = 0; i < 12; ++i) {
    const float angle = 2.0f * PI * static_cast<float>(i) / 12.0f;
    const glm::vec2 at = glm::vec2(s.x * 0.5f, s.y * 0.27f) + s.x * 0.1f * glm::vec2(std::cos(angle), std::sin(angle) * 0.5f);
    canvas.draw_circle(at, 8.0f, Color::hex("#7fe0d4"));
  }
}

// The national government: indigo with three white bars and a red disc rising behind them.
void national(Canvas& canvas, glm::vec2 s) {
  canvas.draw_gradient_rect({{0.0f, 0.0f}, s}, Color::hex("#1b2040"), Color::hex("#0c0f22"));
  canvas.draw_circle({s.x * 0.5f, s.y * 0.35f}, s.x * 0.2f, Color::hex("#b3262e"));
  for (int i = 0; i < 3; ++i) {
    const float y = s.y * (0.4f + 0.045f * static_cast<float>(i));
    canvas.draw_rect({{s.x * 0.12f, y}, {s.x * 0.76f, s.y * 0.022f}}, Color::hex("#f1efe8"));
  }
  polygon(canvas, star({s.x * 0.5f, s.y * 0.25f}, s.x * 0.06f, s.x * 0.026f, 8), Color::hex("#f2d27a"));
}

// The metropolitan government: an old purple field, a white hexagon ring around a gold gate.
void metropolitan(Canvas& canvas, glm::vec2 s) {
  canvas.draw_gradient_rect({{0.0f, 0.0f}, s}, Color::hex("#4a2a63"), Color::hex("#24133a"));
  const glm::vec2 c{s.x * 0.5f, s.y * 0.34f};
  Points hexagon;
  for (int i = 0; i <= 6; ++i) {
    const float angle = PI / 6.0f + 2.0f * PI * static_cast<float>(i) / 6.0f;
    hexagon.push_back(c + s.x * 0.2f * glm::vec2(std::cos(angle), std::sin(angle)));
  }
  canvas.draw_polyline(hexagon, Color::hex("#f1efe8"), 12.0f, true);
  const Color gold = Color::hex("#e0b432");
  canvas.draw_rect({{c.x - s.x * 0.135f, c.y - s.y * 0.067f}, {s.x * 0.27f, 14.0f}}, gold);
  canvas.draw_rect({{c.x - s.x * 0.115f, c.y - s.y * 0.04f}, {s.x * 0.23f, 9.0f}}, gold);
  canvas.draw_rect({{c.x - s.x * 0.087f, c.y - s.y * 0.053f}, {14.0f, s.y * 0.133f}}, gold);
  canvas.draw_rect({{c.x + s.x * 0.087f - 14.0f, c.y - s.y * 0.053f}, {14.0f, s.y * 0.133f}}, gold);
}

}  // namespace

void draw_faction_flag(Canvas& canvas, std::string_view faction_id, glm::vec2 size) {
  if (faction_id == "fed") {
    federal(canvas, size);
  } else if (faction_id == "icc") {
    state_guard(canvas, size);
  } else if (faction_id == "cal") {
    california(canvas, size);
  } else if (faction_id == "ptia") {
    bay_council(canvas, size);
  } else if (faction_id == "japan") {
    national(canvas, size);
  } else if (faction_id == "tokyo") {
    metropolitan(canvas, size);
  } else {
    canvas.draw_rect({{0.0f, 0.0f}, size}, Color::hex("#101216"));
  }
}

}  // namespace quarn::pictures
