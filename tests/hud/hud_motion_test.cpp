// Panel motion and the entrance animation, as the frames go by.

#include "hud_fixture.h"
#include "platform/ui/vbox.h"

namespace quarn {
namespace {

TEST_F(HudTest, TheEntranceStaggersOnlyTheTopRowButtonsThatShow) {
  battle("ru");  // a defender: no shared-control button
  ASSERT_FALSE(hud->share_btn->visible());
  hud->play_enter_animation();
  // 0.1 s in: the first two visible buttons (0.05 s, 0.085 s) have begun, the third (0.12 s) not yet.
  ui.run_for(0.1);
  EXPECT_GT(hud->box_btn->modulate().a, 0.0f);
  EXPECT_GT(hud->start_btn->modulate().a, 0.0f);
  EXPECT_EQ(hud->deploy_btn->modulate().a, 0.0f);
  ui.run_for(0.5);
  for (Button* button : {hud->box_btn, hud->start_btn, hud->deploy_btn, hud->support_btn, hud->air_btn}) {
    EXPECT_FLOAT_EQ(button->modulate().a, 1.0f) << button->text();
  }
}

TEST_F(HudTest, CloseShrinksThePanelAwayThenRestylesTheTopRow) {
  battle("us");
  ASSERT_TRUE(ui.click("部署"));
  ui.run_for(0.4);
  const ButtonLook open_look = hud->deploy_btn->look();
  ASSERT_TRUE(ui.click("关闭"));
  ui.run_for(0.07);
  EXPECT_TRUE(hud->deploy_panel->visible()) << "still closing";
  EXPECT_LT(hud->deploy_panel->scale().x, 1.0f);
  ui.run_for(0.1);
  EXPECT_FALSE(hud->deploy_panel->visible());
  EXPECT_FLOAT_EQ(hud->deploy_panel->scale().x, 1.0f);
  EXPECT_FLOAT_EQ(hud->deploy_panel->modulate().a, 1.0f);
  EXPECT_FALSE(hud->deploy_btn->look().normal == open_look.normal) << "the top row follows the closed panel";
}

TEST_F(HudTest, APanelOpenedByItsButtonPopsInAtOnceAndItsRowsStaggerIn) {
  battle("us");
  ASSERT_TRUE(ui.click("部署"));
  ui.step();
  EXPECT_LT(hud->deploy_panel->modulate().a, 1.0f);
  const auto& rows = hud->deploy_list->children();
  ASSERT_GT(rows.size(), 10u);
  // The eleventh row is not part of the staggered entrance.
  EXPECT_EQ(as_control(rows[10].get())->modulate().a, 1.0f);
  ui.run_for(0.5);
  EXPECT_FLOAT_EQ(hud->deploy_panel->modulate().a, 1.0f);
  EXPECT_FLOAT_EQ(as_control(rows[0].get())->modulate().a, 1.0f);
}

}  // namespace
}  // namespace quarn
