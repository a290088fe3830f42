// The document analysis of the system: the rules that decide which passes run,
// which OCR discoveries repeat each other, when the paint of a text-layer
// finding provably hides an OCR discovery (phase 2), where the names found in
// context repeat elsewhere in the document, the rules that finish phase 1's
// list, and the stamp search page by page.
//
// Coordinates: findings carry PDF points (top-left origin); OCR findings carry
// pixels of the page render at the analysis resolution `dpi` (top-left
// origin). Points become pixels by x dpi / 72.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/structured_review.h"
#include "export/vezizeor.h"         // REGEX_OPTION_FLAGS, CONTEXT_NAME_SOURCES
#include "lexicons/name_matching.h"  // NameTargets
#include "names/name_coverage.h"     // CoverageIndex
#include "ocr/image_detect.h"        // ImageFinding
#include "ocr/ocr_cache.h"           // SharedOcrEvidence
#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// ---------------------------------------------------------------- pass gates

// True when the options and the user's name targets can produce a finding:
// a non-empty target set, `names`, `en_names`, or a switch of
// REGEX_OPTION_FLAGS (`stamp` and `all_numbers` alone start nothing).
bool has_active_detection(const DetectionOptions& options,
                          const std::optional<NameTargets>& name_targets);

// ---------------------------------------------------------------- OCR duplicates

// The OCR findings of one page without repeats: one per (type, text, page,
// position), the first in input order, where the position is `box_parts`
// when it is not empty and `box` otherwise (a list of one box is not that
// box). Survivors keep their order and are unchanged.
std::vector<OcrFinding> dedupe_ocr_findings_by_box(std::span<const OcrFinding> ocr_findings);

// ---------------------------------------------------------------- paint coverage

// Whether the export paints the finding at all: it leaves a NON_RENDERING
// finding (text clipped away) unpainted, so such a finding hides nothing.
inline bool painted_by_export(const Finding& f) {
  return f.visibility != Visibility::NON_RENDERING;
}

// Whether findings of kinds `a` and `b` read one kind of value: the same
// kind, or a DATE and a BIRTH_DATE.
bool same_value_kind(FindingType a, FindingType b);

// Whether an OCR discovery of `discovered`'s kind can read the held
// finding's value: a kind of the same values (same_value_kind), or a NAME
// read off an ADDRESS.
bool may_read_as(const Finding& held, const Finding& discovered);

// How many characters an OCR reading of `length` characters may differ by
// and still read the value it lies on: one for every four, at most two.
std::size_t misread_allowance(std::size_t length);

// The fewest single-character edits (insertions, deletions, changes) that
// turn `read` into some piece of `text` (the whole of it, or a run of its
// characters; an empty piece costs `read`'s length).
std::size_t edits_to_a_piece(std::u32string_view read, std::u32string_view text);

// Whether the discovery's text reads the held finding's printed value: after
// printed_value_key (blanks, case, accents and OCR look-alikes aside) it is
// the held text or a piece of it; or, for a discovery of a kind that reads
// the held kind's values (same_value_kind), it is that within
// misread_allowance of its length (edits_to_a_piece). An empty text reads
// nothing.
bool reads_held_value(const Finding& held, const Finding& discovered);

// Whether the paint of the held finding `base` hides the OCR discovery
// `discovered`, measured on a render at `dpi`: `base` is a text-layer finding
// with a box and a source version that the export paints, on the
// discovery's page, whose kind the discovery may read (may_read_as) and
// whose printed value the discovery reads (reads_held_value), whose
// validation status matches the discovery's when the discovery has one;
// and every measured content row of the discovery lies inside one painted
// row of `base` (its parts, or its box, rounded outward to pixels) grown by
// one pixel on every side (the least margin the export paints around a
// box), and every rendered ink row too, with one pixel more at the right
// and bottom edges, where an ink row ends after its last pixel. A discovery
// without content rows of its own is measured by its ink rows alone. Rows of
// zero width or height, and a discovery without ink rows, prove nothing.
bool native_paint_covers_ocr_content(const Finding& base, const OcrFinding& discovered, int dpi);

