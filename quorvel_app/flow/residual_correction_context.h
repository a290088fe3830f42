// The source context of a written output: the review record of its source
// document as the completed run exported it and the export result that wrote
// the output. A correction and the final verification of a reviewed output
// work from this exact snapshot alone, never from the main window's live
// state, and only while the version that the saved review is bound to still
// matches.
//
// A context lives either in the completed run of the window that owns the
// run, or among the contexts a window stored itself after a correction or a
// verification made while no window owned a run. The search runs over a
// chain of links, the window that asks first and each parent after it; the
// GUI builds the chain from its windows.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "flow/output_state.h"
#include "residual/residual_review.h"  // ReviewSession
#include "review/file_review.h"

namespace quorvel {

struct SourceContext {
  FileReview review;
  FileVezizeionResult result;

  // A copy whose review record has a selection of its own.
  SourceContext deep_copy() const { return {review.deep_copy(), result}; }
};

// One stored context: the version of the output file when it was stored.
struct StoredCorrectionContext {
  std::string output_version;
  SourceContext context;
};

// The key of an output among stored contexts: the path made absolute with
// links resolved as far as it exists (a missing file still resolves).
std::filesystem::path correction_context_key(const std::filesystem::path& output);

// Stored contexts by correction_context_key. Entries are replaced, never
// removed.
using CorrectionContexts = std::map<std::filesystem::path, StoredCorrectionContext>;

// One window of the chain: its completed run (null when it holds none) and
// its stored contexts (null when it has none).
struct CorrectionLink {
  std::shared_ptr<const output_state::OutputRun> run;
  const CorrectionContexts* contexts = nullptr;
};

inline constexpr const char* NO_STORED_PLAN_TEXT =
    "Το αποθηκευμένο σχέδιο εξαγωγής δεν είναι διαθέσιμο. Ανοίξτε το αρχικό έγγραφο και "
    "επαναλάβετε την ανάλυση και την εξαγωγή.";
inline constexpr const char* SOURCE_CHANGED_TEXT =
    "Το αρχικό έγγραφο άλλαξε. Απαιτείται νέα ανάλυση και εξαγωγή πριν από τη διόρθωση.";

// A deep copy of the exact context of `output`, whose report (as the caller
// holds it) is bound to one output version: when a link holds a run, the
// first such link alone decides (its record for the output, when the
// record's version equals the bound one; none when the run names no single
// document for the output); otherwise the first link whose stored entry for
// the output has that version. KeyError when the report has no bound output
// member; other errors of the run's lookup pass through.
std::optional<SourceContext> source_context_for(std::span<const CorrectionLink> chain,
                                                const std::filesystem::path& output,
                                                const nlohmann::ordered_json& report);

// source_context_for, or CorrectionPrerequisiteError NO_STORED_PLAN_TEXT;
// then the context's source must still be the exported one
// (CorrectionPrerequisiteError SOURCE_CHANGED_TEXT for any ordinary error of
// validate_source).
SourceContext require_correction_context(std::span<const CorrectionLink> chain,
                                         const std::filesystem::path& output,
                                         const nlohmann::ordered_json& report);

}  // namespace quorvel

// ---------------------------------------------------------------- final verification

namespace quorvel {

inline constexpr const char* VERIFICATION_PLAN_MISMATCH =
    "Verification plan does not match this output";
inline constexpr const char* REVIEW_CHANGED_DURING_VERIFICATION =
    "Review changed during verification";

// The residual scan that verify_review_output runs by default: the export's
// maybe_scan_output.
output_state::OutputScan default_output_scan();

// Verifies the output of `session` once more as it lies on disk, without
// another export, from the exact plan `source_context`, and writes the new
// report with the review's decisions merged in. The plan must have written
// this output and be made for the binding's source (ValueError
// VERIFICATION_PLAN_MISMATCH, before any scan). The scan (check_existing_output
// with `scan`, writing nothing) holds no lock; a failure inside it becomes a
// failure report, written like any other. Then, holding REPORT_LOCK from
// the second reload of the report through the write: the saved review must
// still be the one the scan started from (ValueError
// REVIEW_CHANGED_DURING_VERIFICATION, or the errors of the reload), the
// output must still have its bound version and the source its recorded one
// (SourceChangedError). Returns the plan's result with the report exactly as
// written. Nothing is written on any error. Runs on a worker thread; the
// session's fields are read only under REPORT_LOCK, which its decisions hold
// while they change them.
FileVezizeionResult verify_review_output(const ReviewSession& session,
                                         const SourceContext& source_context,
                                         const output_state::OutputScan& scan = default_output_scan());

}  // namespace quorvel
