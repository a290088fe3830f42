// The OCR pass over pages of a document, shared by phase 2 and the export's
// target resolution.
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "analysis/page_work.h"
#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"
#include "detectors/table_fields.h"
#include "export/paint_geometry.h"  // native_token_boxes
#include "fields/footer_fields.h"
#include "names/all_numbers.h"
#include "names/entity_spans.h"
#include "names/first_name_detect.h"
#include "names/pdf_ocr_pipeline_names.h"
#include "names/person_context.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"

namespace quorvel {

namespace {

// A box in points as render pixels at `dpi`: v x dpi / 72.
BBox to_pixels(const BBox& b, int dpi) {
  // An edge at 36 points falls on pixel 150 at 300 dpi. Nothing is rounded here, so edges may be
  // fractional.
  return {b.x0 * dpi / 72.0, b.y0 * dpi / 72.0, b.x1 * dpi / 72.0, b.y1 * dpi / 72.0};
}

BBox as_bbox(const Box& b) { return {b.x0, b.y0, b.x1, b.y1}; }

// The page's stamps, as findings boxed in render pixels at `dpi`: evidence
// for the span completion.
std::vector<Finding> stamp_context(const pdf::Page& page, int page_number, const OcrEvidence& words,
                                   int dpi) {
  std::vector<Finding> context;
  // The search takes words and turn at DEFAULT_DPI, so both are rescaled together; a turn left at
  // the scan's dpi would describe a render of another size than the words lie on.
  for (const ImageFinding& found :
       find_stamp_images(page, page_number, words_at_default_dpi(words, dpi),
                         turn_at_default_dpi(words.turn, dpi))) {
    Finding f = found.finding;
    // The stamp's box has its origin at the bottom of the page and is flipped first: a top edge at
    // 700 on a page 800 points high becomes 100 points from the top, which is pixel 200 at 144
    // dpi.
    f.bbox = to_pixels(stamp_device_box(found.pdf_box, page.height()), dpi);
    context.push_back(std::move(f));
  }
  return context;
}

// The findings whose boxed copy the table-cell preference keeps, matched by
// position, not by value.
std::vector<OcrFinding> prefer_table_cells(std::vector<OcrFinding> findings) {
  // The copies run parallel to the findings, one for each index, and take their boxes and parts
  // from the OCR reading in place of those the finding carried.
  std::vector<Finding> copies;
  for (const OcrFinding& f : findings) {
    Finding copy = f.finding;
    copy.bbox = as_bbox(f.box);
    copy.bbox_parts.clear();
    for (const Box& part : f.box_parts) copy.bbox_parts.push_back(as_bbox(part));
    copies.push_back(std::move(copy));
  }
  const KeepMask keep = table_fields::prefer_complete_mask(copies);
  std::vector<OcrFinding> kept;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    // Moving out is possible because the mask was computed from the copies and each index is
    // visited once.
    if (keep[i]) kept.push_back(std::move(findings[i]));
  }
  return kept;
}

// Pages are few and kept in a list, so this is a linear search. It throws for a page with no entry
// rather than adding one.
AnalysisFindings<OcrFinding>& result_of(PageScanResults& results, int page) {
  const auto it = std::find_if(results.begin(), results.end(),
                               [&](const auto& entry) { return entry.first == page; });
  if (it == results.end()) throw std::logic_error("a page result of an unscanned page");
  return it->second;
}

// The persons that the page words (upright) show in context, appended to
// their page results in the render's pixels. The recovery reads every page
// upright: the results and the prior findings (points) with it.
void add_persons_in_context(std::span<const std::pair<int, SharedOcrEvidence>> person_words,
                            PageScanResults& results, const std::vector<Finding>& prior, int dpi,
                            const std::string& source_version, const PageTurns& turns) {
  person_context::OcrWordsByPage words;
  for (const auto& [page, evidence] : person_words) {
    words.emplace_back(page, std::vector<OcrWord>(evidence->begin(), evidence->end()));
  }
  // One entry for each result, in the same order: the last loop pairs the two lists by index.
  person_context::OcrResultsByPage working;
  for (const auto& [page, found] : results) {
    std::vector<OcrFinding> upright;
    for (const OcrFinding& f : found) upright.push_back(turns.of(page).to_upright(f));
    working.emplace_back(page, std::move(upright));
  }
  // The prior findings come in points, so the turn also scales them by dpi / 72 to match the
  // words.
  person_context::augment_ocr(words, working, turns.to_upright(prior, dpi / 72.0), dpi,
                              source_version);
  for (std::size_t i = 0; i < results.size(); ++i) {
    const auto& [page, found] = results[i];
    const std::vector<OcrFinding>& extended = working[i].second;
    // Only what the recovery appended is turned back; the earlier findings keep their boxes as
    // they were. With 3 findings before and 5 after, indexes 3 and 4 are added. The start is read
    // once, before the first push_back, because found refers to the very list that grows.
    for (std::size_t k = found.size(); k < extended.size(); ++k) {
      results[i].second.push_back(turns.of(page).to_render(extended[k]));
    }
  }
}

template <class Service>
const Service& required(const Service& service, const char* what) {
  if (!service) throw std::logic_error(std::string("the page OCR scan needs ") + what);
  return service;
}

}  // namespace

