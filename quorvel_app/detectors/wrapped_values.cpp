#include "detectors/wrapped_values.h"

#include <algorithm>

#include "detectors/detector_iban.h"
#include "detectors/detector_patterns.h"

namespace quorvel {
namespace {

// The first line break in text[start, end), or npos.
std::size_t break_inside(std::u32string_view text, std::size_t start, std::size_t end) {
  const std::size_t at = text.substr(start, end - start).find(U'\n');
  return at == std::u32string_view::npos ? at : start + at;
}

void add_ibans(std::u32string_view text, std::vector<WrappedValue>& out) {
  for (const IbanSpan& span : iban_spans(text)) {
    const std::size_t at = break_inside(text, span.start, span.end);
    if (at == std::u32string_view::npos) continue;
    // A whole IBAN before the break is the value; the next line's digits
    // are not its continuation, whatever their checksum.
    const std::vector<IbanSpan> before = iban_spans(text.substr(span.start, at - span.start));
    if (!before.empty() && before.front().start == 0) continue;
    out.push_back({FindingType::IBAN, span.text, span.start, span.end});
  }
}

void add_phones(std::u32string_view text, std::vector<WrappedValue>& out) {
  // The break read as the space between two groups; one code point for one.
  std::u32string spaced(text);
  std::replace(spaced.begin(), spaced.end(), U'\n', U' ');
  for (const Match& m : PHONE_RE().finditer(spaced)) {
    const auto start = static_cast<std::size_t>(m.start());
    const auto end = static_cast<std::size_t>(m.end());
    if (break_inside(text, start, end) == std::u32string_view::npos) continue;
    out.push_back(
        {FindingType::PHONE, std::u32string(text.substr(start, end - start)), start, end});
  }
}

}  // namespace

std::vector<WrappedValue> values_across_line_breaks(std::u32string_view text, bool ibans,
                                                    bool phones) {
  std::vector<WrappedValue> out;
  if (text.find(U'\n') == std::u32string_view::npos) return out;
  if (ibans) add_ibans(text, out);
  if (phones) add_phones(text, out);
  std::stable_sort(out.begin(), out.end(),
                   [](const WrappedValue& a, const WrappedValue& b) { return a.start < b.start; });
  return out;
}

}  // namespace quorvel
