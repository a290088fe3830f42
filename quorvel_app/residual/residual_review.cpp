/*
 * Keeps the review record of residual findings for one exported output, from the automatic scan to
 * the last manual decision. A scan result becomes a block of raw alerts bound to a source and
 * output version, and later corrections and re-verifications bring earlier alerts, events and
 * history into the new block. Decisions are appended as events, and an alert's present state is
 * found by replaying them over its automatic disposition; the summary and preflight status are
 * derived from that replay. A review session holds one loaded report and a digest of its block,
 * and refuses to write once the block on disk differs. Decision writes take one process-wide lock
 * from load to write.
 */
#include "residual/residual_review.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <variant>

#include "base/errors.h"
#include "base/json_text.h"
#include "base/platform.h"
#include "base/record_stamps.h"
#include "base/text.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "residual/safety_report_file.h"

namespace quorvel {

namespace fs = std::filesystem;
using json_text::deep_equal;
using json_text::find_member;
using json_text::member;

namespace {

constexpr const char* kNoBoundReview =
    "No version-bound residual review is available. Recheck this export.";
constexpr const char* kSnapshotChanged = "Residual review snapshot changed; reopen review.";

// A value that is not a string makes this throw, so a malformed id or disposition stops the
// operation instead of turning into empty text.
std::string text_of(const ReportJson& value) { return value.get<std::string>(); }

// The length of an optional list member; absent counts as empty.
std::size_t list_size(const ReportJson& object, std::string_view key) {
  const ReportJson* list = find_member(object, key);
  return list == nullptr ? 0 : list->size();
}

// A raw index as the evidence states it: an integer, or a double holding one.
std::optional<std::int64_t> index_of(const ReportJson& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The bound lies just under the int64 limit of about 9.22e18, so the cast stays in range. For
    // example 3.0 gives 3, while 3.5, NaN and 1e19 give no index.
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e18) {
      return static_cast<std::int64_t>(d);
    }
  }
  return std::nullopt;
}

// A binding value that is set: a non-empty string.
bool is_set(const ReportJson& value) {
  return value.is_string() && !value.get_ref<const std::string&>().empty();
}

// make_review stores null for a version it does not have, so a single null here marks the whole
// binding as not set.
bool every_value_set(const ReportJson& binding) {
  if (!binding.is_object()) return false;
  return std::all_of(binding.cbegin(), binding.cend(),
                     [](const ReportJson& v) { return is_set(v); });
}

// The alert record without what only tells its place in the scan.
ReportJson proof_of(const ReportJson& alert) {
  // Works on a copy, so the stored alert keeps its scan position. The result lets merge_review
  // compare two scans in which the same finding came at a different index.
  ReportJson proof = alert;
  proof.erase("raw_index");
  ReportJson& evidence = member(proof, "automatic_evidence");
  if (!evidence.is_object()) throw ValueError("automatic evidence is not an object");
  evidence.erase("index");
  return proof;
}

// The alert of the output's page: the page within the document and every
// box on the page. The page handle closes when it goes out of scope.
// The joint box of an alert's regions; none when it has no usable region.
std::optional<BBox> joint_box(const ReportJson& alert) {
  // One malformed part voids the whole alert: a box built from the remaining parts would describe
  // a smaller area than the alert claims.
  const ReportJson* parts = find_member(alert, "bbox_parts");
  if (parts == nullptr || !parts->is_array()) return std::nullopt;
  std::optional<BBox> joint;
  for (const ReportJson& part : *parts) {
    if (!part.is_array() || part.size() != 4) return std::nullopt;
    for (const ReportJson& v : part) {
      if (!v.is_number() || !std::isfinite(v.get<double>())) return std::nullopt;
    }
    const BBox box{part[0].get<double>(), part[1].get<double>(), part[2].get<double>(),
                   part[3].get<double>()};
    // Grows the box to enclose each further part: [0,0,10,10] and [5,5,20,8] give [0,0,20,10].
    joint = joint ? BBox{std::min(joint->x0, box.x0), std::min(joint->y0, box.y0),
                         std::max(joint->x1, box.x1), std::max(joint->y1, box.y1)}
                  : box;
  }
  return joint;
}

// Two alerts mark one spot of one page when they agree in page, category
// and extraction and their regions cover mostly the same area: at least half
// of the two joint boxes' union is their overlap.
bool same_place(const ReportJson& a, const ReportJson& b) {
  // An alert that lacks one of these keys matches nothing, even when the other lacks it too.
  for (const char* key : {"page", "category", "extraction"}) {
    const ReportJson* x = find_member(a, key);
    const ReportJson* y = find_member(b, key);
    if (x == nullptr || y == nullptr || !deep_equal(*x, *y)) return false;
  }
  const std::optional<BBox> p = joint_box(a);
  const std::optional<BBox> q = joint_box(b);
  if (!p || !q) return false;
  const double w = std::min(p->x1, q->x1) - std::max(p->x0, q->x0);
  const double h = std::min(p->y1, q->y1) - std::max(p->y0, q->y0);
  // Boxes that are apart or merely touch have no overlap. Without this test two negative sides
  // would multiply to a positive area.
  if (w <= 0 || h <= 0) return false;
  const double overlap = w * h;
  const double area_p = (p->x1 - p->x0) * (p->y1 - p->y0);
  const double area_q = (q->x1 - q->x0) * (q->y1 - q->y0);
  // The right side is the union. Two 10 by 10 boxes shifted by 3 overlap in 70 of 130, and 140 >=
  // 130 matches; shifted by 4 they overlap in 60 of 140, and 120 falls short.
  return overlap * 2 >= area_p + area_q - overlap;
}

