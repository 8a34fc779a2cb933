// Rooms, the quick-match queue, the seat draft, the lockstep frame relay and match results. A
// player's seat always comes from the connection the message arrived on, never from the message.

#include <algorithm>

#include "core/utf8.h"
#include "support/protocol_server.h"
#include "support/protocol_server_util.h"

namespace quarn::testing_net {

namespace {

// Indexed by seat. The code only asks whether a team is 1, so teams 0 and 2 count as one camp:
// seats 0 and 1 play together against seat 2.
constexpr int kTeamOfSeat[3] = {0, 2, 1};
constexpr std::size_t kMaxCommands = 64;
// Bounds how many future ticks a match stores while it waits for a slow seat.
constexpr long long kMaxTicksAhead = 256;
// Leaves out I, O, 0 and 1, which are easy to mix up when a code is read aloud or typed.
constexpr char kCodeLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

Json error_message(const std::string& request, const std::string& text) {
  return {{"t", "error"}, {"req", request}, {"message", text}};
}

// Gives a seat from 0 to 2, or nothing when the field is missing, not an integer or out of range,
// so callers can index the seat arrays with the result unchecked.
std::optional<int> seat_number(const Json& message) {
  const Json* value = json_field(message, "seat");
  const auto seat = value ? json_integer(*value) : std::nullopt;
  if (!seat || *seat < 0 || *seat > 2) return std::nullopt;
  return static_cast<int>(*seat);
}

// Wall-clock time, because draft deadlines and match start times go out to clients. Waiting time
// in the queue is measured on Clock instead.
std::int64_t unix_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Reseeds the generator as well, so the same seed followed by the same order of requests repeats
// the room codes, draft orders and match seeds drawn here.
void ProtocolServer::set_match_rules(const MatchRules& rules) {
  std::lock_guard lock(mutex_);
  rules_ = rules;
  draw_.seed(rules.seed);
}

std::optional<int> ProtocolServer::rating_of(const std::string& username) const {
  std::lock_guard lock(mutex_);
  for (const auto& [id, account] : accounts_) {
    if (account.username == username) return account.rating;
  }
  return std::nullopt;
}

// Dispatches one message by type and returns false for a type it does not know, leaving that
// message to the caller. It takes no lock itself, while the clock thread changes the same queue,
// drafts and matches under mutex_, so the caller must already hold that mutex.
bool ProtocolServer::match_message(Connection& from, const std::string& type, const Json& message) {
  if (type == "room:sync") {
    const auto room = room_of_.find(from.user);
    if (room == room_of_.end()) {
      from.peer->send(Json{{"t", "room_sync_none"}}.dump());
    } else {
      from.peer->send(Json{{"t", "room_state"}, {"room", room_json(rooms_.at(room->second))}}.dump());
    }
  } else if (type == "state:query") {
    Json state = state_of(from.user);
    state["t"] = "state";
    from.peer->send(state.dump());
  } else if (type == "room:create") {
    room_create(from, message);
  } else if (type == "room:join") {
    room_join(from, message);
  } else if (type == "room:leave") {
    room_leave(from.user, "room_left");
  } else if (type == "room:ready") {
    room_ready(from, message);
  } else if (type == "room:map") {
    room_map(from, message);
  } else if (type == "room:seat") {
    room_seat(from, message);
  } else if (type == "room:kick") {
    room_kick(from, message);
  } else if (type == "room:start") {
    room_start(from);
  } else if (type == "queue:join") {
    queue_join(from, message);
  } else if (type == "queue:leave") {
    queue_leave(from.user, true);
  } else if (type == "draft:pick") {
    draft_pick(from, message);
  } else if (type == "frame") {
    relay_frame(from, message);
  } else if (type == "match:leave") {
    match_leave(from.user);
  } else if (type == "match:end") {
    match_end(from, message);
  } else {
    return false;
  }
  return true;
}

// Both keys are present in the result, and null stands for no draft or no room.
Json ProtocolServer::state_of(std::int64_t user) {
  Json state = {{"draft", nullptr}, {"room", nullptr}};
  for (const Draft& draft : drafts_) {
    if (std::find(draft.order.begin(), draft.order.end(), user) != draft.order.end()) state["draft"] = draft_json(draft);
  }
  if (const auto room = room_of_.find(user); room != room_of_.end()) state["room"] = room_json(rooms_.at(room->second));
  return state;
}

// ---- Rooms.

Json ProtocolServer::room_json(const Room& room) {
  Json seats = Json::array();
  for (int i = 0; i < kSeats; ++i) {
    // An empty seat becomes null instead of being skipped, so the index in the list stays the seat
    // number.
    const Account* account = room.seats[i] ? find_by_id(room.seats[i]) : nullptr;
    if (!account) {
      seats.push_back(nullptr);
      continue;
    }
    seats.push_back({{"user_id", account->id},
                     {"uid", account->uid},
                     {"display_name", account->display_name},
                     {"username", account->username},
                     {"ready", room.ready[i]}});
  }
  return {{"code", room.code}, {"owner", room.owner}, {"map", room.map}, {"seats", seats}};
}

void ProtocolServer::send_room(const Room& room) {
  const Json message = {{"t", "room_state"}, {"room", room_json(room)}};
  for (std::int64_t user : room.seats) {
    if (user) send_to(user, message);
  }
}

void ProtocolServer::room_create(Connection& from, const Json& message) {
  if (room_of_.count(from.user)) return from.peer->send(error_message("room:create", "你已在房间中").dump());
  Room room;
  // Draws whole codes again until one is unused. The modulus is 32, the array size less its
  // terminating zero, so the terminator is never picked.
  do {
    room.code.clear();
    for (int i = 0; i < 6; ++i) room.code += kCodeLetters[draw_() % (sizeof(kCodeLetters) - 1)];
  } while (rooms_.count(room.code));
  room.owner = from.user;
  room.map = json_string_or(message, "map", "manhattan");
  room.seats[0] = from.user;
  // room_of_ and rooms_ must change together: other handlers look up the room with rooms_.at,
  // which throws if the code has no room.
  room_of_[from.user] = room.code;
  // The assignment yields the stored room, so the state sent out is built from the copy in the
  // map.
  send_room(rooms_[room.code] = room);
}

void ProtocolServer::room_join(Connection& from, const Json& message) {
  const auto room = rooms_.find(json_string_or(message, "code", ""));
  if (room == rooms_.end()) return from.peer->send(error_message("room:join", "房间不存在").dump());
  if (room_of_.count(from.user)) {
    // Joining the room one is already in is not an error; it just sends the state to its members
    // again.
    if (room_of_[from.user] == room->first) return send_room(room->second);
    return from.peer->send(error_message("room:join", "你已在其他房间中").dump());
  }
  Seats& seats = room->second.seats;
  // Takes the lowest free seat: with seats {7, 0, 9} the newcomer gets seat 1.
  const auto free = std::find(seats.begin(), seats.end(), 0);
  if (free == seats.end()) return from.peer->send(error_message("room:join", "房间已满").dump());
  *free = from.user;
  room_of_[from.user] = room->first;
  send_room(room->second);
}

// Serves both a player's own exit and a kick; notice is the message type the departing player
// receives. A user who is in no room is ignored without a reply.
void ProtocolServer::room_leave(std::int64_t user, const char* notice) {
  const auto held = room_of_.find(user);
  if (held == room_of_.end()) return;
  // The room must be looked up before the next line erases the entry that holds its code.
  Room& room = rooms_.at(held->second);
  room_of_.erase(held);
  for (int i = 0; i < kSeats; ++i) {
    if (room.seats[i] != user) continue;
    room.seats[i] = 0;
    // Seats are reused, so a mark left here would make the next player in this seat look ready.
    room.ready[i] = false;
  }
  send_to(user, {{"t", notice}});
  const auto left = std::find_if(room.seats.begin(), room.seats.end(), [](std::int64_t id) { return id != 0; });
  // The last player out removes the room, which frees its code.
  if (left == room.seats.end()) {
    rooms_.erase(room.code);
    return;
  }
  // Ownership passes to the lowest occupied seat: if the owner leaves {5, 8, 9} from seat 0,
  // player 8 takes over.
  if (room.owner == user) room.owner = *left;
  send_room(room);
}

void ProtocolServer::room_ready(Connection& from, const Json& message) {
  const auto held = room_of_.find(from.user);
  if (held == room_of_.end()) return from.peer->send(error_message("room:ready", "你不在房间中").dump());
  Room& room = rooms_.at(held->second);
  for (int i = 0; i < kSeats; ++i) {
    if (room.seats[i] == from.user) room.ready[i] = json_bool_or(message, "ready", false);
  }
  send_room(room);
}

void ProtocolServer::room_map(Connection& from, const Json& message) {
  const auto held = room_of_.find(from.user);
  if (held == room_of_.end()) return;
  Room& room = rooms_.at(held->second);
  if (room.owner != from.user) return from.peer->send(error_message("room:map", "只有房主可以更换战区").dump());
  // A message without a map keeps the current one, and ready marks stay as they are.
  room.map = json_string_or(message, "map", room.map);
  send_room(room);
}

void ProtocolServer::room_seat(Connection& from, const Json& message) {
  const auto held = room_of_.find(from.user);
  const auto seat = seat_number(message);
  if (held == room_of_.end() || !seat) return from.peer->send(error_message("room:seat", "无法换座").dump());
  Room& room = rooms_.at(held->second);
  // The player's own seat counts as taken too, so a move always goes to a different, empty seat
  // and the loop below cannot clear the seat it has just filled.
  if (room.seats[*seat] != 0) return from.peer->send(error_message("room:seat", "该席位已有人").dump());
  for (int i = 0; i < kSeats; ++i) {
    if (room.seats[i] != from.user) continue;
    room.seats[*seat] = from.user;
    // The ready mark travels with the player. Moving player 5 to seat 2 turns {5, 0, 0} into {0,
    // 0, 5}.
    room.ready[*seat] = room.ready[i];
    room.seats[i] = 0;
    room.ready[i] = false;
    break;
  }
  send_room(room);
}

void ProtocolServer::room_kick(Connection& from, const Json& message) {
  const auto held = room_of_.find(from.user);
  const auto seat = seat_number(message);
  if (held == room_of_.end() || !seat) return;
  Room& room = rooms_.at(held->second);
  if (room.owner != from.user) return from.peer->send(error_message("room:kick", "只有房主可以移出玩家").dump());
  const std::int64_t target = room.seats[*seat];
  // Owners cannot kick themselves, so ownership never changes through a kick.
  if (target == 0 || target == from.user) return;
  room_leave(target, "room_kicked");
}

void ProtocolServer::room_start(Connection& from) {
  const auto held = room_of_.find(from.user);
  if (held == room_of_.end()) return from.peer->send(error_message("room:start", "你不在房间中").dump());
  Room& room = rooms_.at(held->second);
  if (room.owner != from.user) return from.peer->send(error_message("room:start", "只有房主可以开始对局").dump());
  for (int i = 0; i < kSeats; ++i) {
    // Empty seats do not hold up the start, since start_match fills them with AI, and the owner's
    // request to start stands in for being ready.
    if (room.seats[i] != 0 && room.seats[i] != room.owner && !room.ready[i]) {
      return from.peer->send(error_message("room:start", "还有玩家未准备").dump());
    }
  }
  start_match(room.map, room.seats);
  // The room outlives the match, so the other players must mark themselves ready again before the
  // next start.
  room.ready.fill(false);
}

// ---- Queue and draft.

void ProtocolServer::queue_join(Connection& from, const Json& message) {
  if (match_of_.count(from.user) || room_of_.count(from.user)) {
    return from.peer->send(error_message("queue:join", "当前状态无法匹配").dump());
  }
  const std::string map = json_string_or(message, "map", "manhattan");
  // Drops an earlier wait first, so a player is queued at most once and can switch maps by joining
  // again, which restarts the waiting time. Passing false suppresses the queue_left reply.
  queue_leave(from.user, false);
  queue_.push_back({from.user, map, Clock::now()});
  from.peer->send(Json{{"t", "queue_joined"}, {"map", map}, {"fill_seconds", rules_.fill_seconds}}.dump());
  // The count includes the player just added. The one who completes the table starts the draft at
  // once, without waiting for the clock.
  const auto waiting = std::count_if(queue_.begin(), queue_.end(), [&](const Waiting& w) { return w.map == map; });
  if (waiting >= kSeats) return form_draft(map, kSeats);
  send_queue_updates(map);
}

// With answer set, the player gets queue_left even when not queued, so a repeated request is still
// answered.
void ProtocolServer::queue_leave(std::int64_t user, bool answer) {
  const auto gone = std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& w) { return w.user == user; });
  if (gone == queue_.end()) {
    if (answer) send_to(user, {{"t", "queue_left"}});
    return;
  }
  // Copied because the erase destroys the entry, and the players still waiting for this map need a
  // new count.
  const std::string map = gone->map;
  queue_.erase(gone);
  if (answer) send_to(user, {{"t", "queue_left"}});
  send_queue_updates(map);
}

