/*
 * Turns a roster entry into a unit model that can be placed in the scene. A builder chosen by arch
 * and id fills one `content` node, the detail routine of the id decorates it, and mounts, the fit
 * to the roster footprint and the default accessories follow in that order. The result stays
 * behind as a template, and each request receives a clone. A clone finds its turret and barrel by
 * node name and its spinning parts, axles and mounts by metadata, so a part that has to move must
 * carry the right name or tag.
 */
#include "models/unit_models.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "models/unit_accessories.h"
#include "platform/render/aabb.h"
#include "platform/render/mesh.h"
#include "sim/unit_type.h"

namespace quarn {

namespace {

constexpr double DEFAULT_SCALE = 3.2;
// The tallest a fitted model may stand, as a multiple of its roster height: for height 3 at scale
// 3.2 that is 1.55 * 9.6 = 14.88.
constexpr double HEIGHT_CAP = 1.55;

// The unit scale the fit works with: a scale at or below 0 would give a zero or mirrored model.
double usable_scale(double us) { return us > 0.0 ? us : DEFAULT_SCALE; }

// A roster size in roster units: a missing size, or one at or below 0, takes the fallback.
double size_or(const std::optional<double>& size, double fallback) { return size && *size > 0.0 ? *size : fallback; }

// Splits at commas and keeps empty pieces: "a,b" gives "a" and "b", and "a," gives "a" and "". An
// empty string gives no tags at all. After the last piece `start` is one past the size, which ends
// the loop.
std::vector<std::string> split_tags(const std::string& joined) {
  std::vector<std::string> tags;
  std::size_t start = 0;
  while (start <= joined.size() && !joined.empty()) {
    const std::size_t end = std::min(joined.find(',', start), joined.size());
    tags.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return tags;
}

// The box, in the frame of the node the walk starts from, of every mesh below it; the subtrees of
// `skipped` nodes are left out.
void grow_bounds(const Node& node, const glm::mat4& frame, const std::vector<const Node*>& skipped,
                 std::optional<Aabb>& box) {
  for (const auto& child : node.children()) {
    // The recursion below is not reached for a skipped node, so its whole subtree drops out.
    if (std::find(skipped.begin(), skipped.end(), child.get()) != skipped.end()) continue;
    const auto* spatial = dynamic_cast<const Node3D*>(child.get());
    // A node without a transform of its own passes its parent's frame on unchanged.
    const glm::mat4 child_frame = spatial ? frame * spatial->transform() : frame;
    if (const auto* drawn = dynamic_cast<const MeshInstance3D*>(child.get()); drawn && drawn->mesh) {
      if (drawn->mesh->triangle_count() > 0) {
        const Aabb placed = drawn->mesh->aabb().transformed(child_frame);
        box = box ? box->merged(placed) : placed;
      }
    }
    grow_bounds(*child, child_frame, skipped, box);
  }
}

// Refills the part lists of a fresh clone from metadata, depth first, with a parent entered before
// its children. The lists hold references to the clone's own nodes, so this must run on the copy
// and not on the template.
void collect_parts(UnitModel& model, Node& node) {
  for (const auto& child_ptr : node.children()) {
    auto* child = dynamic_cast<Node3D*>(child_ptr.get());
    // A child that is not a Node3D ends the walk on its branch, so tagged parts need an unbroken
    // chain of Node3D above them.
    if (!child) continue;
    if (const auto* axis = child->meta_as<glm::vec4>("spin_axis")) {
      const double* speed = child->meta_as<double>("spin_speed");
      const bool* variable = child->meta_as<bool>("spin_var");
      // Without its tags a spinning part gets speed 0 and a fixed rate. The last value records the
      // orientation the node had when it was cloned.
      model.spin_nodes.push_back({child, glm::vec3(*axis), speed ? *speed : 0.0, variable && *variable, 0.0,
                                  Node3D::basis_of(child->rotation)});
    }
    if (const double* r = child->meta_as<double>("axle_r")) model.axles.push_back({child, *r, 0.0});
    if (const auto* mount_id = child->meta_as<std::string>("mount_id")) {
      const std::string* tags = child->meta_as<std::string>("mount_tags");
      const std::string* parent = child->meta_as<std::string>("mount_parent");
      model.mounts.push_back({*mount_id, child, tags ? split_tags(*tags) : std::vector<std::string>{},
                              parent ? *parent : "hull"});
      for (const auto& hung : child->children()) {
        if (auto* accessory = dynamic_cast<MeshInstance3D*>(hung.get()); accessory && accessory->has_meta("acc_id")) {
          // Only direct children of the mount count, and if several carry an acc_id the last one
          // is kept.
          model.accessories[*mount_id] = accessory;
        }
      }
    }
    collect_parts(model, *child);
  }
}

}  // namespace

std::string UnitModels::template_key(const UnitType& t, double us) {
  // Snapping lets nearly equal scales share a template: 3.2004 becomes 3.2, while 3.2006 becomes
  // 3.201. A scale at or below 0 is replaced first and shares the key of 3.2.
  const double snapped = std::round(usable_scale(us) * 1000.0) / 1000.0;
  return fmt::format("{}|{}|{}|{}|{}|{}|{}", t.id, t.arch.value_or(""), snapped, t.color.value_or(0), t.w.value_or(0.0),
                     t.h.value_or(0.0), t.d.value_or(0.0));
}

// Within an arch, an id that matches no test takes the last return of its branch, and an unknown
// arch falls through to the infantry builder. Both cases still give a model, so a misspelt roster
// entry shows up as the wrong shape and not as an error.
UnitModels::Builder UnitModels::base_builder(const UnitType& t) {
  const std::string arch = t.arch.value_or("inf");
  const std::string& id = t.id;
  const bool ru = id.starts_with("ru");
  // A builder given a flag of its own.
  using Flagged = void (*)(UnitModel&, Node3D&, const glm::vec4&, bool);
  const auto flagged = [](std::string name, Flagged run, bool flag) {
    // The captures are copies because the routine outlives this call.
    return Builder{std::move(name), [run, flag](UnitModel& root, Node3D& content, const glm::vec4& base) {
                     run(root, content, base, flag);
                   }};
  };
  if (arch == "tank") return ru ? flagged("_tank_ru", _tank_ru, id == "ru_tank") : flagged("_tank_us", _tank_us, id == "us_tank2");
  if (arch == "ifv") {
    if (id == "ru_ifv" || id == "ru_atv") return {"_bmp3", _bmp3};
    return flagged("_bradley", _bradley, id == "us_recon");
  }
  if (arch == "apc") {
    if (id == "us_apc") return {"_stryker", _stryker};
    if (id == "ru_apc") return {"_btr82", _btr82};
    if (id == "ru_apc2") return {"_mtlb", _mtlb};
    return flagged("_m113", _m113, false);
  }
  if (arch == "atv") return {"_m901", _m901};
  if (arch == "spg") return ru ? flagged("_spg_ru", _spg_ru, id == "ru_spg") : Builder{"_m109", _m109};
  if (arch == "mlrs") return id == "ru_mlrs" ? Builder{"_bm30", _bm30} : Builder{"_himars", _himars};
  if (arch == "aa") {
    if (id == "us_aa") return {"_avenger", _avenger};
    if (id == "ru_aa") return {"_tor", _tor};
    return {"_pantsir", _pantsir};
  }
  if (arch == "sam") return {"_patriot", _patriot};
  if (arch == "radar") return ru ? Builder{"_radar_ru", _radar_ru} : Builder{"_tpq53", _tpq53};
  if (arch == "ew") return ru ? Builder{"_ew_ru", _ew_ru} : Builder{"_tlq17", _tlq17};
  if (arch == "heli") {
    if (id == "us_heli2") return {"_blackhawk", _blackhawk};
    if (id == "ru_heli") return {"_mi28", _mi28};
    if (id == "ru_heli2") return {"_ka52", _ka52};
    return {"_apache", _apache};
  }
  if (arch == "jet") {
    if (id == "us_a10") return {"_a10", _a10};
    if (id == "ru_su25") return {"_su25", _su25};
    if (id == "ru_su34") return {"_su34", _su34};
    return {"_f35", _f35};
  }
  if (arch == "drone") return ru ? Builder{"_orlan", _orlan} : Builder{"_mq9", _mq9};
  return {"_infantry", [id](UnitModel& root, Node3D& content, const glm::vec4& base) {
            _infantry(root, content, base, id);
          }};
}

// Looks up by id alone, while base_builder goes by arch first. The build does not compare
// `base_builder` in the entry with the builder it ran, so a changed arch or id needs both places
// kept in step.
std::optional<UnitModels::Detail> UnitModels::detail_routine(std::string_view id) {
  using Flagged = void (*)(UnitModel&, Node3D&, const glm::vec4&, bool);
  const auto flagged = [](std::string name, std::string base_builder, Flagged run, bool flag) {
    return Detail{std::move(name), std::move(base_builder),
                  [run, flag](UnitModel& root, Node3D& content, const glm::vec4& base) { run(root, content, base, flag); }};
  };
  const auto squad = [](std::string id_text) {
    return Detail{"_det_inf_extra", "_infantry",
                  [id_text](UnitModel&, Node3D& content, const glm::vec4& base) { _det_inf_extra(content, base, id_text); }};
  };
  // The transparent comparator lets find take the string_view without building a string.
  static const std::map<std::string, Detail, std::less<>> table = {
      {"us_tank", flagged("_det_m1", "_tank_us", _det_m1, false)},
      {"us_tank2", flagged("_det_m1", "_tank_us", _det_m1, true)},
      {"us_ifv", flagged("_det_bradley", "_bradley", _det_bradley, false)},
      {"us_recon", flagged("_det_bradley", "_bradley", _det_bradley, true)},
      {"us_apc", {"_det_stryker", "_stryker", _det_stryker}},
      {"us_apc2", flagged("_det_m113", "_m113", _det_m113, false)},
      {"us_atv", flagged("_det_m113", "_m901", _det_m113, true)},
      {"us_arty", {"_det_m109", "_m109", _det_m109}},
      {"us_mlrs", {"_det_himars", "_himars", _det_himars}},
      {"us_aa", {"_det_avenger", "_avenger", _det_avenger}},
      {"us_ew", {"_det_humvee", "_tlq17", [](UnitModel&, Node3D& content, const glm::vec4& base) { _det_humvee(content, base, "tlq"); }}},
      {"us_sam", {"_det_patriot", "_patriot", _det_patriot}},
      {"us_cbr", {"_det_tpq53", "_tpq53", _det_tpq53}},
      {"us_heli", {"_det_apache", "_apache", _det_apache}},
      {"us_heli2", {"_det_blackhawk", "_blackhawk", _det_blackhawk}},
      {"us_a10", {"_det_a10", "_a10", _det_a10}},
      {"us_f35", {"_det_f35", "_f35", _det_f35}},
      {"us_drone", {"_det_mq9", "_mq9", _det_mq9}},
      {"ru_tank", flagged("_det_ru_tank", "_tank_ru", _det_ru_tank, true)},
      {"ru_tank2", flagged("_det_ru_tank", "_tank_ru", _det_ru_tank, false)},
      {"ru_ifv", {"_det_bmp3", "_bmp3", _det_bmp3}},
      {"ru_atv", {"_det_bmp3", "_bmp3", _det_bmp3}},
      {"ru_apc", {"_det_btr82", "_btr82", _det_btr82}},
      {"ru_apc2", {"_det_mtlb", "_mtlb", _det_mtlb}},
      {"ru_arty", flagged("_det_spg_ru", "_spg_ru", _det_spg_ru, false)},
      {"ru_spg", flagged("_det_spg_ru", "_spg_ru", _det_spg_ru, true)},
      {"ru_mlrs", {"_det_bm30", "_bm30", _det_bm30}},
      {"ru_aa", {"_det_tor", "_tor", _det_tor}},
      {"ru_spaa", {"_det_pantsir", "_pantsir", _det_pantsir}},
      {"ru_cbr", {"_det_radar_ru", "_radar_ru", _det_radar_ru}},
      {"ru_ew", {"_det_ew_ru", "_ew_ru", _det_ew_ru}},
      {"ru_heli", {"_det_mi28", "_mi28", _det_mi28}},
      {"ru_heli2", {"_det_ka52", "_ka52", _det_ka52}},
      {"ru_su25", {"_det_su25", "_su25", _det_su25}},
      {"ru_su34", {"_det_su34", "_su34", _det_su34}},
      {"ru_drone", {"_det_orlan", "_orlan", _det_orlan}},
      {"us_inf", squad("us_inf")},
      {"us_sniper", squad("us_sniper")},
      {"us_mg", squad("us_mg")},
      {"us_atgm", squad("us_atgm")},
      {"ru_inf", squad("ru_inf")},
      {"ru_recon", squad("ru_recon")},
      {"ru_mg", squad("ru_mg")},
      {"ru_atgm", squad("ru_atgm")},
  };
  const auto found = table.find(id);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

std::unique_ptr<UnitModel> UnitModels::build(const UnitType& t, double us) {
  // Kept for the process and never destroyed: the meshes may hold GPU buffers, and the GL context is
  // gone by the time statics are destroyed.
  static auto& templates = *new std::map<std::string, std::unique_ptr<UnitModel>, std::less<>>;
  const Builder builder = base_builder(t);
  // operator[] leaves an empty slot for a new key, and the check below fills it. The first request
  // fixes the fit for its key; later scales that snap to the same value reuse that template. If a
  // builder throws, the slot stays empty and the next request tries again.
  std::unique_ptr<UnitModel>& kept = templates[template_key(t, us)];
  if (!kept) kept = _build_template(t, us, builder);
  return _clone_template(*kept);
}

std::unique_ptr<UnitModel> UnitModels::_build_template(const UnitType& t, double us, const Builder& builder) {
  auto root = std::make_unique<UnitModel>();
  const glm::vec4 base = _hex(t.paint_color());
  root->set_meta("type_id", t.id);
  root->set_meta("base", base);
  Node3D& content = *root->add_child(std::make_unique<Node3D>("content"));
  root->is_air = t.flies();
  const std::string arch = t.arch.value_or("inf");
  // The flag has to be set before _finish, which reads it to decide whether spinning parts count
  // in the box.
  if (arch == "heli") {
    root->is_heli = true;
  } else if (arch == "jet" || arch == "drone") {
    root->is_air = true;
  } else if (builder.name == "_infantry") {
    // Testing the builder's name also covers an unknown arch that fell through to infantry.
    root->is_inf = true;
  }
  builder.run(*root, content, base);
  if (const auto detail = detail_routine(t.id)) detail->run(*root, content, base);
  // Mounts are added before the fit and so are scaled along with the hull.
  UnitAccessories::add_mounts(*root, content, t.id);
  _finish(*root, content, t, us);
  // Default accessories come after the fit, so they cannot change the scale or the ground offset.
  UnitAccessories::apply_default(*root);
  return root;
}

void UnitModels::_finish(UnitModel& root, Node3D& content, const UnitType& t, double us) {
  std::vector<const Node*> skipped;
  if (root.is_heli) {
    // Long blades would widen the box and shrink the fuselage. This relies on the builder having
    // registered the rotors in spin_nodes.
    for (const SpinEntry& spin : root.spin_nodes) skipped.push_back(spin.node.get());
  }
  std::optional<Aabb> box;
  grow_bounds(content, glm::mat4(1.0f), skipped, box);
  // With no triangles there is nothing to fit, and `content` keeps its transform.
  if (!box) return;
  const double scale = usable_scale(us);
  const double width = size_or(t.w, 6.0) * scale;
  const double height = size_or(t.h, 3.0) * scale;
  const double depth = size_or(t.d, 8.0) * scale;
  const glm::vec3 size = box->size;
  // The tighter direction decides. A box 4 wide and 10 deep with default sizes at scale 3.2 gets
  // min(19.2 / 4, 25.6 / 10) = 2.56. The floor of 0.01 keeps a flat box from dividing by zero.
  double s = std::min(width / std::max(0.01, static_cast<double>(size.x)), depth / std::max(0.01, static_cast<double>(size.z)));
  // With the same numbers a box 8 high would stand 20.48, above the cap of 14.88, so the scale
  // drops to 14.88 / 8 = 1.86.
  if (size.y * s > HEIGHT_CAP * height) s = HEIGHT_CAP * height / size.y;
  const glm::vec3 centre = box->center();
  const auto fs = static_cast<float>(s);
  content.scale = glm::vec3(fs);
  // The offset applies after the scale, hence the factor. A box whose bottom is at -0.5, scaled by
  // 2, is raised by 1 and stands on y = 0.
  content.position = {-centre.x * fs, -box->position.y * fs, -centre.z * fs};
}

std::unique_ptr<UnitModel> UnitModels::_clone_template(const UnitModel& source) {
  std::unique_ptr<Node> copied = copy_subtree(source, META_KEYS);
  // The cast is unchecked and relies on the copy's root having the same type as the source.
  std::unique_ptr<UnitModel> model(static_cast<UnitModel*>(copied.release()));
  auto* content = dynamic_cast<Node3D*>(model->find_child("content"));
  if (!content) return model;
  if (auto* turret = dynamic_cast<Node3D*>(content->find_child("turret"))) {
    model->turret = turret;
    model->has_turret = true;
    if (auto* barrel = dynamic_cast<Node3D*>(turret->find_child("barrel"))) {
      model->barrel = barrel;
      // The clone has not been animated yet, so the barrel's current position is its rest
      // position.
      model->barrel_rest = barrel->position;
    }
  }
  collect_parts(*model, *content);
  return model;
}

}  // namespace quarn
