#include "sim/json_long_strings.h"

#include <map>
#include <vector>

namespace quarn {

namespace {

constexpr std::size_t LONG_STRING = 4096;
constexpr std::size_t NONE = std::string_view::npos;

std::size_t skip_space(std::string_view t, std::size_t i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
  return i;
}

// One past the closing quote of the string opening at i; `plain` tells whether it holds only printable
// ASCII without escapes (exactly what the lexer would copy unchanged).
std::size_t string_end(std::string_view t, std::size_t i, bool& plain) {
  plain = true;
  for (++i; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == '"') return i + 1;
    if (c == '\\') {
      plain = false;
      ++i;
    } else if (c < 0x20 || c > 0x7e) {
      plain = false;
    }
  }
  return NONE;
}

// One past the value (not a string) starting at i; nested objects and lists are skipped whole.
std::size_t value_end(std::string_view t, std::size_t i) {
  bool plain = false;
  if (t[i] == '{' || t[i] == '[') {
    int depth = 0;
    while (i < t.size()) {
      const char c = t[i];
      if (c == '"') {
        i = string_end(t, i, plain);
        if (i == NONE) return NONE;
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if ((c == '}' || c == ']') && --depth == 0) return i + 1;
      ++i;
    }
    return NONE;
  }
  while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' && t[i] != '\n' &&
         t[i] != '\r' && t[i] != '\t') {
    ++i;
  }
  return i;
}

}  // namespace

std::optional<Json> parse_json_lifting_long_strings(std::string_view text, std::string* error) {
  std::string rest;
  std::map<std::string, std::string_view> lifted;  // key to its string, the last occurrence winning
  std::size_t copied = 0;
  std::size_t i = skip_space(text, 0);
  if (i >= text.size() || text[i] != '{') return parse_json(text, error);
  i = skip_space(text, i + 1);
  while (i < text.size() && text[i] != '}') {
    bool plain = false;
    const std::size_t key_end = text[i] == '"' ? string_end(text, i, plain) : NONE;
    if (key_end == NONE) return parse_json(text, error);
    const auto key = parse_json(text.substr(i, key_end - i));
    i = skip_space(text, key_end);
    if (!key || i >= text.size() || text[i] != ':') return parse_json(text, error);
    i = skip_space(text, i + 1);
    if (i >= text.size()) return parse_json(text, error);
    const bool is_string = text[i] == '"';
    const std::size_t end = is_string ? string_end(text, i, plain) : value_end(text, i);
    if (end == NONE) return parse_json(text, error);
    const std::string name = key->get<std::string>();
    if (is_string && plain && end - i > LONG_STRING) {
      rest.append(text.substr(copied, i + 1 - copied));  // up to the opening quote
      copied = end - 1;                                   // from the closing quote
      lifted[name] = text.substr(i + 1, end - i - 2);
    } else {
      lifted.erase(name);
    }
    i = skip_space(text, end);
    if (i < text.size() && text[i] == ',') i = skip_space(text, i + 1);
  }
  if (lifted.empty()) return parse_json(text, error);
  rest.append(text.substr(copied));
  auto document = parse_json(rest, error);
  if (!document) return std::nullopt;
  for (const auto& [name, value] : lifted) (*document)[name] = std::string(value);
  return document;
}

}  // namespace quarn