void ProtocolServer::send_queue_updates(const std::string& map) {
  const auto now = Clock::now();
  const auto waiting = std::count_if(queue_.begin(), queue_.end(), [&](const Waiting& w) { return w.map == map; });
  for (const Waiting& w : queue_) {
    if (w.map != map) continue;
    const double elapsed = std::chrono::duration<double, std::milli>(now - w.since).count();
    send_to(w.user, {{"t", "queue_update"},
                     {"map", map},
                     {"waiting", waiting},
                     {"need", kSeats},
                     {"fill_seconds", rules_.fill_seconds},
                     {"elapsed_ms", elapsed}});
  }
}

void ProtocolServer::form_draft(const std::string& map, std::size_t players) {
  Draft draft;
  draft.map = map;
  // Takes the longest waiting players for this map and leaves the rest in order. From player 1 on
  // map A, 2 on B and 3 on A, a draft for A takes 1 and 3. The iterator steps forward only when
  // nothing is erased, because erase already returns the next entry.
  for (auto it = queue_.begin(); it != queue_.end() && draft.order.size() < players;) {
    if (it->map != map) {
      ++it;
      continue;
    }
    draft.order.push_back(it->user);
    it = queue_.erase(it);
  }
  // A Fisher-Yates shuffle, so picking order does not follow queue order. With three players,
  // place 2 swaps with one of places 0 to 2, then place 1 with one of 0 and 1.
  for (std::size_t i = draft.order.size(); i > 1; --i) std::swap(draft.order[i - 1], draft.order[draw_() % i]);
  draft.deadline_ms = unix_ms() + static_cast<std::int64_t>(rules_.pick_seconds * 1000.0);
  drafts_.push_back(draft);
  send_draft(draft);
}

