// Person-name evidence on OCR words: which words found names and fields
// already own, and the filter that lets completed company and address spans
// keep their words.
#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "lexicons/name_matching.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

bool mixed(const OcrFinding& d) {
  return d.finding.association_context.value_or("").starts_with(MIXED_PERSON_CONTEXT);
}

}  // namespace

NameOwners ocr_name_owners(std::span<const OcrWord> words,
                           std::span<const OcrFinding> discoveries) {
  NameOwners owners;
  std::vector<std::size_t> order(words.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return words[a].top < words[b].top; });
  std::vector<int> tops;
  int max_height = 0;
  for (std::size_t i : order) tops.push_back(words[i].top);
  for (const OcrWord& w : words) max_height = std::max(max_height, w.height);

  for (const OcrFinding& d : discoveries) {
    const Finding& f = d.finding;
    if (f.visibility != Visibility::VISIBLE) continue;
    std::set<std::size_t>* target = nullptr;
    if (f.type == FindingType::NAME) {
      if (f.association_context.value_or("").starts_with(MIXED_PERSON_CONTEXT)) continue;
      target = &owners.names;
    } else if (f.type == FindingType::ADDRESS || f.type == FindingType::COMPANY_NAME) {
      target = &owners.conflicts;
    } else {
      continue;
    }
    const std::vector<Box> rects = d.box_parts.empty() ? std::vector<Box>{d.box} : d.box_parts;
    for (const Box& r : rects) {
      // Only words that start at most one word height above the rectangle
      // and above its bottom can overlap it.
      const auto lo = std::lower_bound(tops.begin(), tops.end(), r.y0 - max_height);
      const auto hi = std::lower_bound(tops.begin(), tops.end(), r.y1);
      for (auto it = lo; it < hi; ++it) {
        const std::size_t i = order[static_cast<std::size_t>(it - tops.begin())];
        const OcrWord& w = words[i];
        if (std::min(r.x1, w.left + w.width) > std::max(r.x0, w.left) &&
            std::min(r.y1, w.top + w.height) > std::max(r.y0, w.top))
          target->insert(i);
      }
    }
  }
  return owners;
}

std::vector<OcrFinding> filter_mixed_name_conflicts(std::span<const OcrWord> words,
                                                    const std::vector<OcrFinding>& discoveries) {
  if (std::none_of(discoveries.begin(), discoveries.end(), mixed)) return discoveries;
  std::vector<Box> conflict_boxes;
  for (std::size_t i : ocr_name_owners(words, discoveries).conflicts)
    conflict_boxes.push_back(union_box(words.subspan(i, 1)));

  std::vector<OcrFinding> retained;
  for (const OcrFinding& d : discoveries) {
    const bool owned = mixed(d) && std::find(conflict_boxes.begin(), conflict_boxes.end(), d.box) !=
                                       conflict_boxes.end();
    if (!owned) retained.push_back(d);
  }
  const auto replay = [](const OcrFinding& d) {
    return d.finding.source == finding_source::name_evidence_replay;
  };
  std::unordered_set<std::string> seeds;
  for (const OcrFinding& d : retained) {
    if (mixed(d) && !replay(d)) seeds.insert(normalize_word(d.finding.text, true));
  }
  std::vector<OcrFinding> result;
  for (OcrFinding& d : retained) {
    if (mixed(d) && replay(d) && !seeds.count(normalize_word(d.finding.text, true))) continue;
    result.push_back(std::move(d));
  }
  return result;
}

}  // namespace quorvel
