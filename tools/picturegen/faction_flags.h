#pragma once

#include <glm/vec2.hpp>
#include <string_view>

namespace quarn {

class Canvas;

namespace pictures {

// The emblem of a faction of the war of 2036 on its field, filling `size` from the origin: original
// geometric designs, one per faction id; an unknown id gets a plain dark field.
void draw_faction_flag(Canvas& canvas, std::string_view faction_id, glm::vec2 size);

}  // namespace pictures
}  // namespace quarn
