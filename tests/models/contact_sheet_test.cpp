#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "contact_sheet.h"
#include "core/files.h"
#include "platform/gl_context.h"

namespace quarn::testing_models {
namespace {

class ContactSheetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    context_ = GlContext::create_offscreen(64, 64, &error);
    if (context_) {
      renderer_ = std::make_unique<Renderer>();
      renderer_->shadow_map_size = 1024;
    }
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    context_.reset();
  }
  void SetUp() override {
    if (!context_) GTEST_SKIP() << "no offscreen GL context";
    std::string error;
    auto rows = read_roster(data_path("data/roster.json"), &error);
    ASSERT_TRUE(rows) << error;
    roster_ = std::move(*rows);
  }

  // Keeps the sheet in the build folder for a person to look at, and compares it with its golden
  // image: at most 1 % of the pixels may differ by more than 12 in a channel. QUARN_UPDATE_GOLDEN=1
  // rewrites the golden image instead.
  static void expect_matches_golden(const RgbaImage& image, const std::string& name) {
    const std::filesystem::path kept = std::filesystem::current_path() / (name + ".png");
    ASSERT_TRUE(image.save_png(kept));
    const std::filesystem::path golden =
        std::filesystem::path(QUARN_TEST_SOURCE_DIR) / "tests/models/golden" / (name + ".png");
    if (const char* update = std::getenv("QUARN_UPDATE_GOLDEN"); update && std::string(update) == "1") {
      ASSERT_TRUE(image.save_png(golden));
      return;
    }
    const auto expected = RgbaImage::load_png(golden);
    ASSERT_TRUE(expected.has_value()) << "missing golden image " << golden;
    EXPECT_LE(image.differing_fraction(*expected, 12), 0.01) << name << " differs from its golden image; see " << kept;
  }

  static std::unique_ptr<GlContext> context_;
  static std::unique_ptr<Renderer> renderer_;
  std::vector<UnitType> roster_;
};

std::unique_ptr<GlContext> ContactSheetTest::context_;
std::unique_ptr<Renderer> ContactSheetTest::renderer_;

TEST_F(ContactSheetTest, EveryRosterTypeInRosterOrderMatchesItsGolden) {
  const ContactSheet sheet = ContactSheet::draw(*renderer_, roster_, false);
  ASSERT_EQ(sheet.cells.size(), roster_.size());
  for (std::size_t i = 0; i < roster_.size(); ++i) EXPECT_EQ(sheet.cells[i].id, roster_[i].id);
  expect_matches_golden(sheet.image, "contact_sheet");
}

TEST_F(ContactSheetTest, TheWreckedSheetMatchesItsGolden) {
  expect_matches_golden(ContactSheet::draw(*renderer_, roster_, true).image, "contact_sheet_wrecked");
}

// A stub or a copied builder would draw the same shape twice: cells of different base builders must
// differ in at least 3 % of a cell's pixels.
TEST_F(ContactSheetTest, CellsOfDifferentBuildersHaveDifferentSilhouettes) {
  const ContactSheet sheet = ContactSheet::draw(*renderer_, roster_, false);
  const auto& cells = sheet.cells;
  for (std::size_t a = 0; a < cells.size(); ++a) {
    for (std::size_t b = a + 1; b < cells.size(); ++b) {
      if (cells[a].builder == cells[b].builder) continue;
      std::size_t differing = 0;
      for (std::size_t p = 0; p < cells[a].mask.size(); ++p) differing += cells[a].mask[p] != cells[b].mask[p] ? 1 : 0;
      EXPECT_GE(static_cast<double>(differing), 0.03 * static_cast<double>(cells[a].mask.size()))
          << cells[a].id << " (" << cells[a].builder << ") and " << cells[b].id << " (" << cells[b].builder << ")";
    }
  }
}

}  // namespace
}  // namespace quarn::testing_models
