// The discovery sources that code produces or compares (Finding::source).
// Each constant's name is its text, which reports, keys and files carry
// unchanged. Sources that no code here tests for may still arrive from a
// caller; a source is an open set of texts, not an enumeration.
#pragma once

#include <string_view>

namespace quorvel::finding_source {

// A pattern or field match of the page text detection.
inline constexpr std::string_view regex = "regex";
// A match of a given name target (the names the user asked for).
inline constexpr std::string_view name = "name";
// A Greek name pair or role-bounded name of the given-name scan.
inline constexpr std::string_view name_heuristic = "name_heuristic";
// A native given name trusted by its own proof (see bound_evidence).
inline constexpr std::string_view native_given_name = "native_given_name";
// A repeat of a known name found by the name coverage.
inline constexpr std::string_view name_coverage = "name_coverage";
// A name replayed from earlier OCR name evidence.
inline constexpr std::string_view name_evidence_replay = "name_evidence_replay";
// The Greek and the English named-entity detection.
inline constexpr std::string_view ner = "ner";
inline constexpr std::string_view en_ner = "en_ner";
// A company designation completed over a page's word tokens.
inline constexpr std::string_view company_span = "company_span";
// Findings that are reported for review whatever their kind.
inline constexpr std::string_view name_span_review = "name_span_review";
inline constexpr std::string_view label_context_review = "label_context_review";
inline constexpr std::string_view name_local_component_review = "name_local_component_review";
inline constexpr std::string_view compound_name_review = "compound_name_review";
// Labelled values that failed their check or their transcription.
inline constexpr std::string_view financial_label_failed_iban = "financial_label_failed_iban";
inline constexpr std::string_view tax_label_failed_afm = "tax_label_failed_afm";
inline constexpr std::string_view identity_label_failed_adt = "identity_label_failed_adt";
inline constexpr std::string_view strong_field_uncertain = "strong_field_uncertain";
// A money amount known by its geometry, its text left for the user to read.
inline constexpr std::string_view money_core_visual_review = "money_core_visual_review";
// The all-numbers scan.
inline constexpr std::string_view all_numbers = "all_numbers";
// A stamp or logo found among the page's images.
inline constexpr std::string_view image_detect = "image_detect";

}  // namespace quorvel::finding_source