Json ProtocolServer::draft_json(const Draft& draft) {
  Json order = Json::array();
  for (std::size_t i = 0; i < draft.order.size(); ++i) {
    const std::int64_t user = draft.order[i];
    const Account* account = find_by_id(user);
    // State follows from the position relative to turn: with turn at 1, three players read picked,
    // picking, waiting.
    Json entry = {{"user_id", user},
                  {"name", account ? account->display_name : ""},
                  {"state", i < draft.turn ? "picked" : i == draft.turn ? "picking" : "waiting"}};
    const auto seat = std::find(draft.seats.begin(), draft.seats.end(), user);
    // The distance from the start of the array is the seat number; players who have not picked
    // have no seat key.
    if (seat != draft.seats.end()) entry["seat"] = seat - draft.seats.begin();
    order.push_back(entry);
  }
  Json seats = Json::array();
  for (std::int64_t user : draft.seats) {
    const Account* account = user ? find_by_id(user) : nullptr;
    seats.push_back(account ? Json{{"user_id", user}, {"name", account->display_name}} : Json(nullptr));
  }
  // Sending server_time beside the deadline lets a client work out the time left without trusting
  // its own clock. The picking user becomes 0 once everyone has picked.
  return {{"map", draft.map},
          {"server_time", unix_ms()},
          {"pick_deadline", draft.deadline_ms},
          {"pick_user_id", draft.turn < draft.order.size() ? draft.order[draft.turn] : 0},
          {"order", order},
          {"seats", seats}};
}

