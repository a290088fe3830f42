/*
 * Holds what the user chose for each finding of a reviewed document and works out which person
 * findings are settled, dismissed or authorized. A finding is reduced to a digest or a selection
 * key built from path, source version, page, geometry and text, so a choice is found again by
 * content and not by list position. Choices go into overrides, decisions and authorization
 * records, and apply then writes the resulting ticks into the review. Authorizing takes two steps:
 * a snapshot of the unresolved findings is taken, and it is accepted later only if the document
 * still yields the same digests. State is derived on each query from the stored records, so a
 * changed finding falls back to UNRESOLVED without any cleanup.
 */
#include "review/review_selection.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <mutex>
#include <set>
#include <unordered_set>

#include "base/count_words.h"
#include "base/json_text.h"
#include "base/platform.h"
#include "base/record_stamps.h"
#include "pdf/engine_lock.h"
#include "records/detector_keys.h"
#include "review/page_sizes.h"
#include "review/printed_values.h"
#include "review/review_document.h"

namespace quorvel {

using nlohmann::json;
using nlohmann::ordered_json;
using review_detail::bound_box;
using review_detail::decision_id_of;
using review_detail::document_of;
using review_detail::ReviewDocument;
using review_detail::state_of;

// ---------------------------------------------------------------- vocabulary

namespace {

// Indexed by the numeric value of PersonState, so the order must follow the enum. These texts are
// also written into authorization batches and the audit.
constexpr std::array<std::string_view, 4> kStateNames = {"UNRESOLVED", "CONFIRMED", "DISMISSED",
                                                         "AUTHORIZED_FOR_VEZIZEION"};

}  // namespace

std::string_view to_string(PersonState state) {
  return kStateNames[static_cast<std::size_t>(state)];
}

std::ostream& operator<<(std::ostream& os, PersonState state) { return os << to_string(state); }

// person_review_label picks an entry by position and does not look at its first member, so the
// entries must stay in enum order.
const std::array<std::pair<PersonState, std::string_view>, 4> PERSON_REVIEW_LABELS = {{
    {PersonState::UNRESOLVED, "Χρειάζεται έλεγχο"},
    {PersonState::CONFIRMED, "Επιβεβαιωμένο για απόκρυψη"},
    {PersonState::DISMISSED, "Απορρίφθηκε — χωρίς απόκρυψη"},
    {PersonState::AUTHORIZED_FOR_VEZIZEION, "Εγκεκριμένο για απόκρυψη — παραμένει REVIEW"},
}};

std::string_view person_review_label(PersonState state) {
  return PERSON_REVIEW_LABELS[static_cast<std::size_t>(state)].second;
}

// The gate for person decisions: a name or company name counts only while its confidence is
// REVIEW. Other findings are governed by their tick alone.
bool requires_person_review(const Finding& finding) {
  return (finding.type == FindingType::NAME || finding.type == FindingType::COMPANY_NAME) &&
         finding.confidence() == Confidence::REVIEW;
}

std::string review_messages::person_review_counts(std::size_t unresolved,
                                                  std::size_t disagreements) {
  return "PERSON REVIEW: " +
         counted(static_cast<long long>(unresolved), count_words::PERSONS_TO_CHECK) + ", " +
         counted(static_cast<long long>(disagreements), count_words::SELECTION_DISAGREEMENTS) +
         ". Εγκρίνετε την απόκρυψη, επιβεβαιώστε ή απορρίψτε τις "
         "εμφανίσεις και ελέγξτε τις επιλογές πριν την εξαγωγή.";
}

namespace {

// Lists at most five findings and sums up the rest: with 7 unplaced, five are named and " και 2
// ακόμη" follows. The text must begin with MISSING_GEOMETRY, because names_missing_geometry
// recognises the message by that prefix. With quoted false the finding's own text is left out,
// which is the form used for the log.
std::string missing_geometry_message(std::span<const Finding* const> unplaced, bool quoted) {
  constexpr std::size_t kNamed = 5;
  std::string out = review_messages::MISSING_GEOMETRY;
  out += " Χωρίς θέση στη σελίδα:";
  for (std::size_t i = 0; i < unplaced.size() && i < kNamed; ++i) {
    const Finding& f = *unplaced[i];
    out += i == 0 ? " " : "; ";
    // Page numbers count from zero inside the program, so page_number 0 is shown as page 1.
    out += std::string(finding_type_label(f.type)) + ", σελίδα " +
           std::to_string(f.page_number + 1);
    if (quoted) out += ": «" + f.text + "»";
  }
  if (unplaced.size() > kNamed) {
    out += " και " + std::to_string(unplaced.size() - kNamed) + " ακόμη";
  }
  out += unplaced.size() == 1
             ? ". Αποεπιλέξτε το εύρημα στη λίστα ευρημάτων· για να καλυφθεί η τιμή, σχεδιάστε "
               "την περιοχή της στην οπτική επιβεβαίωση."
             : ". Αποεπιλέξτε τα ευρήματα στη λίστα ευρημάτων· για να καλυφθούν οι τιμές, "
               "σχεδιάστε τις περιοχές τους στην οπτική επιβεβαίωση.";
  return out;
}

}  // namespace

std::string review_messages::missing_geometry_text(std::span<const Finding* const> unplaced) {
  return missing_geometry_message(unplaced, true);
}

std::string review_messages::missing_geometry_log_text(std::span<const Finding* const> unplaced) {
  return missing_geometry_message(unplaced, false);
}

bool review_messages::names_missing_geometry(std::string_view message) {
  return message.starts_with(MISSING_GEOMETRY);
}

// ---------------------------------------------------------------- digests

namespace {

// Part of the digest input for findings with a full identity. A different tag gives each of them a
// new id, and decisions stored under the old ids would no longer be found.
constexpr const char* kOccurrenceTag = "person-occurrence-v2";

// An absent text becomes null and an empty one stays "", so the two lead to different digest
// input.
json optional_text(const std::optional<std::string>& text) {
  return text ? json(*text) : json(nullptr);
}

json box_json(const BBox& b) { return json::array({b.x0, b.y0, b.x1, b.y1}); }

json boxes_json(const std::vector<BBox>& boxes) {
  json out = json::array();
  for (const BBox& b : boxes) out.push_back(box_json(b));
  return out;
}

// Edges are inclusive: a part that equals the envelope lies inside it.
bool inside(const BBox& part, const BBox& envelope) {
  return envelope.x0 <= part.x0 && envelope.y0 <= part.y0 && part.x1 <= envelope.x1 &&
         part.y1 <= envelope.y1;
}

// The bbox, then every part; the bbox is absent in the first slot when the
// finding has none.
std::vector<std::optional<BBox>> boxes_of(const Finding& finding) {
  std::vector<std::optional<BBox>> boxes{finding.bbox};
  boxes.insert(boxes.end(), finding.bbox_parts.begin(), finding.bbox_parts.end());
  return boxes;
}

// Builds the strict identity of a person finding, or nothing if any condition fails. Callers treat
// nothing as a normal result: ids and keys fall back to the legacy form, but state_of and
// authorize_vezizeion_plan then refuse authorization. Loosening a condition here therefore widens
// what can be authorized.
std::optional<OccurrenceIdentity> identity_of(const ReviewDocument& doc, const Finding& finding) {
  const FileReview& review = doc.review;
  if (!requires_person_review(finding)) return std::nullopt;
  // The finding must carry the same non-empty source version as the review. A finding without a
  // version compares unequal to a review that has one and is refused too.
  if (!review.source_version || review.source_version->empty() ||
      finding.source_version != review.source_version) {
    return std::nullopt;
  }
  if (finding.visibility != Visibility::VISIBLE || finding.page_number < 0) return std::nullopt;
  // The first slot is the finding's bbox, so once this loop has passed, dereferencing finding.bbox
  // below is valid and each coordinate is finite.
  for (const std::optional<BBox>& box : boxes_of(finding)) {
    if (!box || !bound_box(*box)) return std::nullopt;
  }
  // Without parts the envelope stands in as the single part, so a finding with no parts and one
  // whose only part equals its bbox get the same geometry.
  std::vector<BBox> parts =
      finding.bbox_parts.empty() ? std::vector<BBox>{*finding.bbox} : finding.bbox_parts;
  auto order = [](const BBox& a, const BBox& b) {
    return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
  };
  // Sorting makes the identity independent of the order in which parts were read. It must come
  // before unique, which removes only neighbouring duplicates: parts A, B, A become A, A, B and
  // then A, B.
  std::sort(parts.begin(), parts.end(), order);
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
  for (const BBox& part : parts) {
    if (!inside(part, *finding.bbox)) return std::nullopt;
  }
  const SelectionIdentity& lineage = finding.selection_identity;
  if (lineage.type != finding.type) return std::nullopt;
  // The identity holds the normalized text, so spellings that normalize_word maps to one form
  // share an id. Text that normalizes to nothing cannot identify an occurrence.
  std::string logical = normalize_word(std::string_view(lineage.text));
  if (logical.empty()) return std::nullopt;
  return OccurrenceIdentity{doc.path_text,     *review.source_version, finding.page_number,
                            *finding.bbox,     std::move(parts),       finding.type,
                            std::move(logical)};
}

// Positions and nesting are part of the digest input, so reordering the elements changes the ids.
// A NAME is written as its bare text and other types as a [type, text] pair, which keeps a company
// apart from a person with the same text.
json identity_json(const OccurrenceIdentity& id) {
  const json lineage = id.lineage_type == FindingType::NAME
                           ? json(id.logical)
                           : json::array({std::string(to_string(id.lineage_type)), id.logical});
  return json::array({id.document, id.source_version, id.page, box_json(id.envelope),
                      boxes_json(id.parts), lineage});
}

// Fallback for findings that identity_of refuses. It checks nothing and takes the values as they
// are: parts in their stored order, otherwise the bbox, otherwise null, and the text without
// normalization. Two findings without geometry that have the same page, versions, type and text
// therefore share one id.
json legacy_identity_json(const ReviewDocument& doc, const Finding& finding) {
  json geometry = nullptr;
  if (!finding.bbox_parts.empty()) {
    geometry = boxes_json(finding.bbox_parts);
  } else if (finding.bbox) {
    geometry = box_json(*finding.bbox);
  }
  const SelectionIdentity& lineage = finding.selection_identity;
  return json::array({doc.path_text, optional_text(doc.review.source_version),
                      optional_text(finding.source_version), finding.page_number, geometry,
                      json::array({std::string(to_string(lineage.type)), lineage.text})});
}

}  // namespace

bool review_detail::finite_box(const BBox& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

// The strict comparisons demand a real area: a box from x 10 to x 10 is refused, as is one that
// starts at a negative coordinate.
bool review_detail::bound_box(const BBox& b) {
  return finite_box(b) && 0 <= b.x0 && b.x0 < b.x1 && 0 <= b.y0 && b.y0 < b.y1;
}

namespace {

// The box may touch the limits but must have an area. A NaN coordinate makes a comparison false,
// so such a box is not within anything.
bool within(const BBox& b, double x0, double y0, double x1, double y1) {
  return x0 <= b.x0 && b.x0 < b.x1 && b.x1 <= x1 && y0 <= b.y0 && b.y0 < b.y1 && b.y1 <= y1;
}

}  // namespace

// The bbox is required even if parts exist, and one part beyond the limits is enough to fail the
// whole finding.
bool review_detail::boxes_within(const Finding& finding, double x0, double y0, double x1,
                                 double y1) {
  if (!finding.bbox || !within(*finding.bbox, x0, y0, x1, y1)) return false;
  for (const BBox& b : finding.bbox_parts) {
    if (!within(b, x0, y0, x1, y1)) return false;
  }
  return true;
}

// Computes the canonical path once. Code that loops over findings builds this document first and
// passes it on, so the path is not worked out again for each finding.
ReviewDocument review_detail::document_of(const FileReview& review) {
  return {review, platform::canonical_path_text(review.path)};
}

// The two inputs cannot coincide: the strict form is a two-element array that starts with the tag,
// the legacy form an array of six elements. A finding that gains or loses its strict identity gets
// a different id, so a decision stored under the former id no longer applies to it.
std::string review_detail::decision_id_of(const ReviewDocument& doc, const Finding& finding) {
  if (std::optional<OccurrenceIdentity> id = identity_of(doc, finding)) {
    return json_text::keyed_digest(json::array({kOccurrenceTag, identity_json(*id)}));
  }
  return json_text::keyed_digest(legacy_identity_json(doc, finding));
}

namespace {

// Adds to the id what the identity leaves out or smooths over: the exact text, the OCR flag, the
// visibility and the finding's own version. Findings may share an id and still differ in binding,
// and an authorization holds only for the bindings it lists.
std::string binding_of(const Finding& finding, const std::string& id) {
  return json_text::keyed_digest(
      json::array({id, finding.text, finding.ocr_only, std::string(to_string(finding.visibility)),
                   optional_text(finding.source_version)}));
}

std::string binding_of(const ReviewDocument& doc, const Finding& finding) {
  return binding_of(finding, decision_id_of(doc, finding));
}

std::string document_id_of(const ReviewDocument& doc) {
  return json_text::keyed_digest(
      json::array({doc.path_text, optional_text(doc.review.source_version)}));
}

// Digest of all findings as a set: sorting removes the influence of list order, while duplicates
// stay and so still count. A change of source, association context or confidence also changes it,
// even where the binding stays the same.
std::string finding_set_id_of(const ReviewDocument& doc) {
  std::vector<std::string> elements;
  elements.reserve(doc.review.findings.size());
  for (const auto& finding : doc.review.findings) {
    const Finding& f = *finding;
    elements.push_back(json_text::keyed_digest(
        json::array({binding_of(doc, f), f.source, optional_text(f.association_context),
                     std::string(to_string(f.confidence()))})));
  }
  std::sort(elements.begin(), elements.end());
  return json_text::keyed_digest(json(elements));
}

}  // namespace

std::string document_id(const FileReview& review) { return document_id_of(document_of(review)); }

std::optional<OccurrenceIdentity> person_occurrence_identity(const FileReview& review,
                                                             const Finding& finding) {
  return identity_of(document_of(review), finding);
}

std::string decision_id(const FileReview& review, const Finding& finding) {
  return decision_id_of(document_of(review), finding);
}

std::string authorization_binding(const FileReview& review, const Finding& finding) {
  return binding_of(document_of(review), finding);
}

std::string finding_set_id(const FileReview& review) {
  return finding_set_id_of(document_of(review));
}

// Groups person findings by decision id. Groups appear in the order of their first finding, and
// the numbers are indexes into review.findings, so they hold only while that list is unchanged.
// For ids A, B, A at positions 0, 1, 2 the result is A with 0 and 2, then B with 1.
PersonOccurrences person_occurrences(const FileReview& review) {
  const ReviewDocument doc = document_of(review);
  PersonOccurrences out;
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    const Finding& f = *review.findings[i];
    if (!requires_person_review(f)) continue;
    std::string id = decision_id_of(doc, f);
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == id; });
    if (it == out.end()) {
      out.emplace_back(std::move(id), std::vector<std::size_t>{i});
    } else {
      it->second.push_back(i);
    }
  }
  return out;
}

