#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "shell/map_picker.h"
#include "shell/satellite_prefetch.h"

namespace quarn {

class Button;
class CanvasTexture;

// The world map picker: a full-screen world map with a labelled pin per city map. Pressing a label zooms
// toward the city, keeping it where it was pressed, and cross-fades to the city's satellite image.
class WorldMapView : public MapPicker {
 public:
  static constexpr float MAP_W = 3072.0f;
  static constexpr float MAP_H = 1212.0f;
  static constexpr double LAT_TOP = 84.0;
  static constexpr double LAT_BOT = -58.0;
  // Room kept between the outer pins and the screen's sides in the overview.
  static constexpr float PIN_MARGIN = 96.0f;

  struct City {
    std::string_view id;
    std::string_view name;
    double lon;
    double lat;
  };
  static std::span<const City> cities();

  WorldMapView();

  void ready() override;
  void process(double delta) override;
  void draw(Canvas& canvas) override;

  void reset_view(bool instant = false) override;
  void select_city(const std::string& id);

  // The city's world point (map pixels); the map's centre for an unknown id.
  static glm::vec2 _city_world(std::string_view id);
  glm::vec2 _world_to_screen(glm::vec2 world) const;
  // The zoom at which the map covers the control.
  float _cover_zoom() const;
  // The overview zoom: the covering zoom, lowered where the outer pins would not fit with their labels.
  float _base_zoom() const;
  static glm::vec2 _overview_center() { return {MAP_W * 0.5f, MAP_H * 0.5f}; }
  static float _ease(float p);

  const std::string& sel_id() const { return sel_id_; }
  glm::vec2 view_center() const { return view_center_; }
  float view_zoom() const { return view_zoom_; }
  bool animating() const { return animating_; }
  float sat_alpha() const { return sat_alpha_; }
  Button* label(std::string_view id) const;
  bool has_map_texture() const { return map_tex_ != nullptr; }

 private:
  void _on_city_button(const std::string& id);
  void _start_anim(glm::vec2 to_c, float to_z, double dur, float sat_to, float sat_delay);
  void _update_ui();
  bool _zoomed() const;
  double _now() const;

  bool built_ = false;
  glm::vec2 view_center_{MAP_W * 0.5f, MAP_H * 0.5f};
  float view_zoom_ = 1.0f;
  bool animating_ = false;
  double anim_t_ = 0.0;
  double anim_dur_ = 0.0;
  glm::vec2 from_c_{0.0f};
  float from_z_ = 1.0f;
  glm::vec2 to_c_{0.0f};
  float to_z_ = 1.0f;
  glm::vec2 anchor_{0.0f};
  std::shared_ptr<const CanvasTexture> sat_tex_;
  float sat_alpha_ = 0.0f;
  float sat_from_ = 0.0f;
  float sat_to_ = 0.0f;
  float sat_delay_ = 0.0f;
  SatellitePrefetch satellites_;
  std::string sel_id_;
  std::map<std::string, Button*, std::less<>> labels_;
  std::shared_ptr<const CanvasTexture> map_tex_;
};

}  // namespace quarn
