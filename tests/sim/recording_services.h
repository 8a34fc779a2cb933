/*
 * Stands in for the battle's models, world, effects, sound, online client and supporting arms,
 * turning calls into lines of text in one shared log. Because the fakes write to the same list, a
 * test can compare the order of calls across services. Numbers are rounded when written, so tests
 * match on text and not on exact values. A few values are kept in public fields instead, where a
 * test reads just the latest one.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "sim/air_arm.h"
#include "sim/ew_arm.h"
#include "sim/fire_support_arm.h"
#include "sim/battle_services.h"
#include "sim/objective.h"
#include "sim/unit_type.h"

namespace quarn {

// Fakes of the battle's outside services that write every call to one shared log, so tests can check
// what the battle asked for and in which order.
struct ServiceLog {
  std::vector<std::string> calls;
  // Matches plain text, so the prefix decides what is counted: "tick" also counts "tick_view"
  // lines, while "tick " with the space counts the arms' ticks alone.
  int count_prefix(std::string_view prefix) const {
    int n = 0;
    for (const std::string& call : calls) n += call.starts_with(prefix) ? 1 : 0;
    return n;
  }
};

class RecordingModel : public ModelNode {
 public:
  // Keeps a reference to the log, so the log must outlive the node even when the battle owns the
  // node.
  explicit RecordingModel(ServiceLog& log, std::string label) : log_(log), label_(std::move(label)) {}
  void place(double x, double y, double z, double facing) override {
    log_.calls.push_back(fmt::format("place {} {:.1f} {:.1f} {:.1f} {:.3f}", label_, x, y, z, facing));
  }
  void set_visible(bool shown) override {
    visible = shown;
    log_.calls.push_back(fmt::format("visible {} {}", label_, shown));
  }
  // Tells the battle that tick_view may be called; with false a caller that asks first would skip
  // it.
  bool offers_tick_view() const override { return true; }
  // The log line carries just the label and dt; aim, speed and recoil go to the fields below,
  // which each call overwrites.
  void tick_view(double dt, double aim, double speed, double recoil) override {
    last_aim = aim;
    last_speed = speed;
    last_recoil = recoil;
    log_.calls.push_back(fmt::format("tick_view {} {:.3f}", label_, dt));
  }
  bool visible = false;
  double last_aim = 0;
  double last_speed = 0;
  double last_recoil = 0;

 private:
  ServiceLog& log_;
  std::string label_;
};

class RecordingMesh : public ModelMesh {};

class RecordingModels : public UnitModelFactory {
 public:
  explicit RecordingModels(ServiceLog& log) : log_(log) {}
  void set_scale(double unit_scale) override { log_.calls.push_back(fmt::format("scale {:.2f}", unit_scale)); }
  // For "us_inf" the result is null and nothing is logged, which lets tests take the path through
  // mesh_for and plain_node.
  std::unique_ptr<ModelNode> model_holder(const UnitType& type) override {
    if (type.id.ends_with("_inf")) return nullptr;  // a family without a procedural model
    return std::make_unique<RecordingModel>(log_, type.id);
  }
  // Makes a new mesh on each call and logs it, so a caller that fails to reuse meshes shows up as
  // repeated lines.
  std::shared_ptr<ModelMesh> mesh_for(const UnitType& type) override {
    log_.calls.push_back("mesh_for " + type.id);
    return std::make_shared<RecordingMesh>();
  }
  // The mesh is dropped and the label is fixed, so the log cannot tell one plain node from
  // another.
  std::unique_ptr<ModelNode> plain_node(std::shared_ptr<ModelMesh> /*mesh*/) override {
    return std::make_unique<RecordingModel>(log_, "plain");
  }

 private:
  ServiceLog& log_;
};

class RecordingWorld : public WorldService {
 public:
  explicit RecordingWorld(ServiceLog& log) : log_(log) {}
  void build_objectives(const std::vector<Objective>& objectives) override {
    log_.calls.push_back(fmt::format("build_objectives {}", objectives.size()));
  }
  void set_objective_owner(std::string_view id, int owner, int viewer_side) override {
    log_.calls.push_back(fmt::format("owner {} {} {}", id, owner, viewer_side));
  }
  void attach_model(ModelNode& /*node*/) override { log_.calls.push_back("attach"); }

 private:
  ServiceLog& log_;
};

class RecordingEffects : public EffectsService {
 public:
  explicit RecordingEffects(ServiceLog& log) : log_(log) {}
  void clear_transients() override { log_.calls.push_back("clear_transients"); }
  // Coordinates are rounded to whole numbers and size to one decimal: x = 12.4 is written as 12.
  void spawn_explosion(double x, double y, double z, double size, std::string_view kind) override {
    log_.calls.push_back(fmt::format("explosion {:.0f} {:.0f} {:.0f} {:.1f} {}", x, y, z, size, kind));
  }

