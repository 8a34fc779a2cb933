/*
 * Parses the road array straight into Road records in one forward pass over the text, with no
 * document tree. read_plain_roads drives one Scanner through read_road and read_points, and the
 * position in that Scanner is the only state they share. Nothing backs up after a failure, so the
 * first refusal is passed straight up and the roads read so far are dropped.
 */
#include "sim/plain_roads.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quarn {

namespace {

// Holds a view of the text, not a copy, so the text must outlive the Scanner and the keys it
// returns.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool at_end() {
    skip_space();
    return at_ == text_.size();
  }
  // Takes the character c after any white space.
  bool take(char c) {
    skip_space();
    // A mismatch moves past white space only, so a caller can try one character and then another.
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // A key of plain letters and its colon.
  std::optional<std::string_view> key() {
    if (!take('"')) return std::nullopt;
    const std::size_t from = at_;
    while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\\') ++at_;
    if (at_ >= text_.size() || text_[at_] != '"') return std::nullopt;
    const std::string_view k = text_.substr(from, at_ - from);
    ++at_;
    if (!take(':')) return std::nullopt;
    return k;
  }
  // A finite number in JSON's grammar.
  std::optional<double> number() {
    skip_space();
    const std::size_t from = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    // After a leading 0 no further digit is taken: 01 yields 0 and leaves the 1, which the
    // caller's next take refuses.
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      return std::nullopt;
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return std::nullopt;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return std::nullopt;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(text_.data() + from, text_.data() + at_, v);
    // 1e999 fits the grammar but not a double, so from_chars reports an error and the number is
    // refused.
    if (ec != std::errc() || end != text_.data() + at_ || !std::isfinite(v)) return std::nullopt;
    return v;
  }

 private:
  void skip_space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool digits() {
    const std::size_t from = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > from;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// A list of [x, z] pairs.
bool read_points(Scanner& in, std::vector<GroundPoint>& pts) {
  if (!in.take('[')) return false;
  if (in.take(']')) return true;
  do {
    if (!in.take('[')) return false;
    const auto x = in.number();
    if (!x || !in.take(',')) return false;
    const auto z = in.number();
    if (!z || !in.take(']')) return false;
    pts.push_back({*x, *z});
  } while (in.take(','));
  return in.take(']');
}

bool read_road(Scanner& in, Road& road) {
  if (!in.take('{')) return false;
  if (in.take('}')) return true;
  bool seen_t = false, seen_w = false, seen_pts = false;
  do {
    const auto key = in.key();
    if (!key) return false;
    if (*key == "t" && !seen_t) {
      const auto t = in.number();
      // The range is checked before the cast, since casting a double that int cannot hold is
      // undefined. 2.0 passes as 2 and 2.5 is refused.
      if (!t || *t != std::floor(*t) || std::fabs(*t) > std::numeric_limits<int>::max()) return false;
      road.t = static_cast<int>(*t);
      seen_t = true;
    } else if (*key == "w" && !seen_w) {
      const auto w = in.number();
      if (!w) return false;
      road.w = *w;
      seen_w = true;
    } else if (*key == "pts" && !seen_pts) {
      if (!read_points(in, road.pts)) return false;
      seen_pts = true;
    } else {
      // A repeated key lands here too, because its seen flag closes the branch above.
      return false;
    }
  } while (in.take(','));
  return in.take('}');
}

}  // namespace

std::optional<std::vector<Road>> read_plain_roads(std::string_view text) {
  Scanner in(text);
  std::vector<Road> roads;
  if (!in.take('[')) return std::nullopt;
  if (!in.take(']')) {
    do {
      if (!read_road(in, roads.emplace_back())) return std::nullopt;
    } while (in.take(','));
    if (!in.take(']')) return std::nullopt;
  }
  // Text left after the closing bracket refuses the whole, while [] alone gives an empty list, not
  // nullopt.
  if (!in.at_end()) return std::nullopt;
  return roads;
}

}  // namespace quarn
