/*
 * Sorts a review's person occurrences into groups to decide on, guards the decisions, and cuts the
 * picture that shows an occurrence in place. inventory_for puts each occurrence among the
 * excluded, individual or repeated ones; whether it is still open is read from the live selection.
 * DisplayedGroup rebuilds that inventory before a decision and must find its own group there
 * unchanged; mark_seen has to come before decide or confirm_displayed. render_crop works apart
 * from the groups and can reuse pages through a PageCache. Both readers hold ENGINE_LOCK while the
 * document is open.
 */
#include "review/grouped_review.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "base/platform.h"
#include "lexicons/name_matching.h"
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

const Finding& finding_at(const FileReview& review, std::size_t index) {
  return *review.findings.at(index);
}

// A version that is present but empty counts as none.
bool has_version(const FileReview& review) {
  return review.source_version.has_value() && !review.source_version->empty();
}

// Handing out a reference lets the setter and inventory_for work on the same object. Access is not
// synchronised, so set the hook while no inventory is being built.
std::function<void()>& after_read_hook() {
  static std::function<void()> hook;
  return hook;
}

std::atomic<std::size_t> g_page_renders{0};

}  // namespace

// ---------------------------------------------------------------- records

std::vector<std::size_t> ReviewInventory::unresolved(const FileReview& review) const {
  std::vector<std::size_t> out;
  for (const auto& [id, aliases] : occurrences) {
    // The aliases share one decision id, so the state of the first answers for them all. An alias
    // list must not be empty.
    const std::size_t i = aliases.front();
    if (review.selection->person_state(review, finding_at(review, i)) == PersonState::UNRESOLVED) {
      out.push_back(i);
    }
  }
  return out;
}

// With repeated groups {1, 4} and {6, 9} and open occurrences 4 and 7, the text reports 1/2 groups
// resolved, 1 individual review remaining and 2 unresolved in total.
std::string ReviewInventory::summary(const FileReview& review) const {
  const std::vector<std::size_t> open = unresolved(review);
  const std::set<std::size_t> pending(open.begin(), open.end());
  std::set<std::size_t> grouped;
  std::size_t resolved = 0;
  for (const ReviewGroup& group : repeated) {
    grouped.insert(group.indices.begin(), group.indices.end());
    if (std::none_of(group.indices.begin(), group.indices.end(),
                     [&](std::size_t i) { return pending.contains(i); })) {
      ++resolved;
    }
  }
  // Excluded occurrences are in no repeated group, so while open they are counted here along with
  // the single ones.
  const auto individual_left = std::count_if(pending.begin(), pending.end(),
                                             [&](std::size_t i) { return !grouped.contains(i); });
  return "Repeated groups resolved: " + std::to_string(resolved) + "/" +
         std::to_string(repeated.size()) +
         ". Remaining individual PERSON reviews: " + std::to_string(individual_left) +
         ". Total unresolved PERSON occurrences: " + std::to_string(pending.size()) + ".";
}

namespace grouped_review {

// The result has at least one entry, but that entry may be absent, so callers test each before
// using it.
std::vector<std::optional<BBox>> parts(const Finding& finding) {
  if (!finding.bbox_parts.empty()) {
    return {finding.bbox_parts.begin(), finding.bbox_parts.end()};
  }
  return {finding.bbox};
}

// A BBox always holds four numbers, so the only ill-sized box is an absent one.
bool intersects(const std::optional<BBox>& a, const std::optional<BBox>& b) {
  if (!a || !b) return false;
  // Boxes that only touch do not intersect: x ranges 0 to 10 and 10 to 20 give 10 > 10, which is
  // false.
  return std::min(a->x1, b->x1) > std::max(a->x0, b->x0) &&
         std::min(a->y1, b->y1) > std::max(a->y0, b->y0);
}

void set_after_read_hook_for_testing(std::function<void()> hook) {
  after_read_hook() = std::move(hook);
}

std::size_t page_renders() { return g_page_renders.load(); }

}  // namespace grouped_review

// ---------------------------------------------------------------- inventory