// A carried alert that nobody decided stands for a spot of the earlier
// output; when this output's own scan reports an alert at that very spot,
// the raw alert, with this file's own evidence, takes its place, so the spot
// is listed once. Carried alerts with a decision stay as they are. Returns
// the carried ids taken out, each with the raw alert that replaced it; the
// earlier block in the history keeps the alerts taken out.
std::map<std::string, std::string> fold_open_carried(ReportJson& block,
                                                     const std::set<std::string>& open) {
  std::map<std::string, std::string> folded;
  // Both lists must be present for a comparison; otherwise the block is left as it is.
  if (find_member(block, "correction_carried_alerts") == nullptr ||
      find_member(block, "raw_alerts") == nullptr) {
    return folded;
  }
  const ReportJson& raw = member(std::as_const(block), "raw_alerts");
  ReportJson& carried = member(block, "correction_carried_alerts");
  std::set<std::size_t> taken;  // a raw alert stands for one carried alert at most
  ReportJson kept = ReportJson::array();
  for (const ReportJson& alert : carried) {
    const std::string id = text_of(member(alert, "id"));
    std::optional<std::size_t> match;
    // The test on `open` keeps decided alerts from being compared at all, and the search ends at
    // the first free raw alert in scan order, which need not be the one with the largest overlap.
    for (std::size_t i = 0; open.count(id) && i < raw.size() && !match; ++i) {
      if (!taken.count(i) && same_place(alert, raw[i])) match = i;
    }
    if (!match) {
      kept.push_back(alert);
      continue;
    }
    taken.insert(*match);
    // Both callers need this pair: the correction record still names the carried id, which is
    // about to leave the block.
    folded[id] = text_of(member(raw[*match], "id"));
  }
  // Replaced after the loop, because the loop walks the very list being assigned.
  carried = std::move(kept);
  return folded;
}

// Points the correction record's map from earlier alerts at the raw alerts
// that replaced folded carried ones.
void remap_folded(ReportJson& report, const std::map<std::string, std::string>& folded) {
  // merge_review calls this for each merged report, so a report without folded alerts or without a
  // correction record must pass through untouched.
  if (folded.empty()) return;
  const ReportJson* record = find_member(report, "manual_correction");
  if (record == nullptr || !record->is_object()) return;
  const ReportJson* listed = find_member(*record, "occurrence_mapping");
  if (listed == nullptr || !listed->is_object()) return;
  ReportJson* mapping = &member(member(report, "manual_correction"), "occurrence_mapping");
  for (auto& [parent, carried] : mapping->items()) {
    if (!carried.is_string()) continue;
    // With P mapped to C, and C folded into raw alert R, the entry becomes P to R, so a lookup by
    // the earlier id still ends at an alert in the block.
    const auto found = folded.find(carried.get<std::string>());
    if (found != folded.end()) carried = found->second;
  }
}

// Throws when the alert cannot be shown on its page and returns nothing otherwise. Alerts count
// pages from 1 and load_page from 0, hence the subtraction; the range check has to come first.
void check_alert_geometry(const pdf::Document& document, const ReportJson& alert) {
  const int page = checked_alert_page(alert, document.page_count());
  const pdf::Page loaded = document.load_page(page - 1);
  review_boxes(alert, loaded.width(), loaded.height());
}

// The pointer leads into `review` and must not be used after that tree is changed. Null means that
// no list of the block holds the id.
const ReportJson* find_alert(const ReportJson& review, const std::string& alert_id) {
  for (const ReportJson* alert : review_alerts(review)) {
    if (text_of(member(*alert, "id")) == alert_id) return alert;
  }
  return nullptr;
}

// Returns a reference into the tree, valid while `review` is unchanged, and throws when the output
// version is null.
const std::string& bound_output(const ReportJson& review) {
  return member(member(review, "binding"), "output").get_ref<const std::string&>();
}

}  // namespace

// Recursive because ReviewSession::decide holds it while calling record_decision, which locks it
// again; a plain mutex would deadlock there.
std::recursive_mutex& REPORT_LOCK() {
  static std::recursive_mutex lock;
  return lock;
}

// Gathers pointers, not copies, so the result must not outlive a change to `review`. Raw alerts
// are required and throw when absent, while the two other lists are optional because a block may
// have no carried alerts.
std::vector<const ReportJson*> review_alerts(const ReportJson& review) {
  std::vector<const ReportJson*> alerts;
  for (const ReportJson& alert : member(review, "raw_alerts")) alerts.push_back(&alert);
  for (const char* key : {"prior_confirmed_alerts", "correction_carried_alerts"}) {
    if (const ReportJson* list = find_member(review, key)) {
      for (const ReportJson& alert : *list) alerts.push_back(&alert);
    }
  }
  return alerts;
}

// ---------------------------------------------------------------- making a block