// with_rendered_content of `discovered` on `image`, each part measured by
// the glyph ink of the reading alone: ink on a straight run longer than a
// glyph of its line can be (along the line 1.5 times, across it 1.25 times
// the height of the reading's lowest word row in the part, or the part's
// own height without words) is a rule, and of the other ink only what
// touches the reading's words (content_box_parts), through neighbouring
// glyph ink, is its own; a neighbouring line's accent inside the part's
// margin is not. Without words every glyph pixel counts. When a part holds
// no such ink, or when with_rendered_content gives nothing,
// rendered_content_box_parts is empty: no proof.
//
// `text_glyphs` are the tight boxes of the page's text-layer glyphs in the
// render's pixels, when the page has a text layer. A glyph whose centre lies
// inside one of the reading's words (its parts, when it has no words) is the
// reading's own; a glyph of another line, whose descender or accent pokes
// into the reading's box, is not. Its ink (the pixels inside its box grown
// by one pixel, and inside no box of the reading's own glyphs grown so) is
// no ink of the reading, and each word row is taken only over the rows that
// the reading's own glyphs (grown by one pixel) stand in, when it holds any.
OcrFinding with_glyph_content(const OcrFinding& discovered, const Image& image,
                              std::span<const Box> text_glyphs = {});

// A reading of a page's scan as the twin proof measures it: the content
// rows and glyph ink (with_glyph_content) of its value's own characters
// (narrowed_to_value over the page's `words`), while its box and parts,
// which are painted, stay its words' whole boxes with their margin.
// `text_glyphs` as for with_glyph_content.
OcrFinding measured_for_twin_proof(const OcrFinding& reading, std::span<const OcrWord> words,
                                   const Image& image, std::span<const Box> text_glyphs = {});

// ---------------------------------------------------------------- phase 2

// The OCR scan of a document's native pages: one entry per scanned page in
// scan order, each the page's OCR discoveries (pixels at the scan's
// resolution) with the structured regions found on it.
using PageScanResults = std::vector<std::pair<int, AnalysisFindings<OcrFinding>>>;

// The discoveries of the scan that no held finding provably hides, in native
// page order and then in the scan's order, each as an OCR-only finding in
// points (v x 72 / dpi) of `source_version`, with the regions of every page
// of the scan. A discovery is hidden by the paint of a held finding of its
// kind and page (native_paint_covers_ocr_content), or by lying inside the
// boxes of a held finding or of a discovery accepted before it. A held
// finding that the export leaves unpainted hides nothing; a finding of
// source "all_numbers" hides only discoveries of that source; a money
// amount left for review (it starts unchecked) hides no sure reading of an
// amount, which is listed beside it. Polls
// cancellation before each discovery.
AnalysisFindings<Finding> judge_ocr_discoveries(std::span<const Finding> held,
                                                const PageScanResults& per_page,
                                                std::span<const int> native_pages, int dpi,
                                                const std::string& source_version);

// ---------------------------------------------------------------- page OCR scan

// The OCR page detector (find_ocr_findings) over one page's OCR evidence
// with the user's name targets, as the page OCR scan calls it: the words
// are read upright by the evidence's turn, and the findings' boxes are in
// the evidence's pixels.
std::vector<OcrFinding> detect_ocr_page(const OcrEvidence& words, const DetectionOptions& options,
                                        const std::optional<NameTargets>& name_targets,
                                        int page_number);

// The page service of the OCR scan: the real detector unless a caller (a
// test) replaces it; a scan without one refuses to run.
struct PageScanServices {
  // Every enabled OCR detector over one page's OCR evidence, with the user's
  // name targets: the page's OCR findings, boxes in the evidence's pixels.
  // The scan hands it the page's evidence already upright (identity turn).
  std::function<std::vector<OcrFinding>(const OcrEvidence& words, const DetectionOptions& options,
                                        const std::optional<NameTargets>& name_targets,
                                        int page_number)>
      find_ocr_findings = detect_ocr_page;
  // Threads that scan pages at once; 0 or less: one per processor, never
  // more than the pages. The findings are the same whatever the number.
  int workers = 0;
};

