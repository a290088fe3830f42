// The records that every detector produces and every later stage consumes:
// the 23 kinds of finding with their display labels, the per-category
// detection switches, the finding record itself with its value and
// occurrence keys, and the HIGH/REVIEW rule that the whole system shares.
//
// Every record here is a value. A finding is never changed in place once it
// has been handed on: a changed finding is a copy with some fields assigned.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/geometry.h"  // BBox
#include "records/money_records.h"

namespace quorvel {

// ---------------------------------------------------------------- kinds

// The kinds of data the system detects, in declaration order. The text of a
// kind (reports, digests, keys) is its member name.
enum class FindingType {
  AFM,
  AMKA,
  ADT,
  PASSPORT,
  LICENSE_PLATE,
  POSTAL_CODE,
  EMAIL,
  PHONE,
  IBAN,
  IP_ADDRESS,
  DATE,
  BIRTH_DATE,
  NAME,
  ADDRESS,
  MONEY_AMOUNT,
  COMPANY_NAME,
  STAMP,
  GAK_EAK,
  REGISTRY_NUMBER,
  CARD_NUMBER,
  LABELED_IDENTIFIER,
  ALL_NUMBERS,
  TAX_OFFICE,
};

inline constexpr std::size_t FINDING_TYPE_COUNT = 23;

// Every kind, in declaration order.
inline constexpr std::array<FindingType, FINDING_TYPE_COUNT> ALL_FINDING_TYPES = {
    FindingType::AFM,
    FindingType::AMKA,
    FindingType::ADT,
    FindingType::PASSPORT,
    FindingType::LICENSE_PLATE,
    FindingType::POSTAL_CODE,
    FindingType::EMAIL,
    FindingType::PHONE,
    FindingType::IBAN,
    FindingType::IP_ADDRESS,
    FindingType::DATE,
    FindingType::BIRTH_DATE,
    FindingType::NAME,
    FindingType::ADDRESS,
    FindingType::MONEY_AMOUNT,
    FindingType::COMPANY_NAME,
    FindingType::STAMP,
    FindingType::GAK_EAK,
    FindingType::REGISTRY_NUMBER,
    FindingType::CARD_NUMBER,
    FindingType::LABELED_IDENTIFIER,
    FindingType::ALL_NUMBERS,
    FindingType::TAX_OFFICE,
};

// The member name ("NAME" for FindingType::NAME).
std::string_view to_string(FindingType type);

// Reads a kind from its member name; exactly the 23 names are accepted.
// Throws ValueError for any other text.
FindingType parse_finding_type(std::string_view name);

// FINDING_TYPE_LABELS: the Greek display label of every kind, in declaration
// order of the kinds. finding_type_label looks one up.
extern const std::array<std::pair<FindingType, std::string_view>, FINDING_TYPE_COUNT>
    FINDING_TYPE_LABELS;
std::string_view finding_type_label(FindingType type);

std::ostream& operator<<(std::ostream& os, FindingType type);

// ---------------------------------------------------------------- options

// The per-category detection switches chosen by the user. Build one with
// designated initialisers; switches not named take the defaults below.
struct DetectionOptions {
  bool afm = true;
  bool adt = true;
  bool names = true;
  bool amka = false;
  bool passport = false;
  bool license_plate = false;
  bool postal_code = false;
  bool phones = false;
  bool emails = false;
  bool iban = false;
  bool ip_address = false;
  bool dates = false;
  bool birth_date = false;
  bool address = false;
  bool en_names = false;
  bool money_amount = false;
  bool company_name = false;
  bool stamp = false;
  bool gak_eak = false;
  bool registry_number = false;
  bool card_number = false;
  bool labeled_identifier = false;
  bool all_numbers = false;

  // The tax-office kind has no switch of its own: it is on exactly under the
  // complete selection, when every one of the 23 switches is on.
  bool tax_office() const;

