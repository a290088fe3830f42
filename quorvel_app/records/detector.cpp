/*
 * Gives findings and their enums their behaviour: names and labels, the confidence decision,
 * equality, a printed form and hashes. Enum values serve as indexes into the name tables, so table
 * order and enum order must change together. Confidence is computed on each call from the
 * finding's source, context and money record, by way of validation_status and geometry_only.
 * Equality, printing and hashing each go through the fields by hand, so a new field has to be
 * considered in all three, and a hash may use only what equality compares.
 */
#include "records/detector.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "base/errors.h"
#include "lexicons/context_lexicon.h"
#include "names/person_context.h"
#include "records/finding_sources.h"

namespace quorvel {

// ---------------------------------------------------------------- kinds

namespace {

// Position is the link to the enum: to_string indexes by enum value, and parse_finding_type uses
// the same position in ALL_FINDING_TYPES. A missing entry would still compile, leave an empty name
// at the end and shift the names after the gap.
constexpr std::array<std::string_view, FINDING_TYPE_COUNT> kTypeNames = {
    "AFM",
    "AMKA",
    "ADT",
    "PASSPORT",
    "LICENSE_PLATE",
    "POSTAL_CODE",
    "EMAIL",
    "PHONE",
    "IBAN",
    "IP_ADDRESS",
    "DATE",
    "BIRTH_DATE",
    "NAME",
    "ADDRESS",
    "MONEY_AMOUNT",
    "COMPANY_NAME",
    "STAMP",
    "GAK_EAK",
    "REGISTRY_NUMBER",
    "CARD_NUMBER",
    "LABELED_IDENTIFIER",
    "ALL_NUMBERS",
    "TAX_OFFICE",
};

std::size_t index_of(FindingType type) { return static_cast<std::size_t>(type); }

}  // namespace

// at() throws std::out_of_range for a value outside the enum, such as one cast from a bad integer.
std::string_view to_string(FindingType type) { return kTypeNames.at(index_of(type)); }

// Matches the exact spelling, so "AFM" is found and "afm" raises ValueError.
FindingType parse_finding_type(std::string_view name) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
    if (kTypeNames[i] == name) return ALL_FINDING_TYPES[i];
  }
  throw ValueError("'" + std::string(name) + "' is not a valid FindingType");
}

// Each pair names its kind, but finding_type_label reads by position, so a pair in the wrong place
// would give two kinds the wrong label.
const std::array<std::pair<FindingType, std::string_view>, FINDING_TYPE_COUNT> FINDING_TYPE_LABELS =
    {{
        {FindingType::AFM, "ΑΦΜ"},
        {FindingType::AMKA, "ΑΜΚΑ"},
        {FindingType::ADT, "ΑΔΤ"},
        {FindingType::PASSPORT, "Διαβατήριο"},
        {FindingType::LICENSE_PLATE, "Πινακίδα"},
        {FindingType::POSTAL_CODE, "Τ.Κ."},
        {FindingType::EMAIL, "Email"},
        {FindingType::PHONE, "Τηλέφωνο"},
        {FindingType::IBAN, "IBAN"},
        {FindingType::IP_ADDRESS, "IP"},
        {FindingType::DATE, "Ημερομηνία"},
        {FindingType::BIRTH_DATE, "Ημ. Γέννησης"},
        {FindingType::NAME, "Όνομα"},
        {FindingType::ADDRESS, "Διεύθυνση"},
        {FindingType::MONEY_AMOUNT, "Χρηματικό ποσό"},
        {FindingType::COMPANY_NAME, "Επωνυμία εταιρείας"},
        {FindingType::STAMP, "Σφραγίδα/Λογότυπο"},
        {FindingType::GAK_EAK, "Γ.Α.Κ./Ε.Α.Κ."},
        {FindingType::REGISTRY_NUMBER, "Αριθμός Μητρώου"},
        {FindingType::CARD_NUMBER, "Αριθμός κάρτας"},
        {FindingType::LABELED_IDENTIFIER, "Αναγνωριστικό με ετικέτα"},
        {FindingType::ALL_NUMBERS, "Όλοι οι αριθμοί"},
        {FindingType::TAX_OFFICE, "Δ.Ο.Υ. (τιμή πεδίου)"},
    }};

