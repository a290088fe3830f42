/*
 * Judges one written output against its source and builds the JSON report on it. verify_export
 * first reduces the selection to one finding per occurrence key, then gathers proof stage by
 * stage: paint, person review, rendered pixels, source version, hidden data and residual hits.
 * Each stage adds a reason to a failure list or a warning list, and the verdict comes from those
 * two lists alone. Order matters: the painted set feeds the later checks, and residual hits are
 * assessed only once the source version has proved valid. Exceptions inside the guarded stages
 * become reasons, while those thrown elsewhere, such as by the audit, reach the caller. The work
 * of other modules goes through VerdictServices, so a caller can replace single steps.
 */
#include "report/safety_verdict.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/errors.h"
#include "base/json_text.h"
#include "base/record_stamps.h"
#include "export/pixel_verification.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "records/detector_keys.h"
#include "residual/residual_evidence.h"
#include "review/review_selection.h"

namespace quorvel {

namespace reasons = preflight_reasons;

// The enum value is the index, so kNames must keep the order of PreflightStatus. A value outside
// the table makes at() throw std::out_of_range instead of reading past the array.
std::string_view to_string(PreflightStatus status) {
  static constexpr std::array<std::string_view, 3> kNames = {"PASS", "WARNING", "FAIL"};
  return kNames.at(static_cast<std::size_t>(status));
}

// The kOn names must match the names in DETECTION_OPTION_FIELDS exactly; one without a match there
// has no effect.
DetectionOptions prepare_for_ai_options() {
  static constexpr std::array<std::string_view, 16> kOn = {
      "afm",        "adt",       "names",    "amka",    "passport",    "license_plate",
      "phones",     "emails",    "iban",     "ip_address", "birth_date", "address",
      "en_names",   "gak_eak",   "card_number", "labeled_identifier"};
  DetectionOptions options;
  // Every option in the table is assigned, so one not listed in kOn ends up off even if
  // DetectionOptions starts with it on.
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS)
    options.*field = std::find(kOn.begin(), kOn.end(), name) != kOn.end();
  return options;
}

// Each default forwards to the real function. The quorvel:: prefix is needed where member and
// function share a name: inside the constructor the member would otherwise hide the function.
VerdictServices::VerdictServices()
    : audit([](const ReviewSelection& selection, const FileReview& review) {
        return selection.audit(review);
      }),
      person_state([](const ReviewSelection& selection, const FileReview& review,
                      const Finding& finding) { return selection.person_state(review, finding); }),
      validate_person_review([](const FileReview& review) { quorvel::validate_person_review(review); }),
      validate_person_geometry(
          [](const FileReview& review) { quorvel::validate_person_geometry(review); }),
      merge_regions([](std::span<const StructuredRegion> regions) {
        return quorvel::merge_regions({regions});
      }),
      aggregate([](std::span<const StructuredRegion> regions) {
        return quorvel::aggregate(regions);
      }),
      outcome_covers_finding([](const PaintOutcome& outcome, const Finding& finding) {
        return quorvel::outcome_covers_finding(outcome, finding);
      }),
      inspect_boxes([](const std::filesystem::path& output, const std::vector<PaintOutcome>& outcomes,
                       const std::vector<Finding>& expected) {
        // The expected findings are turned into verification targets, and the result into JSON,
        // because verify_export reads its counts by key and puts it in the report as it is.
        const std::vector<VerificationTarget> targets(expected.begin(), expected.end());
        return to_json(quorvel::inspect_boxes(output, verification_outcomes(outcomes), DEFAULT_DPI,
                                              targets));
      }),
      assert_version([](const std::filesystem::path& path,
                        const std::optional<std::string>& expected) {
        quorvel::assert_version(path, expected);
      }),
      verify_sanitized([](const std::filesystem::path& output) {
        return quorvel::verify_sanitized(output);
      }),
      source_analysis([](const std::filesystem::path& source) {
        return quorvel::source_analysis(source);
      }),
      assess_residuals([](const std::filesystem::path& source, const std::filesystem::path& output,
                          const ResidualScanResult& residual, const std::vector<Finding>& selected,
                          const std::vector<PaintOutcome>& outcomes,
                          const std::vector<Finding>& known_findings) {
        return quorvel::assess_residuals(source, output, residual, selected, outcomes,
                                         known_findings);
      }),
      make_review([](const ResidualScanOutcome& residual, const ReportJson& evidence,
                     const std::optional<std::string>& source_version) {
        return quorvel::make_review(residual, evidence, source_version);
      }),
      refresh_summary([](ReportJson& report) { quorvel::refresh_summary(report); }) {}