ReportJson make_review(const ResidualScanOutcome& residual, const ReportJson& evidence,
                       const std::optional<std::string>& source_version) {
  // Null when the outcome holds something other than a scan result. The block is then still built,
  // with a null output version and no alerts, and bound_block later refuses it.
  const ResidualScanResult* scan = std::get_if<ResidualScanResult>(&residual);
  ReportJson binding = ReportJson::object();
  binding["source"] = source_version ? ReportJson(*source_version) : ReportJson(nullptr);
  binding["output"] = scan != nullptr && scan->output_version ? ReportJson(*scan->output_version)
                                                              : ReportJson(nullptr);

  // Indices count as cleared only when the evidence reports a completed run; from a partial run
  // every alert stays unresolved.
  std::set<std::int64_t> cleared;
  const ReportJson* status = find_member(evidence, "status");
  if (status != nullptr && *status == "completed") {
    if (const ReportJson* listed = find_member(evidence, "cleared_indices")) {
      for (const ReportJson& index : *listed) {
        if (const auto i = index_of(index)) cleared.insert(*i);
      }
    }
  }
  // Points into `evidence`, so nothing is copied until an alert takes its row. When two rows state
  // the same index, the later one wins.
  std::map<std::int64_t, const ReportJson*> rows;
  if (const ReportJson* decisions = find_member(evidence, "decisions")) {
    for (const ReportJson& row : *decisions) {
      if (const auto i = index_of(member(row, "index"))) rows[*i] = &row;
    }
  }

  ReportJson alerts = ReportJson::array();
  std::map<std::string, std::int64_t> ordinals;
  // Must be a named object: `findings` is a reference and would otherwise refer to a temporary.
  const std::vector<ResidualFinding> none;
  const std::vector<ResidualFinding>& findings = scan != nullptr ? scan->findings : none;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const ResidualFinding& hit = findings[i];
    ReportJson boxes = ReportJson::array();
    for (const BBox& box : hit.bbox_parts)
      boxes.push_back(ReportJson::array({box.x0, box.y0, box.x1, box.y1}));
    const std::string extraction(to_string(hit.extraction));
    // The binding is part of the identity, so the same finding in another output gets another id.
    // The matched text goes in as a keyed digest, not as readable text.
    const ReportJson identity =
        ReportJson::array({binding, hit.page_number, boxes, hit.label, extraction,
                           json_text::keyed_digest(ReportJson(hit.text))});
    const std::string key = json_text::keyed_digest(identity);
    // Findings with equal identity are told apart by order: the first gets ordinal 0, the second
    // 1, and so their ids differ.
    const std::int64_t ordinal = ordinals[key]++;
    const auto raw_index = static_cast<std::int64_t>(i);
    const auto row = rows.find(raw_index);

    ReportJson alert = ReportJson::object();
    alert["id"] = json_text::keyed_digest(ReportJson::array({key, ordinal}));
    alert["raw_index"] = raw_index;
    // Findings count pages from 0 and alerts from 1, so a hit on page_number 0 is stored as page
    // 1. The identity above uses the unshifted number.
    alert["page"] = hit.page_number + 1;
    alert["category"] = hit.label;
    alert["bbox_parts"] = std::move(boxes);
    alert["extraction"] = extraction;
    alert["automatic_disposition"] = cleared.count(raw_index) ? AUTO_CLEARED : UNRESOLVED;
    // Without a row the evidence is an empty object rather than null, because proof_of throws on
    // anything but an object.
    alert["automatic_evidence"] = row != rows.end() ? *row->second : ReportJson::object();
    alerts.push_back(std::move(alert));
  }

  ReportJson review = ReportJson::object();
  review["schema"] = 1;
  // Moved only now, since the identity of each alert above was built from the binding.
  review["binding"] = std::move(binding);
  review["raw_alerts"] = std::move(alerts);
  review["prior_confirmed_alerts"] = ReportJson::array();
  review["events"] = ReportJson::array();
  review["history"] = ReportJson::array();
  return review;
}

// ---------------------------------------------------------------- correction lineage