// ---------------------------------------------------------------- selection keys

namespace {

// NaN counts as equal to NaN here. With plain equality a key holding NaN would not match itself,
// so its override could never be found again and each new choice would add another entry.
bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool same_box(const BBox& a, const BBox& b) {
  return same_number(a.x0, b.x0) && same_number(a.y0, b.y0) && same_number(a.x1, b.x1) &&
         same_number(a.y1, b.y1);
}

// Different alternatives are different geometry, even a single box against a list holding only
// that box. The final true is reached when both sides hold neither a box nor a list.
bool same_geometry(const OccurrenceGeometry& a, const OccurrenceGeometry& b) {
  if (a.index() != b.index()) return false;
  if (const auto* box = std::get_if<BBox>(&a)) return same_box(*box, std::get<BBox>(b));
  if (const auto* parts = std::get_if<std::vector<BBox>>(&a)) {
    const auto& other = std::get<std::vector<BBox>>(b);
    return std::equal(parts->begin(), parts->end(), other.begin(), other.end(), same_box);
  }
  return true;
}

// Must agree with same_number: all NaN values share one hash, and so do both zeros, since values
// that compare equal have to land in the same bucket.
std::size_t number_hash(double v) {
  if (std::isnan(v)) return 0x7ff8;
  if (v == 0) return 0;  // -0.0 and 0.0
  return std::hash<double>{}(v);
}

void hash_box(std::size_t& seed, const BBox& b) {
  for (double v : {b.x0, b.y0, b.x1, b.y1}) detector_hash::combine(seed, number_hash(v));
}

void hash_geometry(std::size_t& seed, const OccurrenceGeometry& g) {
  detector_hash::combine(seed, g.index());
  if (const auto* box = std::get_if<BBox>(&g)) hash_box(seed, *box);
  if (const auto* parts = std::get_if<std::vector<BBox>>(&g)) {
    for (const BBox& b : *parts) hash_box(seed, b);
  }
}

}  // namespace