  bool operator==(const DetectionOptions&) const = default;
};

// The switches by their field names, in declaration order, for callers that
// build an option set from a map keyed by these names.
extern const std::array<std::pair<std::string_view, bool DetectionOptions::*>, 23>
    DETECTION_OPTION_FIELDS;

// ---------------------------------------------------------------- keys

// The value-group key of a finding: (kind, text, page number, OCR flag).
struct FindingKey {
  FindingType type = FindingType::AFM;
  std::string text;
  int page_number = 0;
  bool ocr_only = false;
  bool operator==(const FindingKey&) const = default;
};

// The geometry of an occurrence: absent, one envelope box, or the sequence
// of its parts. The three forms never compare equal to each other, so a
// one-part sequence is a different key from the bare box it holds.
using OccurrenceGeometry = std::variant<std::monostate, BBox, std::vector<BBox>>;

// The physical identity of one finding: (value key, geometry, source version).
struct OccurrenceKey {
  FindingKey value_key;
  OccurrenceGeometry geometry;
  std::optional<std::string> source_version;
  bool operator==(const OccurrenceKey&) const = default;
};

// ---------------------------------------------------------------- states

// How far a finding can be trusted: HIGH, or REVIEW for a finding the user
// must look at before it is painted. The text of a value is its member name.
enum class Confidence { HIGH, REVIEW };
std::string_view to_string(Confidence confidence);
std::ostream& operator<<(std::ostream& os, Confidence confidence);

// Whether a finding's text shows on its page: VISIBLE, NON_RENDERING for
// text clipped away from the page, UNKNOWN (money findings only) when that
// was not decided. The text of a value is its member name.
enum class Visibility { VISIBLE, NON_RENDERING, UNKNOWN };
std::string_view to_string(Visibility visibility);
std::ostream& operator<<(std::ostream& os, Visibility visibility);

// Where a covered name was first discovered: the seed finding's source, its
// occurrence key and its confidence at its own position. Lineage only: the
// confidence of a covered occurrence is never taken from it.
struct NameCoverageOrigin {
  std::string source;
  OccurrenceKey occurrence;
  Confidence confidence = Confidence::REVIEW;
  bool operator==(const NameCoverageOrigin&) const = default;
};

// The logical identity of a finding for review decisions: the (kind, text)
// with which the first finding of a chain of copies was built.
struct SelectionIdentity {
  FindingType type = FindingType::AFM;
  std::string text;
  bool operator==(const SelectionIdentity&) const = default;
};

// ---------------------------------------------------------------- money

// The part of a money finding that the money adapters add to the shared
// record. A finding that carries it is a money finding: it equals only other
// money findings, and its visibility may also be UNKNOWN. The money
// subsystem owns what these fields mean; nothing in this module creates one.
struct MoneyExtension {
  // The evidence of the money engine behind the amount, in its order and
  // unchanged, measured provenance included.
  std::vector<MoneyEvidence> money_evidence;
  // Half-open span of the amount in the text of the page model it was
  // resolved on; absent for an amount known by its boxes alone.
  std::optional<std::pair<std::size_t, std::size_t>> source_span;
  // The confidence the money engine gave the amount.
  Confidence evidence_confidence = Confidence::REVIEW;
  bool operator==(const MoneyExtension&) const = default;
};

// ---------------------------------------------------------------- finding

// One detected value of one kind on one page. Built from the four required
// fields, the others taking their defaults; a detector then assigns the
// optional fields it knows before handing the finding on.
//
// Equality and the hash cover the fields from `type` to `all_numbers_covered`
// (and the money extension); `selection_identity` and `neighbor_boxes` take
// no part, so findings that differ only there are one value. Findings have
// no ordering: code that sorts them states its own key.
struct Finding {
  FindingType type;
  // The value as the detector found it; a value that fails its check keeps
  // its text and is reported for review.
  std::string text;
  // Zero-based index of the page.
  int page_number;
  // The detection path that produced the finding ("regex", "ner", ...).
  std::string source;
  // Discovered by OCR, not in the page's text layer.
  bool ocr_only = false;
  // Envelope of the value in PDF points, top-left origin.
  std::optional<BBox> bbox;
  // SHA-256 hex digest of the analysed source file.
  std::optional<std::string> source_version;
  // The value's rectangles row by row, when located part by part.
  std::vector<BBox> bbox_parts;
  // Provenance tag of the detector that tied the value to its context.
  std::optional<std::string> association_context;
  // VISIBLE, or NON_RENDERING for text clipped away from the page.
  Visibility visibility = Visibility::VISIBLE;
  std::vector<NameCoverageOrigin> coverage_origins;
  // Set when the all-numbers reconciliation dropped an all-numbers finding
  // that this typed finding covers.
  bool all_numbers_covered = false;
  // Set at construction to (type, text); copies keep it.
  SelectionIdentity selection_identity;
  // Boxes of the OCR words of the finding's page, for target resolution.
  std::vector<BBox> neighbor_boxes;
  // Present on money findings only.
  std::optional<MoneyExtension> money;

  // Sets selection_identity to (type, text).
  Finding(FindingType type, std::string text, int page_number, std::string source);

  // HIGH or REVIEW, computed from the fields on every call. A money finding
  // is REVIEW when it is known by geometry only and otherwise takes the
  // money engine's confidence.
  Confidence confidence() const;
  // The name of a check the value failed or did not clear, or nothing;
  // depends on `source` alone, except that a money finding known by geometry
  // only is "money_transcription_uncertain".
  std::optional<std::string_view> validation_status() const;
  // A money finding known by its boxes alone, whose text is no trustworthy
  // transcription: a visual review of measured ink, or evidence of
  // untranscribed ink. False for every other finding.
  bool geometry_only() const;

  // The finding's rectangles: `bbox_parts` when not empty, otherwise `bbox`
  // alone (empty when there is no bbox either).
  std::vector<BBox> rectangles() const;

  bool operator==(const Finding& other) const;
};

// The validation status that a discovery source stands for, or nothing.
std::optional<std::string_view> validation_status_for_source(std::string_view source);

// The diagnostic form: the compared fields by name and value, in order.
std::string to_string(const Finding& finding);
std::ostream& operator<<(std::ostream& os, const Finding& finding);
std::ostream& operator<<(std::ostream& os, const BBox& box);

// Hash building blocks shared by the key modules.
namespace detector_hash {
inline void combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
std::size_t of(const BBox& box);
std::size_t of(const std::vector<BBox>& boxes);
std::size_t of(const std::optional<std::string>& text);
}  // namespace detector_hash

}  // namespace quorvel

template <>
struct std::hash<quorvel::BBox> {
  std::size_t operator()(const quorvel::BBox& box) const { return quorvel::detector_hash::of(box); }
};
template <>
struct std::hash<quorvel::FindingKey> {
  std::size_t operator()(const quorvel::FindingKey& key) const;
};
template <>
struct std::hash<quorvel::OccurrenceKey> {
  std::size_t operator()(const quorvel::OccurrenceKey& key) const;
};
template <>
struct std::hash<quorvel::NameCoverageOrigin> {
  std::size_t operator()(const quorvel::NameCoverageOrigin& origin) const;
};
template <>
struct std::hash<quorvel::DetectionOptions> {
  std::size_t operator()(const quorvel::DetectionOptions& options) const;
};
template <>
struct std::hash<quorvel::Finding> {
  std::size_t operator()(const quorvel::Finding& finding) const;
};