void carry_correction_review(ReportJson& report, const ReportJson& previous,
                             const std::string& output_version) {
  ReportJson& review = member(report, "residual_review");
  const ReportJson& parent = member(previous, "residual_review");
  // The report must already hold a block made for the corrected file; its binding goes into the
  // new ids, so a mismatch is refused before anything is changed.
  const ReportJson& output = member(member(review, "binding"), "output");
  if (!output.is_string() || output.get_ref<const std::string&>() != output_version) {
    throw ValueError("Corrected review version mismatch.");
  }
  review["schema"] = 2;
  review["correction_carried_alerts"] = ReportJson::array();
  // The parent's state after all its events, not its automatic dispositions, decides what is
  // carried and how.
  const std::map<std::string, std::string> parent_state = dispositions(parent);

  std::set<std::string> corrected;
  if (const ReportJson* ids =
          find_member(member(report, "manual_correction"), "corrected_occurrence_ids")) {
    for (const ReportJson& id : *ids) {
      if (id.is_string()) corrected.insert(text_of(id));
    }
  }

  ReportJson mapping = ReportJson::object();
  const std::string timestamp = record_stamps::utc_now_text();
  const ReportJson binding = member(review, "binding");
  ReportJson carried = ReportJson::array();
  std::set<std::string> open;  // carried without a decision
  ReportJson events = member(review, "events");
  for (const ReportJson* alert : review_alerts(parent)) {
    const std::string parent_id = text_of(member(*alert, "id"));
    const std::string& state = parent_state.at(parent_id);
    // Alerts still cleared automatically are neither carried nor mapped, so a later lookup of
    // their id finds nothing.
    if (state == AUTO_CLEARED) continue;
    // Derived from the new binding and the parent's id, so the same alert carried through two
    // successive corrections has a different id in each output.
    const std::string id =
        json_text::keyed_digest(ReportJson::array({"manual_correction", binding, parent_id}));
    mapping[parent_id] = id;
    ReportJson copy = *alert;
    copy["id"] = id;
    // The copy starts unresolved whatever the parent's state was. A decided state is restored by
    // the event added below, which dispositions replays over this value.
    copy["automatic_disposition"] = UNRESOLVED;
    ReportJson origin = ReportJson::object();
    origin["binding"] = member(parent, "binding");
    origin["occurrence_id"] = parent_id;
    copy["correction_origin"] = std::move(origin);
    carried.push_back(std::move(copy));

    // Being listed as corrected outranks the earlier decision: a parent alert that was confirmed
    // and then corrected arrives as CORRECTED.
    const std::string carried_state = corrected.count(parent_id) ? std::string(CORRECTED) : state;
    if (carried_state == UNRESOLVED) {
      // No event is needed, since the copy is already unresolved. These ids are the ones that may
      // give way to a raw alert of the new scan.
      open.insert(id);
      continue;
    }
    ReportJson event = ReportJson::object();
    event["alert_id"] = id;
    event["disposition"] = carried_state;
    event["timestamp_utc"] = timestamp;
    event["inspected"] = true;
    event["operation"] = "carry_manual_correction";
    event["note"] = "";
    events.push_back(std::move(event));
  }
  // Must be stored before folding, because fold_open_carried reads and rewrites the list inside
  // the block.
  review["correction_carried_alerts"] = std::move(carried);
  review["events"] = std::move(events);
  const std::map<std::string, std::string> folded = fold_open_carried(review, open);
  // The mapping is still a local value here, so it is redirected directly instead of through
  // remap_folded, which works on the one stored in a report.
  for (auto& [parent_id, carried_id] : mapping.items()) {
    const auto found = folded.find(carried_id.get<std::string>());
    if (found != folded.end()) carried_id = found->second;
  }
  // The parent goes in whole, with its own history. continue_after_correction compares the digest
  // of this last entry with the session's snapshot, so trimming it would make that check fail.
  member(review, "history").push_back(parent);
  member(report, "manual_correction")["occurrence_mapping"] = std::move(mapping);
  refresh_summary(report);  // inserts into `report`: `review` is not used after this
}

// ---------------------------------------------------------------- dispositions and summary

std::map<std::string, std::string> dispositions(const ReportJson& review) {
  // Starts from the automatic dispositions and replays the events in stored order, so the last
  // applicable event wins. The order of "events" therefore carries meaning.
  std::map<std::string, std::string> current;
  for (const ReportJson* alert : review_alerts(review)) {
    current[text_of(member(*alert, "id"))] = text_of(member(*alert, "automatic_disposition"));
  }
  for (const ReportJson& event : member(review, "events")) {
    const std::string id = text_of(member(event, "alert_id"));
    const std::string disposition = text_of(member(event, "disposition"));
    const auto it = current.find(id);
    // An event may name an alert that is no longer in the block; it is passed over and must not
    // create an entry.
    if (it == current.end()) continue;
    // While an alert is cleared automatically, only a confirmation moves it. After that it follows
    // events like any other: cleared, then confirmed, then UNRESOLVED ends as unresolved.
    if (it->second == AUTO_CLEARED && disposition != CONFIRMED_RESIDUAL) continue;
    it->second = disposition;
  }
  return current;
}

ReportJson review_summary(const ReportJson& review) {
  const std::map<std::string, std::string> current = dispositions(review);
  auto count = [&](std::string_view disposition) {
    return std::count_if(current.begin(), current.end(),
                         [&](const auto& entry) { return entry.second == disposition; });
  };
  const ReportJson& raw = member(review, "raw_alerts");
  const auto auto_cleared = std::count_if(raw.begin(), raw.end(), [](const ReportJson& alert) {
    return text_of(member(alert, "automatic_disposition")) == AUTO_CLEARED;
  });
  // Counts from the raw automatic result and does not fall as decisions are made: 5 raw alerts
  // with 2 cleared give 3, even after all 3 are acknowledged. The counts below use the replayed
  // state and include prior and carried alerts.
  const auto blocking = static_cast<std::int64_t>(raw.size()) - auto_cleared;
  const auto acknowledged = count(ACKNOWLEDGED_FALSE_ALARM);
  const auto confirmed = count(CONFIRMED_RESIDUAL);
  const auto unresolved = count(UNRESOLVED);

  // The tests run from most to least severe, so one confirmed residual sets the status even when
  // other alerts are still unresolved.
  const char* status = "No unresolved residual alerts";
  if (confirmed >= 1) {
    status = "Confirmed residual \u2014 action required";
  } else if (unresolved >= 1) {
    status = "Manual Review Required";
  } else if (blocking >= 1 || acknowledged >= 1) {
    status = "Manual review completed";
  }
  ReportJson summary = ReportJson::object();
  summary["raw_alerts"] = raw.size();
  summary["auto_cleared"] = auto_cleared;
  summary["corrected"] = count(CORRECTED);
  summary["carried_review_alerts"] = list_size(review, "correction_carried_alerts");
  summary["automatically_blocking"] = blocking;
  summary["manually_acknowledged"] = acknowledged;
  summary["confirmed_residuals"] = confirmed;
  summary["unresolved"] = unresolved;
  summary["status"] = status;
  summary["prior_scan_alerts"] = list_size(review, "prior_confirmed_alerts");
  // Counts are stored as signed integers whatever the count's C++ type.
  for (auto& [key, value] : summary.items()) {
    if (value.is_number_unsigned()) value = static_cast<std::int64_t>(value.get<std::uint64_t>());
  }
  return summary;
}

