/*
 * Builds a map from name forms to the detections behind them, then answers lookups from it. The
 * constructor groups the located OCR names by page, text and source, turns each accepted seed into
 * origins and files these under each form its text expands to. The lists grow in local maps and
 * move into the members at the end, after which the const methods only read. finding() normalises
 * the words of a new hit and joins the lists it finds. OriginList keeps both steps free of
 * duplicates.
 */
#include "names/name_coverage.h"

#include <functional>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "base/text.h"
#include "location/occurrences.h"
#include "ocr/pdf_ocr_pipeline.h"  // MIXED_PERSON_CONTEXT
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

// An ordered list that keeps each value once.
class OriginList {
 public:
  void add(const NameCoverageOrigin& origin) {
    // The set decides whether the origin is new and the vector keeps first-seen order, which the
    // set alone would lose.
    if (seen_.insert(origin).second) items_.push_back(origin);
  }
  void add_all(const std::vector<NameCoverageOrigin>& origins) {
    for (const NameCoverageOrigin& o : origins) add(o);
  }
  // Callable only on an rvalue, since it moves the items out while `seen_` still holds them; the
  // list is not for use afterwards.
  std::vector<NameCoverageOrigin> take() && { return std::move(items_); }

 private:
  std::vector<NameCoverageOrigin> items_;
  std::unordered_set<NameCoverageOrigin> seen_;
};

using InheritedKey = std::pair<std::string, std::vector<NameCoverageOrigin>>;

struct InheritedHash {
  std::size_t operator()(const InheritedKey& key) const {
    std::size_t seed = std::hash<std::string>{}(key.first);
    for (const NameCoverageOrigin& o : key.second)
      detector_hash::combine(seed, std::hash<NameCoverageOrigin>{}(o));
    return seed;
  }
};

bool has_text(const std::optional<std::string>& value) {
  return value.has_value() && !value->empty();
}

}  // namespace

CoverageIndex::CoverageIndex(const std::vector<Finding>& seeds, const OcrByPage* ocr_by_page,
                             double dpi, std::optional<std::string> source_version) {
  // The located OCR NAME findings of every page, grouped once.
  std::map<std::tuple<int, std::string, std::string>, std::vector<Finding>> physical;
  if (ocr_by_page != nullptr) {
    for (const auto& [page, findings] : *ocr_by_page) {
      for (const OcrFinding& of : findings) {
        if (of.finding.type != FindingType::NAME) continue;
        const Finding& f = of.finding;
        physical[{f.page_number, f.text, f.source}].push_back(from_ocr(of, dpi));
      }
    }
  }

  std::unordered_map<std::string, NameTargets> expanded;
  // Two seeds with equal text and equal lineage would add the same origins to the same forms, so
  // the second is skipped as a whole.
  std::unordered_set<InheritedKey, InheritedHash> inherited;
  std::vector<std::u32string> order;  // target forms in the order first indexed
  std::unordered_map<std::u32string, OriginList> index;

  for (const Finding& seed : seeds) {
    if (seed.type != FindingType::NAME) continue;
    if (seed.association_context && seed.association_context->starts_with(MIXED_PERSON_CONTEXT))
      continue;

    std::vector<NameCoverageOrigin> origins;
    if (!seed.coverage_origins.empty()) {
      // A coverage finding of an earlier pass: its lineage carries over as is.
      if (!inherited.insert({seed.text, seed.coverage_origins}).second) continue;
      origins = seed.coverage_origins;
    } else {
      // A seed without a box stands for each located finding that shares its page, text and
      // source: three located hits give three observations. A seed with its own box, or with no
      // located match, is its own single observation.
      std::vector<const Finding*> observations;
      const auto located = physical.find({seed.page_number, seed.text, seed.source});
      if (!seed.bbox && located != physical.end()) {
        for (const Finding& f : located->second) observations.push_back(&f);
      } else {
        observations.push_back(&seed);
      }
      for (const Finding* observed : observations) {
        // The version is filled in on a copy because only the occurrence key needs it; source and
        // confidence come from the observation itself.
        Finding versioned = *observed;
        versioned.source_version =
            has_text(observed->source_version) ? observed->source_version : source_version;
        origins.push_back({observed->source, occurrence_key(versioned), observed->confidence()});
      }
    }

    // Expansion depends on the text alone, so repeated seeds reuse the first result.
    auto forms = expanded.find(seed.text);
    if (forms == expanded.end()) {
      forms = expanded.emplace(seed.text, expand_name_phrase(text::to_u32(seed.text))).first;
    }
    for (const std::u32string& target : forms->second) {
      auto [entry, added] = index.try_emplace(target);
      if (added) order.push_back(target);
      for (const NameCoverageOrigin& o : origins) entry->second.add(o);
    }
  }

  // `order` holds each form once, so each list is moved out of `index` exactly once.
  for (const std::u32string& target : order) {
    targets_.insert(target);
    origins_.emplace(target, std::move(index.at(target)).take());
  }
}

const std::vector<NameCoverageOrigin>* CoverageIndex::origins(std::u32string_view target) const {
  const auto it = origins_.find(std::u32string(target));
  return it == origins_.end() ? nullptr : &it->second;
}

Finding CoverageIndex::finding(const Finding& finding) const {
  OriginList collected;
  for (const std::u32string& part : text::split(text::to_u32(finding.text))) {
    if (const auto* found = origins(normalize_word(part))) collected.add_all(*found);
  }
  // The collected origins replace those the input carried; when no word is a target, the list ends
  // up empty.
  Finding covered = finding;
  covered.source = finding_source::name_coverage;
  covered.coverage_origins = std::move(collected).take();
  return covered;
}

}  // namespace quorvel
