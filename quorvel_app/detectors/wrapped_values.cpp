#include "detectors/wrapped_values.h"

#include <algorithm>

#include "base/text.h"
#include "detectors/context_fields.h"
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
    out.push_back({FindingType::IBAN, span.text, span.start, span.end, span.start, span.end});
  }
}

// The break read as the space between two groups; one code point for one.
std::u32string spaced(std::u32string_view text) {
  std::u32string out(text);
  std::replace(out.begin(), out.end(), U'\n', U' ');
  return out;
}

void add_span(std::u32string_view text, FindingType type, std::size_t start, std::size_t end,
              std::size_t match_start, std::size_t match_end, std::vector<WrappedValue>& out) {
  out.push_back({type, std::u32string(text.substr(start, end - start)), start, end, match_start,
                 match_end});
}

// Every whole match of `re` over the spaced text that runs across a break.
void add_whole_matches(std::u32string_view text, const Regex& re, FindingType type,
                       std::vector<WrappedValue>& out) {
  for (const Match& m : re.finditer(spaced(text))) {
    const auto start = static_cast<std::size_t>(m.start());
    const auto end = static_cast<std::size_t>(m.end());
    if (break_inside(text, start, end) == std::u32string_view::npos) continue;
    add_span(text, type, start, end, start, end, out);
  }
}

void add_postcodes(std::u32string_view text, std::vector<WrappedValue>& out) {
  for (const Match& m : context_fields::POSTAL_LABEL_RE().finditer(spaced(text))) {
    const auto start = static_cast<std::size_t>(m.start());
    const auto end = static_cast<std::size_t>(m.end());
    if (break_inside(text, start, end) == std::u32string_view::npos) continue;
    add_span(text, FindingType::POSTAL_CODE, static_cast<std::size_t>(m.start("value")),
             static_cast<std::size_t>(m.end("value")), start, end, out);
  }
  // After a street and number and a comma, the break before the postcode or
  // between its two groups ("Λεωφ. Δημοκρατίας 58, 713" over "06 Ηράκλειο").
  // A break inside the street is the prefixed address's, whose postcode
  // stands on one line.
  for (const Match& m : context_fields::ADDRESS_CONTEXT_RE().finditer(spaced(text))) {
    const auto start = static_cast<std::size_t>(m.start());
    const auto end = static_cast<std::size_t>(m.end());
    const auto value = static_cast<std::size_t>(m.start("value"));
    const std::size_t comma = text.substr(start, value - start).find_last_of(U",\u2013-");
    if (comma == std::u32string_view::npos ||
        break_inside(text, start + comma, end) == std::u32string_view::npos) {
      continue;
    }
    add_span(text, FindingType::POSTAL_CODE, value, static_cast<std::size_t>(m.end("value")),
             start, end, out);
  }
}

void add_sender_blocks(std::u32string_view text, const WrappedKinds& kinds,
                       std::vector<WrappedValue>& out) {
  for (const Match& m : context_fields::sender_address_matches(text)) {
    const auto start = static_cast<std::size_t>(m.start());
    const auto end = static_cast<std::size_t>(m.end());
    if (break_inside(text, start, end) == std::u32string_view::npos) continue;
    if (kinds.addresses) {
      add_span(text, FindingType::ADDRESS, static_cast<std::size_t>(m.start("street")),
               static_cast<std::size_t>(m.end("street")), start, end, out);
    }
    if (kinds.postcodes) {
      add_span(text, FindingType::POSTAL_CODE, static_cast<std::size_t>(m.start("value")),
               static_cast<std::size_t>(m.end("value")), start, end, out);
    }
  }
}

bool opens_with_road_kind(std::u32string_view text) {
  static const Regex re("^" + context_fields::ROAD_KIND());
  return re.search(text).has_value();
}

// A prefixed street whose house number opens the next line ("οδού Αγίας
// Φιλοθέης" over "17, Τ.Κ. 105 56"): the whole address, prefix included, as
// a text page's address grammar reads it.
void add_prefixed_addresses(std::u32string_view text, std::vector<WrappedValue>& out) {
  for (const Match& m : context_fields::ADDRESS_RE().finditer(text)) {
    const auto start = static_cast<std::size_t>(m.start());
    const auto end = static_cast<std::size_t>(m.end());
    const std::size_t at = break_inside(text, start, end);
    if (at == std::u32string_view::npos) continue;
    // A label alone before the break ("οδός" over "Καραΐσκου 17") leaves
    // the street to the labelled search below; a road's kind before it
    // ("Εθνική Οδός" over "Αθηνών-Λαμίας 45") is the name's own start.
    const std::u32string_view before = text.substr(start, at - start);
    if (context_fields::ends_with_address_label(before) && !opens_with_road_kind(before)) continue;
    add_span(text, FindingType::ADDRESS, start, end, start, end, out);
  }
}