void ProtocolServer::send_draft(const Draft& draft) {
  const Json message = {{"t", "draft_state"}, {"draft", draft_json(draft)}};
  for (std::int64_t user : draft.order) send_to(user, message);
}

void ProtocolServer::draft_pick(Connection& from, const Json& message) {
  // Finds the draft that is waiting for this very player, so being out of turn and being in no
  // draft get the same error. The bounds test must come before the order is indexed.
  const auto draft = std::find_if(drafts_.begin(), drafts_.end(), [&](const Draft& d) {
    return d.turn < d.order.size() && d.order[d.turn] == from.user;
  });
  if (draft == drafts_.end()) return from.peer->send(error_message("draft:pick", "还没轮到你").dump());
  const auto seat = seat_number(message);
  if (!seat || draft->seats[*seat] != 0) return from.peer->send(error_message("draft:pick", "该席位不可选").dump());
  seat_picker(*draft, *seat);
}

// Gives the seat to the player whose turn it is and moves on; the last pick starts the match.
void ProtocolServer::seat_picker(Draft& draft, int seat) {
  draft.seats[seat] = draft.order[draft.turn++];
  draft.deadline_ms = unix_ms() + static_cast<std::int64_t>(rules_.pick_seconds * 1000.0);
  if (draft.turn < draft.order.size()) return send_draft(draft);
  // The finished draft is shown too, so players see the last pick before match_start arrives.
  send_draft(draft);
  // The draft passed in must be an element of drafts_, because it is removed by address. The copy
  // keeps its map and seats usable after that.
  const Draft done = draft;
  std::erase_if(drafts_, [&](const Draft& d) { return &d == &draft; });
  start_match(done.map, done.seats);
}