// The index checks come before std::get, which throws on the wrong alternative. Identities built
// by identity_of hold only finite coordinates, so the person branch needs no NaN handling, while
// the legacy branch goes through same_geometry.
bool SelectionKeyEqual::operator()(const SelectionKey& a, const SelectionKey& b) const {
  if (a.index() != b.index()) return false;
  if (const auto* person = std::get_if<PersonSelectionKey>(&a)) {
    return person->identity == std::get<PersonSelectionKey>(b).identity;
  }
  const auto& x = std::get<LegacySelectionKey>(a);
  const auto& y = std::get<LegacySelectionKey>(b);
  if (x.path != y.path || !(x.logical == y.logical) || x.physical.index() != y.physical.index()) {
    return false;
  }
  if (const auto* p = std::get_if<PhysicalIdentity>(&x.physical)) {
    const auto& q = std::get<PhysicalIdentity>(y.physical);
    return p->page == q.page && p->source_version == q.source_version &&
           same_geometry(p->geometry, q.geometry);
  }
  const auto& p = std::get<OccurrenceKey>(x.physical);
  const auto& q = std::get<OccurrenceKey>(y.physical);
  return p.value_key == q.value_key && p.source_version == q.source_version &&
         same_geometry(p.geometry, q.geometry);
}

// Hashes the fields that SelectionKeyEqual compares. A field added here but not there could give
// equal keys different hashes, and lookups in overrides and revisions would miss.
std::size_t SelectionKeyHash::operator()(const SelectionKey& key) const {
  std::size_t seed = key.index();
  const std::hash<std::string> text;
  if (const auto* person = std::get_if<PersonSelectionKey>(&key)) {
    const OccurrenceIdentity& id = person->identity;
    detector_hash::combine(seed, text(id.document));
    detector_hash::combine(seed, text(id.source_version));
    detector_hash::combine(seed, static_cast<std::size_t>(id.page));
    hash_box(seed, id.envelope);
    for (const BBox& b : id.parts) hash_box(seed, b);
    detector_hash::combine(seed, static_cast<std::size_t>(id.lineage_type));
    detector_hash::combine(seed, text(id.logical));
    return seed;
  }
  const auto& legacy = std::get<LegacySelectionKey>(key);
  detector_hash::combine(seed, text(legacy.path));
  detector_hash::combine(seed, static_cast<std::size_t>(legacy.logical.type));
  detector_hash::combine(seed, text(legacy.logical.text));
  if (const auto* p = std::get_if<PhysicalIdentity>(&legacy.physical)) {
    detector_hash::combine(seed, static_cast<std::size_t>(p->page));
    hash_geometry(seed, p->geometry);
    detector_hash::combine(seed, detector_hash::of(p->source_version));
  } else {
    const auto& k = std::get<OccurrenceKey>(legacy.physical);
    detector_hash::combine(seed, std::hash<FindingKey>{}(k.value_key));
    hash_geometry(seed, k.geometry);
    detector_hash::combine(seed, detector_hash::of(k.source_version));
  }
  return seed;
}

