// The money engine behind the face of a compiled pattern, for code that asks
// a pattern for matches: every match is one resolution of the money engine
// over the searched text, read as a plain text page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "money/money_core.h"

namespace quorvel::money {

class MoneyPattern {
 public:
  // One amount: the searched text and the resolution behind the match.
  class Match {
   public:
    Match(std::u32string_view string, Resolution resolution)
        : string_(string), resolution_(std::move(resolution)) {}
    const std::u32string& string() const { return string_; }
    const Resolution& resolution() const { return resolution_; }
    std::ptrdiff_t start() const { return *resolution_.start; }
    std::ptrdiff_t end() const { return *resolution_.end; }
    // The searched text from start to end.
    std::u32string group() const { return string_.substr(start(), end() - start()); }

   private:
    std::u32string string_;
    Resolution resolution_;
  };

  // One match per resolution of the text, amounts written in words included,
  // HIGH and REVIEW alike, in the order of the resolution.
  std::vector<Match> finditer(std::u32string_view text) const;
  // The first match, or none.
  std::optional<Match> search(std::u32string_view text) const;
  // The first match that covers the whole text, or none.
  std::optional<Match> fullmatch(std::u32string_view text) const;
};

// The one shared money pattern.
const MoneyPattern& MONEY_RE();

// The texts of the money amounts of `text`, in order.
std::vector<std::u32string> find_money_amounts(std::u32string_view text);

}  // namespace quorvel::money