// How a page's text runs on its render when the page says so itself: the
// reading frame of its characters. A page without characters (a scan) says
// nothing, and the OCR finds the turn.
std::optional<int> text_turns(const pdf::Page& page);

// The neighbours that every OCR finding of a page carries: the page's word
// boxes in points (ocr_token_boxes at `dpi`).
std::vector<BBox> page_neighbor_boxes(const OcrEvidence& words, int dpi);

// The prior evidence of the name replay: copies of the located NAME,
// COMPANY_NAME and ADDRESS findings of `prior` with their box and parts in
// render pixels at `dpi` (x dpi / 72), by page; other findings are left out.
std::map<int, std::vector<Finding>> prior_boxes_by_page(const std::vector<Finding>& prior, int dpi);

// The words as the stamp search reads them, in pixels at DEFAULT_DPI: the
// words themselves from a render at DEFAULT_DPI, else copies whose left,
// top, width and height are scaled by DEFAULT_DPI / dpi (fractions kept).
std::vector<OcrWord> words_at_default_dpi(std::span<const OcrWord> words, int dpi);

// The turn of words read on a render at `dpi` for those words scaled by
// words_at_default_dpi: the same quarter turns on the render's size scaled
// the same way, rounded to whole pixels (within half a pixel of the scaled
// words' frame).
RenderTurn turn_at_default_dpi(const RenderTurn& turn, int dpi);

// The OCR pass over the given pages of the pristine document: each page is
// rendered once at `dpi`, read once by page OCR in `lang` (through `run`
// when given, so that the words are shared), and every OCR detector runs
// over its words; the stamps of the page are context for the span
// completion; table cells are preferred, repeats removed, the rendered ink
// of every finding measured, and the page's unresolved cells bound as
// regions. The footers missed on all pages are recovered afterwards, the
// persons in context added, and every finding carries its page's word boxes
// (points) as neighbours. The pages are scanned by services.workers threads
// and merged in the order given, so the result is that of one thread.
// Progress is (pages done, pages requested) after each page, from the
// calling thread; cancellation is polled before each page, on its worker
// and before it is merged; a failure reaches the caller as the lowest
// failing page's. No pages: nothing is opened or versioned.
PageScanResults dual_pass_ocr_scan(const std::filesystem::path& input_path,
                                   const std::vector<int>& page_numbers,
                                   const DetectionOptions& options,
                                   const std::optional<NameTargets>& name_targets, int dpi,
                                   std::string_view lang,
                                   const std::function<void(int, int)>& progress,
                                   const std::vector<Finding>& prior_findings,
                                   const PageScanServices& services, OcrCache::Run* run = nullptr);

// Phase 2 of the analysis: the held findings are checked against the file's
// version (SourceChangedError), its native pages are scanned
// (dual_pass_ocr_scan, the held findings as prior evidence) unless there are
// none or nothing can be detected (has_active_detection), the discoveries
// are judged, and the file's version is checked again. A discovery of a
// kind whose value stands in one cell (a phone, a date, a postcode, an
// address, an identifier) that reads across a cell's edge of the page's
// text layer is dropped. Only then are the scan's page words committed to
// `cache`.
AnalysisFindings<Finding> analyze_pdf_ocr_augment(
    const std::filesystem::path& input_path, const DetectionOptions& options,
    const std::optional<NameTargets>& name_targets, std::vector<Finding> base_findings, int dpi,
    std::string_view lang, const std::function<void(int, int)>& progress,
    const PageScanServices& services, OcrCache& cache = shared_ocr_cache());

// ---------------------------------------------------------------- name coverage

// The OCR page detector over one page's OCR evidence with the coverage
// targets as name targets (not the user's own); boxes in the evidence's
// pixels.
using CoverageOcrDetector =
    std::function<std::vector<OcrFinding>(const OcrEvidence& words, const DetectionOptions& options,
                                          const NameTargets& targets, int page_number)>;

// The detector over each scanned page's words with `targets`, in the pages'
// order, on up to `workers` threads at once (0 or less: one per processor);
// the lowest failing page's error reaches the caller.
std::vector<std::vector<OcrFinding>> detect_coverage_pages(
    std::span<const std::pair<int, SharedOcrEvidence>> scanned_words_by_page,
    const CoverageOcrDetector& detect_ocr_page, const DetectionOptions& options,
    const NameTargets& targets, int workers);