namespace {

// Chooses the strict key when the finding has a full identity and the legacy key otherwise. The
// legacy key prefers parts over the bbox, and without either it relies on occurrence_key.
SelectionKey key_of(const ReviewDocument& doc, const Finding& finding) {
  if (std::optional<OccurrenceIdentity> id = identity_of(doc, finding)) {
    return PersonSelectionKey{std::move(*id)};
  }
  LegacySelectionKey key{platform::path_to_utf8(doc.review.path), {}, finding.selection_identity};
  // A finding without a version, or with an empty one, takes the review's version.
  const std::optional<std::string>& version =
      finding.source_version && !finding.source_version->empty() ? finding.source_version
                                                                 : doc.review.source_version;
  if (!finding.bbox_parts.empty()) {
    key.physical = PhysicalIdentity{finding.page_number, finding.bbox_parts, version};
  } else if (finding.bbox) {
    key.physical = PhysicalIdentity{finding.page_number, *finding.bbox, version};
  } else {
    key.physical = occurrence_key(finding);
  }
  return key;
}

}  // namespace

// ---------------------------------------------------------------- the selection

ReviewSelection::ReviewSelection() : session_id(record_stamps::uuid4_hex()) {}

SelectionKey ReviewSelection::key(const FileReview& review, const Finding& finding) {
  return key_of(document_of(review), finding);
}

