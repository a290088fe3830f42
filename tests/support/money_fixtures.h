// Money pages laid out by hand: lines of cells at given positions, each
// word one token with a box, as a text-layer page would deliver them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "money/money_core.h"

namespace quorvel::fixtures {

class MoneySheet {
 public:
  // Every character is `char_width` wide and words of a cell stand
  // `word_gap` apart; tokens are `height` tall.
  explicit MoneySheet(double char_width = 5, double word_gap = 3, double height = 10)
      : char_width_(char_width), word_gap_(word_gap), height_(height) {}

  // One line at `top`: each cell (x0, text) has its words laid out left to
  // right from x0. Cells are written into the text two spaces apart.
  MoneySheet& line(double top, const std::vector<std::pair<double, std::string>>& cells,
                   std::vector<std::int64_t> block = {});
  // One line whose single cell ends at `x1`.
  MoneySheet& right_aligned(double top, double x1, const std::string& text,
                            std::vector<std::int64_t> block = {});
  // A line of text without tokens.
  MoneySheet& bare(const std::string& text);

  const money::Page& page() const { return page_; }
  money::Page& page() { return page_; }
  double width(const std::string& word) const;

 private:
  void begin_line();
  double char_width_;
  double word_gap_;
  double height_;
  money::Page page_{{}, {}, 0, "native", {}};
};

// One resolved amount as a table of cases states it: its page text and its
// confidence.
struct FoundAmount {
  std::string text;
  std::string confidence;
  bool operator==(const FoundAmount&) const = default;
};
std::ostream& operator<<(std::ostream& os, const FoundAmount& f);

// The amounts of `resolutions` of `page` (an amount without a span has an
// empty text).
std::vector<FoundAmount> found_amounts(const money::Page& page,
                                       const std::vector<money::Resolution>& resolutions);

// The page texts of the members of every scope of `kind` (all kinds when
// empty), one "a|b|c" string per scope.
std::vector<std::string> member_texts(const money::Page& page,
                                      const std::vector<money::FinancialScope>& scopes,
                                      const std::string& kind = "");

}  // namespace quorvel::fixtures
