/*
 * Stores submitted commands in order and, in a parallel array, where each one lands. A base
 * placement is set from outside, and transform commands are composed onto it as they arrive.
 * Lookup goes by a command's index in the storage, so both arrays must grow and clear together.
 */
#include "platform/ui/recording_canvas.h"

#include <functional>
#include <stdexcept>

namespace quarn {

void RecordingCanvas::submit(DrawCommand command) {
  // Replaces the earlier drawing transform instead of stacking on it; the transform command's own
  // placement already includes it.
  if (command.kind == DrawKind::transform) drawing_ = command.transform;
  DrawPlacement placement = base_;
  placement.to_screen = base_.to_screen * drawing_;
  placement.to_window = base_.to_window * drawing_;
  placements_.push_back(placement);
  commands_.push_back(std::move(command));
}

std::vector<const DrawCommand*> RecordingCanvas::of_kind(DrawKind kind) const {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : commands_) {
    // These pointers lead into commands_, so a later submit() or clear() can invalidate them.
    if (c.kind == kind) out.push_back(&c);
  }
  return out;
}

std::vector<std::string> RecordingCanvas::texts() const {
  std::vector<std::string> out;
  for (const DrawCommand& c : commands_) {
    if (c.kind == DrawKind::text) out.push_back(c.text);
  }
  return out;
}

void RecordingCanvas::replay(Canvas& target) const {
  for (const DrawCommand& c : commands_) target.submit(c);
}

void RecordingCanvas::clear() {
  commands_.clear();
  placements_.clear();
  drawing_ = {};
}

void RecordingCanvas::set_placement(const DrawPlacement& placement) {
  base_ = placement;
  drawing_ = {};
}

const DrawPlacement& RecordingCanvas::placement_of(const DrawCommand& command) const {
  const DrawCommand* first = commands_.data();
  // std::less orders even unrelated pointers, which the built-in < does not guarantee. A copy of a
  // recorded command is therefore rejected.
  const std::less<const DrawCommand*> before;
  if (before(&command, first) || !before(&command, first + commands_.size())) {
    throw std::out_of_range("RecordingCanvas::placement_of: not a command of this canvas");
  }
  return placements_[static_cast<std::size_t>(&command - first)];
}

}  // namespace quarn