// The OCR page detector (find_ocr_findings, words read upright by the
// evidence's turn) with `targets` as name targets that are not the user's
// own.
std::vector<OcrFinding> detect_ocr_coverage(const OcrEvidence& words,
                                            const DetectionOptions& options,
                                            const NameTargets& targets, int page_number);

struct NameCoverageInputs {
  // One pair per native page, in page order: the text-layer text the native
  // detectors saw, and the page index.
  std::span<const std::pair<std::u32string, int>> native_page_texts;
  // The cached OCR words of each scanned page, in the order they were read.
  std::span<const std::pair<int, SharedOcrEvidence>> scanned_words_by_page;
  DetectionOptions options;
  // The source PDF whose characters place native coverage findings; without
  // it they carry no geometry.
  std::optional<std::filesystem::path> native_geometry_path;
  // The OCR findings of the scanned pages (pixels at `dpi`), for lineage.
  const CoverageIndex::OcrByPage* ocr_by_page = nullptr;
  int dpi = DEFAULT_DPI;
  std::optional<std::string> source_version;
  // The detector of the scanned pages; a caller (a test) may replace it.
  CoverageOcrDetector detect_ocr_page = detect_ocr_coverage;
  // Threads that run the detector over the scanned pages at once (0 or less:
  // one per processor); with more than one it must be safe to call from
  // several threads. The result is the same for any number.
  int workers = 1;
};

// The repeats of the names found in context or by a field's label, appended
// to `findings` as NAME findings of source "name_coverage" (REVIEW), each
// with the lineage of its seeds. Seeds are the NAME findings of
// CONTEXT_NAME_SOURCES and of source "regex" without a non-name word; every
// case form of their long enough words is a target. A native page is
// searched in its text with the page's own seed names blanked (one text
// after the other, each in what the previous left); each distinct token
// text gives one finding per page, placed once per visible
// occurrence when the geometry path is given; so does each pair of two
// different words that repeat names of a field's label (seeds of source
// "regex") and stand side by side on one line, one blank apart: the
// person's name written whole ("Άλκηστις Καραθανάση" under a signature after
// "ΚΑΡΑΘΑΝΑΣΗ" and "ΑΛΚΗΣΤΙΣ" on the label lines). A scanned page gives the NAME
// results of the OCR detector. A (NAME, text, page) already present, of any
// source, is never added again. No OCR and no render.
void add_name_coverage_findings(std::vector<Finding>& findings, const NameCoverageInputs& inputs);

// `text` with every occurrence of `needle` replaced by as many blanks as it
// has characters, left to right, without overlaps; an empty needle changes
// nothing.
std::u32string blank_occurrences(std::u32string text, std::u32string_view needle);

// ---------------------------------------------------------------- finishing phase 1

// Joins one structured-field finding of a native page to the list. A NAME or
// COMPANY_NAME first removes every finding whose boxes cover it
// (covers_discovery) and is appended. Any other kind meets the first finding
// at its bound place (same_bound_occurrence): none, and it is appended; an
// all-numbers field only marks that finding all_numbers_covered; a HIGH
// field over a REVIEW finding gives it its boxes and leaves it REVIEW;
// otherwise it takes that finding's position.
void join_structured_field(std::vector<Finding>& findings, Finding field);

// The given-name evidence (with `names`) and the English person entities
// (with `en_names`) of each native page's text, bound to the page's
// characters and appended in page order; a span that cannot be bound (a page
// whose characters disagree with its text) is appended without boxes. Polls
// cancellation once per page; opens the document only when a switch is on
// and there are pages.
void add_native_person_entities(std::vector<Finding>& findings,
                                std::span<const std::pair<std::u32string, int>> native_page_texts,
                                const DetectionOptions& options,
                                const std::filesystem::path& input_path);
// The same for one open native page and its text, the bound findings
// returned; no cancellation poll.
std::vector<Finding> native_person_entities(const pdf::Page& page, std::u32string_view text,
                                            int page_number, const DetectionOptions& options);