// ---- Matches.

void ProtocolServer::start_match(const std::string& map, const Seats& seats) {
  Match match;
  match.id = "m" + std::to_string(next_match_++);
  match.seats = seats;
  Json seat_list = Json::array();
  for (int i = 0; i < kSeats; ++i) {
    // A null account, from an empty seat or an unknown user, makes this an AI seat.
    const Account* account = seats[i] ? find_by_id(seats[i]) : nullptr;
    const int team = kTeamOfSeat[i];
    // Only team 1, which is seat 2, plays the second side; seats 0 and 1 share the first.
    const char* side = rules_.team_sides[team == 1 ? 1 : 0];
    Json deck = Json::object();
    // A player who has stored no deck for this side gets an empty object.
    if (account && account->decks.is_object() && account->decks.contains(side)) deck = account->decks[side];
    seat_list.push_back({{"seat", i},
                         {"team", team},
                         {"name", account ? account->display_name : "AI"},
                         {"ai", account == nullptr},
                         {"deck", deck}});
  }
  // Built once, so the players share one start time and one seed, which lies between 1 and
  // 1000000. Only you_seat differs between the copies sent.
  Json record = {{"id", match.id},
                 {"map", map},
                 {"seats", seat_list},
                 {"team_sides", {rules_.team_sides[0], rules_.team_sides[1]}},
                 {"tick_ms", rules_.tick_ms},
                 {"input_delay", rules_.input_delay},
                 {"start_at", static_cast<double>(unix_ms()) + rules_.start_delay_ms},
                 {"seed", static_cast<std::int64_t>(draw_() % 1000000 + 1)}};
  for (int i = 0; i < kSeats; ++i) {
    if (!seats[i]) continue;
    match_of_[seats[i]] = match.id;
    record["you_seat"] = i;
    send_to(seats[i], {{"t", "match_start"}, {"match", record}});
  }
  // std::move is only a cast, so match.id is still intact when it is read as the key; the actual
  // move happens in the assignment.
  matches_[match.id] = std::move(match);
}

// A frame counts for the sender's own seat once per tick; a tick goes out, in order, when every
// human seat's frame is in.
void ProtocolServer::relay_frame(Connection& from, const Json& message) {
  const auto held = match_of_.find(from.user);
  // Frames that name another match, such as late ones from a match already over, are dropped
  // without a reply.
  if (held == match_of_.end() || json_string_or(message, "match", "") != held->second) return;
  Match& match = matches_.at(held->second);
  const Json* tick_value = json_field(message, "tick");
  const auto tick = tick_value ? json_integer(*tick_value) : std::nullopt;
  const Json* cmds = json_field(message, "cmds");
  // Ticks already sent out and ticks too far ahead are ignored. With next_tick at 10, ticks 10 to
  // 266 are accepted.
  if (!tick || *tick < match.next_tick || *tick > match.next_tick + kMaxTicksAhead || !cmds || !cmds->is_array() ||
      cmds->size() > kMaxCommands) {
    return;
  }
  const int seat = static_cast<int>(std::find(match.seats.begin(), match.seats.end(), from.user) - match.seats.begin());
  // emplace keeps an existing entry, so the first frame for a seat and tick stands and a repeat
  // changes nothing.
  match.frames[*tick].emplace(seat, *cmds);
  // One frame can release several ticks. If a seat's frame for tick 6 came before its frame for
  // tick 5, the arrival of 5 may complete both.
  while (true) {
    const auto next = match.frames.find(match.next_tick);
    if (next == match.frames.end()) return;
    for (int i = 0; i < kSeats; ++i) {
      // AI seats hold 0 and send no frames, so they are not waited for.
      if (match.seats[i] && !next->second.count(i)) return;
    }
    Json frames = Json::array();
    for (const auto& [frame_seat, frame_cmds] : next->second) frames.push_back({{"seat", frame_seat}, {"cmds", frame_cmds}});
    const Json out = {{"t", "frames"}, {"match", match.id}, {"tick", match.next_tick}, {"frames", frames}};
    // The sender gets its own commands back as well, so the players work from the same merged
    // tick.
    for (std::int64_t user : match.seats) {
      if (user) send_to(user, out);
    }
    match.frames.erase(next);
    ++match.next_tick;
  }
}

