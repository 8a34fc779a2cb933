#pragma once

#include <array>
#include <string_view>

namespace quarn {

inline constexpr int TUT_STEP_COUNT = 12;

// The instruction the HUD shows on each tutorial step.
inline constexpr std::array<std::string_view, TUT_STEP_COUNT> TUT_TEXTS{
    "单指拖动平移镜头，双指捏合缩放，双指旋转或上下滑动调整视角；也可以使用屏幕上的镜头按钮。",
    "点击一个己方（蓝色）单位将其选中。",
    "选中单位后点击地面，命令它前往该处。",
    "打开部署按钮，花费战争点数呼叫一个新单位。",
    "把部队开进方形目标区域并停留，等待占领完成。",
    "肃清目标区域内的敌人；部队发现敌人会自动开火。",
    "命中时会弹出数字：金色为击穿，橙色为部分击穿，灰色为跳弹。卡组决定每个单位的弹种和弹药量。",
    "步兵班另带一具反坦克武器，弹药很少，敌方车辆进入射程后会自动使用。",
    "选中一个步兵班，用上车按钮让它登上附近的步兵战车。",
    "选中载着步兵的战车，用下车按钮放下步兵班。",
    "让步兵班进入一栋建筑并选择楼层：驻守的部队受到的伤害大幅降低，也更难被敌人发现。",
    "部队击毁敌人会积累战功并晋升军衔，军衔越高射击越准，也更不容易被压制。",
};

// True for the reading steps, which wait for the HUD's next button.
inline constexpr std::array<bool, TUT_STEP_COUNT> TUT_MANUAL{false, false, false, false, false, false,
                                                             true,  true,  false, false, false, true};

}  // namespace quarn
