// The scanned-page writer: each requested page is painted over its own
// render, the others are copied, and the staged document is rebuilt whole.
#include "analysis/pdf_ocr_pipeline_writer.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/page_work.h"
#include "analysis/pdf_ocr_pipeline_detect.h"
#include "analysis/vezizeor_analysis.h"  // dedupe_ocr_findings_by_box
#include "base/platform.h"
#include "names/first_name_detect.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "pdf/sanitization.h"
#include "records/detector_keys.h"

namespace quorvel {

namespace {

constexpr Rgb kBlack{0, 0, 0};

const NameTargets* targets_of(const std::optional<NameTargets>& name_targets) {
  return name_targets ? &*name_targets : nullptr;
}

// In memory, a one-page document of the painted render at `dpi` on a page
// of the source page's size (as the page writer places its renders), the
// image stored losslessly: the final pass encodes it once.
std::string painted_page_pdf(const Image& painted, int dpi, double width, double height) {
  MemorySink sink;
  RasterPdfWriter writer(sink);
  writer.add_page(encode_page_image_lossless(painted), painted.width(), painted.height(), dpi,
                  width, height, PageImageEncoding::Flate);
  writer.finish();
  return std::move(sink.bytes);
}

// The OCR findings to paint on page `p`: the detectors', the given-name
// pairs, the page's extra findings, filtered and without repeats.
std::vector<OcrFinding> page_paint_findings(
    const OcrEvidence& words, int p, const DetectionOptions& options,
    const std::optional<NameTargets>& name_targets,
    const std::optional<FindingKeySet>& allowed_findings,
    const std::map<int, std::vector<OcrFinding>>& extra_findings_by_page) {
  std::vector<OcrFinding> found = find_ocr_findings(words, options, targets_of(name_targets), p);
  auto append = [&found](const std::vector<OcrFinding>& more) {
    found.insert(found.end(), more.begin(), more.end());
  };
  if (options.names) {
    // The pairs are read on the page turned upright and turned back.
    std::vector<OcrFinding> pairs = find_first_name_ocr_pairs(evidence_to_upright(words), p);
    for (OcrFinding& f : pairs) f = words.turn.to_render(f);
    append(pairs);
  }
  if (const auto extra = extra_findings_by_page.find(p); extra != extra_findings_by_page.end()) {
    append(extra->second);
  }
  if (allowed_findings) {
    std::erase_if(found, [&](const OcrFinding& f) {
      return !allowed_findings->contains(finding_key(f.finding));
    });
  }
  return dedupe_ocr_findings_by_box(found);
}

}  // namespace

std::vector<Box> paint_boxes_of(const OcrFinding& finding) {
  return finding.box_parts.empty() ? std::vector<Box>{finding.box} : finding.box_parts;
}

std::vector<Box> find_vezizeion_boxes(const std::vector<OcrWord>& words,
                                      const DetectionOptions& options,
                                      const std::optional<NameTargets>& name_targets) {
  std::vector<Box> boxes;
  for (const OcrFinding& f : find_ocr_findings(words, options, targets_of(name_targets))) {
    const std::vector<Box> own = paint_boxes_of(f);
    boxes.insert(boxes.end(), own.begin(), own.end());
  }
  return boxes;
}

Image vezize_image(const Image& image, const std::vector<Box>& boxes) {
  Image painted = image;
  for (const Box& b : boxes) {
    painted.fill_rect(std::max(0.0, b.x0), std::max(0.0, b.y0), b.x1, b.y1, kBlack);
  }
  return painted;
}

std::vector<Finding> vezize_scanned_pdf(
    const std::filesystem::path& input_path, const std::filesystem::path& output_path,
    const DetectionOptions& options, const std::optional<NameTargets>& name_targets,
    const std::optional<std::vector<int>>& page_numbers, int dpi, std::string_view lang,
    const std::optional<FindingKeySet>& allowed_findings,
    const std::map<int, std::vector<OcrFinding>>& extra_findings_by_page,
    const std::function<void(int, int)>& progress, const std::optional<ScannedWriteStage>& stage) {
  separate_output(input_path, output_path);
  install_analysis_services();
  std::vector<Finding> painted_findings;
  // The scratch folder exists before the first page is staged, so that a
  // folder that cannot be made stops the write before any OCR.
  std::optional<platform::TemporaryFolder> own_scratch;
  if (!stage) {
    own_scratch.emplace(platform::folder_of(output_path), "vezize-sanitize-");
  }
  const std::filesystem::path staging_path =
      (stage ? stage->scratch_folder : own_scratch->path()) / "raster-stage.pdf";
  {
    const pdf::Document src = pdf::Document::open(input_path);
    pdf::StagingDocument staging;
    const int page_count = src.page_count();
    std::set<int> requested;
    if (page_numbers) {
      requested.insert(page_numbers->begin(), page_numbers->end());
    } else {
      for (int i = 0; i < page_count; ++i) requested.insert(i);
    }
    std::vector<int> pages;
    std::copy_if(requested.begin(), requested.end(), std::back_inserter(pages),
                 [&](int i) { return i >= 0 && i < page_count; });
    OcrCache::Run* const words_run = stage ? stage->words : nullptr;
    struct PaintedPage {
      std::string pdf;
      std::vector<OcrFinding> found;
    };
    PageWork work(stage ? stage->requested_pages_from : input_path, stage ? stage->workers : 0);
    const int total = static_cast<int>(requested.size());
    int processed = 0;
    int copied_to = 0;  // the pages before it are staged
    const auto copy_up_to = [&](int end) {
      for (; copied_to < end; ++copied_to) staging.append_page(src, copied_to);
    };
    work.run(
        pages,
        [&](PageWorker& worker, int i) {
          check_cancelled();
          const pdf::Page page = worker.document().load_page(i);
          const Image render = render_page_to_image(page, dpi);
          const auto read = [&] { return ocr_words(render, lang); };
          const SharedOcrEvidence words = words_run != nullptr
                                              ? words_run->words(i, dpi, lang, std::nullopt, read)
                                              : std::make_shared<const OcrEvidence>(read());
          PaintedPage painted;
          painted.found = page_paint_findings(*words, i, options, name_targets, allowed_findings,
                                              extra_findings_by_page);
          std::vector<Box> boxes;
          for (const OcrFinding& f : painted.found) {
            const std::vector<Box> own = paint_boxes_of(f);
            boxes.insert(boxes.end(), own.begin(), own.end());
          }
          painted.pdf =
              painted_page_pdf(vezize_image(render, boxes), dpi, page.width(), page.height());
          return painted;
        },
        [&](int i, PaintedPage painted) {
          copy_up_to(i);
          staging.append_page(pdf::Document::open_memory(painted.pdf), 0);
          ++copied_to;
          for (OcrFinding& f : painted.found) painted_findings.push_back(std::move(f.finding));
          ++processed;
          if (progress) progress(processed, total);
        });
    copy_up_to(page_count);
    staging.save(staging_path);
  }  // the sources and the staging document are closed here, on every way out
  // A failure leaves the staging file to the removal of its folder.
  vezize_native_pdf(staging_path, output_path, {}, PaintColour{}, dpi);
  std::filesystem::remove(staging_path);
  if (own_scratch) own_scratch->remove();
  return painted_findings;
}

}  // namespace quorvel
