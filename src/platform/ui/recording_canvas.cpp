#include "platform/ui/recording_canvas.h"

namespace quarn {

std::vector<const DrawCommand*> RecordingCanvas::of_kind(DrawKind kind) const {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : commands_) {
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

}  // namespace quarn