// A street and number opening a line under an address label that ends the
// line before it.
void add_labelled_addresses(std::u32string_view text, std::vector<WrappedValue>& out) {
  std::size_t line_start = 0;
  while (line_start < text.size()) {
    const std::size_t line_end = text.find(U'\n', line_start);
    if (line_end == std::u32string_view::npos) return;
    const std::u32string_view line = text.substr(line_start, line_end - line_start);
    const std::size_t next_start = line_end + 1;
    const std::size_t last = line.find_last_not_of(U" \t\r");
    if (last != std::u32string_view::npos && context_fields::ends_with_address_label(line)) {
      const std::size_t next_end = std::min(text.find(U'\n', next_start), text.size());
      const std::u32string_view next = text.substr(next_start, next_end - next_start);
      const std::size_t opens = next.find_first_not_of(U" \t");
      for (const LabeledPattern* pattern : {&DIR_ADDRESS_PATTERN(), &ADDRESS_PATTERN()}) {
        for (const Match& m : pattern->value_re->finditer(next)) {
          if (static_cast<std::size_t>(m.start()) != opens) continue;
          const std::size_t start = next_start + static_cast<std::size_t>(m.start());
          const std::size_t end = next_start + static_cast<std::size_t>(m.end());
          const std::u32string value(text::strip(text.substr(start, end - start)));
          if (value.empty()) continue;
          add_span(text, FindingType::ADDRESS, start, start + value.size(), line_start + last,
                   start + value.size(), out);
        }
      }
    }
    line_start = next_start;
  }
}
// The card's label as a text page's labelled search takes it: its initials,
// dotted or not ("Α.Δ.Τ.", "ΑΔΤ", also "Δ.Α.Τ."), or its name in any case
// ("δελτίου ταυτότητας", "Ταυτότητα"), then perhaps the word for its number
// ("με αριθμό", "αρ."); then its series of one or two Greek capitals ending
// the line, then its six figures opening the next line. A series and
// figures with no such label before them ("ΗΡΧ" over "4817") are not joined.
const Regex& identity_card_across_break_re() {
  static const std::u32string initials =
      U"(?:Α\\.?[ \\t]?Δ|Δ\\.?[ \\t]?Α)\\.?[ \\t]?Τ\\.?[ \\t:]*";
  static const std::u32string name =
      U"(?i:ταυτ[οό]τητ[^\\W\\d_]*(?:[ \\t]+(?:με[ \\t]+)?αρ(?:ιθ(?:μ[^\\W\\d_]*)?)?\\.?)?)"
      U"[ \\t:]+";
  static const Regex re(U"(?<![\\w.])(?:" + initials + U"|" + name +
                        U")(?P<value>[Α-Ω]{1,2}[ \\t]*\\n[ \\t]*[0-9]{6})(?![0-9])");
  return re;
}

void add_identity_cards(std::u32string_view text, std::vector<WrappedValue>& out) {
  const Regex& re = identity_card_across_break_re();
  for (const Match& m : re.finditer(text)) {
    const auto value = static_cast<std::size_t>(m.start("value"));
    const auto end = static_cast<std::size_t>(m.end("value"));
    std::u32string card;
    for (const std::u32string& part : text::split(text.substr(value, end - value))) {
      if (!card.empty()) card += U' ';
      card += part;
    }
    out.push_back({FindingType::ADT, std::move(card), value, end,
                   static_cast<std::size_t>(m.start()), end});
  }
}

}  // namespace

std::vector<WrappedValue> values_across_line_breaks(std::u32string_view text, bool ibans,
                                                    bool phones) {
  WrappedKinds kinds;
  kinds.ibans = ibans;
  kinds.phones = phones;
  return values_across_line_breaks(text, kinds);
}

std::vector<WrappedValue> values_across_line_breaks(std::u32string_view text,
                                                    const WrappedKinds& kinds) {
  std::vector<WrappedValue> out;
  if (text.find(U'\n') == std::u32string_view::npos) return out;
  if (kinds.ibans) add_ibans(text, out);
  if (kinds.phones) add_whole_matches(text, PHONE_RE(), FindingType::PHONE, out);
  if (kinds.postcodes) add_postcodes(text, out);
  if (kinds.postcodes || kinds.addresses) add_sender_blocks(text, kinds, out);
  if (kinds.addresses) {
    add_prefixed_addresses(text, out);
    add_labelled_addresses(text, out);
  }
  if (kinds.dates) add_whole_matches(text, DATE_RE(), FindingType::DATE, out);
  if (kinds.identity_cards) add_identity_cards(text, out);
  if (kinds.emails) {
    for (const Match& m : EMAIL_ACROSS_BREAK_RE().finditer(text)) {
      const auto start = static_cast<std::size_t>(m.start());
      const auto end = static_cast<std::size_t>(m.end());
      add_span(text, FindingType::EMAIL, start, end, start, end, out);
    }
  }
  if (kinds.names) {
    for (WrappedName& name : kinds.names(text)) {
      if (name.start >= name.end || name.end > text.size()) continue;
      const bool across = break_inside(text, name.start, name.end) != std::u32string_view::npos;
      const bool below =
          name.proved_above && text.substr(0, name.start).find(U'\n') != std::u32string_view::npos;
      if (!across && !below) continue;
      // A name proved above is matched from the last word before its break.
      std::size_t match_start = name.start;
      if (!across) {
        std::size_t at = text.substr(0, name.start).rfind(U'\n');
        while (at > 0 && text::is_space(text[at - 1])) --at;
        while (at > 0 && !text::is_space(text[at - 1])) --at;
        match_start = at;
      }
      out.push_back(
          {FindingType::NAME, std::move(name.text), name.start, name.end, match_start, name.end});
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const WrappedValue& a, const WrappedValue& b) { return a.start < b.start; });
  return out;
}

}  // namespace quorvel
