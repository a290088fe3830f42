#include "detectors/detector_structured.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "base/cell_edges.h"
#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/detector_iban.h"
#include "detectors/financial_review_scope.h"
#include "detectors/international.h"
#include "lexicons/context_lexicon.h"
#include "records/finding_sources.h"

namespace quorvel {
namespace {

struct Validator {
  bool enabled = false;
  const Regex* grammar = nullptr;
};

const Regex& never_re() {
  static const Regex re("(?!)");
  return re;
}

// The per-kind switch and full-match grammar of the labelled rows.
Validator validator_for(std::string_view kind, const DetectionOptions& o) {
  static const Regex long_digits("[0-9]{8,20}");
  static const Regex nine("[0-9]{9}");
  static const Regex eleven("[0-9]{11}");
  static const Regex adt("[Α-ΩA-Z]{1,2}[ \\t]?[0-9]{6}");
  static const Regex postal("[0-9]{3}[ \\t]?[0-9]{2}");
  static const Regex gak("[0-9]{1,7}(?:[ \\t]*/[ \\t]*[0-9]{2,4})?");
  if (kind == "REGISTRY_NUMBER") return {o.registry_number, &long_digits};
  if (kind == "CARD_NUMBER") return {o.card_number, &long_digits};
  if (kind == "AFM") return {o.afm, &nine};
  if (kind == "AMKA") return {o.amka, &eleven};
  if (kind == "ADT") return {o.adt, &adt};
  if (kind == "PASSPORT") return {o.passport, &PASSPORT_FIELD_RE()};
  if (kind == "EMAIL") return {o.emails, &EMAIL_RE()};
  if (kind == "PHONE") return {o.phones, &PHONE_RE()};
  if (kind == "ADDRESS") return {o.address, &DIR_ADDRESS_VALUE_RE()};
  if (kind == "POSTAL_CODE") return {o.postal_code, &postal};
  if (kind == "BIRTH_DATE") return {o.birth_date, &DATE_RE()};
  if (kind == "GAK_EAK") return {o.gak_eak, &gak};
  return {false, &never_re()};
}

// The kinds whose value stands within one cell: a cell's edge (a tab in the
// text) inside the value's text parts two fields. An identifier's groups or
// an IBAN's may stand a column's gap apart; these never do.
bool one_cell_kind(std::string_view kind) {
  return kind == "PHONE" || kind == "BIRTH_DATE" || kind == "ADDRESS" || kind == "POSTAL_CODE" ||
         kind == "GAK_EAK" || kind == "ADT" || kind == "PASSPORT";
}

// The value as the kind's grammar sees it.
std::u32string prepared(std::string_view kind, const std::u32string& value) {
  static const Regex white(R"(\s+)");
  if (kind == "REGISTRY_NUMBER" || kind == "AMKA" || kind == "PASSPORT" || kind == "AFM" ||
      kind == "CARD_NUMBER" || kind == "ADT") {
    return white.sub(value, U"");
  }
  if (kind == "GAK_EAK") return white.sub(value, U" ");
  return value;
}

bool whole_iban(const std::u32string& value) {
  for (const IbanSpan& s : iban_spans(value)) {
    if (s.start == 0 && s.end == value.size()) return true;
  }
  return false;
}

LabeledMatch field_match(const ContextField& f, std::optional<std::string> status = std::nullopt,
                         std::optional<std::string> context = std::nullopt) {
  return {f.text, static_cast<std::ptrdiff_t>(f.start), static_cast<std::ptrdiff_t>(f.end),
          std::move(status), std::move(context)};
}

}  // namespace

std::vector<StructuredField> find_structured_fields(std::u32string_view text,
                                                    const DetectionOptions& options,
                                                    bool first_line_only) {
  static const Regex runs(R"(\S+)");
  static const Regex passport_en("[A-Z0-9]{6,12}");
  static const Regex zip_en("[0-9]{5}(?:-[0-9]{4})?");
  std::vector<StructuredField> out;

  // Labelled rows of the lexicon.
  for (const StructuredCandidate& candidate : structured_candidates(text, first_line_only)) {
    const LabelRecord& row = *candidate.record;
    const ContextField& field = candidate.field;
    std::string kind = row.type.value_or("");
    const std::string& validator = row.validator;
    const std::u32string validator32 = text::to_u32(validator);
    bool valid = false;

    if (kind == "NAME") {
      // A value word that is a label of its own ("ΑΦΜ", "ΑΜΚΑ"), or one
      // letter from a long one as OCR misreads a heading ("Ονορα" for
      // "Όνομα"), makes the value a header row's next headings, no name. A
      // known given name a letter from a label ("Πέτρος", "Πατρός") stays a
      // name. So does a word that reads in its Latin look-alikes as a word
      // naming no person ("Tuna" for the heading "Τμήμα").
      const std::vector<std::u32string> words = text::split(field.text);
      const bool headings = std::any_of(words.begin(), words.end(), [](const std::u32string& w) {
        return near_label(w) || near_non_name_word(w);
      });
      valid = (options.names || options.en_names) && valid_name_field(field.text) && !headings;
    } else if (kind == "LABELED_IDENTIFIER") {
      const std::vector<Match> parts = runs.finditer(field.text);
      if (options.labeled_identifier && row.id == "institution_code" && parts.size() == 2 &&
          std::all_of(parts.begin(), parts.end(), [](const Match& m) {
            return international::valid_identifier(m.group(), U"institution_code");
          })) {
        for (const Match& m : parts) {
          out.push_back(
              {FindingType::LABELED_IDENTIFIER,
               {m.group(), static_cast<std::ptrdiff_t>(field.start) + m.start(),
                static_cast<std::ptrdiff_t>(field.start) + m.end(), std::nullopt, std::nullopt}});
        }
        continue;
      }
      valid =
          options.labeled_identifier && international::valid_identifier(field.text, validator32);
      if (validator == "account_number_en" && whole_iban(field.text)) {
        kind = "IBAN";
        valid = options.iban;
      }
    } else if (validator == "passport_en") {
      valid = options.passport && passport_en.fullmatch(field.text) &&
              std::any_of(field.text.begin(), field.text.end(),
                          text::is_ascii_digit);
    } else if (validator == "payment_card_en") {
      valid = options.card_number && international::valid_payment_card(field.text);
    } else if (validator == "registration_en") {
      valid = options.registry_number &&
              international::valid_identifier(field.text, U"registration_en");
    } else if (validator == "zip_en") {
      valid = options.postal_code && zip_en.fullmatch(field.text).has_value();
    } else if (kind == "IBAN") {
      valid = options.iban && whole_iban(field.text);
    } else if (one_cell_kind(kind) &&
               text::strip(field.text).find(CELL_EDGE) != std::u32string_view::npos) {
      // A value of one cell read on into the next: no value of its kind.
      valid = false;
    } else {
      const Validator v = validator_for(kind, options);
      valid = v.enabled && v.grammar->fullmatch(prepared(kind, field.text)).has_value();
      if (!valid && kind == "PHONE" && options.phones) {
        valid = international::valid_phone(field.text, true);
      }
      if (!valid && kind == "ADDRESS" && options.address) {
        if (auto m = international::ADDRESS().fullmatch(field.text)) {
          valid = international::STATES().count(m->group("state")) != 0;
        }
      }
    }
    if (!valid) continue;

    if (kind == "AFM") {
      static const Regex white(R"(\s+)");
      if (!valid_afm(white.sub(field.text, U""))) {
        out.push_back({FindingType::LABELED_IDENTIFIER,
                       field_match(field, "afm_validation_failed", "strong_inline_label:afm")});
        continue;
      }
    }
    std::optional<std::string> context;
    if (row.confidence == "review") context = "weak_label";
    out.push_back({parse_finding_type(kind), field_match(field, std::nullopt, context)});
  }

  // Fixed rows that need no lexicon.
  const std::pair<bool, std::pair<FindingType, const Regex*>> fixed[] = {
      {options.registry_number, {FindingType::REGISTRY_NUMBER, &STRUCTURED_REGISTRY_RE()}},
      {options.card_number, {FindingType::CARD_NUMBER, &STRUCTURED_CARD_RE()}},
  };
  const std::size_t first_break = text.find(U'\n');
  // With first_line_only, a label or row that starts after the first line.
  const auto past_first_line = [&](std::size_t at) {
    return first_line_only && first_break != std::u32string_view::npos && first_break < at;
  };
  for (const auto& [enabled, row] : fixed) {
    if (!enabled) continue;
    for (const Match& m : row.second->finditer(text)) {
      if (past_first_line(static_cast<std::size_t>(m.start()))) continue;
      StructuredField pair{
          row.first,
          {m.group("value"), m.start("value"), m.end("value"), std::nullopt, std::nullopt}};
      if (std::find(out.begin(), out.end(), pair) == out.end()) out.push_back(std::move(pair));
    }
  }

  // IBAN-like values under an account label that fail the check: review
  // evidence that replaces any pair read at exactly their span.
  if (options.iban || options.labeled_identifier) {
    for (financial_review::FailedIbanSpan& failed : financial_review::failed_iban_spans(text)) {
      if (past_first_line(failed.anchor)) continue;
      const auto start = static_cast<std::ptrdiff_t>(failed.start);
      const auto end = static_cast<std::ptrdiff_t>(failed.end);
      std::erase_if(out, [&](const StructuredField& pair) {
        return (pair.first == FindingType::IBAN || pair.first == FindingType::LABELED_IDENTIFIER) &&
               pair.second.start == start && pair.second.end == end;
      });
      out.push_back({FindingType::LABELED_IDENTIFIER,
                     {std::move(failed.text), start, end, "iban_validation_failed", std::nullopt}});
    }
  }
  return out;
}

Finding finding_from_field(FindingType kind, const LabeledMatch& match, int page_number,
                           const std::optional<std::u32string>& text) {
  static const std::map<std::string, std::string_view, std::less<>> sources = {
      {"iban_validation_failed", finding_source::financial_label_failed_iban},
      {"afm_validation_failed", finding_source::tax_label_failed_afm},
      {"adt_validation_failed", finding_source::identity_label_failed_adt},
      {"identifier_transcription_uncertain", finding_source::strong_field_uncertain},
  };
  std::string source(finding_source::regex);
  if (match.validation_status && !match.validation_status->empty()) {
    source = std::string(sources.at(*match.validation_status));
  } else if (match.association_context == "weak_label") {
    source = finding_source::label_context_review;
  }
  Finding finding(kind, text::to_utf8(text ? *text : match.text), page_number, source);
  finding.association_context = match.association_context;
  return finding;
}

}  // namespace quorvel