// Extends the OCR occurrence record of the scanned pages with the matches
// of the coverage targets (the user's targets and the case forms of every
// NAME seed of `findings`), so that occurrence location can place the
// scanned pages' coverage findings: each result of the OCR detector that no
// entry of its page already has with the same kind, text and box joins the
// page's record with source "name_coverage" (NAME results with their seeds'
// lineage). `findings` is left alone. `workers` is as in NameCoverageInputs.
void extend_occurrence_record(
    const std::vector<Finding>& findings, CoverageIndex::OcrByPage& occurrence_ocr_by_page,
    std::span<const std::pair<int, SharedOcrEvidence>> scanned_words_by_page,
    const std::optional<NameTargets>& name_targets, const DetectionOptions& options, int dpi,
    const std::optional<std::string>& source_version,
    const CoverageOcrDetector& detect_ocr_page = detect_ocr_coverage, int workers = 1);

// Whether a page's record holds a mixed-script person span.
bool has_mixed_person_span(std::span<const OcrFinding> record);

// On each scanned page whose record holds a mixed-script person span, the
// replay of those spans' name parts: the replayed OCR findings join the
// page's record, and, converted to points at `dpi` (not OCR-only), the list.
void replay_mixed_person_spans(
    std::vector<Finding>& findings, CoverageIndex::OcrByPage& occurrence_ocr_by_page,
    std::span<const std::pair<int, SharedOcrEvidence>> scanned_words_by_page, int dpi);

// ---------------------------------------------------------------- stamps by page

// The stamp search's records of each page of `page_numbers`, boxes in PDF
// points as the search gives them (bottom-left origin of the page as shown);
// every page has an entry, empty when it shows no stamp. `words_by_page`
// holds OCR words read at DEFAULT_DPI for the pages that have them; the
// search reads a page's words itself only where it needs them and has none.
// The document is opened once, and not at all for no pages.
using StampImagesByPage = std::map<int, std::vector<ImageFinding>>;
StampImagesByPage find_stamp_images_by_page(
    const std::filesystem::path& input_path, std::span<const int> page_numbers,
    std::span<const std::pair<int, SharedOcrEvidence>> words_by_page = {});

// The stamp search's records of one open page. `words` are the page's OCR
// words read at DEFAULT_DPI, or null; without them, the words the search
// needs are read through `run` when given (at DEFAULT_DPI in
// DEFAULT_OCR_LANG), else by a page OCR of the search's own.
std::vector<ImageFinding> find_stamp_images_on_page(const pdf::Page& page, int page_number,
                                                    const OcrEvidence* words,
                                                    OcrCache::Run* run = nullptr);

// A stamp box that the search measured on a page `page_height` points tall as
// shown, back on the page as shown (top-left origin).
BBox stamp_device_box(const PdfBox& box, double page_height);

// The pixel box at `dpi` of a stamp box that the search measured on a page
// `page_height` points tall as shown: the box on the render, each coordinate
// scaled and truncated toward zero, then widened by 2 pixels on every side,
// left and top never below 0.
Box stamp_pixel_box(const PdfBox& box, double page_height, int dpi);

// The stamps of each page of `page_numbers` as OCR findings with their
// stamp_pixel_box at `dpi` and no parts; a page without a stamp has no entry.
// When `run` is given, a page's words that the search needs are read through
// it (at DEFAULT_DPI in DEFAULT_OCR_LANG), so the page OCR is shared.
std::map<int, std::vector<OcrFinding>> stamp_ocr_findings_by_page(
    const std::filesystem::path& input_path, std::span<const int> page_numbers, int dpi,
    OcrCache::Run* run = nullptr);

// ---------------------------------------------------------------- phase 1

