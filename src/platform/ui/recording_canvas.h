#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/ui/canvas.h"

namespace quarn {

class Control;

// Where a recorded call lands. The draw walk's recording (CanvasScene::record) sets it per control;
// elsewhere it stays empty.
struct DrawPlacement {
  const Control* control = nullptr;
  // From the call's units to the units of the control's screen, and to window pixels (the control's
  // transform, then the drawing transform in force).
  Transform2D to_screen;
  Transform2D to_window;
  Color modulate;
  CanvasBlend blend = CanvasBlend::mix;
  std::optional<Rect2> clip;  // window pixels
};

// Keeps every drawing call as a DrawCommand: tests read what a screen drew, and controls keep their
// custom drawing to replay it until the next redraw request.
class RecordingCanvas : public Canvas {
 public:
  void submit(DrawCommand command) override;

  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::vector<const DrawCommand*> of_kind(DrawKind kind) const;
  // The texts drawn, in order.
  std::vector<std::string> texts() const;
  void replay(Canvas& target) const;
  void clear();

  // The calls that follow land there; also resets the drawing transform.
  void set_placement(const DrawPlacement& placement);
  // Where one of this canvas's commands landed.
  const DrawPlacement& placement_of(const DrawCommand& command) const;

 private:
  std::vector<DrawCommand> commands_;
  std::vector<DrawPlacement> placements_;
  DrawPlacement base_;
  Transform2D drawing_;
};

}  // namespace quarn