// A choice for the single finding wins over the bulk choice. With neither, the result is empty and
// apply leaves the existing tick alone.
std::optional<bool> ReviewSelection::choice(const SelectionKey& key) const {
  const auto it = overrides.find(key);
  if (it != overrides.end()) return it->second;
  return bulk;
}

// Drops the single choices, so the bulk value holds for every finding until the next choose. The
// revisions map is kept, which does no harm because version takes the larger number: after choices
// at 1 and 2, a bulk choice sets 3 and each finding reports 3. Person decisions are not touched.
void ReviewSelection::choose_all(bool value) {
  ++revision;
  bulk_revision = revision;
  bulk = value;
  overrides.clear();
}

// One call is one revision, shared by every finding it reaches. It records the choice only; the
// ticks in the review change when apply runs.
void ReviewSelection::choose(const FileReview& review, const Finding& finding, bool value) {
  ++revision;
  const auto record = [&](const Finding& f) {
    SelectionKey k = key(review, f);
    overrides.insert_or_assign(k, value);
    revisions.insert_or_assign(std::move(k), revision);
  };
  record(finding);
  // The other findings of the value at its place, and those that print a
  // piece of it there, follow the choice.
  for (const std::size_t i : decision_reach(review, finding)) {
    if (review.findings[i].get() != &finding) record(*review.findings[i]);
  }
}

// Looks at single choices only, so a bulk untick does not count. The finding's own choice decides
// if there is one, even when it is ticked and another reading in its group is not.
bool ReviewSelection::unticked_by_user(const FileReview& review, const Finding& finding) const {
  const auto unticked = [&](const Finding& f) {
    const auto it = overrides.find(key(review, f));
    return it != overrides.end() ? std::optional<bool>(!it->second) : std::nullopt;
  };
  if (const std::optional<bool> own = unticked(finding)) return *own;
  // A reading of the value that came after the user's choice of its row.
  for (const std::size_t i : printed_value_group(review, finding)) {
    if (unticked(*review.findings[i]) == true) return true;
  }
  return false;
}

void ReviewSelection::dismiss_unticked(FileReview& review) {
  // The loop runs over a copy of the list, which keeps the findings alive while resolve_person
  // works on the review. The state is asked again at each turn, so a finding already settled
  // through the reach of an earlier one is skipped.
  for (const SharedFinding& f : std::vector<SharedFinding>(review.findings)) {
    if (requires_person_review(*f) && person_state(review, *f) == PersonState::UNRESOLVED &&
        unticked_by_user(review, *f)) {
      resolve_person(review, *f, PersonState::DISMISSED);
    }
  }
}

// Number of the latest choice that affected this finding, single or bulk, and 0 if there was none.
std::int64_t ReviewSelection::version(const FileReview& review, const Finding& finding) const {
  auto it = revisions.find(key(review, finding));
  return std::max(bulk_revision, it == revisions.end() ? std::int64_t{0} : it->second);
}

