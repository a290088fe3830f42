/*
 * Gives one isolated word a kind, trying the shape rules first and the money pattern last.
 */
#include "money/detector_token.h"

#include "base/text.h"
#include "detectors/token_shapes.h"
#include "money/money_pattern.h"

namespace quorvel {

std::optional<FindingType> classify_token(std::u32string_view word,
                                          const DetectionOptions& options) {
  if (const auto shape = classify_token_shape(word, options)) return shape;
  const std::u32string_view token = text::strip(word);
  // The pattern must cover the whole stripped word, so an amount with other characters attached is
  // no match.
  if (options.money_amount && !token.empty() && money::MONEY_RE().fullmatch(token)) {
    return FindingType::MONEY_AMOUNT;
  }
  return std::nullopt;
}

}  // namespace quorvel