std::string_view finding_type_label(FindingType type) {
  // The table is in declaration order of the kinds.
  return FINDING_TYPE_LABELS.at(index_of(type)).second;
}

std::ostream& operator<<(std::ostream& os, FindingType type) { return os << to_string(type); }

// ---------------------------------------------------------------- states

namespace {

// Indexed by the enum's numeric value, like kTypeNames, so the order has to follow the
// enumerators.
constexpr std::array<std::string_view, 2> kConfidenceNames = {"HIGH", "REVIEW"};
constexpr std::array<std::string_view, 3> kVisibilityNames = {"VISIBLE", "NON_RENDERING",
                                                              "UNKNOWN"};

}  // namespace

std::string_view to_string(Confidence confidence) {
  return kConfidenceNames.at(static_cast<std::size_t>(confidence));
}

std::ostream& operator<<(std::ostream& os, Confidence confidence) {
  return os << to_string(confidence);
}

std::string_view to_string(Visibility visibility) {
  return kVisibilityNames.at(static_cast<std::size_t>(visibility));
}

std::ostream& operator<<(std::ostream& os, Visibility visibility) {
  return os << to_string(visibility);
}

// ---------------------------------------------------------------- options

const std::array<std::pair<std::string_view, bool DetectionOptions::*>, 23>
    DETECTION_OPTION_FIELDS = {{
        {"afm", &DetectionOptions::afm},
        {"adt", &DetectionOptions::adt},
        {"names", &DetectionOptions::names},
        {"amka", &DetectionOptions::amka},
        {"passport", &DetectionOptions::passport},
        {"license_plate", &DetectionOptions::license_plate},
        {"postal_code", &DetectionOptions::postal_code},
        {"phones", &DetectionOptions::phones},
        {"emails", &DetectionOptions::emails},
        {"iban", &DetectionOptions::iban},
        {"ip_address", &DetectionOptions::ip_address},
        {"dates", &DetectionOptions::dates},
        {"birth_date", &DetectionOptions::birth_date},
        {"address", &DetectionOptions::address},
        {"en_names", &DetectionOptions::en_names},
        {"money_amount", &DetectionOptions::money_amount},
        {"company_name", &DetectionOptions::company_name},
        {"stamp", &DetectionOptions::stamp},
        {"gak_eak", &DetectionOptions::gak_eak},
        {"registry_number", &DetectionOptions::registry_number},
        {"card_number", &DetectionOptions::card_number},
        {"labeled_identifier", &DetectionOptions::labeled_identifier},
        {"all_numbers", &DetectionOptions::all_numbers},
    }};

