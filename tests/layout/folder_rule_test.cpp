// The folder rule: a folder under src/ (and its tests) may use core/ and the folders listed before it,
// never one after it; the layers above the battle hold it only as `const Game&`.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// In the order of the architecture notes' layout table.
const std::vector<std::string> FOLDERS = {"core", "geom",  "sim",  "arms",   "platform", "shell", "world",
                                          "models", "hud", "menu", "online", "checks",   "app"};
// Folders that see the battle only through its read-only view and BattleOrders.
const std::vector<std::string> ABOVE_THE_BATTLE = {"world", "models", "hud", "menu", "online"};

int rank_of(const std::string& folder) {
  const auto it = std::find(FOLDERS.begin(), FOLDERS.end(), folder);
  return it == FOLDERS.end() ? -1 : static_cast<int>(it - FOLDERS.begin());
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The code without its comments and string literals, so that neither can break or pass the rule.
std::string code_only(const std::string& text) {
  static const std::regex noise(R"(//[^\n]*|/\*[\s\S]*?\*/|"(?:\\.|[^"\\\n])*")");
  return std::regex_replace(text, noise, " ");
}

bool is_source(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".cpp";
}

// Every break of the rule in the tree under root: includes across folders in src/ and in the tests that
// mirror them, library links in src/CMakeLists.txt, and non-const Game references above the battle.
std::vector<std::string> rule_breaks(const fs::path& root) {
  std::vector<std::string> breaks;
  static const std::regex include(R"(#\s*include\s*"([a-z_]+)/[^"]+")");
  static const std::regex const_game(R"(const\s+Game\s*(&|\*))");
  static const std::regex any_game(R"(\bGame\s*(&|\*))");
  for (const std::string top : {"src", "tests"}) {
    for (const std::string& folder : FOLDERS) {
      const fs::path dir = root / top / folder;
      if (!fs::is_directory(dir)) continue;
      const bool above = std::find(ABOVE_THE_BATTLE.begin(), ABOVE_THE_BATTLE.end(), folder) != ABOVE_THE_BATTLE.end();
      for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || !is_source(entry.path())) continue;
        const std::string text = read_text(entry.path());
        const std::string where = fs::relative(entry.path(), root).string();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it) {
          const std::string used = (*it)[1];
          const int used_rank = rank_of(used);
          if (used_rank > rank_of(folder)) breaks.push_back(where + " includes " + used + "/");
        }
        if (top != "src" || !above) continue;
        const std::string code = code_only(text);
        std::istringstream lines(code);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
          const std::string rest = std::regex_replace(line, const_game, " ");
          if (std::regex_search(rest, any_game)) {
            breaks.push_back(where + ":" + std::to_string(number) + " holds a non-const Game");
          }
        }
      }
    }
  }
  const fs::path lists = root / "src" / "CMakeLists.txt";
  if (fs::exists(lists)) {
    static const std::regex library(R"(quarn_library\((\w+)([^)]*)\))");
    static const std::regex dep(R"(quarn_(\w+))");
    const std::string text = read_text(lists);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), library); it != std::sregex_iterator(); ++it) {
      const std::string name = (*it)[1];
      const std::string args = (*it)[2];
      for (auto d = std::sregex_iterator(args.begin(), args.end(), dep); d != std::sregex_iterator(); ++d) {
        const std::string used = (*d)[1];
        if (rank_of(used) >= rank_of(name)) breaks.push_back("quarn_" + name + " links quarn_" + used);
      }
    }
  }
  return breaks;
}

TEST(FolderRuleTest, TheTreeKeepsTheRule) {
  const std::vector<std::string> breaks = rule_breaks(QUARN_TEST_SOURCE_DIR);
  std::string listed;
  for (const std::string& line : breaks) listed += line + "\n";
  EXPECT_TRUE(breaks.empty()) << listed;
}

TEST(FolderRuleTest, CatchesPlantedBreaks) {
  const std::vector<std::string> breaks = rule_breaks(fs::path(QUARN_TEST_FIXTURES) / "layout");
  const std::vector<std::string> expected = {
      "src/hud/panel.cpp:7 holds a non-const Game",
      "src/hud/panel.cpp:8 holds a non-const Game",
      "src/sim/reaches_up.h includes hud/",
      "quarn_sim links quarn_world",
  };
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(breaks.begin(), breaks.end(), line), breaks.end()) << line;
  }
  EXPECT_EQ(breaks.size(), expected.size());
}

}  // namespace
