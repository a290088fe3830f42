// The residual scan driver: the output's pages read one by one (on the page
// pool, with the results joined in page order), then the uniqueness pass.
#include "residual/residual_scan.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

// qpdf's own smart pointers are std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include "analysis/analysis_services.h"
#include "base/page_pool.h"
#include "base/text.h"
#include "detectors/native_structured_fields.h"
#include "location/occurrences.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/unread_ink.h"
#include "pdf/pdf_classify.h"
#include "pdf/source_version.h"

namespace quorvel {

int get_pdf_page_count(const std::filesystem::path& path) {
  QPDF reader;
  reader.setSuppressWarnings(true);
  reader.processFile(path.string().c_str());
  return static_cast<int>(reader.getAllPages().size());
}

DetectionOptions all_detection_options() {
  DetectionOptions options;
  for (const auto& field : DETECTION_OPTION_FIELDS) options.*field.second = true;
  return options;
}

namespace {

using residual_scan::ocr_physical_key;

// One worker's own document of the output, opened on first use in the
// worker's engine context.
class ScanWorker {
 public:
  explicit ScanWorker(const std::filesystem::path& path) : path_(path) {}
  const pdf::Document& document() {
    if (!doc_) doc_ = pdf::Document::open(path_);
    return *doc_;
  }

 private:
  const std::filesystem::path& path_;
  std::optional<pdf::Document> doc_;
};

class OutputScan {
 public:
  OutputScan(const std::filesystem::path& path, std::span<const Finding> confirmed,
             const ResidualScanArgs& args)
      : path_(path),
        args_(args),
        options_(args.options.value_or(all_detection_options())),
        confirmed_(residual_scan::confirmed_texts(confirmed)),
        known_(confirmed),
        read_crop_(residual_scan::engine_crop_reader(args.lang)),
        cache_(args.cache != nullptr ? *args.cache : shared_ocr_cache()) {}

  ResidualScanResult run() {
    const std::string version = document_version(path_);
    const int count = get_pdf_page_count(path_);
    std::vector<ResidualFinding> findings;
    if (count > 0) {
      OcrCache::Run words(cache_, residual_scan::reading_version(version, args_.paint));
      words_ = &words;
      findings = scan_pages(count);
      assert_version(path_, version);
      words.commit();
    } else {
      assert_version(path_, version);
    }
    ResidualScanResult result;
    result.findings = residual_scan::unique_hits(findings);
    result.clean = result.findings.empty();
    result.output_version = version;
    for (std::size_t p = 0; p < unread_.size(); ++p) {
      if (unread_[p].empty()) continue;
      result.unread_ink_pages.push_back(static_cast<int>(p));
      for (const BBox& box : unread_[p]) result.unread_ink.push_back({static_cast<int>(p), box});
    }
    return result;
  }

 private:
  // Every page's hits in page order; the documents are closed on return,
  // also when a page fails.
  std::vector<ResidualFinding> scan_pages(int count) {
    ScanWorker own(path_);
    const PdfClassification classification = classify_pdf(own.document());
    const std::vector<int> scanned_pages = classification.scanned_page_numbers();
    scanned_ = std::set<int>(scanned_pages.begin(), scanned_pages.end());
    unread_.assign(static_cast<std::size_t>(count), {});

    std::vector<ResidualFinding> findings;
    const auto merge = [&](int p, std::vector<ResidualFinding> page) {
      findings.insert(findings.end(), std::make_move_iterator(page.begin()),
                      std::make_move_iterator(page.end()));
      if (args_.progress_callback) args_.progress_callback(p + 1, count);
    };
    const int workers = workers_for_pages(count, args_.workers);
    if (workers <= 1) {
      for (int p = 0; p < count; ++p) merge(p, scan_page(own, p));
      return findings;
    }
    PagePool<std::vector<ResidualFinding>, std::optional<ScanWorker>> pool(
        count, workers, 2 * workers, [&](std::optional<ScanWorker>& worker, int p) {
          if (!worker) worker.emplace(path_);
          return scan_page(*worker, p);
        });
    for (int p = 0; p < count; ++p) {
      merge(p, pool.take(p));
      pool.done(p);
    }
    return findings;
  }