// The stages of phase 1, in the order they run (numbered from 1).
enum class AnalysisStage {
  SOURCE_VERSION = 1,  // the file's version is taken
  CLASSIFY,            // the pages are classified; cancellation is polled
  RUN_STATE,           // the page lists and the empty working lists
  NATIVE_SOURCE,       // the native text layer (only with native pages)
  NATIVE_TEXT,         // the text detectors over each native page (progress)
  NATIVE_GEOMETRY,     // first location, glyph money, structured fields
  NATIVE_NAMES,        // given names and English names bound to the glyphs
  SCANNED_PAGES,       // render, OCR and detection of each scanned page (progress)
  CANCEL_CHECK,        // cancellation is polled
  NAME_COVERAGE,       // repeats of the names found, and the mixed-span replay
  STAMPS,              // stamp and logo images
  SECOND_LOCATION,     // cancellation, location over every page, cancellation
  COMPLETION,          // company and person span completion
  PERSON_RECOVERY,     // persons in context and trusted native given names
  MASKS,               // span preference, company filter, de-duplication masks
  VERSION_CHECK,       // the file must still have the version of stage 1
  FINAL_LIST,          // the kept findings, stamped with the version
  ALL_NUMBERS,         // the all-numbers reconciliation
  NEIGHBORS,           // the OCR word boxes of scanned pages; the result
};

// How one phase-1 run is carried out; the defaults are those of the program.
struct AnalysisSettings {
  // Called on the calling thread as each stage that runs begins (a stage
  // whose switch is off is not announced).
  std::function<void(AnalysisStage)> on_stage;
  // Threads that work on pages at once; 0 or less: one per processor, never
  // more than the pages of a pass.
  int workers = 0;
  // The OCR cache that the scanned pages are read through; null: the
  // process's shared cache.
  OcrCache* cache = nullptr;
  // The OCR page detector of the scanned pages.
  PageScanServices services;
};

// Phase 1 of the analysis of the PDF at `input_path`: every native page is
// read through its text layer and every scanned page rendered at `dpi` and
// read by page OCR in `lang`, once; the findings of every enabled detector
// are located, completed across the document, de-duplicated and stamped
// with the version of the bytes that were analysed, and returned with the
// scanned pages' unresolved structured regions. Progress is (pages done,
// pages) after each page, native pages first, always from the calling
// thread. Raises SourceChangedError when the file changes during the run
// (at the native text read, or at the closing version check) and
// AnalysisCancelled when the bound cancel token is set before the location
// over every page has ended; a later cancel does not stop the run. The
// scanned pages' words are published to the cache only once the closing
// version check has passed.
AnalysisFindings<Finding> analyze_pdf(const std::filesystem::path& input_path,
                                      const DetectionOptions& options = {},
                                      const std::optional<NameTargets>& name_targets = std::nullopt,
                                      int dpi = DEFAULT_DPI,
                                      std::string_view lang = DEFAULT_OCR_LANG,
                                      const std::function<void(int, int)>& progress_callback = {});
AnalysisFindings<Finding> analyze_pdf(const std::filesystem::path& input_path,
                                      const DetectionOptions& options,
                                      const std::optional<NameTargets>& name_targets, int dpi,
                                      std::string_view lang,
                                      const std::function<void(int, int)>& progress_callback,
                                      const AnalysisSettings& settings);

// ---------------------------------------------------------------- native detection keys

// A finding's value on its page without its OCR flag: (type, text, page).
// A text-layer finding and its OCR-only twin have one native key.
struct NativeKey {
  FindingType type = FindingType::AFM;
  std::string text;
  int page_number = 0;
  auto operator<=>(const NativeKey&) const = default;
};
NativeKey native_key(const Finding& finding);

// The values that the text layer of each native page holds: for every page
// of `native_pages` (an entry each, empty when nothing is found) the native
// keys of the text detectors' findings over the page's text (the source
// analysis's), and of each confirmed NAME finding of such a page, not
// OCR-only, that the detectors did not report but that the text-layer search
// (_find_text_boxes) finds there. The document is opened for that search
// only when there is such a NAME finding, and once for all of them. No
// render, no OCR. A page outside the document throws std::out_of_range.
std::map<int, std::set<NativeKey>> native_detect_keys_by_page(
    const std::filesystem::path& input_path, std::span<const int> native_pages,
    const DetectionOptions& options, const std::optional<NameTargets>& name_targets,
    const std::optional<std::vector<Finding>>& confirmed_findings = std::nullopt);

}  // namespace quorvel
