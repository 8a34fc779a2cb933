#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/canvas.h"

namespace quarn {

// Keeps every drawing call as a DrawCommand: tests read what a screen drew, and controls keep their
// custom drawing to replay it until the next redraw request.
class RecordingCanvas : public Canvas {
 public:
  void submit(DrawCommand command) override { commands_.push_back(std::move(command)); }

  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::vector<const DrawCommand*> of_kind(DrawKind kind) const;
  // The texts drawn, in order.
  std::vector<std::string> texts() const;
  void replay(Canvas& target) const;
  void clear() { commands_.clear(); }

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace quarn