namespace {

using grouped_review::intersects;
using grouped_review::parts;

bool finite(const BBox& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

bool inside_page(const std::optional<BBox>& box, double w, double h) {
  // A box may touch the page edge but must have some width and height. On a page 600 wide, x from
  // 590 to 600 passes, while 590 to 601 or 590 to 590 fails.
  return box && finite(*box) && 0 <= box->x0 && box->x0 < box->x1 && box->x1 <= w && 0 <= box->y0 &&
         box->y0 < box->y1 && box->y1 <= h;
}

bool geometry_valid(const Finding& f, double w, double h) {
  if (!inside_page(f.bbox, w, h)) return false;
  return std::all_of(f.bbox_parts.begin(), f.bbox_parts.end(),
                     [&](const BBox& b) { return inside_page(b, w, h); });
}

// Called only once the bbox is known to be present and valid.
bool components_inside(const Finding& f) {
  const BBox& e = *f.bbox;
  for (const auto& c : parts(f)) {
    // There is no tolerance for a part that sticks out of the bbox. A finding without stored parts
    // passes, since parts() then returns the bbox itself.
    if (!c || !(e.x0 <= c->x0 && e.y0 <= c->y0 && c->x1 <= e.x1 && c->y1 <= e.y1)) return false;
  }
  return true;
}

// Tests the finding against all names on its page, not just those under review. One shared area
// between any two components is enough.
bool overlaps_other_name(const FileReview& review, std::size_t index, const Finding& f,
                         const std::string& id) {
  const auto own = parts(f);
  for (std::size_t j = 0; j < review.findings.size(); ++j) {
    if (j == index) continue;
    const Finding& g = finding_at(review, j);
    if (g.type != FindingType::NAME || g.page_number != f.page_number) continue;
    // Findings with the same decision id are the same occurrence, so their overlap is not
    // ambiguous.
    if (ReviewSelection::decision_id(review, g) == id) continue;
    for (const auto& a : own) {
      for (const auto& b : parts(g)) {
        if (intersects(a, b)) return true;
      }
    }
  }
  return false;
}

}  // namespace

ReviewInventory inventory_for(const FileReview& review) {
  if (review.findings.size() != review.checked.size()) {
    throw ValueError(grouped_review_messages::SELECTION_INCOMPLETE);
  }
  const bool bound = has_version(review);
  if (bound) assert_version(review.path, review.source_version);

  ReviewInventory inventory;
  inventory.occurrences = person_occurrences(review);
  // A vector of pairs keeps the keys in the order first met, which becomes the order of the
  // individual groups.
  std::vector<std::pair<std::string, std::vector<std::size_t>>> candidates;
  {
    // Declared before the document, so the document closes first.
    std::lock_guard<std::recursive_mutex> lock(ENGINE_LOCK());
    const pdf::Document document = pdf::Document::open(review.path);
    const int page_count = document.page_count();
    std::map<int, std::pair<double, double>> sizes;
    for (const auto& [id, aliases] : inventory.occurrences) {
      const std::size_t index = aliases.front();
      const Finding& f = finding_at(review, index);
      const auto exclude = [&](const char* code) { inventory.excluded.emplace(index, code); };
      // The order of the tests matters: the page number must be in range before the page is
      // loaded, and components_inside dereferences a bbox that geometry_valid has shown to be
      // present. The first failing test gives the reason. In a review without a version, each
      // occurrence stops here.
      if (!bound || f.source_version != review.source_version) {
        exclude(exclusion::STALE_OR_UNBOUND_SOURCE);
        continue;
      }
      const int p = f.page_number;
      if (f.visibility != Visibility::VISIBLE || p < 0 || p >= page_count) {
        exclude(exclusion::NON_RENDERING_OR_INVALID_PAGE);
        continue;
      }
      auto size = sizes.find(p);
      // A page is loaded only when an occurrence gets this far, and its size then serves the later
      // ones on that page.
      if (size == sizes.end()) {
        const pdf::Page page = document.load_page(p);
        size = sizes.emplace(p, std::make_pair(page.width(), page.height())).first;
      }
      const auto [w, h] = size->second;
      if (!geometry_valid(f, w, h)) {
        exclude(exclusion::INVALID_GEOMETRY);
        continue;
      }
      if (!components_inside(f)) {
        exclude(exclusion::INVALID_COMPONENTS);
        continue;
      }
      if (overlaps_other_name(review, index, f, id)) {
        exclude(exclusion::AMBIGUOUS_OVERLAP);
        continue;
      }
      // Grouping goes by the text of the representative alone; the spelling of its other aliases
      // plays no part.
      const std::string key = normalize_word(std::string_view(f.text));
      if (key.empty()) {
        exclude(exclusion::MISSING_GROUP_VALUE);
        continue;
      }
      auto it = std::find_if(candidates.begin(), candidates.end(),
                             [&](const auto& entry) { return entry.first == key; });
      if (it == candidates.end()) {
        candidates.emplace_back(key, std::vector<std::size_t>{index});
      } else {
        it->second.push_back(index);
      }
    }
  }
  if (auto& hook = after_read_hook()) hook();
  // Together with the check before opening, this brackets the read: a file replaced in between
  // raises an error instead of yielding an inventory of a different document.
  if (bound) assert_version(review.path, review.source_version);

  std::vector<std::pair<std::size_t, ReviewGroup>> repeated;  // (unresolved count, group)
  for (auto& [key, indices] : candidates) {
    // The indices are copied, not moved, because the code below still reads them.
    ReviewGroup group{indices, {}};
    for (std::size_t i : indices) {
      group.decision_ids.push_back(ReviewSelection::decision_id(review, finding_at(review, i)));
    }
    if (indices.size() == 1) {
      inventory.individual.push_back(std::move(group));
      continue;
    }
    const auto u = std::count_if(indices.begin(), indices.end(), [&](std::size_t i) {
      return review.selection->person_state(review, finding_at(review, i)) ==
             PersonState::UNRESOLVED;
    });
    // The count travels beside the group, not in it, so it plays no part when DisplayedGroup
    // compares groups.
    repeated.emplace_back(static_cast<std::size_t>(u), std::move(group));
  }
  // Groups with the most open occurrences come first, ties going by indices: open counts of 1 for
  // {0, 3}, 2 for {4, 5} and 2 for {2, 9} give {2, 9}, {4, 5}, {0, 3}.
  std::stable_sort(repeated.begin(), repeated.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second.indices < b.second.indices;
  });
  for (auto& entry : repeated) inventory.repeated.push_back(std::move(entry.second));
  return inventory;
}

