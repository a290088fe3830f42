/*
 * Runs the detectors over one page text and gathers what they return into a single list of
 * findings. Some identifier kinds read a masked copy of the text made by identifier_text, the
 * other kinds the text itself. The Collector keeps findings in the order the steps add them, and
 * the later steps for labelled fields and contact spans look into it to skip values already there,
 * so moving a step changes the result. The UTF-8 form converts its input and forwards.
 */
#include "money/detector_text.h"

#include <unordered_set>

#include "base/text.h"
#include "detectors/detector_finders.h"
#include "detectors/detector_iban.h"
#include "detectors/detector_patterns.h"
#include "detectors/look_alike_dates.h"
#include "detectors/detector_structured.h"
#include "detectors/international.h"
#include "lexicons/context_lexicon.h"
#include "money/money_adapter.h"
#include "records/finding_sources.h"

namespace quorvel {
namespace {

// The text split at line feeds only; a final line feed gives a final empty
// line.
std::vector<std::u32string_view> split_at_line_feeds(std::u32string_view text) {
  // The lines are views into `text` and hold no copy, so they are valid only while its storage
  // lives.
  std::vector<std::u32string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(U'\n', start);
    if (at == std::u32string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Takes the whole match, not a capture group, in text order; a value matched twice comes out
// twice.
FoundValues whole_matches(const Regex& re, std::u32string_view text) {
  FoundValues out;
  for (const Match& m : re.finditer(text)) out.push_back(m.group());
  return out;
}

// Keeps findings in call order and removes no duplicates by itself; a step that wants a value only
// once has to ask holds first.
class Collector {
 public:
  explicit Collector(int page_number) : page_number_(page_number) {}

  // White space is normalised before the value is stored, so the text of a finding can differ from
  // the characters on the page.
  void add(FindingType type, const FoundValues& values,
           std::string_view source = finding_source::regex) {
    for (const std::u32string& v : values) {
      findings_.emplace_back(type, text::to_utf8(normalize_finding_whitespace(v)), page_number_,
                             std::string(source));
    }
  }

  void append(Finding finding) { findings_.push_back(std::move(finding)); }

  // Compares kind and text exactly, letter case included; the source of the earlier finding plays
  // no part.
  bool holds(FindingType type, const std::string& text) const {
    for (const Finding& f : findings_) {
      if (f.type == type && f.text == text) return true;
    }
    return false;
  }

  // Moves the list out, so this has to be the last call on the collector.
  std::vector<Finding> take() { return std::move(findings_); }

 private:
  int page_number_;
  std::vector<Finding> findings_;
};

}  // namespace

// The result has the length of the input: a hidden line is filled with one space per code point
// and each line feed is put back. With the second line hidden, "ab\ncde" becomes "ab", a line feed
// and three spaces, six code points as before.
std::u32string identifier_text(std::u32string_view text) {
  const std::vector<std::u32string_view> lines = split_at_line_feeds(text);
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.push_back(U'\n');
    // The line above is read from the original lines, not from the masked output, so a label line
    // that is itself blanked still hides the line below it.
    const bool hidden = blocked_line(lines[i], "IDENTIFIER") ||
                        (i > 0 && anti_label_only(lines[i - 1], "IDENTIFIER"));
    if (hidden) {
      out.append(lines[i].size(), U' ');
    } else {
      out.append(lines[i]);
    }
  }
  return out;
}

std::vector<Finding> detect_in_text(std::u32string_view text, int page_number,
                                    const DetectionOptions& options,
                                    const NameTargets* name_targets, DetectInTextArgs args) {
  Collector findings(page_number);
  // Masked once, before any switch is read; finders given `ids` cannot match on a hidden line,
  // while those given `text` still see it.
  const std::u32string ids = identifier_text(text);

  if (options.emails) findings.add(FindingType::EMAIL, find_emails(text));
  if (options.phones) findings.add(FindingType::PHONE, whole_matches(PHONE_RE(), text));
  if (options.iban) {
    FoundValues ibans;
    for (IbanSpan& s : iban_spans_before_letters(text)) ibans.push_back(std::move(s.text));
    findings.add(FindingType::IBAN, ibans);
  }
  if (options.ip_address) {
    findings.add(FindingType::IP_ADDRESS, whole_matches(IP_ADDRESS_RE(), text));
  }
  if (options.license_plate) {
    findings.add(FindingType::LICENSE_PLATE, whole_matches(LICENSE_PLATE_RE(), text));
  }
  if (options.afm) {
    findings.add(FindingType::AFM, find_afm(ids));
    // These carry a source of their own, so a consumer can tell them from the find_afm values,
    // which have the same kind.
    findings.add(FindingType::AFM, find_failed_afm(ids), finding_source::tax_label_failed_afm);
  }
  if (options.amka) findings.add(FindingType::AMKA, find_amka(ids));
  if (options.postal_code) {
    // Both finders add without a check, so a code that both return stands in the list twice.
    findings.add(FindingType::POSTAL_CODE, find_postal_codes(text));
    findings.add(FindingType::POSTAL_CODE, find_postal_codes_after_address(text));
  }
  if (options.adt) findings.add(FindingType::ADT, find_adt(ids));
  if (options.passport) findings.add(FindingType::PASSPORT, find_passports(ids));
  if (options.card_number) findings.add(FindingType::CARD_NUMBER, find_card_numbers(ids));
  if (options.gak_eak) findings.add(FindingType::GAK_EAK, find_gak_eak(text));

  // Kept outside the condition because the date step below reads it; with the switch off it is
  // empty and claims no date.
  const FoundValues birth_dates = options.birth_date ? find_birth_dates(text) : FoundValues{};
  findings.add(FindingType::BIRTH_DATE, birth_dates);
  if (options.dates) {
    // Dates are claimed by spelling, not by place: once "01/02/1980" is a birth date, each DATE_RE
    // match spelled that way on the page is left out, while a differently spelled match of the
    // same day stays.
    const std::unordered_set<std::u32string> claimed(birth_dates.begin(), birth_dates.end());
    FoundValues dates;
    for (std::u32string& d : whole_matches(DATE_RE(), text)) {
      if (claimed.count(d) == 0) dates.push_back(std::move(d));
    }
    // A month that OCR read in look-alikes of its letters, as read.
    for (const LookAlikeMonthDate& d : look_alike_month_dates(text)) {
      dates.emplace_back(text.substr(d.start, d.end - d.start));
    }
    findings.add(FindingType::DATE, dates);
  }

  if (name_targets != nullptr && !name_targets->empty()) {
    findings.add(FindingType::NAME, find_names(text, *name_targets), finding_source::name);
  }
  if (options.address) {
    findings.add(FindingType::ADDRESS, find_addresses(text));
    findings.add(FindingType::ADDRESS, find_residences(text));
    findings.add(FindingType::ADDRESS, find_dir_addresses(text));
  }
  if (options.money_amount) {
    // These findings arrive complete with their money extension, so they are appended as they are;
    // add would keep only a text.
    for (Finding& f : money::text_findings(text, page_number)) findings.append(std::move(f));
  }
  if (options.company_name) findings.add(FindingType::COMPANY_NAME, find_company_names(text));
  if (options.registry_number) {
    findings.add(FindingType::REGISTRY_NUMBER, find_registry_numbers(ids));
  }

  if (args.structured_fields) {
    for (const auto& [kind, match] : find_structured_fields(text, options)) {
      // A NAME field goes on even when the same name is already listed. For other kinds the check
      // also sees fields added earlier in this loop, so a repeated field is dropped too.
      if (kind != FindingType::NAME && findings.holds(kind, text::to_utf8(match.text))) continue;
      // A field with a status or a context is built by finding_from_field, which receives the
      // whole match; add takes the text alone, which is enough when both are missing or empty.
      const bool marked = (match.validation_status && !match.validation_status->empty()) ||
                          (match.association_context && !match.association_context->empty());
      if (marked) {
        findings.append(finding_from_field(kind, match, page_number));
      } else {
        findings.add(kind, {match.text});
      }
    }
  }

  // Runs whatever `structured_fields` says. It stands after the finders above so that holds can
  // see their values.
  for (const international::ContactSpan& span : international::contact_spans(text, options)) {
    const FindingType kind = parse_finding_type(span.kind);
    const std::u32string value(text.substr(span.start, span.end - span.start));
    if (findings.holds(kind, text::to_utf8(value))) continue;
    findings.add(kind, {value});
  }

  if (options.en_names) {
    const std::vector<std::u32string> lines = text::splitlines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A line right under a bare label that rules out names is skipped; the first line has no
      // line above it to ask.
      if (i > 0 && anti_label_only(std::u32string_view(lines[i - 1]), "NAME")) continue;
      FoundValues names;
      // The spans are half-open offsets within this line, not within the page text.
      for (const auto& [a, b] : latin_person_spans(lines[i])) {
        names.push_back(lines[i].substr(a, b - a));
      }
      findings.add(FindingType::NAME, names, finding_source::name_heuristic);
    }
  }
  return findings.take();
}

std::vector<Finding> detect_in_text(std::string_view utf8_text, int page_number,
                                    const DetectionOptions& options,
                                    const NameTargets* name_targets, DetectInTextArgs args) {
  // The converted string is a temporary that lives until the full expression ends, so the view
  // into it stays valid for the whole call.
  return detect_in_text(std::u32string_view(text::to_u32(utf8_text)), page_number, options,
                        name_targets, args);
}

}  // namespace quorvel
