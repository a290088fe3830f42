// The residual-review block of a safety report: the alerts of the latest
// residual scan of one written output, bound to the exact source and output
// versions, their automatic dispositions, and an append-only log of the
// decisions about them. The current disposition of an alert is never
// stored; it is replayed from the alerts and the log (dispositions()).
//
// The block stores geometry, category labels, extraction tags and opaque
// identities, never a text that a scan read: a hit's text enters only the
// keyed digest from which its identity is made, so no id can be recovered
// by hashing likely values.
//
// Every read-modify-write of a safety report holds REPORT_LOCK(). Readers
// that only load a report detect a change by comparing json_text::digest of
// the block with a snapshot.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "residual/residual_scan.h"

namespace quorvel {

using ReportJson = nlohmann::ordered_json;

// The disposition texts.
inline constexpr std::string_view AUTO_CLEARED = "auto_cleared";
inline constexpr std::string_view UNRESOLVED = "unresolved";
inline constexpr std::string_view CONFIRMED_RESIDUAL = "confirmed_residual";
inline constexpr std::string_view ACKNOWLEDGED_FALSE_ALARM = "acknowledged_false_alarm";
inline constexpr std::string_view CORRECTED = "corrected";

// The process-wide re-entrant lock of every read-modify-write of a safety
// report. Holders nest (a session's decide holds it while record_decision
// takes it again), so it is recursive.
std::recursive_mutex& REPORT_LOCK();

// The full alert list of a block: "raw_alerts", then
// "prior_confirmed_alerts", then "correction_carried_alerts" (an absent list
// counts as empty). The pointers are into the block. Throws KeyError when
// "raw_alerts" is absent.
std::vector<const ReportJson*> review_alerts(const ReportJson& review);

// A new schema-1 block from a scan outcome (none, declined or a result), the
// evidence block of the residual assessment and the source version. Alert
// ids are keyed digests of the binding, the 0-based page, the boxes, the
// label, the extraction and the keyed digest of the text, with an ordinal
// among identical hits. Throws KeyError for an evidence row without "index";
// InstallSecretError when no digest key is available.
ReportJson make_review(const ResidualScanOutcome& residual, const ReportJson& evidence,
                       const std::optional<std::string>& source_version);

// Gives the block of a corrected output's `report` the lineage of the
// parent output's block in `previous`: schema 2, the parent's alerts that
// were not cleared automatically carried under new ids with their
// decisions (those in "manual_correction" "corrected_occurrence_ids" as
// "corrected"), the parent block appended to the history and the id mapping
// stored as "manual_correction" "occurrence_mapping". `previous` is only
// read. Throws ValueError "Corrected review version mismatch." before any
// change when the block is bound to another output version.
void carry_correction_review(ReportJson& report, const ReportJson& previous,
                             const std::string& output_version);

// Alert id to current disposition: the automatic disposition with the event
// log replayed over it. Events for unknown ids are skipped; an alert at
// "auto_cleared" yields only to "confirmed_residual". Throws KeyError for a
// block, alert or event without the members it reads.
std::map<std::string, std::string> dispositions(const ReportJson& review);

// The ten-member summary of a block (counts and one status text).
ReportJson review_summary(const ReportJson& review);

// Sets "residual_review_summary" and "product_preflight_status" of a report
// that has a "residual_review" member and returns the report; any other
// report is returned untouched.
ReportJson& refresh_summary(ReportJson& report);

// Carries into the new report's block what survives of the previous
// report's block (history, decisions on identical evidence, confirmations
// on the same output, correction lineage), then refreshes the summary.
// `previous` is only read.
ReportJson& merge_review(ReportJson& report, const ReportJson& previous);

// The safety report beside `output`, after refresh_summary, when its block is
// version-bound and bound to the output's current bytes. Throws ValueError
// "No version-bound residual review is available. Recheck this export.",
// SourceChangedError, ValueError for text that is no JSON, KeyError, or the
// file-system error of the read. Writes nothing.
ReportJson load_review(const std::filesystem::path& output);
// True when the report beside `output` reads and holds a version-bound
// review block, whichever version it is bound to; false for a quick
// export's report, a missing or unreadable one.
bool holds_bound_review(const std::filesystem::path& output);

// The alert's "bbox_parts", unchanged, when every box lies on a page of
// `width` by `height` points; otherwise ValueError with the message of the
// first bad box.
const ReportJson& review_boxes(const ReportJson& alert, double width, double height);

// The alert's "page" (counted from 1) when it is a JSON integer from 1 to
// `page_count`; any other value (a boolean, a float, a text, a number out of
// range) raises ValueError "Residual page is unavailable.", an absent one
// KeyError.
int checked_alert_page(const ReportJson& alert, int page_count);

// Records one decision about one alert of `output` and returns the report
// as written. `disposition` is "confirmed_residual",
// "acknowledged_false_alarm" or "unresolved"; `inspected` must be true;
// `note` is trimmed. Nothing is written on any failure.
ReportJson record_decision(const std::filesystem::path& output, const std::string& alert_id,
                           const std::string& disposition, bool inspected = false,
                           std::string_view note = {});

// The review block of `report` as a snapshot digest.
std::string review_snapshot(const ReportJson& report);

// The report freshly loaded for `output`; ValueError "Residual review
// snapshot changed; reopen review." when its block's digest is not
// `snapshot`. Takes its arguments by value so that a worker can call it
// while the session lives on another thread.
ReportJson current_review(std::filesystem::path output, std::string snapshot);

// What the session reads of a correction or verification result.
struct ReviewResult {
  std::filesystem::path output_path;
};

// One user's pass over the residual alerts of one written output: the
// alerts shown (visits, never written to the report), the report as last
// loaded or written and the digest of its block, compared with the file
// before every operation. An operation that fails leaves every member as it
// was.
class ReviewSession {
 public:
  // Throws as load_review does.
  explicit ReviewSession(std::filesystem::path output);

  const std::filesystem::path& output() const { return output_; }
  const ReportJson& report() const { return report_; }
  bool finalized() const { return finalized_; }
  const std::string& snapshot() const { return snapshot_; }

  // The ids of the alerts the user has been shown; callers may add ids.
  std::set<std::string> inspected;

  // The block's alerts in review_alerts order, without those whose current
  // disposition is "auto_cleared".
  std::vector<const ReportJson*> alerts() const;
  // True when alerts() is not empty and every listed id is in `inspected`.
  bool complete() const;

  ReportJson current() const;
  void visit(const std::string& alert_id);
  void decide(const std::string& alert_id, const std::string& disposition);
  ReportJson finalize();
  ReportJson continue_after_correction(const ReviewResult& result);
  void continue_after_verification(const ReviewResult& result);

 private:
  std::filesystem::path output_;
  ReportJson report_;
  bool finalized_ = false;
  std::string snapshot_;
};

}  // namespace quorvel
