/*
 * Reads the text as one plain text page, resolves it and wraps each resolution as a match; search,
 * fullmatch and find_money_amounts go through finditer, so each call resolves the whole text and
 * then picks from the full list.
 */
#include "money/money_pattern.h"

namespace quorvel::money {

std::vector<MoneyPattern::Match> MoneyPattern::finditer(std::u32string_view text) const {
  const Page page = text_page(text);
  std::vector<Match> out;
  // Each match copies the whole searched text, so the results stay usable after the caller's view
  // is gone.
  for (Resolution& r : resolve(page)) out.emplace_back(text, std::move(r));
  return out;
}

std::optional<MoneyPattern::Match> MoneyPattern::search(std::u32string_view text) const {
  std::vector<Match> all = finditer(text);
  if (all.empty()) return std::nullopt;
  return std::move(all.front());
}

std::optional<MoneyPattern::Match> MoneyPattern::fullmatch(std::u32string_view text) const {
  for (Match& m : finditer(text)) {
    if (m.start() == 0 && m.end() == static_cast<std::ptrdiff_t>(text.size())) return std::move(m);
  }
  return std::nullopt;
}

const MoneyPattern& MONEY_RE() {
  static const MoneyPattern pattern;
  return pattern;
}

std::vector<std::u32string> find_money_amounts(std::u32string_view text) {
  std::vector<std::u32string> out;
  for (const MoneyPattern::Match& m : MONEY_RE().finditer(text)) out.push_back(m.group());
  return out;
}

}  // namespace quorvel::money