 private:
  ServiceLog& log_;
};

class RecordingSound : public SoundService {
 public:
  explicit RecordingSound(ServiceLog& log) : log_(log) {}
  // Two forms of line: with a position "play shot 0.50 at 120 80 ref 300", without one "play shot
  // 0.50", where x, z and ref are ignored.
  void play(std::string_view name, double volume, bool has_position, double x, double z, double ref) override {
    if (has_position) {
      log_.calls.push_back(fmt::format("play {} {:.2f} at {:.0f} {:.0f} ref {:.0f}", name, volume, x, z, ref));
    } else {
      log_.calls.push_back(fmt::format("play {} {:.2f}", name, volume));
    }
  }
  bool offers_music_intensity() const override { return true; }
  void set_music_intensity(double level) override { music = level; }
  // Not written to the log. The value stays at -1 until an intensity is set, so a real level of 0
  // can be told from no call.
  double music = -1;

 private:
  ServiceLog& log_;
};

class RecordingOnline : public OnlineClient {
 public:
  explicit RecordingOnline(ServiceLog& log) : log_(log) {}
  bool offers_send_frame() const override { return true; }
  // The frame is logged and goes no further: nothing comes back to the battle, so a test that
  // needs the tick's frames must deliver them itself.
  void send_frame(std::string_view match_id, long long tick, const Json& cmds) override {
    log_.calls.push_back(fmt::format("frame {} {} {}", match_id, tick, cmds.dump()));
  }

 private:
  ServiceLog& log_;
};

// A supporting-arms object that logs its calls, as the interface the battle holds it by.
template <typename Interface>
class RecordingArmOf : public Interface {
 public:
  RecordingArmOf(ServiceLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  void setup(Game& /*game*/) override { log_.calls.push_back("setup " + name_); }
  void tick(double /*dt*/) override { log_.calls.push_back("tick " + name_); }
  // Unlike setup and tick, this line and those for impact and illum leave out the arm's name, so
  // they do not show which arm was called.
  void damage_at(double x, double z, double power, bool support, std::string_view ammo,
                 double building_radius_mul) override {
    log_.calls.push_back(fmt::format("damage_at {:.0f} {:.0f} {:.0f} {} {} {:.2f}", x, z, power, support, ammo,
                                     building_radius_mul));
  }
  void notify_impact(std::string_view mission_id, int hits, int kills) override {
    log_.calls.push_back(fmt::format("impact {} {} {}", mission_id, hits, kills));
  }
  void add_illum(double x, double z, double r, double duration) override {
    log_.calls.push_back(fmt::format("illum {:.0f} {:.0f} {:.0f} {:.0f}", x, z, r, duration));
  }

 private:
  ServiceLog& log_;
  std::string name_;
};

using RecordingArm = RecordingArmOf<FireSupportArm>;

class RecordingArms : public BattleArmsFactory {
 public:
  explicit RecordingArms(ServiceLog& log) : log_(log) {}
  std::unique_ptr<FireSupportArm> make_fire_support() override { return make("support"); }
  std::unique_ptr<EwArm> make_ew() override {
    // Logged when the arm is made, so it comes before the arm's own "setup ew" line.
    log_.calls.push_back("make ew");
    return std::make_unique<RecordingArmOf<EwArm>>(log_, "ew");
  }
  std::unique_ptr<AirArm> make_air() override {
    log_.calls.push_back("make air");
    return std::make_unique<RecordingArmOf<AirArm>>(log_, "air");
  }
  std::unique_ptr<BattleArm> make_building_damage() override { return make("bld_damage"); }

 private:
  // Serves both fire support and building damage: the same class fits either interface, and the
  // name in the log tells them apart.
  std::unique_ptr<RecordingArm> make(const std::string& name) {
    log_.calls.push_back("make " + name);
    return std::make_unique<RecordingArm>(log_, name);
  }
  ServiceLog& log_;
};

// Every service at once, wired to one log.
struct RecordingServices {
  // Must stay the first member: the fakes below take a reference to it when they are built, and
  // members are destroyed in reverse order, so the log goes last. Nodes and arms handed out hold
  // the same reference and must not be called once this struct is gone.
  ServiceLog log;
  RecordingWorld world{log};
  RecordingEffects effects{log};
  RecordingSound sound{log};
  RecordingModels models{log};
  RecordingOnline online{log};
  RecordingArms arms{log};
};

}  // namespace quarn