ReportJson& refresh_summary(ReportJson& report) {
  const ReportJson* review = find_member(report, "residual_review");
  if (review == nullptr) return report;
  // Computed in full before the insertion below, since adding a key to `report` may move its
  // members and leave `review` dangling.
  ReportJson summary = review_summary(*review);
  report["residual_review_summary"] = std::move(summary);
  const ReportJson& stored = member(report, "residual_review_summary");
  // One confirmed or unresolved alert makes the product status FAIL. With neither, the automatic
  // preflight status is taken over as it is, so manual review cannot turn a failed preflight into
  // a pass.
  const bool blocked =
      member(stored, "confirmed_residuals") != 0 || member(stored, "unresolved") != 0;
  ReportJson product = blocked ? ReportJson("FAIL") : member(report, "preflight_status");
  report["product_preflight_status"] = std::move(product);
  return report;
}

// ---------------------------------------------------------------- merge on re-verification

ReportJson& merge_review(ReportJson& report, const ReportJson& previous) {
  const ReportJson* old_block = find_member(previous, "residual_review");
  if (old_block == nullptr || old_block->is_null() ||
      find_member(report, "residual_review") == nullptr ||
      member(report, "residual_review").is_null()) {
    return refresh_summary(report);
  }
  const ReportJson& old = *old_block;
  ReportJson& block =
      member(report, "residual_review");  // no insertion into `report` until the end

  // The new block continues the old history; the old block itself is added at the end, and only if
  // something changed.
  block["history"] = member(old, "history");
  const ReportJson new_binding = member(block, "binding");
  const ReportJson& old_binding = member(old, "binding");
  // Equality alone is not enough: two null versions compare equal but do not show that both scans
  // saw the same files.
  const bool same_binding = deep_equal(new_binding, old_binding) && every_value_set(new_binding);

  const ReportJson* old_carried = find_member(old, "correction_carried_alerts");
  std::map<std::string, std::string> folded;
  if (same_binding && old_carried != nullptr && !old_carried->empty()) {
    block["schema"] = 2;
    // A new scan does not produce carried alerts, so they are copied over before folding. Under
    // another binding they are left out, as their ids were derived from the old one.
    block["correction_carried_alerts"] = *old_carried;
    std::set<std::string> open;
    // This may also collect ids of raw and prior alerts, which does no harm because folding looks
    // up carried ids only.
    for (const auto& [id, state] : dispositions(old)) {
      if (state == UNRESOLVED) open.insert(id);
    }
    folded = fold_open_carried(block, open);
  }

  std::map<std::string, const ReportJson*> old_by_id;
  for (const ReportJson* alert : review_alerts(old))
    old_by_id[text_of(member(*alert, "id"))] = alert;

  // Ids whose earlier events still apply: carried alerts that stayed, and raw alerts whose id and
  // evidence both match the old ones. `current_ids` holds every raw and carried id in the new
  // block.
  std::set<std::string> stable;
  std::set<std::string> current_ids;
  if (const ReportJson* carried = find_member(block, "correction_carried_alerts")) {
    for (const ReportJson& alert : *carried) {
      stable.insert(text_of(member(alert, "id")));
      current_ids.insert(text_of(member(alert, "id")));
    }
  }
  for (const ReportJson& alert : member(block, "raw_alerts")) {
    const std::string id = text_of(member(alert, "id"));
    current_ids.insert(id);
    if (!same_binding) continue;
    const auto it = old_by_id.find(id);
    if (it != old_by_id.end() && deep_equal(proof_of(alert), proof_of(*it->second)))
      stable.insert(id);
  }

  std::set<std::string> confirmed;  // sorted: the order of "prior_confirmed_alerts"
  const ReportJson& new_output = member(new_binding, "output");
  // Confirmations depend on the output version alone, so they survive a change of source version,
  // while other decisions on raw alerts need the full binding to match.
  if (is_set(new_output) && deep_equal(new_output, member(old_binding, "output"))) {
    for (const auto& [id, state] : dispositions(old)) {
      if (state == CONFIRMED_RESIDUAL) confirmed.insert(id);
    }
    if (const ReportJson* prior = find_member(old, "prior_confirmed_alerts")) {
      for (const ReportJson& alert : *prior) confirmed.insert(text_of(member(alert, "id")));
    }
  }

  ReportJson prior = ReportJson::array();
  for (const std::string& id : confirmed) {
    // A confirmed alert that the new scan no longer reports is kept as a prior alert, so it still
    // blocks. The lookup cannot miss, because every confirmed id comes from an alert of the old
    // block.
    if (!current_ids.count(id)) prior.push_back(*old_by_id.at(id));
  }
  ReportJson events = ReportJson::array();
  for (const ReportJson& event : member(old, "events")) {
    const std::string id = text_of(member(event, "alert_id"));
    // Keeps the old order, which the replay depends on. A raw alert with changed evidence loses
    // its events and falls back to its automatic disposition, unless it was confirmed.
    if (stable.count(id) || confirmed.count(id)) events.push_back(event);
  }

  const ReportJson* old_prior = find_member(old, "prior_confirmed_alerts");
  // Compared before `prior` is moved into the block. An identical re-verification adds no history
  // entry, so repeating it does not make the report grow.
  const bool changed = !folded.empty() || !deep_equal(new_binding, old_binding) ||
                       !deep_equal(member(block, "raw_alerts"), member(old, "raw_alerts")) ||
                       !deep_equal(prior, old_prior != nullptr ? *old_prior : ReportJson::array());
  block["prior_confirmed_alerts"] = std::move(prior);
  block["events"] = std::move(events);
  if (changed) {
    ReportJson entry = ReportJson::object();
    // The old history was already taken over above; leaving it out of the entry keeps it from
    // being stored a second time, nested.
    for (auto it = old.cbegin(); it != old.cend(); ++it) {
      if (it.key() != "history") entry[it.key()] = it.value();
    }
    member(block, "history").push_back(std::move(entry));
  }
  // Runs after the last use of the references into `report`, and the summary comes last because it
  // counts the final lists and events.
  remap_folded(report, folded);
  return refresh_summary(report);
}