// Needs an object owned by a shared_ptr, as selection_for creates it, because shared_from_this
// throws otherwise. Findings without a choice keep their tick.
void ReviewSelection::apply(FileReview& review) {
  review.selection = shared_from_this();
  const ReviewDocument doc = document_of(review);
  // Only the common prefix is worked on: with 3 findings and 4 checks, the first three are updated
  // and the fourth stays as it was.
  const std::size_t n = std::min(review.findings.size(), review.checked.size());
  std::vector<bool> next(review.checked.begin(), review.checked.begin() + n);
  for (std::size_t i = 0; i < n; ++i) {
    if (const std::optional<bool> chosen = choice(key_of(doc, *review.findings[i]))) {
      next[i] = *chosen;
    }
  }
  // Lists out of line keep their length, so that every gate refuses them:
  // cutting the checks to the finding count would make them look parallel
  // while the checks of the later findings are shifted.
  if (review.findings.size() != review.checked.size()) {
    std::cerr << "review selection: " << review.checked.size() << " checks for "
              << review.findings.size() << " findings; the length is kept\n";
  }
  // The ticks are written back together at the end, so an exception while a key is computed leaves
  // the old ticks in place.
  std::copy(next.begin(), next.end(), review.checked.begin());
}

// Derives the current state from the stored records. CONFIRMED and DISMISSED are returned as
// stored, but an authorization is believed only if its record matches this document, this version
// and the finding's present binding. A finding whose text changed after it was authorized is
// therefore UNRESOLVED again.
PersonState review_detail::state_of(const ReviewSelection& selection, const ReviewDocument& doc,
                                    const Finding& finding) {
  const std::string id = decision_id_of(doc, finding);
  auto decision = selection.person_decisions.find(id);
  const PersonState stored =
      decision == selection.person_decisions.end() ? PersonState::UNRESOLVED : decision->second;
  if (stored != PersonState::UNRESOLVED && stored != PersonState::AUTHORIZED_FOR_VEZIZEION) {
    return stored;
  }
  auto record = selection.person_authorizations.find(id);
  if (record == selection.person_authorizations.end() || record->second.empty()) {
    return PersonState::UNRESOLVED;
  }
  const ordered_json& r = record->second;
  // A missing field reads as null, which differs from any digest, so an incomplete record is
  // refused.
  if (r.value("document_id", ordered_json()) != document_id_of(doc)) {
    return PersonState::UNRESOLVED;
  }
  const ordered_json version =
      doc.review.source_version ? ordered_json(*doc.review.source_version) : ordered_json(nullptr);
  if (r.value("source_version", ordered_json()) != version) return PersonState::UNRESOLVED;
  // Two absent versions compare equal above, as null with null, but identity_of demands a
  // non-empty one, so such a record still gives no authorization.
  if (!identity_of(doc, finding)) return PersonState::UNRESOLVED;
  const std::string binding = binding_of(finding, id);
  auto bindings = r.find("bindings");
  if (bindings == r.end() || !bindings->is_array()) return PersonState::UNRESOLVED;
  for (const ordered_json& b : *bindings) {
    if (b.is_string() && b.get_ref<const std::string&>() == binding) {
      return PersonState::AUTHORIZED_FOR_VEZIZEION;
    }
  }
  return PersonState::UNRESOLVED;
}

namespace {

// Records the unresolved person findings among those displayed, with the bindings seen under each
// id. The map and the sets sort and remove duplicates, so the same content gives the same snapshot
// whatever the display order, and two snapshots can be compared directly.
VezizeionPlanSnapshot snapshot_of(const ReviewSelection& selection, const ReviewDocument& doc,
                                  std::span<const std::shared_ptr<const Finding>> displayed) {
  std::unordered_set<const Finding*> held;
  for (const auto& f : doc.review.findings) held.insert(f.get());
  std::map<std::string, std::set<std::string>> covered;
  for (const auto& f : displayed) {
    // Membership goes by address: an equal copy of a finding is refused, because the caller must
    // show the very objects this review holds.
    if (!held.count(f.get())) throw ReviewRequiredError(review_messages::FINDING_SET_CHANGED);
    if (requires_person_review(*f) && state_of(selection, doc, *f) == PersonState::UNRESOLVED) {
      const std::string id = decision_id_of(doc, *f);
      covered[id].insert(binding_of(*f, id));
    }
  }
  VezizeionPlanSnapshot snapshot{
      document_id_of(doc), doc.review.source_version, finding_set_id_of(doc), {}};
  for (auto& [id, bindings] : covered) {
    snapshot.occurrences.emplace_back(id,
                                      std::vector<std::string>(bindings.begin(), bindings.end()));
  }
  return snapshot;
}

}  // namespace

PersonState ReviewSelection::person_state(const FileReview& review, const Finding& finding) const {
  return state_of(*this, document_of(review), finding);
}

