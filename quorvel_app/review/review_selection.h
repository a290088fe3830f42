// The review-decision model of one review window, independent of the GUI
// toolkit: what the user chose to paint (checkbox intent), what the user
// decided about each person finding of REVIEW confidence, the explicit
// authorizations of a document's plan with their audit trail, and the gates
// that stop an export before anything is written.
//
// A person finding is decided once per physical occurrence. Findings whose
// occurrence identity is equal (same document, source version, page,
// envelope, distinct parts and lineage) are aliases and share every choice,
// decision and authorization. Records outside this module see occurrences
// and documents only through opaque keyed digests (json_text::keyed_digest):
// no record here holds a finding's text or a path.
//
// Every operation that refuses does so before its first change: a refused
// authorization or gate leaves the selection, the review records and all
// files as they were.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "lexicons/name_matching.h"  // NameTargets
#include "records/detector.h"
#include "review/file_review.h"

namespace quorvel {

// ---------------------------------------------------------------- vocabulary

// The state of a person decision. The text of a state is its member name.
enum class PersonState { UNRESOLVED, CONFIRMED, DISMISSED, AUTHORIZED_FOR_VEZIZEION };
std::string_view to_string(PersonState state);
std::ostream& operator<<(std::ostream& os, PersonState state);

// The Greek label of every state, in declaration order.
extern const std::array<std::pair<PersonState, std::string_view>, 4> PERSON_REVIEW_LABELS;
std::string_view person_review_label(PersonState state);

// The one test for findings that need a person decision: a NAME or
// COMPANY_NAME finding of REVIEW confidence. Nothing else is looked at.
bool requires_person_review(const Finding& finding);

// The refusal of every review gate and authorization, with a fixed
// user-facing message, logged as it is; or with a message that quotes values
// of the document and, for the logs, the same message without them.
class ReviewRequiredError : public ValueError, public QuotesDocumentText {
 public:
  explicit ReviewRequiredError(const std::string& message)
      : ValueError(message), QuotesDocumentText(message) {}
  explicit ReviewRequiredError(const char* message) : ReviewRequiredError(std::string(message)) {}
  ReviewRequiredError(const std::string& message, std::string log_text)
      : ValueError(message), QuotesDocumentText(std::move(log_text)) {}
};

// The messages of the gates, byte for byte.
namespace review_messages {
inline constexpr const char* INVALID_DECISION = "Invalid PERSON review decision.";
inline constexpr const char* FINDING_SET_CHANGED =
    "The displayed finding set changed. Refresh review.";
inline constexpr const char* SELECTION_INCOMPLETE_REFRESH =
    "Review selection is incomplete. Refresh review.";
inline constexpr const char* SELECTION_INCOMPLETE_REANALYSE =
    "Review selection is incomplete. Re-analysis is required.";
inline constexpr const char* BINDINGS_CHANGED =
    "Review decisions or occurrence bindings changed. Refresh review.";
inline constexpr const char* DOCUMENT_SNAPSHOT_CHANGED =
    "The document review snapshot changed. Refresh review.";
inline constexpr const char* UNBOUND_GEOMETRY =
    "PERSON REVIEW: απαιτείται έγκυρη γεωμετρία και επαλήθευση πηγής.";
inline constexpr const char* INVALID_GEOMETRY = "PERSON REVIEW: μη έγκυρη γεωμετρία.";
inline constexpr const char* INVALID_PAGE = "PERSON REVIEW: μη έγκυρη σελίδα.";
inline constexpr const char* INVALID_REGION = "PERSON REVIEW: μη έγκυρη περιοχή στη σελίδα.";
inline constexpr const char* CATEGORIES_CHANGED =
    "The analysis category snapshot changed. Re-analysis is required.";
inline constexpr const char* UNVERIFIED_VISIBILITY =
    "Η εξαγωγή αποκλείστηκε: μη επαληθευμένη ορατότητα ευρημάτων.";
inline constexpr const char* MISSING_GEOMETRY =
    "Η εξαγωγή αποκλείστηκε: λείπει η γεωμετρία ευρημάτων (no_bbox).";
inline constexpr const char* UNPAINTABLE_AUTHORIZATION =
    "Authorized vezizeion occurrences must have paintable targets.";
inline constexpr const char* UNRESOLVED_GEOMETRY =
    "Η εξαγωγή αποκλείστηκε: ανεπίλυτη γεωμετρία ευρημάτων.";
// MISSING_GEOMETRY, then each finding without a place by its category, its
// page (counted from 1) and its text as found (the first five, then how many
// more), then what the user can do: untick it in the list of findings, and
// draw its region in the visual confirmation to hide it all the same.
std::string missing_geometry_text(std::span<const Finding* const> unplaced);
// The same refusal as the logs keep it: each finding by its category and
// page alone, never its text.
std::string missing_geometry_log_text(std::span<const Finding* const> unplaced);
// Whether `message` is one that missing_geometry_text wrote.
bool names_missing_geometry(std::string_view message);
// "PERSON REVIEW: <unresolved> χρειάζονται έλεγχο, <disagreements> ασυμφωνίες ..."
std::string person_review_counts(std::size_t unresolved, std::size_t disagreements);
}  // namespace review_messages

// The description of the person occurrences that one explicit authorization
// covers: opaque digests only, never a text, a page, a box or a path.
struct VezizeionPlanSnapshot {
  std::string document_id;
  std::optional<std::string> source_version;
  std::string finding_set_id;
  // (decision id, its occurrence bindings sorted), sorted by decision id.
  std::vector<std::pair<std::string, std::vector<std::string>>> occurrences;