std::vector<ReviewGroup> groups_for(const FileReview& review) {
  return inventory_for(review).repeated;
}

// Excluded occurrences are in neither list, so a DisplayedGroup cannot be built on one.
std::vector<ReviewGroup> review_items(const FileReview& review) {
  ReviewInventory inventory = inventory_for(review);
  std::vector<ReviewGroup> items = std::move(inventory.repeated);
  items.insert(items.end(), inventory.individual.begin(), inventory.individual.end());
  return items;
}

// ---------------------------------------------------------------- displayed group

fs::path resolved_source_path(const fs::path& path) {
  // Made absolute first, because weakly_canonical can leave a relative path relative when no
  // leading part of it exists.
  return fs::weakly_canonical(fs::absolute(path));
}

// The version and path are read through review_, which is declared first and so already set; the
// parameter has been moved from by then. The review must not be null. If validate() throws, no
// object comes into being.
DisplayedGroup::DisplayedGroup(std::shared_ptr<FileReview> review, ReviewGroup group)
    : review_(std::move(review)),
      group_(std::move(group)),
      source_version_(review_->source_version),
      path_(resolved_source_path(review_->path)) {
  validate();
}

bool DisplayedGroup::all_seen() const {
  return seen_ == std::set<std::size_t>(group_.indices.begin(), group_.indices.end());
}

void DisplayedGroup::validate() const {
  using grouped_review_messages::GROUP_CHANGED;
  if (review_->source_version != source_version_) throw ValueError(GROUP_CHANGED);
  if (resolved_source_path(review_->path) != path_) throw ValueError(GROUP_CHANGED);
  // This reads the document again on each call, so errors from inventory_for can also come out of
  // here.
  const std::vector<ReviewGroup> items = review_items(*review_);
  // Equality covers both the indices and the decision ids, so a group that gained, lost or
  // renumbered an occurrence no longer matches.
  if (std::find(items.begin(), items.end(), group_) == items.end()) {
    throw ValueError(GROUP_CHANGED);
  }
}

void DisplayedGroup::mark_seen(std::size_t index) {
  if (std::find(group_.indices.begin(), group_.indices.end(), index) == group_.indices.end()) {
    throw ValueError(grouped_review_messages::NOT_DISPLAYED);
  }
  seen_.insert(index);
}

void DisplayedGroup::decide(std::size_t index, PersonState state) {
  validate();
  // Only seen indices are ever in seen_, and only displayed ones are marked.
  if (!seen_.contains(index)) throw ValueError(grouped_review_messages::INSPECT_OCCURRENCE);
  review_->selection->resolve_person(*review_, finding_at(*review_, index), state);
}