  std::vector<ResidualFinding> scan_page(ScanWorker& worker, int p) const {
    if (scanned_.contains(p)) return ocr_page(worker, p);
    return text_layer_page(worker, p);
  }

  // A page without text layer: rendered, the paint that the render proves
  // solid turned to paper (and the lines around it read again as written,
  // hits_beside_paint), read upright by OCR (through the cache) in the
  // turn the reading finds, as the analysis reads a scanned page, its field
  // pass on the upright copy, its text checks and their
  // location on the words as returned (render pixels), then the known
  // values that the page read did not give at their place read again from
  // crops of the upright copy, and the readings that hold a substantial
  // part of a painted value (partial_value_hits), the postcodes, streets and
  // amounts that stand beside paint (postcode_hits, street_number_hits,
  // painted_column_amount_hits, bare_amount_hits), the dates written year first (iso_date_hits) or
  // with their month read in Latin look-alikes (latin_month_date_hits) and
  // the names that the given-name rules read (name_rule_hits). Where ink
  // stays unread on the page is noted for the result.
  std::vector<ResidualFinding> ocr_page(ScanWorker& worker, int p) const {
    std::optional<Image> image;
    {
      const pdf::Page page = worker.document().load_page(p);
      image = render_page_to_image(page, args_.dpi);
    }
    // Solid paint is read as paper: its edges are no letters. The page as
    // written is kept for reading again the lines around that paint.
    std::optional<Image> as_written;
    std::vector<Box> proved;
    if (!args_.paint.empty()) {
      proved = residual_scan::proved_paint_boxes(*image, args_.paint, p, args_.dpi);
      if (!proved.empty()) {
        as_written = *image;
        residual_scan::blank_proved_paint(*image, args_.paint, p, args_.dpi);
      }
    }
    const SharedOcrEvidence words = words_->words(p, args_.dpi, args_.lang, std::nullopt,
                                                  [&] { return ocr_words(*image, args_.lang); });
    // Ink that the reading left unread may hold any value.
    const double to_points = 72.0 / args_.dpi;
    for (const unread_ink::InkBand& band : unread_ink::ink_left_unread(*image, *words, proved)) {
      unread_[static_cast<std::size_t>(p)].push_back(
          BBox{band.box.x0 * to_points, band.box.y0 * to_points, band.box.x1 * to_points,
               band.box.y1 * to_points});
    }
    std::vector<ResidualFinding> hits;
    const RenderTurn& turn = words->turn;
    std::optional<Image> upright_image;
    if (turn.is_identity()) {
      hits = residual_scan::scan_output_fields(*words, p, args_.dpi, options_, &*image);
    } else {
      upright_image = turn.upright(*image);
      hits = residual_scan::scan_output_fields(evidence_to_upright(*words), p, args_.dpi,
                                               options_, &*upright_image, turn);
    }
    for (ResidualFinding& h : hits) h.extraction = Extraction::OCR;

    const residual_scan::OcrTextGeometry geometry = residual_scan::ocr_text_geometry(*words, args_.dpi);
    const std::vector<ResidualFinding> candidates =
        residual_scan::scan_page_text(geometry.text, p, confirmed_, true, options_);
    std::set<std::pair<std::string, std::vector<std::string>>> field_keys;
    for (const ResidualFinding& h : hits) field_keys.insert(ocr_physical_key(h));
    for (ResidualFinding& located :
         residual_scan::locate_ocr_candidates(candidates, geometry.text, geometry.spans)) {
      if (field_keys.contains(ocr_physical_key(located))) continue;
      hits.push_back(std::move(located));
    }
    for (ResidualFinding& again : residual_scan::reread_known_values(
             *image, turn, upright_image ? *upright_image : *image, p, args_.dpi, known_, hits,
             read_crop_)) {
      hits.push_back(std::move(again));
    }
    for (ResidualFinding& h : hits) h.value_parts = residual_scan::value_parts_of(h, *words, args_.dpi);
    // What the blanking changed in the reading of the lines around the
    // paint: read there as the copy stands, a hit beside the paint that the
    // page read missed is kept.
    if (as_written) {
      for (ResidualFinding& beside :
           residual_scan::hits_beside_paint(*as_written, turn, p, args_.dpi, proved, hits,
                                            confirmed_, options_, read_crop_, *words)) {
        hits.push_back(std::move(beside));
      }
    }
    // What the reading keeps of a painted value that it does not read whole.
    for (ResidualFinding& part :
         residual_scan::partial_value_hits(*words, p, args_.dpi, known_, proved, hits)) {
      hits.push_back(std::move(part));
    }
    // A postcode under its label or beside a known address's paint.
    if (options_.postal_code) {
      for (ResidualFinding& code :
           residual_scan::postcode_hits(*words, p, args_.dpi, known_, proved, hits)) {
        hits.push_back(std::move(code));
      }
    }
    // A street left readable beside its row's painted postcode.
    if (options_.address) {
      for (ResidualFinding& street :
           residual_scan::street_hits(*words, p, args_.dpi, known_, proved, hits)) {
        hits.push_back(std::move(street));
      }
      // A street and its number, or a postcode and its town, beside paint
      // or under an address label.
      for (ResidualFinding& street :
           residual_scan::street_number_hits(*words, p, args_.dpi, known_, proved, hits)) {
        hits.push_back(std::move(street));
      }
    }
    // A piece of a painted e-mail address cut off beside its paint.
    if (options_.emails) {
      for (ResidualFinding& piece :
           residual_scan::email_piece_hits(*words, p, args_.dpi, known_, proved, hits)) {
        hits.push_back(std::move(piece));
      }
    }
    // A short known figure counts only at its own place.
    residual_scan::keep_short_values_at_their_place(hits, known_);
    // An amount left readable among the painted cells of its column, or a
    // bare figure where the amounts around it were painted.
    if (options_.money_amount) {
      for (ResidualFinding& amount : residual_scan::painted_column_amount_hits(
               *words, p, args_.dpi, known_, proved, hits)) {
        hits.push_back(std::move(amount));
      }
      for (ResidualFinding& amount :
           residual_scan::bare_amount_hits(*words, p, args_.dpi, known_, proved, hits)) {
        hits.push_back(std::move(amount));
      }
    }
    // A date written year first, or one whose month's name is read in
    // Latin letters, which no date rule reads.
    if (options_.dates || options_.birth_date) {
      for (ResidualFinding& date : residual_scan::iso_date_hits(*words, p, args_.dpi, proved, hits)) {
        hits.push_back(std::move(date));
      }
      for (ResidualFinding& date :
           residual_scan::latin_month_date_hits(*words, p, args_.dpi, proved, hits)) {
        hits.push_back(std::move(date));
      }
    }
    // A person's name that no known value holds, read by the given-name
    // rules: a name the analysis missed, or the surname beside the paint of
    // its given name.
    if (options_.names) {
      std::optional<OcrEvidence> upright_words;
      if (!turn.is_identity()) upright_words = evidence_to_upright(*words);
      for (ResidualFinding& name : residual_scan::name_rule_hits(
               upright_words ? std::span<const OcrWord>(*upright_words)
                             : std::span<const OcrWord>(*words),
               turn, p, args_.dpi, known_, proved, hits)) {
        if (residual_scan::name_read_over_rule(name, *image, args_.dpi)) continue;
        // Its boxes cut to the name's letters, a comma after it left out.
        name.value_parts = residual_scan::value_parts_of(name, *words, args_.dpi);
        hits.push_back(std::move(name));
      }
    }
    return hits;
  }

