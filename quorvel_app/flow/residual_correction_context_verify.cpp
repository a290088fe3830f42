/*
 * Checks an already written output again and saves a fresh safety report for it.
 * verify_review_output reads the saved review, makes sure it belongs to the given source context,
 * and lets check_existing_output run the scan without holding REPORT_LOCK. It then takes the lock,
 * reads the review a second time and writes only if nothing moved in between.
 */
#include <mutex>
#include <utility>

#include "base/errors.h"
#include "base/json_text.h"
#include "flow/document_export.h"
#include "flow/residual_correction_context.h"
#include "pdf/source_version.h"
#include "residual/safety_report_file.h"

namespace quorvel {

namespace fs = std::filesystem;
using json_text::member;
using Json = nlohmann::ordered_json;

// maybe_scan_output takes one argument more than an OutputScan, just before `paint`; the lambda
// fills it with an empty value.
output_state::OutputScan default_output_scan() {
  return [](const fs::path& output, std::span<const Finding> findings,
            const std::function<bool(int)>& confirm_scan,
            const std::function<void(int, int)>& progress_callback,
            const std::optional<DetectionOptions>& options, std::span<const PaintOutcome> paint) {
    return maybe_scan_output(output, findings, confirm_scan, progress_callback, options, {},
                             paint);
  };
}

namespace {

// The saved report of the session's output, checked against the session's
// snapshot as it stands now.
Json current_of(const ReviewSession& session) {
  fs::path output;
  std::string snapshot;
  {
    // Output and snapshot are copied under one lock, so the two belong to the same state of the
    // session.
    std::lock_guard lock(REPORT_LOCK());
    output = session.output();
    snapshot = session.snapshot();
  }
  return current_review(std::move(output), std::move(snapshot));
}

// A value of another type, such as null, gives nullopt instead of the exception that get would
// throw.
std::optional<std::string> text_or_none(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

}  // namespace

FileVezizeionResult verify_review_output(const ReviewSession& session,
                                         const SourceContext& source_context,
                                         const output_state::OutputScan& scan) {
  const Json current = current_of(session);
  const FileReview& review = source_context.review;
  const FileVezizeionResult& previous = source_context.result;
  const Json& binding = member(member(current, "residual_review"), "binding");

  // The path is tested for presence before it is dereferenced; the two outputs are compared by
  // context key, not as raw paths.
  if (!previous.output_path ||
      correction_context_key(*previous.output_path) != correction_context_key(session.output()) ||
      review.source_version != text_or_none(member(binding, "source"))) {
    throw ValueError(VERIFICATION_PLAN_MISMATCH);
  }
  const std::optional<std::string> bound_output = text_or_none(member(binding, "output"));

  FileVezizeionResult base = previous;
  base.preflight = current;
  // Nothing is persisted here: the report is written at the end, once the checks under the lock
  // have passed.
  FileVezizeionResult verified =
      output_state::check_existing_output(review, base, bound_output, scan, {}, /*persist=*/false);

  std::lock_guard lock(REPORT_LOCK());
  // The scan ran unlocked, so a decision may have been saved meanwhile. Comparing digests of the
  // review block catches that before the write below could replace it.
  const Json latest = current_review(session.output(), session.snapshot());
  if (json_text::digest(member(latest, "residual_review")) !=
      json_text::digest(member(current, "residual_review"))) {
    throw ValueError(REVIEW_CHANGED_DURING_VERIFICATION);
  }
  // The file must still have the version the review was bound to when the scan began, and the
  // source must be unchanged too.
  assert_version(session.output(), bound_output);
  review.validate_source();
  write_safety_report(session.output(), *verified.preflight);
  return verified;
}

}  // namespace quorvel