// Tax office has no switch of its own in the table: it is on only when all 23 listed options are
// on, and turning off any one of them turns it off. An option added to the table becomes a further
// condition here.
bool DetectionOptions::tax_office() const {
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) {
    if (!(this->*field)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- finding

Finding::Finding(FindingType type_, std::string text_, int page_number_, std::string source_)
    : type(type_),
      text(std::move(text_)),
      page_number(page_number_),
      source(std::move(source_)),
      selection_identity{type, text} {}

// Translates a source that records a failed or uncertain check into a status. Other sources give
// no status, and for a finding without money a status is enough to make confidence() return
// REVIEW.
std::optional<std::string_view> validation_status_for_source(std::string_view source) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kStatuses = {{
      {finding_source::financial_label_failed_iban, "iban_validation_failed"},
      {finding_source::tax_label_failed_afm, "afm_validation_failed"},
      {finding_source::identity_label_failed_adt, "adt_validation_failed"},
      {finding_source::strong_field_uncertain, "identifier_transcription_uncertain"},
      {finding_source::money_core_visual_review, "money_transcription_uncertain"},
  }};
  for (const auto& [from, status] : kStatuses) {
    if (from == source) return status;
  }
  return std::nullopt;
}

// True for a money finding that has ink nobody could turn into text, known either from its source
// or from a single piece of evidence of that kind. A finding without a money record is never
// geometry-only.
bool Finding::geometry_only() const {
  if (!money) return false;
  if (source == "money_core_visual_review") return true;
  return std::any_of(money->money_evidence.begin(), money->money_evidence.end(),
                     [](const MoneyEvidence& e) { return e.kind == "UNTRANSCRIBED_INK"; });
}

std::optional<std::string_view> Finding::validation_status() const {
  // Asked before the source table, because untranscribed ink in the evidence must yield a status
  // even when the source is not listed there.
  if (geometry_only()) return "money_transcription_uncertain";
  return validation_status_for_source(source);
}

namespace {

// An absent context matches nothing, not even an empty value.
bool context_is(const std::optional<std::string>& context, std::string_view value) {
  return context.has_value() && *context == value;
}

bool one_of(std::string_view value, std::initializer_list<std::string_view> values) {
  for (std::string_view v : values) {
    if (v == value) return true;
  }
  return false;
}

}  // namespace

// The first matching rule wins, so order matters. Money is settled first, then native given names,
// then contexts and sources that call for review; what is left is HIGH unless it is a name from
// one of the weaker sources. A new rule placed after the non-name return affects names only.
Confidence Finding::confidence() const {
  namespace src = finding_source;
  using enum Confidence;
  // A money finding never reads the rules below.
  if (money) return geometry_only() ? REVIEW : money->evidence_confidence;
  const bool is_name = type == FindingType::NAME;
  // A trusted native given name is HIGH only while its own record still
  // carries the proof; nothing else is consulted for it.
  if (is_name && source == src::native_given_name) return bound_evidence(*this) ? HIGH : REVIEW;
  // These two contexts lower names only, while the two numeric ones after them lower a finding of
  // any kind.
  if (is_name && (context_is(association_context, "wrapped_person_table_review") ||
                  context_is(association_context, "adjacent_given_review"))) {
    return REVIEW;
  }
  if (context_is(association_context, "numeric_footer_uncertain") ||
      context_is(association_context, "numeric_column_uncertain")) {
    return REVIEW;
  }
  // For example, an AFM whose source is tax_label_failed_afm has the status
  // "afm_validation_failed" and so ends here as REVIEW.
  if (validation_status().has_value()) return REVIEW;
  if (one_of(source, {src::name_span_review, src::label_context_review,
                      src::name_local_component_review, src::compound_name_review})) {
    return REVIEW;
  }
  // Past this point only names remain; other kinds have met every reason for review that applies
  // to them.
  if (!is_name) return HIGH;
  if (one_of(source, {src::name_evidence_replay, src::ner, src::en_ner, src::name_coverage}))
    return REVIEW;
  if (source == src::name_heuristic) {
    // A heuristic name needs this context to have a chance of HIGH; without it the text is not
    // even looked up.
    if (!context_is(association_context, "bounded_person_role")) return REVIEW;
    // Inside a bounded person role the name is HIGH unless its text is a
    // listed name anti-context.
    const std::optional<std::string> veto = name_anti_context(std::string_view(text));
    // An empty veto counts as no veto, so both an absent and an empty result give HIGH.
    return veto.has_value() && !veto->empty() ? REVIEW : HIGH;
  }
  return HIGH;
}

// The parts replace the single box and are not added to it: with two parts and a bbox, the result
// is the two parts. A finding without geometry gives an empty list, which callers have to expect.
std::vector<BBox> Finding::rectangles() const {
  if (!bbox_parts.empty()) return bbox_parts;
  if (bbox) return {*bbox};
  return {};
}

// Coordinates are compared exactly, without tolerance. selection_identity is not compared; the
// constructor builds it from type and text, which are.
bool Finding::operator==(const Finding& o) const {
  return type == o.type && text == o.text && page_number == o.page_number && source == o.source &&
         ocr_only == o.ocr_only && bbox == o.bbox && source_version == o.source_version &&
         bbox_parts == o.bbox_parts && association_context == o.association_context &&
         visibility == o.visibility && coverage_origins == o.coverage_origins &&
         all_numbers_covered == o.all_numbers_covered && money == o.money;
}

// ---------------------------------------------------------------- printing

namespace {

std::string number(double v) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string repr_text(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    // Both escaped characters are ASCII and never occur inside a multi-byte UTF-8 sequence, so
    // Greek text passes through byte by byte unharmed.
    if (c == '\\' || c == '\'') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('\'');
  return out;
}

std::string box_text(const BBox& b) {
  return "(" + number(b.x0) + ", " + number(b.y0) + ", " + number(b.x1) + ", " + number(b.y1) + ")";
}

std::string boxes_text(const std::vector<BBox>& boxes) {
  std::string out = "(";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (i) out += ", ";
    out += box_text(boxes[i]);
  }
  // A single box gets a trailing comma, as in "((1, 2, 3, 4),)", which sets a list of one apart
  // from a bare box; an empty list prints as "()".
  if (boxes.size() == 1) out += ",";
  return out + ")";
}

// Quotes keep the two cases apart: an absent value prints as None, the text None as 'None'.
std::string optional_text(const std::optional<std::string>& s) {
  return s ? repr_text(*s) : std::string("None");
}

// Geometry that is neither a box nor a list of boxes prints as None.
std::string geometry_text(const OccurrenceGeometry& g) {
  if (const auto* box = std::get_if<BBox>(&g)) return box_text(*box);
  if (const auto* parts = std::get_if<std::vector<BBox>>(&g)) return boxes_text(*parts);
  return "None";
}

// Prints the occurrence as nested tuples: the four-part value key first, then the geometry and the
// source version.
std::string origin_text(const NameCoverageOrigin& o) {
  const FindingKey& k = o.occurrence.value_key;
  return "NameCoverageOrigin(source=" + repr_text(o.source) + ", occurrence=((" +
         std::string(to_string(k.type)) + ", " + repr_text(k.text) + ", " +
         std::to_string(k.page_number) + ", " + (k.ocr_only ? "True" : "False") + "), " +
         geometry_text(o.occurrence.geometry) + ", " + optional_text(o.occurrence.source_version) +
         "), confidence=" + repr_text(to_string(o.confidence)) + ")";
}

}  // namespace