VezizeionPlanSnapshot ReviewSelection::vezizeion_plan_snapshot(
    const FileReview& review, std::span<const std::shared_ptr<const Finding>> displayed) const {
  return snapshot_of(*this, document_of(review), displayed);
}

// Collects what may be authorized for the whole document: findings with a full identity, still
// unresolved, not unticked by the user, and with every box inside its page. The file is opened
// only if there are candidates, and the tests that need no file come first.
VezizeionPlanSnapshot ReviewSelection::document_vezizeion_plan_snapshot(
    const FileReview& review) const {
  const ReviewDocument doc = document_of(review);
  std::vector<std::shared_ptr<const Finding>> candidates;
  for (const auto& f : review.findings) {
    if (identity_of(doc, *f) && state_of(*this, doc, *f) == PersonState::UNRESOLVED &&
        !unticked_by_user(review, *f)) {
      candidates.push_back(f);
    }
  }
  std::vector<std::shared_ptr<const Finding>> eligible;
  if (!candidates.empty()) {
    try {
      // Declared in this order, the document is closed before the lock is
      // released, on every path.
      std::lock_guard<std::recursive_mutex> lock(ENGINE_LOCK());
      const pdf::Document document = pdf::Document::open(review.path);
      const int page_count = document.page_count();
      PageSizes sizes(document);
      for (const auto& f : candidates) {
        // Page numbers start at zero, so a document of 3 pages accepts 0 to 2. The test comes
        // before the size lookup, and a finding outside the range is left out without spoiling the
        // others.
        if (f->page_number < 0 || f->page_number >= page_count) continue;
        const auto [width, height] = sizes.of(f->page_number);
        if (review_detail::boxes_within(*f, 0, 0, width, height)) eligible.push_back(f);
      }
    } catch (const std::exception&) {
      // Whatever stops the engine (a file that is gone, not a PDF, a page
      // that cannot be loaded) leaves nothing of this document authorizable.
      eligible.clear();
    }
  }
  return snapshot_of(*this, doc, eligible);
}

// Builds the document snapshot afresh and demands an exact match, so a tick, a decision or a
// changed finding since the user saw the plan stops it.
int ReviewSelection::authorize_document_vezizeion_plan(FileReview& review,
                                                       const VezizeionPlanSnapshot& snapshot) {
  if (document_vezizeion_plan_snapshot(review) != snapshot) {
    throw ReviewRequiredError(review_messages::DOCUMENT_SNAPSHOT_CHANGED);
  }
  const int count = authorize_vezizeion_plan(review, snapshot);
  // A count of zero means no batch was appended; back() would then reach an older batch or an
  // empty list.
  if (count != 0) authorization_batches.back()["scope"] = "document";
  return count;
}