  // The number of occurrences (aliases count once).
  std::size_t count() const { return occurrences.size(); }
  bool operator==(const VezizeionPlanSnapshot&) const = default;
};

// The document id: keyed digest of [canonical path text, source version or
// null]. One file under two names (relative, through a link) gives one id.
std::string document_id(const FileReview& review);

// ---------------------------------------------------------------- occurrences

// The exact physical identity of a person finding.
struct OccurrenceIdentity {
  std::string document;        // canonical path text
  std::string source_version;  // the review's
  int page = 0;
  BBox envelope;
  std::vector<BBox> parts;  // distinct, sorted by x0, y0, x1, y1
  // The lineage key: `logical` alone for a NAME finding, the pair
  // (lineage type, `logical`) for any other type.
  FindingType lineage_type = FindingType::NAME;
  std::string logical;  // normalize_word of the lineage text
  bool operator==(const OccurrenceIdentity&) const = default;
};

// The identity of an eligible finding, or nothing: a finding that needs no
// person review, is not bound to the review's non-empty source version, is
// not VISIBLE, lies on a negative page, has a box that is not finite or not
// 0 <= x0 < x1, 0 <= y0 < y1, a part outside its envelope, a lineage of
// another type, or a lineage text that normalize_word empties.
std::optional<OccurrenceIdentity> person_occurrence_identity(const FileReview& review,
                                                             const Finding& finding);

// The decision id: keyed digest of ["person-occurrence-v2", identity] for a
// finding with an identity, else of its legacy identity [canonical path,
// review source version, finding source version, page, geometry, lineage].
// Aliases share one; a legacy id never equals an occurrence id.
std::string decision_id(const FileReview& review, const Finding& finding);

// The occurrence binding: keyed digest of [decision id, text, ocr_only,
// visibility, source version or null]. Changes with any of them.
std::string authorization_binding(const FileReview& review, const Finding& finding);

// Keyed digest of the sorted elements [binding, source, association context
// or null, confidence] of every finding: order-free, counts duplicates.
std::string finding_set_id(const FileReview& review);

// Decision id -> indices of the findings that need person review, keys in
// order of their first finding.
using PersonOccurrences = std::vector<std::pair<std::string, std::vector<std::size_t>>>;
PersonOccurrences person_occurrences(const FileReview& review);

// ---------------------------------------------------------------- selection keys

// The key of a checkbox choice. Person form: the occurrence identity.
struct PersonSelectionKey {
  OccurrenceIdentity identity;
};
// The physical part of a legacy key for a finding with geometry: (page,
// bbox_parts or bbox, the finding's version or else the review's).
struct PhysicalIdentity {
  int page = 0;
  OccurrenceGeometry geometry;
  std::optional<std::string> source_version;
};
// Legacy form: (the review's path as given, physical identity or the
// finding's occurrence_key when it has no geometry, the lineage).
struct LegacySelectionKey {
  std::string path;
  std::variant<PhysicalIdentity, OccurrenceKey> physical;
  SelectionIdentity logical;
};
using SelectionKey = std::variant<PersonSelectionKey, LegacySelectionKey>;

// Element by element, numbers by exact value: -0.0 equals 0.0 and a NaN
// equals a NaN (a coordinate compared with itself).
struct SelectionKeyEqual {
  bool operator()(const SelectionKey& a, const SelectionKey& b) const;
};
struct SelectionKeyHash {
  std::size_t operator()(const SelectionKey& key) const;
};
template <class T>
using SelectionKeyMap = std::unordered_map<SelectionKey, T, SelectionKeyHash, SelectionKeyEqual>;

// ---------------------------------------------------------------- the selection

// Explicit selection intent for one document-review session. Held by
// std::shared_ptr (apply() attaches the selection itself to a review); the
// copy constructor makes a deep copy that keeps the session id.
class ReviewSelection : public std::enable_shared_from_this<ReviewSelection> {
 public:
  // The last bulk choice; none until the first.
  std::optional<bool> bulk;
  // The explicit choice of each occurrence chosen since the last bulk choice.
  SelectionKeyMap<bool> overrides;
  // Counter of choices, raised by every choose_all and choose.
  std::int64_t revision = 0;
  // `revision` after the last choose_all.
  std::int64_t bulk_revision = 0;
  // `revision` after the last choose of each key; never removed.
  SelectionKeyMap<std::int64_t> revisions;
  // Decision id -> UNRESOLVED, CONFIRMED or DISMISSED.
  std::map<std::string, PersonState> person_decisions;
  // Decision id -> authorization record (document_id, source_version,
  // bindings, timestamp, session_id).
  std::map<std::string, nlohmann::ordered_json> person_authorizations;
  // One batch record per authorization, in order; only ever appended.
  std::vector<nlohmann::ordered_json> authorization_batches;
  // 32 hex characters of a random version-4 UUID.
  std::string session_id;