void ProtocolServer::match_leave(std::int64_t user) {
  const auto held = match_of_.find(user);
  if (held == match_of_.end()) return;
  // Copied because the loop erases the leaver's own entry in match_of_, the one held points to.
  const std::string id = held->second;
  const Match match = matches_.at(id);
  const Account* leaver = find_by_id(user);
  for (std::int64_t other : match.seats) {
    if (!other) continue;
    // One player leaving ends the match for everyone, with no rating change, and frees the others
    // to queue again.
    match_of_.erase(other);
    if (other != user) {
      send_to(other, {{"t", "match_peer_lost"},
                      {"match", id},
                      {"message", (leaver ? leaver->display_name : std::string("对手")) + " 已离开对局"}});
    }
  }
  matches_.erase(id);
}

void ProtocolServer::match_end(Connection& from, const Json& message) {
  const auto held = match_of_.find(from.user);
  if (held == match_of_.end() || json_string_or(message, "match", "") != held->second) return;
  const Json* winner_value = json_field(message, "winner_team");
  const auto winner = winner_value ? json_integer(*winner_value) : std::nullopt;
  // The report names a camp, 0 or 1, and not a team number: team 2 wins with 0.
  if (!winner || (*winner != 0 && *winner != 1)) return;
  Match& match = matches_.at(held->second);
  const int seat = static_cast<int>(std::find(match.seats.begin(), match.seats.end(), from.user) - match.seats.begin());
  // Only a seat's first report counts; a later one cannot change it.
  match.reports.emplace(seat, static_cast<int>(*winner));
  for (int i = 0; i < kSeats; ++i) {
    if (match.seats[i] && !match.reports.count(i)) return;
  }
  settle(match);
}

// Every human seat has reported: ratings move only when they all name the same winner.
void ProtocolServer::settle(Match& match) {
  // match_end has just stored a report, so the list is not empty here.
  const int winner = match.reports.begin()->second;
  const bool agreed = std::all_of(match.reports.begin(), match.reports.end(),
                                  [&](const auto& report) { return report.second == winner; });
  for (int i = 0; i < kSeats; ++i) {
    Account* account = match.seats[i] ? find_by_id(match.seats[i]) : nullptr;
    if (!account) continue;
    // Players are released before the agreement check, so conflicting reports still end the match,
    // only without rating changes.
    match_of_.erase(account->id);
    if (!agreed) continue;
    // With winner 0, seats 0 and 1 win and seat 2 loses; with winner 1 it is the reverse.
    const bool won = (kTeamOfSeat[i] == 1) == (winner == 1);
    account->rating += won ? rules_.rating_win : -rules_.rating_loss;
    ++(won ? account->wins : account->losses);
  }
  // match refers into matches_, so this must stay the last step.
  matches_.erase(match.id);
}

// ---- The clock.

void ProtocolServer::run_clock() {
  while (!stopping_) {
    // Sleeps before taking the lock, so messages can be handled between rounds. After stopping_ is
    // set, one more on_clock may still run.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard lock(mutex_);
    on_clock();
  }
}

// Handles at most one overdue waiter and one overdue pick per call; others wait for the next
// round, about 10 ms later.
void ProtocolServer::on_clock() {
  const auto now = Clock::now();
  const auto overdue = std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& w) {
    return std::chrono::duration<double>(now - w.since).count() >= rules_.fill_seconds;
  });
  if (overdue != queue_.end()) form_draft(overdue->map, kSeats);
  const std::int64_t now_ms = unix_ms();
  for (Draft& draft : drafts_) {
    if (draft.deadline_ms > now_ms) continue;
    // The player whose time ran out gets the lowest free seat. One exists, because a draft never
    // has more than kSeats players and each pick fills one seat.
    const auto free = std::find(draft.seats.begin(), draft.seats.end(), 0);
    seat_picker(draft, static_cast<int>(free - draft.seats.begin()));
    break;  // the list may have changed
  }
}

}  // namespace quarn::testing_net
