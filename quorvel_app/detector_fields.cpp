/*
 * Assembles regular expressions for Greek addresses and postcodes from small pattern strings, then
 * runs them over text to return postcode matches. Each piece and grammar is a function-local
 * static, built on first use from the pieces it calls, so nothing depends on the order in which
 * globals are set up. The grammars that look for a postcode capture it as a named group, which
 * lets the words around it act as evidence without joining the value. The complete one-line
 * address is matched loosely first, and its two labels are judged afterwards in code.
 */
#include "detector_fields.h"

#include <algorithm>

#include "lexicons.h"
#include "text.h"

namespace quorvel::context_fields {
namespace {

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

}  // namespace

// ---------------------------------------------------------------- pieces

const std::string& WORD() {
  static const std::string s = cat({"[Α-ΩΆ-Ώ][", LETTERS, "-]+"});
  return s;
}

const std::string& STREET() {
  // One to four parts. An ordinal such as "3ης" can follow but not open the name, because the
  // first part must be a WORD.
  static const std::string s =
      cat({"(?:", WORD(), ")(?:", H, "+(?:", WORD(), "|[0-9]{1,2}ης)){0,3}"});
  return s;
}

const std::string& STREET_PREFIX() {
  static const std::string s = "(?i:Λ\\.|Λεωφ\\.|Λεωφ[όο]ρ(?:ος|ου|ο)|Οδ\\.|Οδ[όο](?:ς|ύ|υ)?)";
  return s;
}

const std::string& ADDRESS_WORD() {
  // The abbreviation form takes its full stop along; without it "Αγ. Δημητρίου" would break off at
  // the stop.
  static const std::string s =
      cat({"(?:[Α-ΩΆ-Ώ][", LETTERS, "]{0,7}\\.|[Α-ΩΆ-Ώ][", LETTERS, "-]{1,39})"});
  return s;
}

const std::string& ADDRESS_COMPONENT() {
  static const std::string s = cat({"(?:", ADDRESS_WORD(), "|[0-9]{1,2}ης)"});
  return s;
}

const std::string& ADDRESS_SINGLE_LINE() {
  static const std::string s =
      cat({ADDRESS_WORD(), "(?:", H, "+", ADDRESS_COMPONENT(), "){0,3}"});
  return s;
}

const std::string& ADDRESS_STREET() {
  static const std::string s = [] {
    std::string out = "(?:" + ADDRESS_SINGLE_LINE();
    // A name with k parts before one line break and 1 to 4 - k after it.
    for (int k = 1; k <= 3; ++k) {
      // The first count excludes the opening word and the last one excludes the first part after
      // the break. For k = 2 that is two parts, the break, then one or two more, so a wrapped name
      // also stays within four parts.
      out += cat({"|", ADDRESS_WORD(), "(?:", H, "+", ADDRESS_COMPONENT(), "){",
                  std::to_string(k - 1), "}", H, "*\\r?\\n", H, "*", ADDRESS_COMPONENT(), "(?:",
                  H, "+", ADDRESS_COMPONENT(), "){0,", std::to_string(3 - k), "}"});
    }
    return out + ")";
  }();
  return s;
}

const std::string& NUMBER_LABEL() {
  static const std::string s = "(?i:αρ(?:ιθ(?:μ(?:ός|ος|ού|ου))?)?\\.?)";
  return s;
}

const std::string& HOUSE_VALUE() {
  // The lookahead refuses a number that runs on: "12/2024" gives neither "12" nor "1", and "12345"
  // is not cut to "1234".
  static const std::string s = "[0-9]{1,4}[Α-Ωα-ω]?(?![\\w/])";
  return s;
}

const std::string& HOUSE_SEPARATOR() {
  static const std::string s = cat({"(?:", H, "+|", H, "*,", H, "*)"});
  return s;
}

const std::string& HOUSE_NUMBER() {
  static const std::string s =
      cat({HOUSE_SEPARATOR(), "(?:", NUMBER_LABEL(), H, "*)?", HOUSE_VALUE()});
  return s;
}

const std::string& WRAPPED_HOUSE_NUMBER() {
  // The break falls either before the number and its optional label, or between label and number.
  // The second form requires the label, since without one it would be the first form again.
  static const std::string s =
      cat({"(?:", H, "*,?", H, "*\\r?\\n", H, "*(?:", NUMBER_LABEL(), H, "*)?|",
           HOUSE_SEPARATOR(), NUMBER_LABEL(), H, "*\\r?\\n", H, "*)", HOUSE_VALUE()});
  return s;
}

const std::string& ADDRESS_CORE() {
  // Each alternative spells at most one line break: inside the street name, straight after the
  // prefix, or at the house number. The other pieces in it are the single-line ones.
  static const std::string s =
      cat({STREET_PREFIX(), "(?:", H, "+", ADDRESS_STREET(), HOUSE_NUMBER(), "|", H, "*\\r?\\n",
           H, "*", ADDRESS_SINGLE_LINE(), HOUSE_NUMBER(), "|", H, "+", ADDRESS_SINGLE_LINE(),
           WRAPPED_HOUSE_NUMBER(), ")"});
  return s;
}

// ---------------------------------------------------------------- grammars

const Regex& ADDRESS_RE() {
  // The optional tail (postcode and town) is refused where the label ΤΚ
  // follows, so a labelled postcode is left to POSTAL_LABEL_RE.
  static const Regex re(cat({"(?<!\\w)", ADDRESS_CORE(), "(?:", H, "*[,–-]{1,2}", H,
                             "*(?!(?i:ΤΚ)(?!\\w))(?:[1-8][0-9]{2}", H, "?[0-9]{2}", H,
                             "*[,–-]{0,2}", H, "*)?", WORD(), "(?:", H, "+", WORD(), ")?)?"}));
  return re;
}

const Regex& ADDRESS_CONTEXT_RE() {
  static const Regex re(cat({"(?<!\\w)(?:", ADDRESS_CORE(), "|[Δδ]ιεύθυνση(?:", H,
                             "+κατοικίας)?", H, "*:", H, "*", STREET(), HOUSE_NUMBER(), ")", H,
                             "*[,–-]{1,2}", H, "*(?P<value>[1-8][0-9]{2}", H,
                             "?[0-9]{2})(?![0-9])"}));
  return re;
}

const Regex& POSTAL_LABEL_RE() {
  static const Regex re(cat({"(?<!\\w)(?:Τ\\.", H, "*Κ\\.?|ΤΚ|Τ", H, "+Κ|Ταχυδρομικός", H,
                             "+Κώδικας)", H, "*:?[ \\t]*(?P<value>[1-8][0-9]{2}", H,
                             "?[0-9]{2})(?![0-9])"}),
                        kIgnoreCase);
  return re;
}

namespace {

// Town, street label, street, house number, postcode label and postcode on
// one line, as group "value".
const Regex& postal_field_re() {
  // Both labels are captured as short runs of letters, so misread ones still get through to
  // postal_field_matches, which decides.
  static const Regex re(cat(
      {"(?<!\\w)(?P<value>", WORD(), "(?:", H, "+", WORD(), ")?", H, "*,", H,
       "*(?P<street_label>[", LETTERS, "]{3,4})", H, "+", STREET(), H, "+[0-9]{1,4}", H, "*,", H,
       "*(?P<postal_label>[A-Za-z", LETTERS, ".]{2,6})", H, "+(?P<postcode>[1-8][0-9]{2}", H,
       "?[0-9]{2}))(?![0-9])"}));
  return re;
}

}  // namespace

std::vector<Match> postal_matches(std::u32string_view text, bool context) {
  std::vector<Match> out = POSTAL_LABEL_RE().finditer(text);
  if (context) {
    for (Match& m : ADDRESS_CONTEXT_RE().finditer(text)) out.push_back(std::move(m));
  }
  // Order follows the start of the whole match, label or street included, not the start of
  // "value". On equal starts the labelled match stays first.
  std::stable_sort(out.begin(), out.end(),
                   [](const Match& a, const Match& b) { return a.start() < b.start(); });
  return out;
}

std::vector<std::pair<Match, bool>> postal_field_matches(std::u32string_view text, bool ocr) {
  std::vector<std::pair<Match, bool>> out;
  for (Match& m : postal_field_re().finditer(text)) {
    const std::u32string street = fold(m.group("street_label"));
    std::u32string postal = fold(m.group("postal_label"));
    // Dropping the stops makes "Τ.Κ." and "ΤΚ" compare alike.
    std::erase(postal, U'.');
    const bool exact =
        (street == U"οδου" || street == U"οδοσ" || street == U"οδο") && postal == U"τκ";
    bool supported = false;
    if (ocr) {
      // Upsilon and omicron count as one letter here, so "οδου" becomes "οδοο"; that is why this
      // spelling is in the list below.
      std::u32string ocr_street = street;
      std::replace(ocr_street.begin(), ocr_street.end(), U'υ', U'ο');
      const bool street_ok =
          ocr_street == U"οδοσ" || ocr_street == U"οδοο" || ocr_street == U"οδο";
      const bool postal_ok = postal == U"τκ" || (text::ends_with(m.group("postal_label"), U".") &&
                                                   postal.size() == 2);
      supported = street_ok && postal_ok;
    }
    if (!exact && !supported) continue;
    // The flag is true for a match accepted only through the OCR tolerance. With `ocr` off such
    // matches were already skipped.
    out.emplace_back(std::move(m), !exact);
  }
  return out;
}

}  // namespace quorvel::context_fields