  ReviewSelection();

  // Decision ids read no selection state.
  static std::string decision_id(const FileReview& review, const Finding& finding) {
    return quorvel::decision_id(review, finding);
  }

  // The state of a finding: an explicit CONFIRMED or DISMISSED decision
  // wins; else AUTHORIZED_FOR_VEZIZEION while an authorization record of
  // this document and source version covers the finding's current binding
  // and the finding has an identity; else UNRESOLVED.
  PersonState person_state(const FileReview& review, const Finding& finding) const;

  // The unresolved person occurrences among `displayed`, each of which must
  // be one of review.findings (the same object). ReviewRequiredError
  // FINDING_SET_CHANGED otherwise. Changes nothing.
  VezizeionPlanSnapshot vezizeion_plan_snapshot(
      const FileReview& review, std::span<const std::shared_ptr<const Finding>> displayed) const;

  // The plan of every unresolved occurrence with an identity, that the user
  // did not untick (unticked_by_user), whose boxes lie
  // inside its page of the source (page sizes read under ENGINE_LOCK, each
  // page once; the file is opened only when there is a candidate). A file
  // the engine cannot read gives a plan without occurrences.
  VezizeionPlanSnapshot document_vezizeion_plan_snapshot(const FileReview& review) const;

  // Authorizes `snapshot` when a fresh document snapshot equals it
  // (ReviewRequiredError DOCUMENT_SNAPSHOT_CHANGED otherwise); the batch
  // record then gets "scope": "document" last.
  int authorize_document_vezizeion_plan(FileReview& review, const VezizeionPlanSnapshot& snapshot);