std::vector<std::size_t> DisplayedGroup::confirm_displayed() {
  validate();
  if (!all_seen()) throw ValueError(grouped_review_messages::INSPECT_ALL);
  // Occurrences already decided keep their state and are left out of the result: for group {3, 8,
  // 12} with 8 decided earlier, 3 and 12 are confirmed and returned.
  std::vector<std::size_t> open;
  for (std::size_t i : group_.indices) {
    if (review_->selection->person_state(*review_, finding_at(*review_, i)) ==
        PersonState::UNRESOLVED) {
      open.push_back(i);
    }
  }
  for (std::size_t i : open) {
    review_->selection->resolve_person(*review_, finding_at(*review_, i), PersonState::CONFIRMED);
  }
  return open;
}

// ---------------------------------------------------------------- crops

const PageCache::Entry* PageCache::find(const Key& key) const {
  // The returned pointer leads into entries_, so a later store or clear can invalidate it; copy
  // the entry before changing the cache.
  for (const auto& [k, entry] : entries_) {
    if (k == key) return &entry;
  }
  return nullptr;
}

// Storing A, B and then C drops A, even if A was just found. A key already held is not looked for,
// so call find first.
void PageCache::store(Key key, Entry entry) {
  while (entries_.size() >= CAPACITY) entries_.erase(entries_.begin());
  entries_.emplace_back(std::move(key), std::move(entry));
}

std::vector<PageCache::Key> PageCache::keys() const {
  std::vector<Key> out;
  for (const auto& [k, entry] : entries_) out.push_back(k);
  return out;
}

double crop_scale(double width, double height) {
  // A page of 612 x 792 points gives 2, since both quotients exceed it; one of 1000 x 2000 gives
  // min(2, 1.4, 0.9) = 0.9, a render 1800 pixels high. Both sides must be above zero.
  return std::min({2.0, 1400.0 / width, 1800.0 / height});
}

Image render_crop(const FileReview& review, std::size_t index, double margin,
                  PageCache* page_cache) {
  review.validate_source();
  const Finding& f = finding_at(review, index);
  // With the version in the key, a page rendered for one version of the file is not reused for
  // another.
  PageCache::Key key{platform::canonical_path_text(review.path), review.source_version,
                     f.page_number};
  PageCache::Entry page;
  if (const PageCache::Entry* hit = page_cache ? page_cache->find(key) : nullptr) {
    // The copied entry holds its own share of the image, which therefore outlives an eviction.
    page = *hit;
  } else {
    {
      std::lock_guard<std::recursive_mutex> lock(ENGINE_LOCK());
      const pdf::Document document = pdf::Document::open(review.path);
      const pdf::Page pdf_page = document.load_page(f.page_number);
      page.width = pdf_page.width();
      page.height = pdf_page.height();
      page.scale = crop_scale(page.width, page.height);
      // Counted before the call, so a render that throws counts too.
      ++g_page_renders;
      page.image = std::make_shared<const Image>(pdf_page.render_at_scale(page.scale));
    }
    // Reached only after a complete render, so a failure leaves the cache as it was.
    if (page_cache) page_cache->store(key, page);
  }
  if (!f.bbox) throw ValueError("The occurrence has no box.");
  const BBox& b = *f.bbox;
  // With margin 60 on a page 600 wide, a box from x 40 to 100 is widened to -20 to 160 and clamped
  // to 0 to 160.
  const double x0 = std::max(0.0, b.x0 - margin);
  const double y0 = std::max(0.0, b.y0 - margin);
  const double x1 = std::min(page.width, b.x1 + margin);
  const double y1 = std::min(page.height, b.y1 + margin);
  const double s = page.scale;
  // The left and top edges round down and the right and bottom edges round up, so pixels partly
  // covered are kept: 20.7 to 80.2 becomes 20 to 81.
  Image crop =
      page.image->crop(static_cast<int>(x0 * s), static_cast<int>(y0 * s),
                       static_cast<int>(std::ceil(x1 * s)), static_cast<int>(std::ceil(y1 * s)));
  // Gives up this call's share of the page image; without a cache, that frees the full page before
  // the outlining.
  page.image.reset();
  for (const auto& part : parts(f)) {
    if (!part) continue;
    // Page points become crop pixels by subtracting the crop's origin and then scaling: x 100 with
    // origin 40 and scale 2 lands at 120.
    crop.outline_rect((part->x0 - x0) * s, (part->y0 - y0) * s, (part->x1 - x0) * s,
                      (part->y1 - y0) * s, Rgb{255, 0, 0}, 3);
  }
  // If the source changed during the work, this throws and the crop is not returned.
  review.validate_source();
  return crop;
}

}  // namespace quorvel