// ---------------------------------------------------------------- loading and regions

namespace {

// The block of a report whose review is bound to one scan of one output:
// none when the report holds no such block; KeyError for a block without a
// binding.
const ReportJson* bound_block(const ReportJson& report) {
  const ReportJson* review = find_member(report, "residual_review");
  if (review == nullptr || !review->is_object() || review->empty()) return nullptr;
  const ReportJson* schema = find_member(*review, "schema");
  // Schema 2 is what carry_correction_review and merge_review set when a block has carried alerts;
  // make_review writes 1.
  if (schema == nullptr || !schema->is_number_integer() || (*schema != 1 && *schema != 2)) {
    return nullptr;
  }
  if (!every_value_set(member(*review, "binding"))) return nullptr;  // KeyError without one
  return review;
}

}  // namespace

ReportJson load_review(const fs::path& output) {
  ReportJson report = json_text::parse_text(read_report_bytes(safety_report_path(output)));
  const ReportJson* review = bound_block(report);
  if (review == nullptr) throw ValueError(kNoBoundReview);
  // Checks the file on disk against the version the review is bound to, so decisions are not shown
  // for a different export.
  assert_version(output, text_of(member(member(*review, "binding"), "output")));
  // Recomputes the summary in memory, so callers do not depend on the stored one. Nothing is
  // written back.
  return refresh_summary(report);
}

// Looks at the report alone and does not compare the file with the bound version, so load_review
// can still throw after this returns true.
bool holds_bound_review(const fs::path& output) {
  try {
    return bound_block(json_text::parse_text(read_report_bytes(safety_report_path(output)))) !=
           nullptr;
  } catch (const std::exception&) {
    return false;  // no report, or none that can be read
  }
}

int checked_alert_page(const ReportJson& alert, int page_count) {
  const ReportJson& page = member(alert, "page");
  // A boolean is no number_integer in the tree, and a float is refused
  // rather than truncated.
  if (!page.is_number_integer() || page.get<std::int64_t>() < 1 ||
      page.get<std::int64_t>() > page_count) {
    throw ValueError("Residual page is unavailable.");
  }
  // Cannot overflow: the value was just checked to lie between 1 and `page_count`, which is an
  // int.
  return static_cast<int>(page.get<std::int64_t>());
}

const ReportJson& review_boxes(const ReportJson& alert, double width, double height) {
  const ReportJson& parts = member(alert, "bbox_parts");
  // A missing region gets its own message, because a recheck may supply it, whereas a malformed
  // one is reported as invalid.
  if (parts.is_null() || (parts.is_array() && parts.empty())) {
    throw ValueError("Exact residual region unavailable. Recheck before acknowledgement.");
  }
  if (!parts.is_array()) throw ValueError("Invalid residual region.");
  for (const ReportJson& box : parts) {
    if (!box.is_array() || box.size() != 4) throw ValueError("Invalid residual region.");
    double v[4];
    for (std::size_t k = 0; k < 4; ++k) {
      if (!box[k].is_number() || !std::isfinite(box[k].get<double>())) {
        throw ValueError("Invalid residual region.");
      }
      v[k] = box[k].get<double>();
    }
    // Requires a positive area inside the page. On a 600 by 800 page [10,10,10,20] is refused for
    // zero width and [590,0,601,20] for passing the right edge.
    if (!(0 <= v[0] && v[0] < v[2] && v[2] <= width && 0 <= v[1] && v[1] < v[3] &&
          v[3] <= height)) {
      throw ValueError("Residual region is outside the rendered page.");
    }
  }
  return parts;
}

// ---------------------------------------------------------------- one decision

