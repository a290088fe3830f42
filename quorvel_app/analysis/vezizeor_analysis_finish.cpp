// The rules with which phase 1 finishes its list: structured fields, native
// person entities, the coverage matches of the scanned pages and the replay
// of mixed-script person spans.
#include <algorithm>
#include <stdexcept>

#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"
#include "base/page_pool.h"
#include "location/occurrences.h"
#include "names/en_ner_detect.h"
#include "names/first_name_detect.h"
#include "names/pdf_ocr_pipeline_names.h"
#include "pdf/pdf_engine.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel {

// Joins one field to the list in place. A name or company field is always appended, after the old
// findings that covers_discovery matches against it are erased. A field of another type meets at
// most the first finding at its bound occurrence: it is appended when there is none, and otherwise
// marks it, lends it its boxes or replaces it. Since the list changes with each call, a later
// field is also compared with the fields joined before it.
void join_structured_field(std::vector<Finding>& findings, Finding field) {
  if (field.type == FindingType::NAME || field.type == FindingType::COMPANY_NAME) {
    std::erase_if(findings, [&](const Finding& old) { return covers_discovery(old, field); });
    findings.push_back(std::move(field));
    return;
  }
  const auto at = std::find_if(findings.begin(), findings.end(), [&](const Finding& old) {
    return same_bound_occurrence(old, field);
  });
  if (at == findings.end()) {
    findings.push_back(std::move(field));
  } else if (field.source == finding_source::all_numbers) {
    // A bare number at a place already found only sets this flag, so the existing finding keeps
    // its type, text and source. This test stands before the confidence test, so such a field
    // never replaces a finding or lends it boxes.
    at->all_numbers_covered = true;
  } else if (at->confidence() == Confidence::REVIEW && field.confidence() != Confidence::REVIEW) {
    // Only the position is taken over: the finding keeps its own text and source and stays under
    // REVIEW, even though the field is surer.
    at->bbox = field.bbox;
    at->bbox_parts = field.bbox_parts;
  } else {
    *at = std::move(field);
  }
}

// The spans of both finders go through one bind_native_spans call. Their offsets index `text`, so
// it must be the very string that the spans are bound against.
std::vector<Finding> native_person_entities(const pdf::Page& page, std::u32string_view text,
                                            int page_number, const DetectionOptions& options) {
  std::vector<SpanDiscovery> spans;
  // The names read across a line break: kept only where the page binds them
  // as a name wrapped in its table cell.
  std::vector<bool> across_lines;
  if (options.names) {
    for (NameEvidence& e : find_first_name_evidence_in_text(text, page_number, true)) {
      const std::u32string_view span = text.substr(e.start, e.stop - e.start);
      // Grows in step with `spans`, one flag for each first-name span. The en_ner spans are
      // appended later and without a flag, so this block must stay first for the indexes to match.
      across_lines.push_back(std::any_of(span.begin(), span.end(), text::is_line_break));
      spans.push_back({std::move(e.finding), static_cast<std::ptrdiff_t>(e.start),
                       static_cast<std::ptrdiff_t>(e.stop)});
    }
  }
  if (options.en_names) {
    for (const EnNameSpan& entity : detect_en_ner_spans(text)) {
      spans.push_back({Finding(FindingType::NAME, entity.name, page_number,
                               std::string(finding_source::en_ner)),
                       static_cast<std::ptrdiff_t>(entity.start),
                       static_cast<std::ptrdiff_t>(entity.end)});
    }
  }
  std::vector<Finding> bound = bind_native_spans(page, text, spans);
  std::vector<Finding> out;
  out.reserve(bound.size());
  for (std::size_t k = 0; k < bound.size(); ++k) {
    // Relies on bound[k] belonging to spans[k]. With three first-name spans and two en_ner spans,
    // k = 3 and 4 lie past the flags and are kept even without a box, as is a first name on one
    // line.
    if (k < across_lines.size() && across_lines[k] && !bound[k].bbox) continue;
    out.push_back(std::move(bound[k]));
  }
  return out;
}

void add_native_person_entities(std::vector<Finding>& findings,
                                std::span<const std::pair<std::u32string, int>> native_page_texts,
                                const DetectionOptions& options,
                                const std::filesystem::path& input_path) {
  if (!(options.names || options.en_names) || native_page_texts.empty()) return;
  const pdf::Document doc = pdf::Document::open(input_path);
  for (const auto& [text, page] : native_page_texts) {
    check_cancelled();
    for (Finding& bound : native_person_entities(doc.load_page(page), text, page, options)) {
      findings.push_back(std::move(bound));
    }
  }
}

