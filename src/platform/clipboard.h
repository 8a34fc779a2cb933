#pragma once

#include <string>
#include <string_view>

namespace quarn {

// The system clipboard while a window is open (SDL's); without one a store of this process, which is
// what runs without a display (tests, servers) read back.
void set_clipboard_text(std::string_view text);
std::string clipboard_text();

}  // namespace quarn