// Runs in two phases: every test that can refuse the plan comes first and throws without having
// changed the selection, and then records, ticks and batch are written. A new test belongs before
// the first change, or a refusal could leave a half-recorded authorization.
int ReviewSelection::authorize_vezizeion_plan(FileReview& review,
                                              const VezizeionPlanSnapshot& snapshot) {
  if (review.findings.size() != review.checked.size()) {
    throw ReviewRequiredError(review_messages::SELECTION_INCOMPLETE_REFRESH);
  }
  const ReviewDocument doc = document_of(review);
  // The finding set digest covers the whole list, so a change in a finding outside the plan also
  // refuses it.
  if (snapshot.document_id != document_id_of(doc) ||
      snapshot.source_version != review.source_version ||
      snapshot.finding_set_id != finding_set_id_of(doc)) {
    throw ReviewRequiredError(review_messages::FINDING_SET_CHANGED);
  }
  std::map<std::string, std::set<std::string>> records;
  for (const auto& [id, bindings] : snapshot.occurrences) {
    records[id].insert(bindings.begin(), bindings.end());
  }
  std::vector<std::shared_ptr<const Finding>> selected;
  std::set<std::string> selected_ids;
  for (const auto& f : review.findings) {
    const std::string id = decision_id_of(doc, *f);
    auto it = records.find(id);
    if (it != records.end() && it->second.count(binding_of(*f, id))) {
      selected.push_back(f);
      selected_ids.insert(id);
    }
  }
  // Several findings may share an id, so distinct ids are compared with the snapshot's count and
  // not the number of selected findings.
  if (selected_ids.size() != snapshot.count()) {
    throw ReviewRequiredError(review_messages::BINDINGS_CHANGED);
  }
  // The digests above do not cover decisions, so a finding dismissed after the snapshot is caught
  // here. A finding without a full identity is refused too, although snapshot_of can include it.
  for (const auto& f : selected) {
    if (!requires_person_review(*f) || state_of(*this, doc, *f) != PersonState::UNRESOLVED ||
        !identity_of(doc, *f)) {
      throw ReviewRequiredError(review_messages::BINDINGS_CHANGED);
    }
  }
  if (selected.empty()) return 0;

  review.validate_source();
  // The geometry test gets a temporary review with only the selected findings, so those outside
  // the plan play no part in it.
  FileReview gate(review.path, ReviewFindings(selected), std::vector<bool>(selected.size(), false),
                  review.source_version, review.analysis_options);
  gate.augmentation_status = review.augmentation_status;
  gate.selection = review.selection;
  validate_person_geometry(gate, /*require_paintable=*/true);

  // Every test has passed; from here on, the changes.
  std::vector<SelectionKey> keys;
  for (const auto& f : selected) keys.push_back(key_of(doc, *f));
  const std::string timestamp = record_stamps::utc_now_text();
  ordered_json occurrence_ids = ordered_json::array();
  for (const auto& [id, bindings] : snapshot.occurrences) occurrence_ids.push_back(id);
  std::sort(occurrence_ids.begin(), occurrence_ids.end());
  const ordered_json version =
      review.source_version ? ordered_json(*review.source_version) : ordered_json(nullptr);
  ordered_json batch = {
      {"decision_type", to_string(PersonState::AUTHORIZED_FOR_VEZIZEION)},
      {"document_id", snapshot.document_id},
      {"source_version", version},
      {"finding_set_id", snapshot.finding_set_id},
      {"occurrence_ids", occurrence_ids},
      {"count", snapshot.count()},
      {"timestamp", timestamp},
      {"session_id", session_id},
  };
  // Replaces any older record of the same id. Nothing is written to person_decisions, since
  // state_of derives the authorized state from this record.
  for (const auto& [id, bindings] : snapshot.occurrences) {
    person_authorizations[id] = ordered_json{
        {"document_id", snapshot.document_id},
        {"source_version", version},
        {"bindings", bindings},
        {"timestamp", timestamp},
        {"session_id", session_id},
    };
  }
  authorization_batches.push_back(std::move(batch));
  // Ticks the planned findings themselves, each under its own revision, whereas choose gives
  // everything it reaches a single one.
  for (SelectionKey& k : keys) {
    ++revision;
    overrides.insert_or_assign(k, true);
    revisions.insert_or_assign(std::move(k), revision);
  }
  apply(review);
  // Counts occurrences, not findings: two readings that share an id add one.
  return static_cast<int>(snapshot.count());
}

// Settles one person finding together with the person findings in its reach. Only CONFIRMED ticks
// them; DISMISSED and UNRESOLVED untick them. The authorized state is refused here because it
// needs a record with bindings, which authorize_vezizeion_plan writes.
void ReviewSelection::resolve_person(FileReview& review, const Finding& finding,
                                     PersonState state) {
  if (!requires_person_review(finding) || state == PersonState::AUTHORIZED_FOR_VEZIZEION) {
    throw ValueError(review_messages::INVALID_DECISION);
  }
  choose(review, finding, state == PersonState::CONFIRMED);
  // One decision for every person finding of the value at its place and
  // of a piece of it there (a word of the name read on its own).
  std::vector<std::string> ids = {decision_id(review, finding)};
  for (const std::size_t i : decision_reach(review, finding)) {
    if (requires_person_review(*review.findings[i])) {
      ids.push_back(decision_id(review, *review.findings[i]));
    }
  }
  for (const std::string& id : ids) {
    person_decisions[id] = state;
    // The old authorization has to go as well. Otherwise a reset to UNRESOLVED would let state_of
    // find the record and report the finding as authorized again.
    person_authorizations.erase(id);
  }
  apply(review);
}

// Reports on one document in its present version: the document id covers path and version, so
// batches of another version are left out. There is one entry per person finding, so an id can
// occur more than once, and the entries carry id, page and category but not the finding's text.
ordered_json ReviewSelection::audit(const FileReview& review) const {
  const ReviewDocument doc = document_of(review);
  const std::string document = document_id_of(doc);
  ordered_json batches = ordered_json::array();
  for (const ordered_json& batch : authorization_batches) {
    if (batch.value("document_id", ordered_json()) == document) batches.push_back(batch);
  }
  ordered_json occurrences = ordered_json::array();
  for (const auto& f : review.findings) {
    if (!requires_person_review(*f)) continue;
    occurrences.push_back(ordered_json{
        {"id", decision_id_of(doc, *f)},
        {"page", f->page_number + 1},
        {"category", to_string(f->type)},
        {"state", to_string(state_of(*this, doc, *f))},
    });
  }
  return ordered_json{
      {"source_version",
       review.source_version ? ordered_json(*review.source_version) : ordered_json(nullptr)},
      {"authorization_batches", batches},
      {"occurrences", occurrences},
  };
}

// Creates the selection on first use and stores it in the caller's slot, so later calls with that
// slot return the same object and its choices.
std::shared_ptr<ReviewSelection> selection_for(std::shared_ptr<ReviewSelection>& slot) {
  if (!slot) slot = std::make_shared<ReviewSelection>();
  return slot;
}

}  // namespace quorvel