std::string to_string(const Finding& f) {
  // The money record alone decides the printed type name, and the same test later adds the three
  // money fields at the end.
  std::string out = f.money ? "MoneyFinding(" : "Finding(";
  out += "type=FindingType." + std::string(to_string(f.type));
  out += ", text=" + repr_text(f.text);
  out += ", page_number=" + std::to_string(f.page_number);
  out += ", source=" + repr_text(f.source);
  out += std::string(", ocr_only=") + (f.ocr_only ? "True" : "False");
  out += ", bbox=" + (f.bbox ? box_text(*f.bbox) : std::string("None"));
  out += ", source_version=" + optional_text(f.source_version);
  out += ", bbox_parts=" + boxes_text(f.bbox_parts);
  out += ", association_context=" + optional_text(f.association_context);
  out += ", visibility=" + repr_text(to_string(f.visibility));
  out += ", coverage_origins=(";
  for (std::size_t i = 0; i < f.coverage_origins.size(); ++i) {
    if (i) out += ", ";
    out += origin_text(f.coverage_origins[i]);
  }
  if (f.coverage_origins.size() == 1) out += ",";
  out += ")";
  out += std::string(", all_numbers_covered=") + (f.all_numbers_covered ? "True" : "False");
  if (f.money) {
    out += ", money_evidence=(";
    for (std::size_t i = 0; i < f.money->money_evidence.size(); ++i) {
      // Evidence has its own stream operator, so each item is printed to a string first and then
      // joined.
      std::ostringstream item;
      item << f.money->money_evidence[i];
      out += (i ? ", " : "") + item.str();
    }
    out += ")";
    out += ", source_span=";
    out += f.money->source_span ? "(" + std::to_string(f.money->source_span->first) + ", " +
                                      std::to_string(f.money->source_span->second) + ")"
                                : std::string("None");
    out += ", evidence_confidence=" + repr_text(to_string(f.money->evidence_confidence));
  }
  return out + ")";
}

std::ostream& operator<<(std::ostream& os, const Finding& finding) {
  return os << to_string(finding);
}
std::ostream& operator<<(std::ostream& os, const BBox& box) { return os << box_text(box); }

// ---------------------------------------------------------------- hashing

namespace detector_hash {

// std::hash must agree for equal doubles, so 0.0 and -0.0, which compare equal, contribute the
// same value.
std::size_t of(const BBox& b) {
  std::size_t seed = 0;
  std::hash<double> h;
  combine(seed, h(b.x0));
  combine(seed, h(b.y0));
  combine(seed, h(b.x1));
  combine(seed, h(b.y1));
  return seed;
}

std::size_t of(const std::vector<BBox>& boxes) {
  // Starting from the length brings the number of boxes into the hash; an empty list hashes to 0.
  std::size_t seed = boxes.size();
  for (const BBox& b : boxes) combine(seed, of(b));
  return seed;
}

std::size_t of(const std::optional<std::string>& text) {
  // An absent text has a fixed value of its own, so it is not treated as an empty string.
  return text ? std::hash<std::string>{}(*text) ^ 0x5bd1e995ULL : 0x27d4eb2fULL;
}

}  // namespace detector_hash

}  // namespace quorvel