  // A page with a text layer: its rows in the page's reading frame, the
  // field pass over their tokens, the text checks over the characters in
  // engine order, and the candidates located on the same characters.
  std::vector<ResidualFinding> text_layer_page(ScanWorker& worker, int p) const {
    const pdf::TextPage text_page = worker.document().load_page(p).text_page();
    std::vector<std::u32string> extracted;
    std::size_t unlocated = 0;
    RowOptions row_options;
    row_options.glyph_geometry = true;
    row_options.extracted_text = &extracted;
    row_options.unlocated = &unlocated;
    const VisualRows rows = visual_rows(text_page, row_options);
    std::u32string text;
    for (const std::u32string& piece : extracted) text += piece;
    const bool physical_fields = !rows.rows.empty() && unlocated == 0;

    const std::vector<FieldToken> tokens = field_tokens(rows);
    std::vector<ResidualFinding> hits =
        residual_scan::scan_field_tokens(tokens, p, 1, false, options_, nullptr, rows.frame);
    const std::vector<ResidualFinding> candidates =
        residual_scan::scan_page_text(text, p, confirmed_, physical_fields, options_);

    std::vector<std::pair<std::string, std::vector<BBox>>> field_keys;
    for (const ResidualFinding& h : hits) field_keys.emplace_back(h.text, h.bbox_parts);
    for (const ResidualFinding& candidate : candidates) {
      const Finding wanted(FindingType::NAME, candidate.text, p, "residual");
      const std::vector<Finding> occurrences =
          native_whitespace_occurrences(text_page.chars(), wanted, text_page.frame());
      if (occurrences.empty()) {
        hits.push_back(candidate);
        continue;
      }
      for (const Finding& o : occurrences) {
        std::vector<BBox> parts = o.bbox_parts;
        if (parts.empty() && o.bbox) parts.push_back(*o.bbox);
        if (std::find(field_keys.begin(), field_keys.end(),
                      std::make_pair(candidate.text, parts)) != field_keys.end()) {
          continue;
        }
        ResidualFinding located = candidate;
        located.bbox_parts = std::move(parts);
        located.extraction = Extraction::NATIVE;
        hits.push_back(std::move(located));
      }
    }
    return hits;
  }