// An empty result means that the page has no character with a Unicode value, which differs from 0,
// the answer for text that already runs upright. The stamp search calls this too, so that both ask
// for the same reading of a page.
std::optional<int> text_turns(const pdf::Page& page) {
  const pdf::TextPage text = page.text_page();
  const auto& chars = text.chars();
  const bool voted = std::any_of(chars.begin(), chars.end(),
                                 [](const pdf::TextChar& c) { return c.unicode != 0; });
  if (!voted) return std::nullopt;
  return text.frame().quarter_turns();
}

// Findings of other types or without a box are left out, and a page with none left gets no key, so
// readers must look pages up with find.
std::map<int, std::vector<Finding>> prior_boxes_by_page(const std::vector<Finding>& prior,
                                                        int dpi) {
  std::map<int, std::vector<Finding>> by_page;
  for (const Finding& f : prior) {
    if (!f.bbox || !(f.type == FindingType::NAME || f.type == FindingType::COMPANY_NAME ||
                     f.type == FindingType::ADDRESS)) {
      continue;
    }
    Finding copy = f;
    copy.bbox = to_pixels(*f.bbox, dpi);
    for (BBox& part : copy.bbox_parts) part = to_pixels(part, dpi);
    by_page[f.page_number].push_back(std::move(copy));
  }
  return by_page;
}

// Words read at twice DEFAULT_DPI have their positions and sizes halved: a left of 600 becomes
// 300.
std::vector<OcrWord> words_at_default_dpi(std::span<const OcrWord> words, int dpi) {
  std::vector<OcrWord> out(words.begin(), words.end());
  if (dpi == DEFAULT_DPI) return out;
  const auto at_default = [dpi](double v) { return v * DEFAULT_DPI / dpi; };
  for (OcrWord& w : out) {
    w.left = at_default(w.left);
    w.top = at_default(w.top);
    w.width = at_default(w.width);
    w.height = at_default(w.height);
  }
  return out;
}

// Scaling changes the render's size but not its quarter turns. Sizes are rounded to whole pixels:
// a width of 1001 at twice DEFAULT_DPI gives 500.5 and so 501.
RenderTurn turn_at_default_dpi(const RenderTurn& turn, int dpi) {
  if (dpi == DEFAULT_DPI) return turn;
  const auto at_default = [dpi](int v) {
    return static_cast<int>(std::lround(static_cast<double>(v) * DEFAULT_DPI / dpi));
  };
  return RenderTurn(turn.quarter_turns(), at_default(turn.render_width()),
                    at_default(turn.render_height()));
}