  // Checks, before any change: parallel lists, the snapshot's document,
  // version and finding set, every occurrence still present, unresolved and
  // bound, the source unchanged (SourceChangedError) and the occurrences'
  // page geometry. Then writes one authorization record per occurrence and
  // one batch record (one timestamp), checks the covered findings and
  // returns the count; 0 without any change for an empty snapshot.
  int authorize_vezizeion_plan(FileReview& review, const VezizeionPlanSnapshot& snapshot);

  // Records UNRESOLVED, CONFIRMED or DISMISSED for the finding's occurrence
  // and for every person finding of its value at its place and of a piece
  // of it there (decision_reach), sets their checks (on for CONFIRMED
  // only), withdraws their authorizations and applies. ValueError
  // INVALID_DECISION, before any change, for a finding that needs no person
  // review or another state.
  void resolve_person(FileReview& review, const Finding& finding, PersonState state);

  // The audit record of the safety report: source_version, this document's
  // batch records, and one {id, page (1-based), category, state} per finding
  // that needs person review, in finding order.
  nlohmann::ordered_json audit(const FileReview& review) const;

  static SelectionKey key(const FileReview& review, const Finding& finding);
  void choose_all(bool value);
  // Records the choice for the finding and for every finding of its value
  // at its place and of a piece of it there (decision_reach), under one
  // revision.
  void choose(const FileReview& review, const Finding& finding, bool value);
  // Whether the user unticked the finding's row: its own explicit choice
  // since the last bulk choice is false, or it has none and a finding of
  // its value at its place has (a reading that came after the choice).
  bool unticked_by_user(const FileReview& review, const Finding& finding) const;
  // Records DISMISSED for every unresolved finding that needs person review
  // and that the user unticked (unticked_by_user): the exception of an
  // export that authorises every other candidate of the document.
  void dismiss_unticked(FileReview& review);
  // The revision of the latest choice that governs the finding; 0 for none.
  std::int64_t version(const FileReview& review, const Finding& finding) const;
  // The choice that governs the finding of key `key`: its override, else the
  // bulk choice; none when the user made neither.
  std::optional<bool> choice(const SelectionKey& key) const;

  // Attaches this selection to `review` and rewrites its checks in place
  // from the intent: the override of the finding's key, else the bulk
  // choice, else the check as it is. Walks the common length of the two
  // lists and never changes the length of `checked`: lists out of line stay
  // so, and the gates refuse them. Every key is computed before the first
  // check is written. The selection must be held by a std::shared_ptr.
  void apply(FileReview& review);
};

// The owner's selection, made in `slot` on first use.
std::shared_ptr<ReviewSelection> selection_for(std::shared_ptr<ReviewSelection>& slot);

// ---------------------------------------------------------------- export gates

// No export of the document while a finding that needs person review is
// undecided, disagrees with its check, or is not bound to the analysed
// source with well-formed boxes. ReviewRequiredError; changes nothing.
void validate_person_review(const FileReview& review);

// Every finding that needs person review lies on an existing page of the
// source with its boxes inside that page, or (without `require_paintable`,
// and never for an authorized occurrence) is proven by the clip test to
// render nothing. ENGINE_LOCK is held from open to close.
void validate_person_geometry(const FileReview& review, bool require_paintable = false);

struct PaintTarget;  // export/confirmed_export.h

// How the batch gate resolves the paint targets of one review; empty:
// resolve_targets with its defaults, as the export resolves them.
using BatchTargetResolution = std::function<std::vector<PaintTarget>(
    const std::filesystem::path& input_path, const std::vector<Finding>& targets,
    const DetectionOptions& options, const std::optional<NameTargets>& name_targets)>;

// Validates every source and target before any file in the batch is
// written: per review in order, categories, source, person decisions,
// person geometry, then the paint targets resolved as the export will
// resolve them. The first failure raises.
void validate_review_batch(std::span<const FileReview> reviews,
                           const std::optional<DetectionOptions>& options,
                           const std::optional<NameTargets>& name_targets = std::nullopt,
                           const BatchTargetResolution& resolution = {});

}  // namespace quorvel