using quorvel::detector_hash::combine;

std::size_t std::hash<quorvel::FindingKey>::operator()(const quorvel::FindingKey& k) const {
  std::size_t seed = static_cast<std::size_t>(k.type);
  combine(seed, std::hash<std::string>{}(k.text));
  combine(seed, std::hash<int>{}(k.page_number));
  combine(seed, k.ocr_only ? 1 : 2);
  return seed;
}

std::size_t std::hash<quorvel::OccurrenceKey>::operator()(const quorvel::OccurrenceKey& k) const {
  std::size_t seed = std::hash<quorvel::FindingKey>{}(k.value_key);
  // The variant's index goes in before the coordinates, so a box and a list holding just that box
  // feed different values into the hash.
  combine(seed, k.geometry.index());
  if (const auto* box = std::get_if<quorvel::BBox>(&k.geometry)) {
    combine(seed, quorvel::detector_hash::of(*box));
  } else if (const auto* parts = std::get_if<std::vector<quorvel::BBox>>(&k.geometry)) {
    combine(seed, quorvel::detector_hash::of(*parts));
  }
  combine(seed, quorvel::detector_hash::of(k.source_version));
  return seed;
}

std::size_t std::hash<quorvel::NameCoverageOrigin>::operator()(
    const quorvel::NameCoverageOrigin& o) const {
  std::size_t seed = std::hash<std::string>{}(o.source);
  combine(seed, std::hash<quorvel::OccurrenceKey>{}(o.occurrence));
  combine(seed, static_cast<std::size_t>(o.confidence));
  return seed;
}

std::size_t std::hash<quorvel::DetectionOptions>::operator()(
    const quorvel::DetectionOptions& options) const {
  // Packs the switches into one integer, the first table entry ending up highest. With 23 entries,
  // afm alone gives 1 << 22, or 4194304, and all_numbers alone gives 1, so each combination has
  // its own number and it fits even 32 bits.
  std::size_t bits = 0;
  for (const auto& [name, field] : quorvel::DETECTION_OPTION_FIELDS)
    bits = (bits << 1) | (options.*field ? 1 : 0);
  return std::hash<std::size_t>{}(bits);
}

// Covers the same fields as Finding::operator==, so equal findings hash alike. A field dropped
// from the comparison must be dropped here too, or equal findings could land in different buckets
// of a hash container.
std::size_t std::hash<quorvel::Finding>::operator()(const quorvel::Finding& f) const {
  using quorvel::detector_hash::of;
  std::size_t seed = static_cast<std::size_t>(f.type);
  combine(seed, std::hash<std::string>{}(f.text));
  combine(seed, std::hash<int>{}(f.page_number));
  combine(seed, std::hash<std::string>{}(f.source));
  combine(seed, f.ocr_only ? 1 : 2);
  // A missing box contributes a fixed value, so this step takes place for every finding.
  combine(seed, f.bbox ? of(*f.bbox) : 0x811c9dc5ULL);
  combine(seed, of(f.source_version));
  combine(seed, of(f.bbox_parts));
  combine(seed, of(f.association_context));
  combine(seed, static_cast<std::size_t>(f.visibility));
  combine(seed, f.coverage_origins.size());
  for (const auto& o : f.coverage_origins)
    combine(seed, std::hash<quorvel::NameCoverageOrigin>{}(o));
  combine(seed, f.all_numbers_covered ? 1 : 2);
  if (f.money) {
    // Marks the presence of a money record, even one without span or evidence. A missing span adds
    // nothing of its own; a collision that results is settled by the equality test.
    combine(seed, 0xa5a5a5a5ULL);
    if (f.money->source_span) {
      combine(seed, f.money->source_span->first);
      combine(seed, f.money->source_span->second);
    }
    combine(seed, static_cast<std::size_t>(f.money->evidence_confidence));
    for (const quorvel::MoneyEvidence& e : f.money->money_evidence)
      combine(seed, std::hash<quorvel::MoneyEvidence>{}(e));
  }
  return seed;
}
