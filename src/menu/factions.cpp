// The faction records and the pair that fights on each city map. The long texts are the game's own
// briefing content, each faction telling the same war from its side.

#include "menu/factions.h"

#include <utility>

namespace quarn {

namespace {

// Makes one catalogue entry whose key is taken from the record itself, so a key can't differ from
// the `id` stored beside it.
std::pair<const std::string, Faction> faction(Faction record) {
  // The key has to be copied out before the record is moved: the move takes the record's `id`
  // string along, and a key read afterwards could be empty.
  std::string id = record.id;
  return {std::move(id), std::move(record)};
}

// Returns a separate copy of a catalogue record with its slot filled in; the catalogue stays
// const. `id` must be a key of FACTIONS, as there is no branch for a missing one; the six ids
// named in MAP_FACTIONS all are. FACTIONS is filled during static initialisation, so a static
// object in another source file must not get here from its own initialiser, which may run first.
Faction copy_for_slot(std::string_view id, std::string_view slot) {
  Faction copy = FACTIONS.find(id)->second;
  copy.slot = std::string(slot);
  return copy;
}

}  // namespace

// The strings fill Faction's fields by position, and all of them are std::string, so two swapped
// lines still compile and merely show up in the wrong place. A new field belongs at the same
// position in the struct and in all six records. `slot` comes last and is left out here, which
// keeps it empty. Ids must be unique, because the map keeps one record per key. Iteration follows
// the keys (cal, fed, icc, japan, ptia, tokyo), not the order written here.
const std::map<std::string, Faction, std::less<>> FACTIONS = {
    faction({
        "fed",
        "美利坚联邦应急管理署 / 联邦特遣队",
        "联邦特遣队",
        "攻方 · 联邦特遣队",
        "FEDERAL EMERGENCY AUTHORITY / U.S. TASK FORCE",
        "assets/ui/prematch/flag_fed.png",
        "assets/menu_bg/manhattan_golden.jpg",
        "#c9a227",
        "华盛顿 · 联邦应急管理署 / 北方司令部",
        "联邦特遣队奉命从州宪章联盟手中夺回曼哈顿中城的指挥枢纽，恢复联邦对纽约港的统一调度。\n装甲与空中支援占优，但街区狭窄、补给线长，且不熟悉守军的地下工事。",
        "联邦特遣队 · 第一号行动令",
        "2036.12.10 · 三城断链战争 · 第一轮",
        "2036年12月，全国电网与数据链接连断裂，三座大城的调度中心各自为政，纽约港的物资在码头堆积，城中断电已逾一周。州宪章联盟宣布接管曼哈顿中城的港务与电网指挥，联邦应急管理署随即宣布纽约进入联邦紧急状态。\n\n你将指挥联邦特遣队自南向北推进中城，对手是据守街区的纽约州国民警卫队第42步兵师。夺回指挥枢纽与港务大楼，联邦的调度才能重新接通；若攻势受挫，其余各州将纷纷效仿。",
        "任务：夺取指挥枢纽 · 控制港务大楼 · 打通南北干道\n身份：攻方 · 联邦特遣队\n装备：主战坦克 / 步兵战车 / 攻击直升机 / 远程火力",
        "us",
        "us"}),
    faction({
        "icc",
        "纽约州国民警卫队第42步兵师 · 州宪章联盟",
        "州国民警卫队",
        "守方 · 纽约州国民警卫队",
        "42ND INFANTRY DIVISION / NEW YORK STATE NATIONAL GUARD",
        "assets/ui/prematch/flag_icc.png",
        "assets/menu_bg/manhattan_golden.jpg",
        "#c9a227",
        "奥尔巴尼 · 州宪章联盟 / 第42步兵师",
        "纽约州国民警卫队据守中城街区，拒绝交出港口与电网的控制权，誓言守住州宪章。\n熟悉地形、工事坚固、民众支持，但重装备与弹药储备不足，缺乏空中掩护。",
        "州国民警卫队 · 中城守备令",
        "2036.12.10 · 三城断链战争 · 第一轮",
        "2036年12月，全国电网与数据链接连断裂，联邦的调度迟迟不到，纽约港的物资在码头堆积，城中断电已逾一周。奥尔巴尼的州宪章联盟接管了曼哈顿中城的港务与电网，联邦特遣队的车队已在哈德逊河南岸集结。\n\n你将指挥纽约州国民警卫队第42步兵师，在中城的高楼与街口之间层层设防，迎击自南而来的联邦特遣队。守住指挥枢纽与港务大楼，州宪章才有谈判的筹码；一旦失守，纽约将重归华盛顿的号令。",
        "任务：固守指挥枢纽 · 保卫港务大楼 · 迟滞装甲推进\n身份：守方 · 纽约州国民警卫队\n装备：反坦克小组 / 轻型装甲 / 防空火力 / 街垒工事",
        "us",
        "us"}),
    faction({
        "cal",
        "加利福尼亚州国民警卫队 · 州政府",
        "加州国民警卫队",
        "攻方 · 加州国民警卫队",
        "CALIFORNIA NATIONAL GUARD / STATE OF CALIFORNIA",
        "assets/ui/prematch/flag_cal.png",
        "assets/menu_bg/sanfrancisco_golden.jpg",
        "#c9a227",
        "萨克拉门托 · 州政府 / 加州国民警卫队",
        "加州国民警卫队受州政府之命进入旧金山，要求湾区委员会交还港口、大桥与数据中心。\n兵力与火炮充足，后方补给稳固，但进入城区后无人机与电子战能力处于劣势。",
        "加州国民警卫队 · 湾区进驻令",
        "2036.12.10 · 三城断链战争 · 第一轮",
        "2036年12月，全国电网与数据链接连断裂，萨克拉门托与湾区之间的通信时断时续，救援车队迟迟未能进城。旧金山湾区应急治理委员会宣布自行管理应急事务，接管了港口、海湾大桥与数据中心，州政府的命令在城里已无人执行。\n\n你将指挥加州国民警卫队自东湾越过海湾大桥进入旧金山，对手是湾区应急治理委员会的城市防卫力量。夺回港口与数据中心，州政府才能恢复对湾区的管辖；若进驻失败，加州将一分为二。",
        "任务：控制海湾大桥 · 夺回数据中心 · 恢复港口运转\n身份：攻方 · 加州国民警卫队\n装备：主战坦克 / 自行火炮 / 步兵战车 / 运输直升机",
        "us",
        "us"}),
    faction({
        "ptia",
        "旧金山湾区应急治理委员会",
        "湾区治理委员会",
        "守方 · 湾区应急治理委员会",
        "BAY AREA EMERGENCY GOVERNANCE COUNCIL",
        "assets/ui/prematch/flag_ptia.png",
        "assets/menu_bg/sanfrancisco_golden.jpg",
        "#c9a227",
        "旧金山 · 湾区宪章 / 科技—市政联盟",
        "湾区应急治理委员会以科技企业与市政联盟为后盾，宣布旧金山自行管理应急事务。\n无人机、通信与电子战领先，守城意志坚定，但正规兵力少，缺乏重装甲。",
        "湾区治理委员会 · 自治宣言",
        "2036.12.10 · 三城断链战争 · 第一轮",
        "2036年12月，全国电网与数据链接连断裂，州政府的救援迟迟未到，湾区的医院与水厂只能靠企业的备用电源维持。湾区应急治理委员会依据湾区宪章接管了港口、大桥与数据中心，萨克拉门托随即派出国民警卫队。\n\n你将指挥湾区应急治理委员会的城市防卫力量，依托山坡街区与数据网络迎击加州国民警卫队。守住数据中心与港口，湾区的自治才能延续；一旦失守，委员会的成员将被以叛乱罪起诉。",
        "任务：守住数据中心 · 封锁海湾大桥 · 保护港口设施\n身份：守方 · 湾区应急治理委员会\n装备：侦察无人机 / 电子战车 / 反坦克导弹 / 轻型装甲",
        "us",
        "us"}),
    faction({
        "japan",
        "日本国政府 · 内阁官房 / 统合幕僚监部",
        "日本国政府",
        "攻方 · 自卫队 / 统合幕僚监部",
        "GOVERNMENT OF JAPAN / CABINET SECRETARIAT & JOINT STAFF",
        "assets/ui/prematch/flag_japan.png",
        "assets/menu_bg/tokyo_golden.jpg",
        "#c9a227",
        "东京 · 霞关 / 内阁官房",
        "日本国政府宣布东京进入紧急事态，命自卫队接管都厅的安全职权并恢复中央指挥。\n装备精良、训练有素、空中力量充足，但投鼠忌器，须避免在密集城区造成伤亡。",
        "日本国政府 · 紧急事态宣言",
        "2036.12.10 · 三城断链战争 · 第一轮",
        "2036年12月，跨洋数据链路与电网相继断裂，东京的交通、供水与金融系统陷入停顿。都厅依据特别区安全条例组建都民安全本部，拒绝霞关的指令；内阁官房宣布首都进入紧急事态，统合幕僚监部奉命出动。\n\n你将指挥自卫队部队进入都心，对手是东京都民安全本部的武装力量。夺回都厅周边的指挥设施与铁路枢纽，中央政府才能恢复对首都的统一指挥；若行动一再拖延，各地的分治风潮将蔓延全国。",
        "任务：夺回指挥设施 · 控制铁路枢纽 · 恢复中央指挥\n身份：攻方 · 日本国政府\n装备：主战坦克 / 机动战斗车 / 攻击直升机 / 战斗机",
        "us",
        "us"}),
    faction({
        "tokyo",
        "东京都厅 · 都民安全本部",
        "东京都厅",
        "守方 · 东京都民安全本部",
        "TOKYO METROPOLITAN GOVERNMENT / CITIZENS' SAFETY HEADQUARTERS",
        "assets/ui/prematch/flag_tokyo.png",
        "assets/menu_bg/tokyo_golden.jpg",
        "#c9a227",
        "东京 · 都厅 / 特别区安全条例",
        "东京都厅依据特别区安全条例组建都民安全本部，拒绝中央接管，坚守都心各区。\n熟悉街巷、动员迅速、轨道与地下网络便利，但重火力有限，外援通道已被切断。",
        "东京都厅 · 都民安全宣言",
        "2036.12.10 · 三城断链战争 · 第一轮",
        "2036年12月，跨洋数据链路与电网相继断裂，东京的交通与金融系统陷入停顿，霞关的救灾指令一再落空。都厅依据特别区安全条例组建都民安全本部，自行调度警备与救援，内阁官房随即宣布首都紧急事态。\n\n你将指挥东京都民安全本部的武装力量，在都心的街区、车站与地下通道中迎击自卫队。守住都厅周边的指挥设施与铁路枢纽，都民的自治才有保障；一旦失守，特别区条例将被宣布无效。",
        "任务：守住指挥设施 · 扼守铁路枢纽 · 保护都民避难\n身份：守方 · 东京都厅\n装备：警备装甲车 / 反坦克小组 / 防空导弹 / 侦察无人机",
        "us",
        "us"}),
};

// For "tokyo" the row found names "japan" and "tokyo", so the result holds `us` = japan with slot
// "us" and `ru` = tokyo with slot "ru". The slot is separate from `deck_side`, which is "us" in
// every record, defenders included.
MapFactions get_map_factions(std::string_view map_id) {
  // The search starts out pointing at the fallback, so no match needs no extra branch. This makes
  // the first row of MAP_FACTIONS significant: reordering the table changes the fallback pair.
  const MapFactionPair* row = &MAP_FACTIONS[0];
  // `each` has to stay a reference, since `row` keeps its address after the loop; the table itself
  // has static storage. Without a break, the last of several rows with the same map id would win.
  for (const MapFactionPair& each : MAP_FACTIONS) {
    if (each.map_id == map_id) row = &each;
  }
  return {copy_for_slot(row->attacker, "us"), copy_for_slot(row->defender, "ru")};
}

}  // namespace quarn
