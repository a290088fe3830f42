/*
 * Answers whether a text is one of the towns listed in the pii_context lexicon. Listed names and
 * queries both go through folded_words, so they meet whatever their spacing, and the set is built
 * once, on first use.
 */
#include "lexicons/towns.h"

#include <nlohmann/json.hpp>

#include "base/publish_once.h"
#include "base/text.h"
#include "lexicons/lexicons.h"

namespace quorvel {
namespace {

using TownSet = std::unordered_set<std::u32string>;

PublishOnce<TownSet>& towns_slot() {
  static PublishOnce<TownSet> slot;
  return slot;
}

// The folded text with every run of blanks one space and none at the ends.
std::u32string folded_words(std::u32string_view value) {
  std::u32string out;
  for (const std::u32string& word : text::split(fold(value))) {
    if (!out.empty()) out += U' ';
    out += word;
  }
  return out;
}

}  // namespace

const TownSet& known_towns() {
  return towns_slot().get([] {
    TownSet all;
    const nlohmann::json& doc = load_resource("pii_context");
    const auto it = doc.find("towns");
    // A missing or malformed list gives an empty set, which is kept like a full one, so no town is
    // known until a reset.
    if (it == doc.end() || !it->is_array()) return all;
    for (const nlohmann::json& town : *it) {
      if (town.is_string()) all.insert(folded_words(text::to_u32(town.get<std::string>())));
    }
    return all;
  });
}

bool known_town(std::u32string_view value) {
  const std::u32string key = folded_words(value);
  // A blank query ends here without loading the lexicon.
  return !key.empty() && known_towns().contains(key);
}

void reset_towns_for_tests() { towns_slot().reset(); }

}  // namespace quorvel