// Result k belongs to entry k of the input, whichever page that is, and extend_occurrence_record
// pairs them by that index. The detector is called unchecked here, so callers test it first.
std::vector<std::vector<OcrFinding>> detect_coverage_pages(
    std::span<const std::pair<int, SharedOcrEvidence>> scanned_words_by_page,
    const CoverageOcrDetector& detect_ocr_page, const DetectionOptions& options,
    const NameTargets& targets, int workers) {
  return map_in_order(static_cast<int>(scanned_words_by_page.size()), workers, [&](int k) {
    const auto& [page, words] = scanned_words_by_page[static_cast<std::size_t>(k)];
    return detect_ocr_page(*words, options, targets, page);
  });
}

void extend_occurrence_record(
    const std::vector<Finding>& findings, CoverageIndex::OcrByPage& occurrence_ocr_by_page,
    std::span<const std::pair<int, SharedOcrEvidence>> scanned_words_by_page,
    const std::optional<NameTargets>& name_targets, const DetectionOptions& options, int dpi,
    const std::optional<std::string>& source_version, const CoverageOcrDetector& detect_ocr_page,
    int workers) {
  const CoverageIndex index(findings, &occurrence_ocr_by_page, dpi, source_version);
  NameTargets coverage = name_targets.value_or(NameTargets{});
  coverage.insert(index.targets().begin(), index.targets().end());
  // Stands before the detector test, so a document without scanned pages needs no detector.
  if (coverage.empty() || scanned_words_by_page.empty()) return;
  if (!detect_ocr_page) {
    throw std::logic_error("the coverage matches of scanned pages need the OCR page detector");
  }
  std::vector<std::vector<OcrFinding>> detected =
      detect_coverage_pages(scanned_words_by_page, detect_ocr_page, options, coverage, workers);
  for (std::size_t k = 0; k < detected.size(); ++k) {
    std::vector<OcrFinding>& existing = occurrence_ocr_by_page[scanned_words_by_page[k].first];
    for (OcrFinding& extra : detected[k]) {
      // The source is not compared, so the same value in the same box counts as known whoever
      // found it, while the same text in another box is added. `existing` grows in the loop, which
      // also stops repeats within `detected[k]`.
      const bool known = std::any_of(existing.begin(), existing.end(), [&](const OcrFinding& old) {
        return old.finding.type == extra.finding.type && old.finding.text == extra.finding.text &&
               old.box == extra.box;
      });
      if (known) continue;
      if (extra.finding.type == FindingType::NAME) {
        extra.finding = index.finding(extra.finding);
      } else {
        extra.finding.source = std::string(finding_source::name_coverage);
      }
      existing.push_back(std::move(extra));
    }
  }
}

bool has_mixed_person_span(std::span<const OcrFinding> record) {
  return std::any_of(record.begin(), record.end(), [](const OcrFinding& f) {
    return f.finding.association_context &&
           f.finding.association_context->starts_with(MIXED_PERSON_CONTEXT);
  });
}

void replay_mixed_person_spans(
    std::vector<Finding>& findings, CoverageIndex::OcrByPage& occurrence_ocr_by_page,
    std::span<const std::pair<int, SharedOcrEvidence>> scanned_words_by_page, int dpi) {
  for (const auto& [page, words] : scanned_words_by_page) {
    const auto record = occurrence_ocr_by_page.find(page);
    // Looked up with find, so a page without a record does not gain an empty one.
    if (record == occurrence_ocr_by_page.end() || !has_mixed_person_span(record->second)) continue;
    std::vector<OcrFinding>& existing = record->second;
    ReplayOptions replay;
    replay.page_number = page;
    replay.mixed_only = true;
    // The replay reads the page upright; what it adds goes back into the
    // render's pixels.
    const RenderTurn& turn = words->turn;
    std::vector<OcrFinding> upright_record;
    for (const OcrFinding& f : existing) upright_record.push_back(turn.to_upright(f));
    std::vector<OcrFinding> replayed =
        replay_ocr_name_evidence(evidence_to_upright(*words), upright_record, replay);
    // Must come before both uses below: the record and from_ocr take boxes in the render's pixels.
    for (OcrFinding& r : replayed) r = turn.to_render(r);
    existing.insert(existing.end(), replayed.begin(), replayed.end());
    for (const OcrFinding& r : replayed) findings.push_back(from_ocr(r, dpi));
  }
}

}  // namespace quorvel
