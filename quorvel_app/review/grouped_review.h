// The repeated-person review, independent of the GUI toolkit: the account of
// one document's person occurrences of REVIEW confidence (groups of equal
// normalized spelling, single occurrences and exclusions with a reason), the
// displayed group that accepts a decision only on an occurrence already seen,
// and the crops that show each occurrence in place.
//
// Nothing here detects, resolves or writes anything but decisions, and those
// only through the document's ReviewSelection. An occurrence is named by its
// representative index: the smallest index, in the review's findings, of the
// findings that share its decision id. An excluded occurrence is no decision:
// it stays unresolved until someone decides it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/geometry.h"
#include "base/image.h"
#include "review/review_selection.h"

namespace quorvel {

// One presentation group: the representative indices of its occurrences,
// ascending, with the decision id of each.
struct ReviewGroup {
  std::vector<std::size_t> indices;
  std::vector<std::string> decision_ids;
  bool operator==(const ReviewGroup&) const = default;
};

// The grouping of a document at the moment it was built; never changed.
struct ReviewInventory {
  std::vector<ReviewGroup> repeated;    // two or more occurrences each
  std::vector<ReviewGroup> individual;  // one occurrence each
  // Representative index -> reason code. Occurrences are tested in ascending
  // representative index, so the map's order is the order of testing.
  std::map<std::size_t, std::string> excluded;
  // person_occurrences of the document, unchanged.
  PersonOccurrences occurrences;

  // The representative indices whose PERSON state is UNRESOLVED now, read
  // from the live selection, in the order of `occurrences`.
  std::vector<std::size_t> unresolved(const FileReview& review) const;
  // "Repeated groups resolved: R/N. Remaining individual PERSON reviews: I.
  // Total unresolved PERSON occurrences: T."
  std::string summary(const FileReview& review) const;

  bool operator==(const ReviewInventory&) const = default;
};

// The reason codes of an exclusion, in the order the tests run.
namespace exclusion {
inline constexpr const char* STALE_OR_UNBOUND_SOURCE = "stale_or_unbound_source";
inline constexpr const char* NON_RENDERING_OR_INVALID_PAGE = "non_rendering_or_invalid_page";
inline constexpr const char* INVALID_GEOMETRY = "invalid_geometry";
inline constexpr const char* INVALID_COMPONENTS = "invalid_components";
inline constexpr const char* AMBIGUOUS_OVERLAP = "ambiguous_overlap";
inline constexpr const char* MISSING_GROUP_VALUE = "missing_group_value";
}  // namespace exclusion

namespace grouped_review_messages {
inline constexpr const char* SELECTION_INCOMPLETE =
    "Review selection is incomplete. Reopen review.";
inline constexpr const char* GROUP_CHANGED =
    "Repeated review source or occurrences changed. Reopen review.";
inline constexpr const char* NOT_DISPLAYED = "Occurrence is not displayed.";
inline constexpr const char* INSPECT_OCCURRENCE = "Inspect this occurrence before deciding.";
inline constexpr const char* INSPECT_ALL = "Inspect every displayed occurrence before confirming.";
}  // namespace grouped_review_messages

namespace grouped_review {

// The finding's components: its bbox_parts when there are any, else its
// bbox alone (absent when it has none). Boxes as stored, unchecked.
std::vector<std::optional<BBox>> parts(const Finding& finding);

// Both boxes present and overlapping with positive area on both axes:
// min(x1) > max(x0) and min(y1) > max(y0), strictly, without tolerance.
bool intersects(const std::optional<BBox>& a, const std::optional<BBox>& b);

// Called by inventory_for after the document is closed and the lock
// released, before the second version check; none by default.
void set_after_read_hook_for_testing(std::function<void()> hook);

// The number of page renders render_crop has asked of the engine.
std::size_t page_renders();

}  // namespace grouped_review

// The inventory of the review's person occurrences. ValueError
// SELECTION_INCOMPLETE when findings and checks differ in length (before the
// file is touched); SourceChangedError when the file differs from the
// review's source version before or after it is read; engine errors pass
// through. The document is opened once, under ENGINE_LOCK, each page at most
// once.
ReviewInventory inventory_for(const FileReview& review);
// The repeated groups of a fresh inventory.
std::vector<ReviewGroup> groups_for(const FileReview& review);
// The repeated groups of a fresh inventory, then its individual groups.
std::vector<ReviewGroup> review_items(const FileReview& review);

// The group of cards shown at one time. The review is shared with the page
// review, never copied; `seen` only grows. Every failure of its own is a
// ValueError with one of the messages above.
class DisplayedGroup {
 public:
  // Stores the fields, then validate().
  DisplayedGroup(std::shared_ptr<FileReview> review, ReviewGroup group);

  const std::shared_ptr<FileReview>& review() const { return review_; }
  const ReviewGroup& group() const { return group_; }
  const std::optional<std::string>& source_version() const { return source_version_; }
  const std::filesystem::path& path() const { return path_; }
  const std::set<std::size_t>& seen() const { return seen_; }
  bool all_seen() const;

  // GROUP_CHANGED when the review's source version or resolved path differ
  // from the stored ones (checked first, without reading the file), or when
  // no group of review_items equals the stored group.
  void validate() const;
  // NOT_DISPLAYED for an index outside the group. Reads no file.
  void mark_seen(std::size_t index);
  // validate(); INSPECT_OCCURRENCE unless the index is displayed and seen;
  // then resolve_person with the state.
  void decide(std::size_t index, PersonState state);
  // validate(); INSPECT_ALL unless every card is seen; confirms every
  // displayed occurrence that is UNRESOLVED (all collected before the first
  // write) and returns them in group order.
  std::vector<std::size_t> confirm_displayed();

 private:
  std::shared_ptr<FileReview> review_;
  ReviewGroup group_;
  std::optional<std::string> source_version_;
  std::filesystem::path path_;
  std::set<std::size_t> seen_;
};

// The source path as the review's records compare it: absolute, links
// resolved where the file exists.
std::filesystem::path resolved_source_path(const std::filesystem::path& path);

// The last two pages rendered for crops, first in first out; a hit does not
// refresh an entry. Keyed by (resolved path, source version, page).
class PageCache {
 public:
  struct Entry {
    std::shared_ptr<const Image> image;
    double scale = 0;
    double width = 0;
    double height = 0;
  };
  using Key = std::tuple<std::string, std::optional<std::string>, int>;

  static constexpr std::size_t CAPACITY = 2;

  const Entry* find(const Key& key) const;
  // Evicts the entry stored first while the cache is full, then stores.
  void store(Key key, Entry entry);
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  // The keys, oldest first.
  std::vector<Key> keys() const;

 private:
  std::vector<std::pair<Key, Entry>> entries_;
};

// The render scale of a page of w x h points: min(2, 1400 / w, 1800 / h).
double crop_scale(double width, double height);

// The surroundings of the finding at `index`, `margin` points on each side
// of its bbox clamped to the page, cut from a render of its page at
// crop_scale, with every component outlined in red, 3 pixels inside. The
// source is validated before and after; the page is rendered under
// ENGINE_LOCK unless the cache holds it.
Image render_crop(const FileReview& review, std::size_t index, double margin = 60,
                  PageCache* page_cache = nullptr);

}  // namespace quorvel