namespace {

// What the scan finds on one page, before the document-wide steps.
struct ScannedPage {
  // Kept after the page is done, because footer and person findings are made later, upright, and
  // need it to get back to the render.
  RenderTurn turn;
  std::vector<BBox> neighbors;
  SharedOcrEvidence upright;  // with names only
  std::optional<Footer> footer;
  AnalysisFindings<OcrFinding> found;
};

// One page of the scan: render, read (through `run` when given), every OCR
// detector over the upright words, and the findings back in the render's
// pixels, bounded, measured and bound to the page's cells. The page's work
// depends on no other page.
ScannedPage scan_page(const pdf::Page& page, int p, const DetectionOptions& options,
                      const std::optional<NameTargets>& name_targets, int dpi,
                      std::string_view lang,
                      const std::map<int, std::vector<Finding>>& prior_by_page,
                      const PageScanServices& services, OcrCache::Run* run,
                      const std::string& source_version) {
  const auto& find_ocr = required(services.find_ocr_findings, "the OCR page detector");
  const Image image = render_page_to_image(page, dpi);
  const std::optional<int> text_turn = text_turns(page);
  const auto read = [&] { return ocr_words(image, lang, text_turn); };
  // The run is asked by page, dpi, language and text turn, so another reader shares this reading
  // only when all four agree. Without a run the page is read on the spot.
  const SharedOcrEvidence words = run != nullptr ? run->words(p, dpi, lang, text_turn, read)
                                                 : std::make_shared<const OcrEvidence>(read());
  ScannedPage scanned{words->turn, page_neighbor_boxes(*words, dpi), nullptr, std::nullopt, {}};

  // Every rule reads the page as its text runs, on the upright copy's
  // words; the findings go back into the render's pixels before they are
  // bounded, measured and bound to the page's cells.
  const RenderTurn& turn = words->turn;
  PageTurns turns;
  turns.set(p, turn);
  // An unturned page shares the one reading instead of copying it.
  const SharedOcrEvidence upright =
      turn.is_identity() ? words : std::make_shared<const OcrEvidence>(evidence_to_upright(*words));
  if (options.names) scanned.upright = upright;
  if (options.all_numbers) {
    // The image and the words handed to the capture must lie the same way, so the image is turned
    // along with them.
    scanned.footer = turn.is_identity() ? capture(p, image, *upright)
                                        : capture(p, turn.upright(image), *upright);
  }

  std::vector<OcrFinding> findings = find_ocr(*upright, options, name_targets, p);
  auto append = [&](std::vector<OcrFinding> more) {
    findings.insert(findings.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
  };
  if (options.names) append(find_first_name_ocr_pairs(*upright, p));
  if (options.en_names) append(find_en_ner_ocr_findings(*upright, p));
  // The replay takes the findings gathered so far as evidence, so it comes after the other
  // detectors. Its result is complete before append grows the list it read. The prior boxes are
  // already in pixels and are only turned here.
  if (options.names || options.en_names) {
    const auto it = prior_by_page.find(p);
    const std::vector<Finding> prior =
        it != prior_by_page.end() ? turns.to_upright(it->second) : std::vector<Finding>{};
    ReplayOptions replay;
    replay.page_number = p;
    replay.prior_findings = prior;
    append(replay_ocr_name_evidence(*upright, findings, replay));
  }
  std::vector<Finding> contact;
  if (options.company_name || options.address || options.afm) {
    // The stamps are searched on the words as rendered, so their boxes are turned upright before
    // they join the upright words in the completion.
    contact = turns.to_upright(stamp_context(page, p, *words, dpi));
  }
  findings = entity_spans::ocr_complete(*upright, findings, options, p, contact);
  findings = prefer_table_cells(std::move(findings));
  for (OcrFinding& f : findings) f = turn.to_render(f);
  if (options.all_numbers) {
    // This runs after the turn back because the page size and dpi describe the render, not the
    // upright copy.
    findings = all_numbers::raster_ocr_bounds(
        findings, p, PageSize{page.width(), page.height()}, dpi);
  }
  // The text layer's glyphs, in the render's pixels: what of a reading's
  // box is another line's ink.
  std::vector<Box> glyphs;
  for (const BBox& g : native_token_boxes(page)) {
    glyphs.push_back(Box{g.x0 * dpi / 72.0, g.y0 * dpi / 72.0, g.x1 * dpi / 72.0,
                         g.y1 * dpi / 72.0});
  }
  std::vector<OcrFinding> measured;
  // The findings lie in render pixels by now, so they are measured against the unturned words and
  // image. Only the deduplicated ones are measured and returned, while the regions below are bound
  // from the full list.
  for (const OcrFinding& f : dedupe_ocr_findings_by_box(findings)) {
    measured.push_back(measured_for_twin_proof(f, *words, image, glyphs));
  }
  scanned.found = AnalysisFindings<OcrFinding>(
      std::move(measured), bind_regions(*words, std::span<const OcrFinding>(findings), p,
                                        source_version, dpi, options.money_amount));
  return scanned;
}

}  // namespace

// Pages are scanned one by one through PageWork, then come the steps that need the whole document:
// footers, persons and neighbor boxes, in that order. Findings are returned in the render's pixels
// at dpi.
PageScanResults dual_pass_ocr_scan(const std::filesystem::path& input_path,
                                   const std::vector<int>& page_numbers,
                                   const DetectionOptions& options,
                                   const std::optional<NameTargets>& name_targets, int dpi,
                                   std::string_view lang,
                                   const std::function<void(int, int)>& progress,
                                   const std::vector<Finding>& prior_findings,
                                   const PageScanServices& services, OcrCache::Run* run) {
  PageScanResults results;
  // With no pages the input file is not even opened.
  if (page_numbers.empty()) return results;
  // Taken before any page is read, so that every page's regions carry the same version.
  const std::string source_version = document_version(input_path);
  const std::map<int, std::vector<Finding>> prior_by_page =
      prior_boxes_by_page(prior_findings, dpi);
  // Checked here as well as for each page, so that a missing detector fails before any document is
  // opened.
  required(services.find_ocr_findings, "the OCR page detector");
  std::map<int, std::vector<BBox>> neighbor_geometry;
  PageTurns turns;
  std::vector<std::pair<int, SharedOcrEvidence>> person_words;  // upright, scan order
  {
    // The documents and the footer images live until the footers are
    // compared, and are released on every way out.
    PageWork work(input_path, services.workers);
    std::vector<Footer> footers;
    const int total = static_cast<int>(page_numbers.size());
    int finished = 0;
    work.run(
        page_numbers,
        [&](PageWorker& worker, int p) {
          check_cancelled();
          return scan_page(worker.document().load_page(p), p, options, name_targets, dpi, lang,
                           prior_by_page, services, run, source_version);
        },
        [&](int p, ScannedPage scanned) {
          // This callback alone writes the shared containers, and it takes no lock, so it relies
          // on being called for one page at a time. The scanning callback above only reads what it
          // shares.
          neighbor_geometry[p] = std::move(scanned.neighbors);
          turns.set(p, scanned.turn);
          if (scanned.upright) person_words.emplace_back(p, std::move(scanned.upright));
          if (scanned.footer) footers.push_back(std::move(*scanned.footer));
          results.emplace_back(p, std::move(scanned.found));
          // Progress counts finished pages from 1: three pages report 1, 2 and 3 of 3.
          if (progress) progress(++finished, total);
        });
    if (!footers.empty()) {
      // Footers are compared across pages, so this waits for the last page. The recovered findings
      // are upright and are turned with their own page's turn.
      for (auto& [p, finding] : recover(footers)) {
        result_of(results, p).push_back(turns.of(p).to_render(finding));
      }
    }
  }
  if (options.names) {
    // Follows the footers, so the recovery also sees the findings they added.
    add_persons_in_context(person_words, results, prior_findings, dpi, source_version, turns);
  }
  for (auto& [p, found] : results) {
    const auto geometry = neighbor_geometry.find(p);
    for (OcrFinding& f : found) {
      // Set last, so that findings added by the footers and the person recovery get their page's
      // boxes too.
      f.finding.neighbor_boxes =
          geometry != neighbor_geometry.end() ? geometry->second : std::vector<BBox>{};
    }
  }
  return results;
}

}  // namespace quorvel