  const std::filesystem::path& path_;
  const ResidualScanArgs& args_;
  const DetectionOptions options_;
  const std::vector<std::u32string> confirmed_;
  // The confirmed findings, whose boxes tell where each value stood.
  const std::span<const Finding> known_;
  const residual_scan::KnownValueCropReader read_crop_;
  OcrCache& cache_;
  OcrCache::Run* words_ = nullptr;
  std::set<int> scanned_;
  // Per page, the boxes in points of the ink that stays unread on it; each
  // page's worker writes its own entry only.
  mutable std::vector<std::vector<BBox>> unread_;
};

}  // namespace

namespace residual_scan {

std::string reading_version(const std::string& version, std::span<const PaintOutcome> paint) {
  if (paint.empty()) return version;
  std::string boxes;
  for (const PaintOutcome& o : paint) {
    if (o.status != PaintStatus::painted) continue;
    boxes += std::to_string(o.finding.page_number) + "@" + std::to_string(o.paint_dpi) + ":";
    for (const Box& b : o.submitted_boxes) {
      const bool acknowledged =
          std::find(o.painted_boxes.begin(), o.painted_boxes.end(), b) != o.painted_boxes.end();
      if (!acknowledged) continue;
      for (const double v : {b.x0, b.y0, b.x1, b.y1}) boxes += std::to_string(v) + ",";
    }
    boxes += ";";
  }
  char hex[17] = {};
  std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>()(boxes));
  return version + "+paper-under-paint-" + hex;
}

std::vector<std::u32string> confirmed_texts(std::span<const Finding> confirmed) {
  std::vector<std::u32string> texts;
  for (const Finding& f : confirmed) {
    if (f.text.empty()) continue;
    std::u32string text = text::to_u32(f.text);
    if (f.type == FindingType::MONEY_AMOUNT && zero_figure(text)) continue;
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
  }
  return texts;
}

}  // namespace residual_scan

ResidualScanResult scan_vezizeed_pdf(const std::filesystem::path& output_path,
                                     std::span<const Finding> confirmed_findings,
                                     const ResidualScanArgs& args) {
  // Page OCR then runs the analysis's whole recovery chain, cell recovery
  // included.
  install_analysis_services();
  return OutputScan(output_path, confirmed_findings, args).run();
}

}  // namespace quorvel
