#pragma once

namespace quarn {

class Root;

// MENUTEST: the menu, the deck editor, battles as attacker and defender, the tutorial, the codex, the
// camera pad and a box selection, driven on the root's assembled scene without drawing. It prints its
// fourteen lines and judges nothing; the exit status is 1 when a part it drives is missing, so a line
// could not be printed. The settings and decks files are put back on every way out.
int run_menutest(Root& root);

}  // namespace quarn