namespace {

using Json = ReportJson;

// Only the last path component is kept, so no directory name gets into the report. The bytes are
// copied one by one because u8string yields char8_t, which does not convert to std::string.
std::string utf8_name(const std::filesystem::path& path) {
  const std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

// Without a source version nothing is bound, not even a finding that has no version itself. This
// keeps two absent versions from counting as a match.
bool bound_to(const Finding& finding, const std::optional<std::string>& source_version) {
  return source_version && finding.source_version == source_version;
}

// The selection de-duplicated by occurrence key: each key where its first
// finding stood, holding its last finding.
struct Selection {
  // keys and findings run in parallel: position i in one belongs to position i in the other, and
  // index maps a key to that position. Any change must keep all three in step.
  std::vector<OccurrenceKey> keys;
  std::vector<Finding> findings;
  std::unordered_map<OccurrenceKey, std::size_t> index;

  // For the input A, B, A2, where A2 has the key of A, keys becomes A, B and findings becomes A2,
  // B.
  explicit Selection(const std::vector<Finding>& selected) {
    for (const Finding& finding : selected) {
      OccurrenceKey key = occurrence_key(finding);
      // The key is copied into the map here because it is still moved into keys below.
      // findings.size() is read before the push, so it is the position the new finding is about to
      // take.
      const auto [it, added] = index.try_emplace(key, findings.size());
      if (added) {
        keys.push_back(std::move(key));
        findings.push_back(finding);
      } else {
        findings[it->second] = finding;
      }
    }
  }
  // Returns null for a key that is not selected. The pointer refers into findings and holds only
  // as long as that vector is unchanged.
  const Finding* find(const OccurrenceKey& key) const {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &findings[it->second];
  }
};

// Counts per (1-based page, category), sorted by page and then by category
// in code-point order (the byte order of UTF-8).
Json page_category_counts(const std::vector<const Finding*>& findings) {
  // The map's ordering does the sorting: pairs compare by page first, then by category.
  std::map<std::pair<int, std::string>, std::int64_t> counts;
  for (const Finding* finding : findings)
    ++counts[{finding->page_number + 1, std::string(to_string(finding->type))}];
  Json rows = Json::array();
  for (const auto& [where, count] : counts)
    rows.push_back(Json{{"page", where.first}, {"category", where.second}, {"count", count}});
  return rows;
}

// Page numbers are zero-based in the hits and one-based in the rows. Hits with page numbers 4, 4
// and 1 give page 2 with count 1, then page 5 with count 2.
Json page_counts(const std::vector<const ResidualFinding*>& hits) {
  std::map<int, std::int64_t> counts;
  for (const ResidualFinding* hit : hits) ++counts[hit->page_number + 1];
  Json rows = Json::array();
  for (const auto& [page, count] : counts) rows.push_back(Json{{"page", page}, {"count", count}});
  return rows;
}

// Evidence for the case where no assessment stands: remaining equals raw and no paint artifact is
// verified, so no alert is explained away.
Json evidence_form(std::string_view status, std::int64_t alerts) {
  return Json{{"status", status},
              {"raw_alerts", alerts},
              {"remaining_alerts", alerts},
              {"verified_paint_artifacts", 0}};
}

// The positions listed in the evidence's "retained_indices", each checked
// against the number of hits.
std::vector<std::size_t> retained_positions(const Json& evidence, std::size_t hits) {
  // Order and repeats of the list are kept. With 3 hits the valid positions are 0 to 2; a 3, a
  // negative number or a non-integer throws, which verify_export turns into failed evidence.
  std::vector<std::size_t> positions;
  for (const Json& index : json_text::member(evidence, "retained_indices")) {
    if (!index.is_number_integer()) throw ValueError("Residual evidence index is not an integer");
    const std::int64_t i = index.get<std::int64_t>();
    // The sign is tested first, because a negative number cast to unsigned would become a huge
    // one.
    if (i < 0 || static_cast<std::uint64_t>(i) >= hits)
      throw ValueError("Residual evidence index out of range");
    positions.push_back(static_cast<std::size_t>(i));
  }
  return positions;
}

// A missing or malformed list counts as nothing cleared, so it can't help to turn a scan with hits
// into a clean one.
std::size_t cleared_count(const Json& evidence) {
  const Json* cleared = json_text::find_member(evidence, "cleared_indices");
  return cleared != nullptr && cleared->is_array() ? cleared->size() : 0;
}

}  // namespace

namespace {

// Entry `i` of the view is unticked and the user chose so: one by one, or by
// a bulk untick that no later choice undid, or by dismissing it as no
// person.
bool kept_on_purpose(const FileReview& view, const ReviewSelection& selection, std::size_t i) {
  // An entry beyond the end of checked has no known tick state and is not taken as kept on
  // purpose.
  if (i >= view.checked.size() || view.checked[i]) return false;
  const Finding& f = *view.findings[i];
  // Being unticked is not enough: there must also be a recorded choice of false or a dismissal of
  // the person.
  return selection.choice(ReviewSelection::key(view, f)) == false ||
         selection.person_state(view, f) == PersonState::DISMISSED;
}

}  // namespace

// Returns copies in view order. verify_export passes them on so that residual hits on occurrences
// the user chose to keep can be cleared.
std::vector<Finding> kept_by_review(const FileReview& view, const ReviewSelection& selection) {
  std::vector<Finding> kept;
  for (std::size_t i = 0; i < view.findings.size(); ++i) {
    if (kept_on_purpose(view, selection, i)) kept.push_back(*view.findings[i]);
  }
  return kept;
}

// The complement of kept_by_review: everything except what the user left visible on purpose.
// Without a selection no intent is known, so all findings are returned.
std::vector<Finding> residual_scan_findings(const FileReview& review) {
  std::vector<Finding> known;
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    // The null test must come first, since the second operand dereferences the selection.
    if (review.selection == nullptr || !kept_on_purpose(review, *review.selection, i)) {
      known.push_back(*review.findings[i]);
    }
  }
  return known;
}