ReportJson record_decision(const fs::path& output, const std::string& alert_id,
                           const std::string& disposition, bool inspected, std::string_view note) {
  // CORRECTED and AUTO_CLEARED are not accepted here: the first comes from a correction, the
  // second from the automatic evidence.
  if (disposition != CONFIRMED_RESIDUAL && disposition != ACKNOWLEDGED_FALSE_ALARM &&
      disposition != UNRESOLVED) {
    throw ValueError("Unknown review decision.");
  }
  if (!inspected) throw ValueError("Inspect this exact occurrence before recording a decision.");
  const std::string trimmed = text::to_utf8(text::strip(text::to_u32(note)));

  // Held from load to write; otherwise two decisions could start from the same report and the
  // later write would drop the earlier event.
  std::lock_guard lock(REPORT_LOCK());
  ReportJson report = load_review(output);
  {
    const ReportJson& review = member(report, "residual_review");
    const ReportJson* alert = find_alert(review, alert_id);
    if (alert == nullptr) throw ValueError("Occurrence does not belong to this export.");
    // Cannot miss, since find_alert and dispositions go through the same alert lists.
    const std::string current = dispositions(review).at(alert_id);
    if (current == AUTO_CLEARED || current == CORRECTED) {
      throw ValueError("Automatic evidence cannot be rewritten by manual review.");
    }
    // A confirmed alert has to pass through UNRESOLVED first, so reversing it takes two recorded
    // events.
    if (current == CONFIRMED_RESIDUAL && disposition == ACKNOWLEDGED_FALSE_ALARM) {
      throw ValueError("Reopen this confirmed occurrence before changing its decision.");
    }
    check_alert_geometry(pdf::Document::open(output), *alert);
    // Repeats the check made on loading, so a file replaced while the page was being examined is
    // noticed before the event is written.
    assert_version(output, bound_output(review));
  }
  ReportJson event = ReportJson::object();
  event["alert_id"] = alert_id;
  event["disposition"] = disposition;
  event["timestamp_utc"] = record_stamps::utc_now_text();
  event["inspected"] = true;
  event["note"] = trimmed;
  // Events are appended and not edited, so earlier decisions stay readable and the replay gives
  // this one the last word.
  member(member(report, "residual_review"), "events").push_back(std::move(event));
  refresh_summary(report);
  write_report(output, report);
  return report;
}

// ---------------------------------------------------------------- the session

std::string review_snapshot(const ReportJson& report) {
  // Covers the review block with its events and history, but not the summary or other parts of the
  // report, so changes there do not make a session stale.
  return json_text::digest(member(report, "residual_review"));
}

// Reads the report from disk again, so a decision written elsewhere since the snapshot was taken
// is detected here.
ReportJson current_review(fs::path output, std::string snapshot) {
  ReportJson report = load_review(output);
  if (review_snapshot(report) != snapshot) throw ValueError(kSnapshotChanged);
  return report;
}

// Each member is built from the one before it, so the class has to declare them in this order.
ReviewSession::ReviewSession(fs::path output)
    : output_(std::move(output)),
      report_(load_review(output_)),
      snapshot_(review_snapshot(report_)) {}

// The pointers lead into `report_` and become invalid when it is replaced by a decision, a
// finalize or a continuation.
std::vector<const ReportJson*> ReviewSession::alerts() const {
  const ReportJson& review = member(report_, "residual_review");
  const std::map<std::string, std::string> current = dispositions(review);
  std::vector<const ReportJson*> listed;
  for (const ReportJson* alert : review_alerts(review)) {
    if (current.at(text_of(member(*alert, "id"))) != AUTO_CLEARED) listed.push_back(alert);
  }
  return listed;
}

// An empty list is not complete, so finalize refuses a session that has nothing to inspect.
bool ReviewSession::complete() const {
  const std::vector<const ReportJson*> listed = alerts();
  return !listed.empty() && std::all_of(listed.begin(), listed.end(), [&](const ReportJson* alert) {
    return inspected.count(text_of(member(*alert, "id"))) > 0;
  });
}

ReportJson ReviewSession::current() const { return current_review(output_, snapshot_); }

void ReviewSession::visit(const std::string& alert_id) {
  // Called for its check alone: a visit counts only while the session still matches the report on
  // disk. The visit itself is kept in memory and not written.
  current();
  for (const ReportJson* alert : alerts()) {
    if (text_of(member(*alert, "id")) == alert_id) {
      inspected.insert(alert_id);
      return;
    }
  }
  throw ValueError("Unknown occurrence.");
}

void ReviewSession::decide(const std::string& alert_id, const std::string& disposition) {
  // Acknowledging is not offered here; it happens for all remaining alerts at once in finalize.
  if ((disposition != CONFIRMED_RESIDUAL && disposition != UNRESOLVED) ||
      !inspected.count(alert_id)) {
    throw ValueError("Inspect this occurrence before marking or reopening it.");
  }
  std::lock_guard lock(REPORT_LOCK());
  // Done under the lock, so the report cannot change through another locked writer between this
  // check and the write.
  current();
  ReportJson written = record_decision(output_, alert_id, disposition, /*inspected=*/true);
  // Computed before the members are assigned, so a failure here cannot leave the session with a
  // new report and an old snapshot.
  std::string snapshot = review_snapshot(written);
  report_ = std::move(written);
  snapshot_ = std::move(snapshot);
  // A decision may reopen an alert, so the session has to be finalized again.
  finalized_ = false;
}

