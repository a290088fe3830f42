// The name coverage index of one coverage pass.
//
// From a document's person-name findings (the seeds) it derives the name
// targets, every case form of every long enough word of the seeds, and for
// each target its discovery lineage: the detections that discovered it, each
// as a NameCoverageOrigin (source, physical occurrence, confidence at
// discovery). A further occurrence of a target found by the pass becomes a
// coverage finding of source "name_coverage" that lists the origins of its
// words. Lineage only: no confidence is carried from one occurrence to
// another, and the index never searches, OCRs or relocates anything.
//
// An index is built and used on one thread and shares nothing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lexicons/name_matching.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

class CoverageIndex {
 public:
  using OcrByPage = std::map<int, std::vector<OcrFinding>>;

  // `ocr_by_page`: the OCR findings of each scanned page (pixel boxes at
  // `dpi`), or null; `source_version`: the document version that fills in
  // the occurrence of an observation that carries none. Only NAME seeds are
  // used, and none whose context marks a mixed-script OCR person span.
  explicit CoverageIndex(const std::vector<Finding>& seeds, const OcrByPage* ocr_by_page = nullptr,
                         double dpi = DEFAULT_DPI,
                         std::optional<std::string> source_version = std::nullopt);

  // The target forms, in normalize_word form.
  const NameTargets& targets() const { return targets_; }

  // The origins of one target form, in the order first indexed; null when it
  // is no target.
  const std::vector<NameCoverageOrigin>* origins(std::u32string_view target) const;

  // A copy of `finding` with source "name_coverage" and, as its coverage
  // origins, the origins of each of its words that is a target, first word
  // first, each origin once. Every other field is kept.
  Finding finding(const Finding& finding) const;

 private:
  NameTargets targets_;
  std::unordered_map<std::u32string, std::vector<NameCoverageOrigin>> origins_;
};

}  // namespace quorvel