ReportJson verify_export(const std::filesystem::path& source, const std::filesystem::path& output,
                         const std::vector<Finding>& selected,
                         const std::vector<PaintOutcome>& outcomes,
                         const VerifyExportOptions& options, const VerdictServices& services) {
  // Wraps the plain list so that both overloads run the same checks.
  return verify_export(source, output, AnalysisFindings<Finding>(selected), outcomes, options,
                       services);
}

ReportJson verify_export(const std::filesystem::path& source, const std::filesystem::path& output,
                         const AnalysisFindings<Finding>& selected_given,
                         const std::vector<PaintOutcome>& outcomes,
                         const VerifyExportOptions& options, const VerdictServices& services) {
  const std::optional<std::string>& source_version = options.source_version;

  // The unresolved structured regions.
  const std::vector<StructuredRegion> structured = services.merge_regions(
      options.detected_findings ? options.detected_findings->structured_regions()
                                : selected_given.structured_regions());

  // The selection, one finding per occurrence key.
  const Selection selection(selected_given);
  // Without detected findings, the de-duplicated selection is all that is known. Given detected
  // findings are used as they come, so repeats among them are counted separately by category
  // further down.
  const std::vector<Finding>& known =
      options.detected_findings ? *options.detected_findings : selection.findings;

  // The occurrences whose paint an outcome proves.
  std::unordered_set<OccurrenceKey> painted;
  for (const PaintOutcome& outcome : outcomes) {
    // A painted status with no boxes proves nothing and is passed over.
    if (outcome.status != PaintStatus::painted || outcome.box_count <= 0) continue;
    OccurrenceKey key = occurrence_key(outcome.finding);
    // Coverage is judged against the selected finding, which may differ from the outcome's own
    // copy under the same key. An outcome outside the selection is judged against its own finding;
    // its key still counts for the authorisation check below.
    const Finding* target = selection.find(key);
    if (services.outcome_covers_finding(outcome, target ? *target : outcome.finding))
      painted.insert(std::move(key));
  }

  // Occurrences that render nothing, only against a given source version.
  std::unordered_set<OccurrenceKey> non_rendering;
  // A key qualifies through the selected finding itself or, in the next loop, through an outcome.
  // Both ways require the finding to be bound to the source version, so without one the set stays
  // empty.
  for (std::size_t i = 0; i < selection.findings.size(); ++i) {
    const Finding& finding = selection.findings[i];
    if (finding.visibility == Visibility::NON_RENDERING && bound_to(finding, source_version))
      non_rendering.insert(selection.keys[i]);
  }
  for (const PaintOutcome& outcome : outcomes) {
    if (outcome.status == PaintStatus::non_rendering &&
        outcome.finding.visibility == Visibility::NON_RENDERING &&
        bound_to(outcome.finding, source_version))
      non_rendering.insert(occurrence_key(outcome.finding));
  }

  // Selected occurrences with neither.
  std::vector<const Finding*> missing;
  std::int64_t painted_count = 0;
  std::int64_t non_rendering_count = 0;
  // An occurrence in both sets adds to both counts, so the counts need not sum to the selection
  // size. With 5 selected, 3 painted and 2 non-rendering, one of them in both sets, 1 is missing.
  for (std::size_t i = 0; i < selection.findings.size(); ++i) {
    const bool is_painted = painted.contains(selection.keys[i]);
    const bool is_non_rendering = non_rendering.contains(selection.keys[i]);
    painted_count += is_painted ? 1 : 0;
    non_rendering_count += is_non_rendering ? 1 : 0;
    if (!is_painted && !is_non_rendering) missing.push_back(&selection.findings[i]);
  }

  // The reasons, failures and warnings apart.
  std::vector<const char*> failures;
  std::vector<const char*> warnings;

  // The review view over the known findings, checked by the selection.
  std::vector<bool> checked;
  // One flag per known finding, in the same order, because the view pairs flags and findings by
  // position.
  checked.reserve(known.size());
  for (const Finding& finding : known)
    checked.push_back(selection.find(occurrence_key(finding)) != nullptr);
  FileReview view(source, known, std::move(checked), source_version);
  // Without a review selection an empty one is used, so the calls below can always dereference it.
  view.selection = options.review_selection ? options.review_selection
                                            : std::make_shared<ReviewSelection>();
  const ReviewSelection& review_selection = *view.selection;

  // The audit of the person review, which the report keeps.
  Json person_review = services.audit(review_selection, view);

  // An authorised occurrence needs proven paint.
  for (const auto& finding : view.findings) {
    if (services.person_state(review_selection, view, *finding) ==
            PersonState::AUTHORIZED_FOR_VEZIZEION &&
        !painted.contains(occurrence_key(*finding))) {
      failures.push_back(reasons::AUTHORIZED_NOT_PAINTED);
      // One unpainted authorised occurrence is enough; stopping here keeps the reason from being
      // listed twice.
      break;
    }
  }

  // The person review must be resolved, bound and placed on its pages.
  try {
    // Both validators report by throwing. If the first throws, the second is not run, and the
    // reason is added once either way.
    services.validate_person_review(view);
    services.validate_person_geometry(view);
  } catch (const std::exception&) {
    failures.push_back(reasons::PERSON_REVIEW);
  }

  // The rendered pixels of the painted boxes; a failure already added stays
  // when a later count cannot be read.
  Json pixel_coverage;
  try {
    pixel_coverage = services.inspect_boxes(output, outcomes, selection.findings);
    // The two counts are tested separately, so one output can get both reasons.
    if (json_text::member(pixel_coverage, "rendered_boxes_failed") != 0)
      failures.push_back(reasons::RENDERED_COVERAGE_FAILED);
    if (json_text::member(pixel_coverage, "missing_expected_parts") != 0)
      failures.push_back(reasons::EXPECTED_PARTS_FAILED);
  } catch (const std::exception&) {
    // The partial result is replaced, so the report never shows counts from an inspection that
    // could not be read to its end.
    pixel_coverage = Json{{"status", "failed"}};
    failures.push_back(reasons::RENDERED_COVERAGE_UNVERIFIED);
  }

  // Regions left for the user's own check warn; one of another source fails.
  if (!structured.empty()) {
    // Regions warn even when their version matches. The version failure comes on top, once,
    // however many regions differ.
    warnings.push_back(reasons::STRUCTURED_REGIONS);
    if (source_version &&
        std::any_of(structured.begin(), structured.end(), [&](const StructuredRegion& region) {
          return region.source_version != *source_version;
        }))
      failures.push_back(reasons::STRUCTURED_VERSION);
  }

  // Occurrences left unpainted, the manual boxes and the OCR sweep.
  if (!missing.empty()) failures.push_back(reasons::NOT_PAINTED);
  // The flag alone does not suffice: with 3 manual boxes selected and 2 painted this fails even if
  // manual_ok is set.
  if (!options.manual_ok || options.manual_selected != options.manual_painted)
    failures.push_back(reasons::MANUAL);
  // Only "completed" adds no reason. Any other status except "failed", an unknown one included,
  // warns.
  if (options.augmentation_status == "failed")
    failures.push_back(reasons::OCR_FAILED);
  else if (options.augmentation_status != "completed")
    warnings.push_back(reasons::OCR_UNVERIFIED);

  // The source version.
  std::string version_status = "not_verified";
  // Three outcomes: "not_verified" warns, "failed" fails, and "valid" is the only one that lets
  // the residual hits be assessed later.
  if (!source_version) {
    warnings.push_back(reasons::SOURCE_UNVERIFIED);
  } else {
    try {
      services.assert_version(source, source_version);
      version_status = "valid";
    } catch (const std::exception&) {
      version_status = "failed";
      failures.push_back(reasons::SOURCE_VERSION);
    }
  }

  // Hidden data and page classes; counts made before a failure stay.
  int page_count = 0;
  Json classes = Json{{"native", 0}, {"scanned", 0}, {"mixed", 0}};
  std::string hidden;
  try {
    // The page count comes from the output, the classes from the source; the two must have the
    // same number of pages before any page is classed.
    page_count = services.verify_sanitized(output);
    hidden = "completed";
    const std::shared_ptr<const SourceAnalysis> analysis = services.source_analysis(source);
    if (static_cast<std::int64_t>(analysis->texts.size()) != page_count)
      throw ValueError("Page count mismatch");
    // If the image data of the fourth page is unavailable, the three classes counted so far stay,
    // and hidden changes from "completed" to "failed".
    for (const PageClassification& row : analysis->classification().pages) {
      const std::optional<bool>& has_images =
          analysis->has_images.at(static_cast<std::size_t>(row.page_number));
      if (!has_images) throw ValueError("Source image metadata unavailable");
      // A scanned page is "scanned" whatever its image flag says; the flag only separates "mixed"
      // from "native".
      const char* page_class = row.kind == PageKind::SCANNED_IMAGE ? "scanned"
                               : *has_images                       ? "mixed"
                                                                   : "native";
      classes[page_class] = classes[page_class].get<std::int64_t>() + 1;
    }
  } catch (const std::exception&) {
    hidden = "failed";
    failures.push_back(reasons::HIDDEN_DATA);
  }

  // The residual verdict.
  Json residual_evidence = evidence_form("not_verified", 0);
  const ResidualScanResult* scan = std::get_if<ResidualScanResult>(&options.residual);
  // Starts with every hit. It shrinks only after a complete assessment, so a skipped or failed one
  // leaves all hits in residual_pages.
  std::vector<const ResidualFinding*> remaining;
  if (scan != nullptr)
    for (const ResidualFinding& hit : scan->findings) remaining.push_back(&hit);
  std::string residual_status;
  // Where ink on the scanned output pages stays unread.
  Json unread_ink = Json::array();
  if (scan != nullptr) {
    // Without an output version the scan can't be tied to this file, which warns. With one, a
    // mismatch means the output is no longer the one that was scanned, which fails.
    if (!scan->output_version) {
      warnings.push_back(reasons::RESIDUAL_UNBOUND);
    } else {
      try {
        services.assert_version(output, scan->output_version);
      } catch (const std::exception&) {
        failures.push_back(reasons::OUTPUT_CHANGED);
      }
    }
    if (version_status == "valid") {
      try {
        Json evidence = services.assess_residuals(source, output, *scan, selection.findings,
                                                  outcomes, known);
        // Both clearing steps edit the evidence in place, so they must run before its retained
        // positions are read.
        clear_kept_occurrences(evidence, *scan, selection.findings,
                               kept_by_review(view, review_selection), &output);
        clear_town_names(evidence, *scan, selection.findings);
        std::vector<const ResidualFinding*> retained;
        for (const std::size_t i : retained_positions(evidence, scan->findings.size()))
          retained.push_back(&scan->findings[i]);
        // Evidence and remaining hits are replaced together, after everything that can reject the
        // evidence. An exception before this point leaves the full hit list standing.
        residual_evidence = std::move(evidence);
        remaining = std::move(retained);
      } catch (const std::exception&) {
        residual_evidence =
            evidence_form("failed", static_cast<std::int64_t>(scan->findings.size()));
      }
    }
    const Json* evidence_status = json_text::find_member(residual_evidence, "status");
    // With 3 hits, a clean result needs completed evidence, no retained position and exactly 3
    // cleared ones. With 2 cleared the status stays "detected", even if nothing is retained.
    const bool verified_clean = !scan->findings.empty() && remaining.empty() &&
                                evidence_status != nullptr && *evidence_status == "completed" &&
                                cleared_count(residual_evidence) == scan->findings.size();
    // A scan without hits is clean only if its own clean flag is set; the evidence path applies
    // only when there were hits.
    residual_status =
        (scan->clean && scan->findings.empty()) || verified_clean ? "clean" : "detected";
    if (residual_status == "detected") failures.push_back(reasons::RESIDUAL_ALERTS);
    // Ink the scan could not read is no proof of a clean page.
    if (!scan->unread_ink_pages.empty()) warnings.push_back(reasons::UNREAD_INK);
    // The warning above depends on the page list, these rows on the list of places. Box corners
    // are written in the order x0, y0, x1, y1.
    for (const UnreadInk& ink : scan->unread_ink) {
      unread_ink.push_back(Json{{"page", ink.page_number + 1},
                                {"bbox", Json::array({ink.box.x0, ink.box.y0, ink.box.x1,
                                                      ink.box.y1})}});
    }
  } else if (std::holds_alternative<ResidualScanSkipped>(options.residual)) {
    // A scan that was skipped only warns, while one without any result fails.
    residual_status = "skipped";
    warnings.push_back(reasons::RESIDUAL_SKIPPED);
  } else {
    residual_status = "failed";
    failures.push_back(reasons::RESIDUAL_MISSING);
  }

  // The verdict, then the counts and reasons the report carries.
  const PreflightStatus verdict = !failures.empty()   ? PreflightStatus::FAIL
                                  : !warnings.empty() ? PreflightStatus::WARNING
                                                      : PreflightStatus::PASS;

  // Counts the known findings, not only the selected ones, so the sum can exceed
  // selected_occurrences.
  Json by_category = Json::object();
  for (const Finding& finding : known) {
    const std::string category(to_string(finding.type));
    by_category[category] = by_category.value(category, std::int64_t{0}) + 1;
  }
  Json structured_rows = Json::array();
  for (const RegionCount& row : services.aggregate(structured))
    structured_rows.push_back(
        Json{{"page", row.page}, {"category", row.category}, {"count", row.count}});
  // Failures come before warnings, each group in the order of the checks above.
  Json all_reasons = Json::array();
  for (const char* reason : failures) all_reasons.push_back(reason);
  for (const char* reason : warnings) all_reasons.push_back(reason);

  // The report, keys in file order.
  Json report = Json::object();
  report["input_filename"] = utf8_name(source);
  report["output_filename"] = utf8_name(output);
  report["timestamp_utc"] = record_stamps::utc_now_text();
  report["page_count"] = page_count;
  report["classification_counts"] = std::move(classes);
  report["finding_counts_by_category"] = std::move(by_category);
  report["selected_occurrences"] = static_cast<std::int64_t>(selection.findings.size());
  report["painted_occurrences"] = painted_count;
  report["non_rendering_occurrences"] = non_rendering_count;
  report["unresolved_occurrences"] = static_cast<std::int64_t>(missing.size());
  report["ocr_augmentation_status"] = options.augmentation_status;
  report["unresolved_structured_regions"] = static_cast<std::int64_t>(structured.size());
  report["structured_review_regions"] = std::move(structured_rows);
  report["manual_selected"] = options.manual_selected;
  report["manual_painted"] = options.manual_painted;
  report["source_version_status"] = version_status;
  report["hidden_data_sanitization_status"] = hidden;
  report["residual_scan_status"] = residual_status;
  report["preflight_status"] = to_string(verdict);
  report["preflight_status_origin"] = "automatic";
  report["pixel_coverage"] = pixel_coverage;
  report["residual_evidence"] = residual_evidence;
  report["message"] = verdict == PreflightStatus::PASS
                          ? "No detected residual PII. Sanitization checks completed."
                          : "Manual review required. Export is not fully verified.";
  report["issues"] = page_category_counts(missing);
  // Counts the hits still standing after the evidence, not all raw hits of the scan.
  report["residual_pages"] = page_counts(remaining);
  report["reasons"] = std::move(all_reasons);
  // Where the ink that no reading read lies (page from 1, box in points).
  if (!unread_ink.empty()) report["unread_ink"] = std::move(unread_ink);
  report["person_review"] = std::move(person_review);

  // The residual review block of the evidence, and its summary.
  report["residual_review"] =
      services.make_review(options.residual, residual_evidence, source_version);
  // Runs last because it works on the report itself, which by now has its residual review block
  // and every other entry.
  services.refresh_summary(report);
  return report;
}

}  // namespace quorvel
