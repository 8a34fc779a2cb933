#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_util.h"
#include "sim/model_part.h"
#include "sim/transient_marks.h"

namespace quarn {

struct Objective;
struct UnitType;

// The services the battle uses outside the simulation. Each is held as a nullable pointer: the battle
// runs complete without any of them, and nothing it asks of them feeds back into the rules.

// A unit's model node in the 3D scene; releasing the pointer releases the node.
class ModelNode {
 public:
  virtual ~ModelNode() = default;
  virtual void place(double x, double y, double z, double facing) = 0;
  virtual void set_visible(bool visible) = 0;
  virtual bool offers_tick_view() const { return false; }
  // aim is relative to the hull, not-a-number for none.
  virtual void tick_view(double /*dt*/, double /*aim*/, double /*speed*/, double /*recoil*/) {}
  // Turns the model into a wreck with the models' shared wreck material (once).
  virtual bool offers_make_wreck() const { return false; }
  virtual void make_wreck() {}
  virtual void set_scale(double /*factor*/) {}
};

// The rendered world.
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void build_objectives(const std::vector<Objective>& objectives) = 0;
  virtual void set_objective_owner(std::string_view objective_id, int owner, int viewer_side) = 0;
  virtual void attach_model(ModelNode& node) = 0;
  // A plain box standing in for the wreck of a unit without a model of its own: size w x h x d m,
  // centred at (x, y, z), turned by facing about the vertical.
  virtual void add_wreck_box(double /*x*/, double /*y*/, double /*z*/, double /*w*/, double /*h*/, double /*d*/,
                             double /*facing*/) {}
  // A model made of plain solids; nothing when the world cannot build one.
  virtual std::unique_ptr<ModelNode> build_model(const std::vector<ModelPart>& /*parts*/) { return nullptr; }
  // Takes a model out of the scene (at the end of the frame).
  virtual void release_model(ModelNode& /*node*/) {}
};

// The effects object.
class EffectsService {
 public:
  virtual ~EffectsService() = default;
  virtual void clear_transients() = 0;
  virtual void spawn_explosion(double x, double y, double z, double size, std::string_view kind) = 0;
  virtual void spawn_muzzle(const MarkPoint& /*muzzle*/, const MarkPoint& /*aim*/, std::string_view /*weapon_kind*/) {}
  virtual void spawn_tracer(const MarkPoint& /*from*/, const MarkPoint& /*to*/, const RgbColor& /*color*/,
                            double /*width*/) {}
  // surface: "ground", "metal" or "water".
  virtual void spawn_impact(const MarkPoint& /*at*/, std::string_view /*surface*/, double /*scale*/) {}
  virtual void spawn_wreck(const MarkPoint& /*at*/, double /*size*/) {}
  // Feeds the next point of a trail; tint "" for the style's own colour.
  virtual void feed_trail(std::string_view /*id*/, const MarkPoint& /*at*/, std::string_view /*style*/,
                          std::string_view /*tint*/) {}
  // Decoys an aircraft or helicopter releases against an infrared or a radar missile.
  virtual void spawn_flare(const MarkPoint& /*at*/) {}
  virtual void spawn_chaff(const MarkPoint& /*at*/) {}
  // One puff of a missile's smoke; kind "aam", "sam" or "arm".
  virtual void spawn_missile_trail(const MarkPoint& /*at*/, std::string_view /*kind*/) {}
  virtual void spawn_smoke_cloud(double /*x*/, double /*z*/, double /*r*/, double /*duration*/) {}
  virtual bool offers_illum_flare() const { return false; }
  virtual void spawn_illum_flare(double /*x*/, double /*z*/, double /*r*/, double /*duration*/) {}
  // Building damage: dust, fires under a key, and a collapse seeded from the building index.
  virtual void spawn_building_dust(const MarkPoint& /*at*/, double /*size*/) {}
  virtual void spawn_building_burn(const MarkPoint& /*at*/, double /*radius*/, double /*duration*/,
                                   double /*intensity*/, bool /*big*/, std::string_view /*key*/) {}
  virtual void stop_building_burn(std::string_view /*key*/) {}
  virtual void spawn_building_collapse(const MarkPoint& /*at*/, double /*radius*/, double /*height*/,
                                       int /*building*/) {}
};

// The sound object.
class SoundService {
 public:
  virtual ~SoundService() = default;
  // Positional when has_position; ref is the reference distance in m.
  virtual void play(std::string_view name, double volume, bool has_position, double x, double z,
                    double ref) = 0;
  virtual bool offers_music_intensity() const { return false; }
  virtual void set_music_intensity(double /*level*/) {}
};

// The root object.
class RootService {
 public:
  virtual ~RootService() = default;
  virtual bool offers_result_cinematic() const { return false; }
  virtual void play_result_cinematic(bool /*win*/) {}
};

// The plain box-like mesh of a unit type, shared by every node that shows it.
class ModelMesh {
 public:
  virtual ~ModelMesh() = default;
};

// The unit model factory.
class UnitModelFactory {
 public:
  virtual ~UnitModelFactory() = default;
  // The size factor of every model built afterwards.
  virtual void set_scale(double unit_scale) = 0;
  // Nothing when the type's model family has no model.
  virtual std::unique_ptr<ModelNode> model_holder(const UnitType& type) = 0;
  virtual std::shared_ptr<ModelMesh> mesh_for(const UnitType& type) = 0;
  virtual std::unique_ptr<ModelNode> plain_node(std::shared_ptr<ModelMesh> mesh) = 0;
};

// The online client.
class OnlineClient {
 public:
  virtual ~OnlineClient() = default;
  virtual bool offers_send_frame() const { return false; }
  virtual void send_frame(std::string_view /*match_id*/, long long /*tick*/, const Json& /*cmds*/) {}
};

}  // namespace quarn
