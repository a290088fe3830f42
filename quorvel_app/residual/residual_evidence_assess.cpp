// The residual assessment: every residual hit of a written output judged
// against fresh renders of the current source and output, page by page, into
// the evidence block that the safety report keeps.
#include "residual/residual_evidence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/glyph_ink.h"
#include "base/page_pool.h"
#include "base/text.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "lexicons/towns.h"
#include "names/first_name_detect.h"
#include "ocr/pdf_ocr_pipeline.h"  // render_page_to_image
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "records/detector_keys.h"
#include "review/printed_values.h"

namespace quorvel {

namespace {

using Block = nlohmann::ordered_json;

// The physical evidence of one hit, its five entries in the block's order.
struct EvidenceRecord {
  std::string source_sensitive_occurrence_present = "uncertain";
  std::string physical_correspondence = "uncertain";
  std::string verified_paint_overlap = "no";
  std::string source_glyph_survival_evidence = "uncertain";
  std::string reason_code = "MISSING_PHYSICAL_EVIDENCE";
};

// What one page gives: nothing when it was not assessed (its two renders
// differ in shape), else the records of its hits and what they proved, in
// the order of its hits.
struct PageVerdict {
  bool assessed = false;
  std::vector<std::pair<int, EvidenceRecord>> records;
  std::vector<int> cleared;
  // Hits whose output reads unchanged: (index, no known finding's ink may
  // reach it).
  std::vector<std::pair<int, bool>> context_candidates;
  std::vector<int> safe_labels;
  int verified_occurrences = 0;
};

// What every page reads of the call.
struct Inputs {
  const std::vector<ResidualFinding>& findings;
  const std::vector<Finding>& known;
  int dpi;
};

// The two documents of one thread.
struct DocumentPair {
  pdf::Document source;
  pdf::Document output;
};

bool any_coverage(const Mask& coverage, const PixelBox& box) {
  for (int y = box.top; y < box.bottom; ++y) {
    const std::uint8_t* row = coverage.row(y);
    for (int x = box.left; x < box.right; ++x) {
      if (row[x] != 0) return true;
    }
  }
  return false;
}

// ORs into `into` the cells of `mask`, the verified paint of `outcome`,
// within the outcome's paint boxes (right column and bottom row included,
// stopped at the raster's edge): an occurrence mask sets no cell outside
// them, so the rest of the page is not walked once per outcome.
void or_paint(Mask& into, const Mask& mask, const PaintOutcome& outcome, double dpi) {
  const RasterSize size{mask.width(), mask.height()};
  for (const Box& box : outcome.submitted_boxes) {
    const std::optional<PixelBox> b = pixel_box(box, dpi / outcome.paint_dpi, size);
    if (!b) continue;
    const int right = std::min(b->right + 1, size.width);
    const int bottom = std::min(b->bottom + 1, size.height);
    for (int y = b->top; y < bottom; ++y) {
      const std::uint8_t* from = mask.row(y);
      std::uint8_t* to = into.row(y);
      for (int x = b->left; x < right; ++x) to[x] |= from[x];
    }
  }
}

// The hit reads an unchanged label and the verified paint after it, and no
// known finding lies under the label's ink, so the label is not a value.
// A scan handed the export's paint outcomes reads paint that this proof
// verifies as paper, so it never reads a label together with it; the rule
// clears what a scan read with the paint, as a scan made without the
// outcomes reads it.
bool unchanged_label_beside_paint(const ResidualFinding& candidate, const Image& output,
                                  const Mask& verified, const Image& source,
                                  const Image& expected, const pdf::ReadingFrame& frame,
                                  const Inputs& in) {
  const std::optional<PixelBox> label =
      label_beside_paint(candidate, output, verified, in.dpi, source, expected, frame);
  if (!label) return false;
  const RasterSize size = size_of(source);
  return std::none_of(in.known.begin(), in.known.end(), [&](const Finding& f) {
    if (f.page_number != candidate.page_number) return false;
    for (const BBox& part : f.rectangles()) {
      const std::optional<PixelBox> box = pixel_box(part, in.dpi / 72.0, size);
      // A known box that cannot be placed may lie anywhere.
      if (!box) return true;
      if (std::min(box->right, label->right) > std::max(box->left, label->left) &&
          std::min(box->bottom, label->bottom) > std::max(box->top, label->top)) {
        return true;
      }
    }
    return false;
  });
}

PageVerdict assess_page(const DocumentPair& documents, int page_index,
                        const std::vector<PaintOutcome>& page_outcomes,
                        const std::vector<int>& hits, const Inputs& in) {
  const double dpi = in.dpi;
  const auto hit = [&](int index) -> const ResidualFinding& {
    return in.findings[static_cast<std::size_t>(index)];
  };
  PageVerdict verdict;
  Image source;
  Image output;
  Image expected;
  std::optional<Image> unpainted_own;
  const Image* unpainted = nullptr;
  // The source page's reading frame, in which the label rule reads the row
  // beside the paint; its text layer is read only when some hit can pass
  // that rule (a hit read by OCR, with boxes).
  pdf::ReadingFrame frame;
  {
    const pdf::Page source_page = documents.source.load_page(page_index);
    const pdf::Page output_page = documents.output.load_page(page_index);
    if (std::any_of(hits.begin(), hits.end(), [&](int index) {
          return hit(index).extraction == Extraction::OCR && !hit(index).bbox_parts.empty();
        })) {
      frame = source_page.text_page().frame();
    }
    // The label evidence, read while both pages are open and before any
    // render; the page's text layer is read once, for the first hit that
    // can use it.
    std::optional<ContextLabelPage> labels;
    for (const int index : hits) {
      if (!context_replay_input(hit(index))) continue;
      if (!labels) labels = ContextLabelPage::read(source_page);
      if (positive_context_label(*labels, hit(index))) verdict.safe_labels.push_back(index);
    }
    Image source_image = render_page_to_image(source_page, in.dpi);
    Image output_image = render_page_to_image(output_page, in.dpi);
    const PageSize size{source_page.width(), source_page.height()};
    expected = expected_paint_pixels(source_image, page_outcomes, in.dpi, size);
    // The label layer was read exactly when some hit is a replay input.
    if (labels) {
      if (page_outcomes.empty()) {
        unpainted = &expected;
      } else {
        unpainted_own = expected_paint_pixels(source_image, {}, in.dpi, size);
        unpainted = &*unpainted_own;
      }
    }
    source = source_image.to_grey();
    output = output_image.to_grey();
    // The renders are released here, then the pages.
  }
  if (source.width() != output.width() || source.height() != output.height()) return verdict;
  verdict.assessed = true;

  Mask coverage(source.width(), source.height());
  for (const PaintOutcome& outcome : page_outcomes) {
    if (const std::optional<Mask> mask =
            occurrence_mask(source, output, outcome, dpi, &expected, {.strokes = false})) {
      or_paint(coverage, *mask, outcome, dpi);
    }
  }
  Mask verified(source.width(), source.height());
  for (const PaintOutcome& outcome : page_outcomes) {
    if (const std::optional<Mask> mask =
            occurrence_mask(source, output, outcome, dpi, &expected, {.coverage = &coverage})) {
      or_paint(verified, *mask, outcome, dpi);
      ++verdict.verified_occurrences;
    }
  }

  // The page's source foreground, made once, when the first connection test
  // needs it: hits that never reach that test cost the page nothing.
  std::optional<ForegroundComponents> foreground;
  const auto page_foreground = [&]() -> const ForegroundComponents* {
    if (!foreground) foreground.emplace(source_foreground(source));
    return &*foreground;
  };
  const RasterSize raster = size_of(source);
  for (const int index : hits) {
    const ResidualFinding& candidate = hit(index);
    const bool local = std::any_of(in.known.begin(), in.known.end(), [&](const Finding& f) {
      return same_region(candidate, f);
    });
    bool overlap = false;
    for (const BBox& part : candidate.bbox_parts) {
      const std::optional<PixelBox> box = pixel_box(part, dpi / 72, raster);
      if (box && any_coverage(coverage, *box)) {
        overlap = true;
        break;
      }
    }
    EvidenceRecord record;
    record.source_sensitive_occurrence_present = local ? "yes" : "uncertain";
    record.physical_correspondence = local ? "yes" : "uncertain";
    record.verified_paint_overlap = overlap ? "yes" : "no";
    record.reason_code = "INCOMPLETE_SOURCE_GLYPH_PROOF";
    verdict.records.emplace_back(index, std::move(record));

    if (candidate_is_paint(candidate, output, verified, dpi, &source, &expected) ||
        unchanged_label_beside_paint(candidate, output, verified, source, expected, frame, in)) {
      verdict.cleared.push_back(index);
    } else if (unchanged_context_reading(candidate, source, output, dpi, unpainted)) {
      // Only whether some known finding's ink may reach the hit decides, so
      // the search stops at the first such finding.
      const bool reached = std::any_of(in.known.begin(), in.known.end(), [&](const Finding& f) {
        return plausible_region(candidate, f) &&
               source_connected(candidate, f, source, dpi, page_foreground());
      });
      verdict.context_candidates.emplace_back(index, !reached);
    }
  }
  return verdict;
}

Block evidence_json(const EvidenceRecord& r) {
  Block out = Block::object();
  out["source_sensitive_occurrence_present"] = r.source_sensitive_occurrence_present;
  out["physical_correspondence"] = r.physical_correspondence;
  out["verified_paint_overlap"] = r.verified_paint_overlap;
  out["source_glyph_survival_evidence"] = r.source_glyph_survival_evidence;
  out["reason_code"] = r.reason_code;
  return out;
}

Block groups_json(const std::vector<std::vector<int>>& groups) {
  Block out = Block::array();
  for (const std::vector<int>& g : groups) out.push_back(g);
  return out;
}

Block initial_block(int n, const std::vector<std::vector<int>>& groups) {
  std::vector<int> all(static_cast<std::size_t>(n));
  std::iota(all.begin(), all.end(), 0);
  Block block = Block::object();
  block["status"] = "not_verified";
  block["raw_alerts"] = n;
  block["verified_paint_artifacts"] = 0;
  block["remaining_alerts"] = n;
  block["retained_indices"] = all;
  block["cleared_indices"] = Block::array();
  block["verified_occurrences"] = 0;
  block["verified_context_replays"] = 0;
  block["decisions"] = Block::array();
  block["blocking_groups"] = groups_json(groups);
  return block;
}

int worker_count(int workers, int pages) {
  return std::max(1, workers_for_pages(pages, workers));
}

}  // namespace

nlohmann::ordered_json assess_residuals(const std::filesystem::path& source_path,
                                        const std::filesystem::path& output_path,
                                        const ResidualScanResult& residual,
                                        std::span<const Finding> selected_in,
                                        std::span<const PaintOutcome> outcomes,
                                        const std::optional<std::vector<Finding>>& known_findings,
                                        int dpi, int workers) {
  const std::vector<Finding> selected(selected_in.begin(), selected_in.end());
  const std::vector<ResidualFinding>& findings = residual.findings;
  const int n = static_cast<int>(findings.size());
  std::vector<int> all(static_cast<std::size_t>(n));
  std::iota(all.begin(), all.end(), 0);
  Block block = initial_block(n, physical_residual_groups(findings, all, selected));
  if (n == 0) {
    block["status"] = "completed";
    return block;
  }
  if (!residual.output_version) return block;
  assert_version(output_path, residual.output_version);

  const std::string version = document_version(source_path);
  std::unordered_set<OccurrenceKey> selected_keys;
  for (const Finding& f : selected) selected_keys.insert(occurrence_key(f));
  std::map<int, std::vector<PaintOutcome>> by_page;
  for (const PaintOutcome& outcome : outcomes) {
    const Finding& f = outcome.finding;
    if (f.source_version == version && selected_keys.contains(occurrence_key(f))) {
      by_page[f.page_number].push_back(outcome);
    }
  }

  // One finding per occurrence key, at the key's first position, the last
  // one given.
  std::vector<Finding> known;
  std::unordered_map<OccurrenceKey, std::size_t> known_at;
  const auto add_known = [&](const Finding& f) {
    const auto [it, inserted] = known_at.try_emplace(occurrence_key(f), known.size());
    if (inserted) {
      known.push_back(f);
    } else {
      known[it->second] = f;
    }
  };
  for (const Finding& f : selected) add_known(f);
  if (known_findings) {
    for (const Finding& f : *known_findings) add_known(f);
  }

  std::map<int, std::vector<int>> hits_by_page;
  for (int i = 0; i < n; ++i) hits_by_page[findings[static_cast<std::size_t>(i)].page_number].push_back(i);

  std::vector<PageVerdict> verdicts;
  {
    DocumentPair documents{pdf::Document::open(source_path), pdf::Document::open(output_path)};
    const int page_count = documents.output.page_count();
    if (documents.source.page_count() != page_count) return block;

    std::set<int> page_set;
    for (const auto& [p, list] : by_page) page_set.insert(p);
    for (const auto& [p, list] : hits_by_page) page_set.insert(p);
    std::vector<int> pages;
    for (const int p : page_set) {
      if (p >= 0 && p < page_count) pages.push_back(p);
    }

    const Inputs in{findings, known, dpi};
    const std::vector<PaintOutcome> no_outcomes;
    const std::vector<int> no_hits;
    const auto job = [&](const DocumentPair& docs, int k) {
      const int p = pages[static_cast<std::size_t>(k)];
      const auto o = by_page.find(p);
      const auto h = hits_by_page.find(p);
      return assess_page(docs, p, o == by_page.end() ? no_outcomes : o->second,
                         h == hits_by_page.end() ? no_hits : h->second, in);
    };
    const int count = static_cast<int>(pages.size());
    const int threads = worker_count(workers, count);
    if (threads <= 1) {
      for (int k = 0; k < count; ++k) verdicts.push_back(job(documents, k));
    } else {
      // Each worker opens the two files in its own engine context.
      PagePool<PageVerdict, std::optional<DocumentPair>> pool(
          count, threads, 2 * threads, [&](std::optional<DocumentPair>& docs, int k) {
            if (!docs) {
              docs.emplace(DocumentPair{pdf::Document::open(source_path),
                                        pdf::Document::open(output_path)});
            }
            return job(*docs, k);
          });
      for (int k = 0; k < count; ++k) {
        verdicts.push_back(pool.take(k));
        pool.done(k);
      }
    }
  }

  // Merged in page order, as the serial loop makes them.
  std::map<int, EvidenceRecord> physical;
  std::vector<int> cleared;
  std::vector<std::pair<int, bool>> context_candidates;
  std::set<int> safe_labels;
  int verified_occurrences = 0;
  for (PageVerdict& v : verdicts) {
    safe_labels.insert(v.safe_labels.begin(), v.safe_labels.end());
    if (!v.assessed) continue;
    for (auto& [index, record] : v.records) physical[index] = std::move(record);
    cleared.insert(cleared.end(), v.cleared.begin(), v.cleared.end());
    context_candidates.insert(context_candidates.end(), v.context_candidates.begin(),
                              v.context_candidates.end());
    verified_occurrences += v.verified_occurrences;
  }

  std::vector<int> context_cleared;
  for (const auto& [index, unreached] : context_candidates) {
    if (!safe_labels.contains(index) || !unreached) continue;
    context_cleared.push_back(index);
    EvidenceRecord& record = physical.at(index);
    record.physical_correspondence = "no";
    record.reason_code = "UNCHANGED_NATIVE_FIELD_LABEL";
  }
  for (const int index : cleared) {
    physical.at(index).reason_code = "VERIFIED_SOURCE_COVERAGE_AND_PAINT_ARTIFACT";
  }
  const std::size_t paint_artifacts = cleared.size();
  cleared.insert(cleared.end(), context_cleared.begin(), context_cleared.end());
  for (const int index : cleared) physical.at(index).source_glyph_survival_evidence = "no";

  assert_version(source_path, version);
  assert_version(output_path, residual.output_version);

  const std::set<int> cleared_set(cleared.begin(), cleared.end());
  const std::set<int> context_set(context_cleared.begin(), context_cleared.end());
  std::vector<int> retained;
  for (int i = 0; i < n; ++i) {
    if (!cleared_set.contains(i)) retained.push_back(i);
  }
  Block decisions = Block::array();
  for (int i = 0; i < n; ++i) {
    Block decision = Block::object();
    decision["index"] = i;
    decision["disposition"] = context_set.contains(i)   ? "verified_context_replay"
                              : cleared_set.contains(i) ? "verified_paint_artifact"
                                                        : "unresolved";
    decision["evidence"] =
        cleared_set.contains(i) ? "source_strokes_and_output_pixels" : "insufficient_pixel_proof";
    const auto found = physical.find(i);
    // A hit whose page was never assessed gets a fresh default record.
    const Block evidence = evidence_json(found == physical.end() ? EvidenceRecord{} : found->second);
    for (const auto& [key, value] : evidence.items()) decision[key] = value;
    decisions.push_back(std::move(decision));
  }

  block["status"] = "completed";
  block["verified_paint_artifacts"] = static_cast<int>(paint_artifacts);
  block["verified_context_replays"] = static_cast<int>(context_cleared.size());
  block["remaining_alerts"] = n - static_cast<int>(cleared.size());
  block["cleared_indices"] = cleared;
  block["retained_indices"] = retained;
  block["verified_occurrences"] = verified_occurrences;
  block["decisions"] = std::move(decisions);
  block["blocking_groups"] = groups_json(physical_residual_groups(findings, retained, selected));
  return block;
}

namespace {

// A text as a printed value compares (printed_value_key), without blanks:
// OCR may part or join the groups of a value.
std::u32string value_letters(const std::string& text) {
  std::u32string key = printed_value_key(text::to_u32(text));
  std::erase(key, U' ');
  return key;
}

// The hit reads no more than the kept finding's value: the whole value or a
// piece of it, blanks, case, accents and OCR look-alikes aside. A hit that
// reads the value with something around it reads more.
bool reads_no_more_than(const ResidualFinding& hit, const Finding& kept) {
  const std::u32string read = value_letters(hit.text);
  const std::u32string value = value_letters(kept.text);
  return !read.empty() && value.find(read) != std::u32string::npos;
}

// Every box of the hit lies inside one part of the kept finding (its parts,
// else its box) on its page, grown by a quarter of the finding's tallest
// part and at least KEPT_PLACE_MARGIN points: an OCR box and a text-layer
// box of one word differ by a glyph's side bearing and the line's leading.
bool within_kept_place(const ResidualFinding& hit, const Finding& kept) {
  if (hit.page_number != kept.page_number || hit.bbox_parts.empty()) return false;
  const std::vector<BBox> parts = kept.rectangles();
  double margin = KEPT_PLACE_MARGIN;
  for (const BBox& p : parts) margin = std::max(margin, (p.y1 - p.y0) / 4);
  return std::all_of(hit.bbox_parts.begin(), hit.bbox_parts.end(), [&](const BBox& a) {
    return std::any_of(parts.begin(), parts.end(), [&](const BBox& b) {
      return a.x0 >= b.x0 - margin && a.y0 >= b.y0 - margin && a.x1 <= b.x1 + margin &&
             a.y1 <= b.y1 + margin;
    });
  });
}

// The resolution at which the kept rule measures a hit's ink.
constexpr int kKeptInkDpi = 200;

// The hit with each box shrunk to the glyph ink it holds on the rendered
// output page: its dark pixels, without those of a rule (a dark run along
// the line or across it far longer than a glyph of the kept value's line,
// `line_height` points tall, can be). A box without glyph ink holds nothing
// of the reading and is left out; none when no box holds any.
std::optional<ResidualFinding> glyph_ink_of(const ResidualFinding& hit, const Image& page,
                                            double line_height) {
  const double k = kKeptInkDpi / 72.0;
  const int across = static_cast<int>(std::ceil(1.25 * line_height * k));
  const int along = static_cast<int>(std::ceil(1.5 * line_height * k));
  // Glyph ink is dark; a thin rule's anti-aliased pixels are often only
  // grey, so a run is followed through any pixel short of blank.
  const auto dark = by_darkest_channel(page, [](std::uint8_t v) { return v < 128; });
  const auto marked = by_darkest_channel(page, [](std::uint8_t v) { return v < 224; });
  ResidualFinding out = hit;
  out.bbox_parts.clear();
  for (const BBox& part : hit.bbox_parts) {
    const int x0 = std::max(0, static_cast<int>(std::floor(part.x0 * k)));
    const int y0 = std::max(0, static_cast<int>(std::floor(part.y0 * k)));
    const int x1 = std::min(page.width(), static_cast<int>(std::ceil(part.x1 * k)));
    const int y1 = std::min(page.height(), static_cast<int>(std::ceil(part.y1 * k)));
    int left = x1, top = y1, right = -1, bottom = -1;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (!glyph_ink_at(dark, marked, x, y, along, across)) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
    if (right < 0) continue;
    out.bbox_parts.push_back(BBox{left / k, top / k, right / k, bottom / k});
  }
  if (out.bbox_parts.empty()) return std::nullopt;
  return out;
}

double tallest_part(const Finding& f) {
  double h = 0;
  for (const BBox& p : f.rectangles()) h = std::max(h, p.y1 - p.y0);
  return h;
}

// The words of a hit's text, split at blanks, when there is one to each of
// its parts; nothing otherwise.
std::optional<std::vector<std::string>> words_by_part(const ResidualFinding& hit) {
  std::vector<std::string> words;
  std::string word;
  for (const char32_t c : text::to_u32(hit.text)) {
    if (text::is_space(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += text::to_utf8(std::u32string(1, c));
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  if (words.size() != hit.bbox_parts.size() || words.size() < 2) return std::nullopt;
  return words;
}

// A figure of one to three digits: a quantity or a row's number, the most
// a reading takes of another cell as the thousands of an amount; no value
// of any kind on its own.
bool lone_figure(const std::string& word) {
  return !word.empty() && word.size() <= 3 &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The hit stands over a line of `f`: a box of it overlaps a part of `f`
// across at least half the lower one's height. The corner of a line's box
// that reaches into the next line's is no overlap of the two.
bool over_a_line_of(const ResidualFinding& hit, const Finding& f) {
  if (hit.page_number != f.page_number) return false;
  const std::vector<BBox> parts = f.rectangles();
  return std::any_of(hit.bbox_parts.begin(), hit.bbox_parts.end(), [&](const BBox& a) {
    return std::any_of(parts.begin(), parts.end(), [&](const BBox& b) {
      const double across = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
      const double lower = std::min(a.y1 - a.y0, b.y1 - b.y0);
      return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && across > 0 && across >= lower / 2;
    });
  });
}

// The hit of one part and one word of `hit`, with that part's value part.
ResidualFinding one_part(const ResidualFinding& hit, std::size_t i, const std::string& word) {
  ResidualFinding out = hit;
  out.text = word;
  out.bbox_parts = {hit.bbox_parts[i]};
  out.value_parts.clear();
  if (hit.value_parts.size() == hit.bbox_parts.size()) out.value_parts = {hit.value_parts[i]};
  return out;
}

}  // namespace

void clear_kept_occurrences(nlohmann::ordered_json& block, const ResidualScanResult& residual,
                            std::span<const Finding> selected, std::span<const Finding> kept,
                            const std::filesystem::path* output) {
  if (kept.empty() || block.value("status", "") != "completed") return;
  const std::vector<ResidualFinding>& hits = residual.findings;
  // The output's pages, rendered once each, when the rule reads the ink.
  std::map<int, Image> pages;
  const auto page_image = [&](int p) -> const Image* {
    if (output == nullptr) return nullptr;
    if (const auto it = pages.find(p); it != pages.end()) return &it->second;
    std::lock_guard lock(ENGINE_LOCK());
    const pdf::Document doc = pdf::Document::open(*output);
    if (p < 0 || p >= doc.page_count()) return nullptr;
    return &pages.emplace(p, render_page_to_image(doc.load_page(p), kKeptInkDpi)).first->second;
  };
  const auto at_place = [&](const ResidualFinding& read, const Finding& f) {
    // The reading stands where its value's own characters are, not the
    // comma or full stop that a sentence carries on with after it.
    ResidualFinding hit = read;
    if (!hit.value_parts.empty()) hit.bbox_parts = hit.value_parts;
    if (output == nullptr || hit.extraction != Extraction::OCR || hit.bbox_parts.empty()) {
      return within_kept_place(hit, f);
    }
    // An OCR reading is placed by the glyph ink it holds, not by the rules
    // of a table cell that its box took in.
    const Image* page = hit.page_number == f.page_number ? page_image(hit.page_number) : nullptr;
    if (page == nullptr) return false;
    const std::optional<ResidualFinding> ink = glyph_ink_of(hit, *page, tallest_part(f));
    return ink.has_value() && within_kept_place(*ink, f);
  };
  // A reading that joins the kept value at its place with a lone figure of
  // another cell of its row (a quantity before a unit price, read as the
  // price's thousands): its words at the place read no more than the value,
  // and every other word is a lone figure standing a column's gap (twice
  // the value's line) from them, over no found value.
  const auto joined_with_a_figure = [&](const ResidualFinding& hit, const Finding& f) {
    const std::optional<std::vector<std::string>> words = words_by_part(hit);
    if (!words) return false;
    std::string at_text;
    std::vector<BBox> at_parts;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < words->size(); ++i) {
      if (at_place(one_part(hit, i, (*words)[i]), f)) {
        at_text += (at_text.empty() ? "" : " ") + (*words)[i];
        at_parts.push_back(hit.bbox_parts[i]);
      } else {
        others.push_back(i);
      }
    }
    if (at_parts.empty() || others.empty()) return false;
    ResidualFinding at = hit;
    at.text = at_text;
    at.bbox_parts = at_parts;
    if (!reads_no_more_than(at, f)) return false;
    const double gap = 2 * tallest_part(f);
    return std::all_of(others.begin(), others.end(), [&](std::size_t i) {
      const ResidualFinding piece = one_part(hit, i, (*words)[i]);
      const BBox& b = hit.bbox_parts[i];
      const bool apart = std::all_of(at_parts.begin(), at_parts.end(), [&](const BBox& a) {
        return b.x1 + gap <= a.x0 || a.x1 + gap <= b.x0;
      });
      const auto over = [&](const Finding& g) { return same_region(piece, g); };
      return lone_figure((*words)[i]) && apart &&
             std::none_of(selected.begin(), selected.end(), over) &&
             std::none_of(kept.begin(), kept.end(), over);
    });
  };
  // A reading of a value kept in pieces (a name listed word by word, each
  // word kept): one word to each part, each word reading no more than a
  // kept finding at that finding's place. The kept findings so read.
  const auto read_in_pieces = [&](const ResidualFinding& hit) {
    std::vector<std::size_t> read;
    const std::optional<std::vector<std::string>> words = words_by_part(hit);
    if (!words) return read;
    for (std::size_t i = 0; i < words->size(); ++i) {
      const ResidualFinding piece = one_part(hit, i, (*words)[i]);
      std::size_t k = 0;
      while (k < kept.size() && !(reads_no_more_than(piece, kept[k]) && at_place(piece, kept[k]))) {
        ++k;
      }
      if (k == kept.size()) return std::vector<std::size_t>{};
      read.push_back(k);
    }
    return read;
  };
  // The kept findings whose value the hit reads at their place; none when
  // it reads anything else.
  const auto kept_here = [&](const ResidualFinding& hit) -> std::vector<std::size_t> {
    const bool selected_here = std::any_of(selected.begin(), selected.end(), [&](const Finding& f) {
      return over_a_line_of(hit, f);
    });
    if (selected_here) return {};
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (reads_no_more_than(hit, kept[k]) && at_place(hit, kept[k])) return {k};
    }
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (joined_with_a_figure(hit, kept[k])) return {k};
    }
    return read_in_pieces(hit);
  };
  std::vector<int> retained;
  std::vector<int> cleared = block.at("cleared_indices").get<std::vector<int>>();
  // One count for each kept value read back, however many readings it has.
  std::set<std::size_t> places;
  std::vector<std::vector<std::size_t>> readings;  // the kept findings each hit read
  for (const int i : block.at("retained_indices").get<std::vector<int>>()) {
    const std::vector<std::size_t> read =
        i < 0 || static_cast<std::size_t>(i) >= hits.size()
            ? std::vector<std::size_t>{}
            : kept_here(hits[static_cast<std::size_t>(i)]);
    if (read.empty()) {
      retained.push_back(i);
      continue;
    }
    cleared.push_back(i);
    places.insert(read.begin(), read.end());
    readings.push_back(read);
    for (Block& decision : block.at("decisions")) {
      if (decision.value("index", -1) != i) continue;
      decision["disposition"] = "kept_by_review";
      decision["evidence"] = "review_selection";
      decision["reason_code"] = "UNSELECTED_IN_REVIEW";
    }
  }
  if (places.empty()) return;
  // The kept findings read count as values: the findings of one value at
  // one place (two readings of it, a word of it listed on its own, the
  // words of it that one hit read together) once.
  std::map<std::size_t, std::size_t> value_of;
  for (const std::size_t k : places) value_of[k] = k;
  const auto root = [&](std::size_t k) {
    while (value_of[k] != k) k = value_of[k];
    return k;
  };
  const auto join = [&](std::size_t a, std::size_t b) { value_of[root(a)] = root(b); };
  for (const std::vector<std::size_t>& read : readings) {
    for (const std::size_t k : read) join(k, read.front());
  }
  for (const std::size_t a : places) {
    for (const std::size_t b : places) {
      if (a < b && (same_printed_value(kept[a], kept[b]) || prints_a_piece_of(kept[a], kept[b]) ||
                    prints_a_piece_of(kept[b], kept[a]))) {
        join(a, b);
      }
    }
  }
  std::set<std::size_t> values;
  for (const std::size_t k : places) values.insert(root(k));
  block["kept_by_review"] = block.value("kept_by_review", 0) + static_cast<int>(values.size());
  block["remaining_alerts"] = static_cast<int>(retained.size());
  block["cleared_indices"] = cleared;
  block["retained_indices"] = retained;
  block["blocking_groups"] = groups_json(physical_residual_groups(hits, retained, selected));
}

namespace {

// The hit, read as an address or as a known value, is a known town without
// the signs around it ("Χανιά," before a date), and holds no figure. A tax
// office read as one ("ΧΑΛΑΝΔΡΙΟΥ" after "Δ.Ο.Υ.") is a value of its own.
// Read as a person's name, only a town in a neuter form is one: the town of
// an address that a name rule took for a person, its other lines painted.
bool town_name_alone(const ResidualFinding& hit) {
  const bool as_name = hit.label == "NAME";
  if (hit.label != "ADDRESS" && hit.label != KNOWN_FINDING_LABEL && !as_name) return false;
  const std::u32string read = text::to_u32(hit.text);
  std::size_t start = 0;
  std::size_t end = read.size();
  while (start < end && !text::is_alpha(read[start])) ++start;
  while (end > start && !text::is_alpha(read[end - 1])) --end;
  if (start == end) return false;
  if (std::any_of(read.begin(), read.end(), [](char32_t c) { return text::is_decimal(c); })) {
    return false;
  }
  const std::u32string_view town = std::u32string_view(read).substr(start, end - start);
  return known_town(town) && (!as_name || neuter_town_word(town));
}

// One word of letters alone ("Σούδα"), read as an address or as a known
// value: a cell that a column of towns may hold.
bool place_word(const ResidualFinding& hit) {
  if (hit.label != "ADDRESS" && hit.label != KNOWN_FINDING_LABEL) return false;
  const std::vector<std::u32string> words = text::split(text::to_u32(hit.text));
  return words.size() == 1 && std::all_of(words[0].begin(), words[0].end(), [](char32_t c) {
           return text::is_alpha(c);
         });
}

// The left edges of two readings of one page line up, within this many
// points (a scan turned a little shifts a column's cells by a point or so).
constexpr double kColumnEdgeTolerance = 3.0;

bool same_column(const ResidualFinding& a, const ResidualFinding& b) {
  return a.page_number == b.page_number && !a.bbox_parts.empty() && !b.bbox_parts.empty() &&
         std::abs(a.bbox_parts.front().x0 - b.bbox_parts.front().x0) <= kColumnEdgeTolerance;
}

// A word of a column of towns that the lexicon does not know (a small
// town, "Σούδα"): a place word whose left edge lines up with those of two
// readings of towns alone at least, and of the place words so lined up,
// itself counted, more are towns than are not.
bool in_a_column_of_towns(const ResidualFinding& hit, std::span<const ResidualFinding> hits,
                          const std::vector<bool>& towns) {
  if (!place_word(hit)) return false;
  std::size_t town_cells = 0;
  std::size_t other_cells = 0;
  for (std::size_t j = 0; j < hits.size(); ++j) {
    if (&hits[j] == &hit || !same_column(hits[j], hit) || !place_word(hits[j])) continue;
    ++(towns[j] ? town_cells : other_cells);
  }
  return town_cells >= 2 && town_cells > other_cells + 1;
}

}  // namespace

void clear_town_names(nlohmann::ordered_json& block, const ResidualScanResult& residual,
                      std::span<const Finding> selected) {
  if (block.value("status", "") != "completed") return;
  const std::vector<ResidualFinding>& hits = residual.findings;
  const auto painted_here = [&](const ResidualFinding& hit) {
    return std::any_of(selected.begin(), selected.end(), [&](const Finding& f) {
      return over_a_line_of(hit, f) ||
             (hit.page_number == f.page_number && value_letters(hit.text) == value_letters(f.text));
    });
  };
  std::vector<bool> towns(hits.size());
  for (std::size_t j = 0; j < hits.size(); ++j) towns[j] = town_name_alone(hits[j]);
  std::vector<int> retained;
  std::vector<int> cleared = block.at("cleared_indices").get<std::vector<int>>();
  for (const int i : block.at("retained_indices").get<std::vector<int>>()) {
    const bool town = i >= 0 && static_cast<std::size_t>(i) < hits.size() &&
                      (towns[static_cast<std::size_t>(i)] ||
                       in_a_column_of_towns(hits[static_cast<std::size_t>(i)], hits, towns)) &&
                      !painted_here(hits[static_cast<std::size_t>(i)]);
    if (!town) {
      retained.push_back(i);
      continue;
    }
    cleared.push_back(i);
    for (Block& decision : block.at("decisions")) {
      if (decision.value("index", -1) != i) continue;
      decision["disposition"] = "town_name_alone";
      decision["evidence"] = "town_lexicon";
      decision["reason_code"] = "TOWN_NAME_ONLY";
    }
  }
  if (retained.size() == block.at("retained_indices").size()) return;
  block["remaining_alerts"] = static_cast<int>(retained.size());
  block["cleared_indices"] = cleared;
  block["retained_indices"] = retained;
  block["blocking_groups"] = groups_json(physical_residual_groups(hits, retained, selected));
}

}  // namespace quorvel