ReportJson ReviewSession::finalize() {
  std::lock_guard lock(REPORT_LOCK());
  ReportJson fresh = current();
  if (!complete()) throw ValueError("Unvisited occurrences remain.");
  std::vector<std::string> open;
  {
    const ReportJson& review = member(fresh, "residual_review");
    const std::map<std::string, std::string> current = dispositions(review);
    const pdf::Document document = pdf::Document::open(output_);
    // `alerts` reads `report_` while the states come from `fresh`; the snapshot check showed both
    // blocks to be equal, so each id is found. Every listed alert is checked, including decided
    // ones, before any event is added.
    for (const ReportJson* alert : alerts()) {
      check_alert_geometry(document, *alert);
      const std::string id = text_of(member(*alert, "id"));
      // Only undecided alerts are acknowledged below. Confirmed ones stay confirmed, so a
      // finalized review can still end in FAIL.
      if (current.at(id) == UNRESOLVED) open.push_back(id);
    }
  }
  const std::string timestamp = record_stamps::utc_now_text();
  // This reference is not used after the loop, because refresh_summary may insert into `fresh` and
  // move its members.
  ReportJson& events = member(member(fresh, "residual_review"), "events");
  for (const std::string& id : open) {
    ReportJson event = ReportJson::object();
    event["alert_id"] = id;
    event["disposition"] = ACKNOWLEDGED_FALSE_ALARM;
    event["inspected"] = true;
    event["timestamp_utc"] = timestamp;
    event["note"] = "";
    event["operation"] = "complete_inspected_review";
    events.push_back(std::move(event));
  }
  assert_version(output_, bound_output(member(fresh, "residual_review")));
  refresh_summary(fresh);
  write_report(output_, fresh);
  std::string snapshot = review_snapshot(fresh);
  // The session changes only after the write succeeded, so a failed write leaves it as it was and
  // finalize can be called again.
  report_ = fresh;
  snapshot_ = std::move(snapshot);
  finalized_ = true;
  return fresh;
}

ReportJson ReviewSession::continue_after_correction(const ReviewResult& result) {
  // The parent's own review must still match on disk, as the correction is checked against this
  // session's snapshot.
  current();
  ReportJson corrected = load_review(result.output_path);
  const ReportJson* manual = find_member(corrected, "manual_correction");
  const ReportJson* parent_version =
      manual != nullptr ? find_member(*manual, "parent_output_version") : nullptr;
  const ReportJson& own_output =
      member(member(member(report_, "residual_review"), "binding"), "output");
  if (parent_version == nullptr || !deep_equal(*parent_version, own_output)) {
    throw ValueError("Correction belongs to another output.");
  }
  const ReportJson& history = member(member(corrected, "residual_review"), "history");
  // The last history entry is the parent block that the correction started from. A digest other
  // than the snapshot means it was made from a different state of the review.
  if (!history.is_array() || history.empty() || json_text::digest(history.back()) != snapshot_) {
    throw ValueError("Correction belongs to another review snapshot.");
  }
  // A copy, because `manual` points into `corrected`, which is moved away below while the mapping
  // is still to be returned.
  ReportJson mapping = member(*manual, "occurrence_mapping");
  std::set<std::string> visits;
  for (const std::string& id : inspected) {
    // Visits follow the alerts to their new ids: with A and B visited and only A mapped, to C, the
    // new set is {C}. New raw alerts without a mapped parent still have to be visited.
    if (const ReportJson* mapped = find_member(mapping, id)) visits.insert(text_of(*mapped));
  }
  std::string snapshot = review_snapshot(corrected);
  inspected = std::move(visits);
  output_ = result.output_path;
  report_ = std::move(corrected);
  snapshot_ = std::move(snapshot);
  finalized_ = false;
  return mapping;
}

void ReviewSession::continue_after_verification(const ReviewResult& result) {
  // The old snapshot is not compared here, since re-verification may rewrite the block; path and
  // binding are checked instead.
  ReportJson fresh = load_review(result.output_path);
  if (platform::canonical_path_text(result.output_path) != platform::canonical_path_text(output_) ||
      !deep_equal(member(member(fresh, "residual_review"), "binding"),
                  member(member(report_, "residual_review"), "binding"))) {
    throw ValueError("Verification belongs to another output.");
  }
  const std::map<std::string, std::string> current = dispositions(member(fresh, "residual_review"));
  const bool none_open = std::none_of(current.begin(), current.end(),
                                      [](const auto& entry) { return entry.second == UNRESOLVED; });
  std::string snapshot = review_snapshot(fresh);
  // Must precede the loop, because `alerts` lists from `report_` and would otherwise return the
  // old alerts.
  report_ = std::move(fresh);
  std::set<std::string> still_listed;
  for (const ReportJson* alert : alerts()) {
    const std::string id = text_of(member(*alert, "id"));
    // Visits to alerts that are gone are dropped, and alerts new to the list start unvisited.
    if (inspected.count(id)) still_listed.insert(id);
  }
  inspected = std::move(still_listed);
  snapshot_ = std::move(snapshot);
  // Follows from the states alone: the session counts as finalized when nothing is unresolved,
  // whether or not each alert was visited in it.
  finalized_ = none_open;
}

}  // namespace quorvel
