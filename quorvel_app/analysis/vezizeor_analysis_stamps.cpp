// The stamp search of the analysis, page by page over one document, and the
// page geometry that the OCR scan hands on.
#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/vezizeor_analysis.h"
#include "export/paint_geometry.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"

namespace quorvel {

namespace {

const OcrEvidence* words_of(std::span<const std::pair<int, SharedOcrEvidence>> words_by_page,
                            int page) {
  for (const auto& [p, words] : words_by_page) {
    if (p == page) return words.get();
  }
  return nullptr;
}

using Coordinate = decltype(Box::x0);

Coordinate scaled(double v, int dpi) { return static_cast<Coordinate>(std::trunc(v * dpi / 72.0)); }

}  // namespace

std::vector<ImageFinding> find_stamp_images_on_page(const pdf::Page& page, int page_number,
                                                    const OcrEvidence* words, OcrCache::Run* run) {
  StampPage stamp = stamp_page(page);
  if (words != nullptr) {
    return find_stamp_images(stamp, page_number, std::vector<OcrWord>(*words), words->turn);
  }
  // The page is read as every other reader of it reads it: in the turn of
  // its text when it has any, so that the reading it shares through the
  // run is the one they ask for.
  stamp.read_words = [&] {
    const std::optional<int> turns = text_turns(page);
    const auto read = [&] {
      return ocr_words(render_page_to_image(page, DEFAULT_DPI), DEFAULT_OCR_LANG, turns);
    };
    if (run == nullptr) return read();
    return *run->words(page_number, DEFAULT_DPI, DEFAULT_OCR_LANG, turns, read);
  };
  return find_stamp_images(stamp, page_number);
}

StampImagesByPage find_stamp_images_by_page(
    const std::filesystem::path& input_path, std::span<const int> page_numbers,
    std::span<const std::pair<int, SharedOcrEvidence>> words_by_page) {
  StampImagesByPage results;
  if (page_numbers.empty()) return results;
  const pdf::Document doc = pdf::Document::open(input_path);
  for (const int p : page_numbers) {
    results[p] = find_stamp_images_on_page(doc.load_page(p), p, words_of(words_by_page, p));
  }
  return results;
}

BBox stamp_device_box(const PdfBox& box, double page_height) {
  // The search measured the box on the page as shown, so flipping it back
  // with the shown height gives the box on the render, whatever the page's
  // offset, crop or turn.
  return {box.left, page_height - box.top, box.right, page_height - box.bottom};
}

Box stamp_pixel_box(const PdfBox& box, double page_height, int dpi) {
  const BBox device = stamp_device_box(box, page_height);
  constexpr Coordinate widen = 2;
  const Coordinate zero = 0;
  return Box{std::max(zero, scaled(device.x0, dpi) - widen),
             std::max(zero, scaled(device.y0, dpi) - widen), scaled(device.x1, dpi) + widen,
             scaled(device.y1, dpi) + widen};
}

std::map<int, std::vector<OcrFinding>> stamp_ocr_findings_by_page(
    const std::filesystem::path& input_path, std::span<const int> page_numbers, int dpi,
    OcrCache::Run* run) {
  std::map<int, std::vector<OcrFinding>> results;
  if (page_numbers.empty()) return results;
  const pdf::Document doc = pdf::Document::open(input_path);
  for (const int p : page_numbers) {
    const pdf::Page page = doc.load_page(p);
    std::vector<OcrFinding> page_results;
    for (ImageFinding& found : find_stamp_images_on_page(page, p, nullptr, run)) {
      OcrFinding f{std::move(found.finding),
                   stamp_pixel_box(found.pdf_box, page.height(), dpi),
                   {},
                   {},
                   {},
                   {},
                   false};
      page_results.push_back(std::move(f));
    }
    if (!page_results.empty()) results[p] = std::move(page_results);
  }
  return results;
}

std::vector<BBox> page_neighbor_boxes(const OcrEvidence& words, int dpi) {
  return ocr_token_boxes(words, dpi);
}

}  // namespace quorvel
