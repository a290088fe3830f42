// The automatic detect-and-vezize path and its write stage.
#include "analysis/vezizeor_pdf.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "analysis/analysis_services.h"
#include "analysis/augmentation_merge.h"
#include "analysis/vezizeor_analysis.h"
#include "base/platform.h"
#include "base/text.h"
#include "money/detector_text.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"

namespace quorvel {

namespace {

using KeyCounts = std::map<NativeKey, int>;

}  // namespace

TextLayerPaint text_layer_paint(const std::filesystem::path& input_path,
                                const std::vector<Finding>& native_findings, int dpi,
                                const std::string& source_version) {
  TextLayerPaint paint;
  paint.located.resize(native_findings.size());
  if (native_findings.empty()) return paint;
  const pdf::Document doc = pdf::Document::open(input_path);
  const double scale = dpi / 72.0;
  std::map<int, std::pair<pdf::TextPage, double>> pages;  // text layer and height
  std::map<std::pair<int, std::string>, std::vector<BBox>> searched;
  for (std::size_t i = 0; i < native_findings.size(); ++i) {
    const Finding& f = native_findings[i];
    if (f.text.empty()) continue;
    const auto key = std::make_pair(f.page_number, f.text);
    auto found = searched.find(key);
    if (found == searched.end()) {
      auto page = pages.find(f.page_number);
      if (page == pages.end()) {
        const pdf::Page loaded = doc.load_page(f.page_number);
        page =
            pages.emplace(f.page_number, std::make_pair(loaded.text_page(), loaded.height())).first;
      }
      const auto& [text_page, height] = page->second;
      std::vector<BBox> device;
      std::vector<Box>& page_boxes = paint.boxes_by_page[f.page_number];
      for (const PdfBox& box : _find_text_boxes(text_page, height, text::to_u32(f.text))) {
        page_boxes.push_back(_pdf_to_image_box(box, height, scale));
        device.push_back(device_box_from_pdf(box, height));
      }
      found = searched.emplace(key, std::move(device)).first;
    }
    if (found->second.empty()) continue;
    Finding located = f;
    located.bbox_parts = found->second;
    BBox env = located.bbox_parts.front();
    for (const BBox& part : located.bbox_parts) env = envelope(env, part);
    located.bbox = env;
    located.source_version = source_version;
    paint.located[i] = std::move(located);
  }
  std::erase_if(paint.boxes_by_page, [](const auto& entry) { return entry.second.empty(); });
  return paint;
}

namespace {

// Whether the text layer's paint on the page provably hides the OCR
// occurrence.
bool hidden_by_text_layer(const OcrFinding& occurrence,
                          const std::vector<std::optional<Finding>>& located, int dpi) {
  for (const std::optional<Finding>& base : located) {
    if (base && native_paint_covers_ocr_content(*base, occurrence, dpi)) return true;
  }
  return false;
}

void append_boxes(std::vector<Box>& to, const std::vector<Box>& boxes) {
  to.insert(to.end(), boxes.begin(), boxes.end());
}

// The all-numbers road: both analyses, the merge and the confirmed export,
// every check at its default, as the main window's review would start.
VezizeionSummary vezize_all_numbers(const std::filesystem::path& input_path,
                                    const std::filesystem::path& output,
                                    const DetectionOptions& options,
                                    const std::optional<NameTargets>& name_targets, int dpi,
                                    std::string_view lang, int workers) {
  const AnalysisFindings<Finding> phase1 =
      analyze_pdf(input_path, options, name_targets, dpi, lang);
  PageScanServices services;
  services.workers = workers;
  const AnalysisFindings<Finding> phase2 =
      analyze_pdf_ocr_augment(input_path, options, name_targets, phase1, dpi, lang, {}, services);
  SharedFindings findings = share_findings(phase1);
  std::vector<bool> checked;
  checked.reserve(findings.size());
  for (const SharedFinding& f : findings) checked.push_back(default_finding_checked(*f, options));
  merge_new_findings(findings, checked, share_findings(phase2), SavedChecks{}, options);
  std::vector<Finding> confirmed;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (checked[i]) confirmed.push_back(*findings[i]);
  }
  return vezize_confirmed_findings(input_path, output, confirmed, options, name_targets, dpi, lang);
}

}  // namespace

VezizeionSummary vezize_pdf(const std::filesystem::path& input_path,
                            const std::optional<std::filesystem::path>& output_path,
                            const DetectionOptions& options,
                            const std::optional<NameTargets>& name_targets, int dpi,
                            std::string_view lang, int workers) {
  const std::filesystem::path output = output_path ? *output_path : default_output_path(input_path);
  separate_output(input_path, output);
  platform::check_output_folder(output);
  install_analysis_services();
  if (options.all_numbers) {
    return vezize_all_numbers(input_path, output, options, name_targets, dpi, lang, workers);
  }

  const auto source = source_analysis(input_path);
  const PdfClassification classification = source->classification();
  const std::vector<int> native_pages = classification.native_page_numbers();
  const std::vector<int> true_scanned_pages = classification.scanned_page_numbers();
  // Every reading of the run's pages goes through the cache, so each page is
  // read once; the cache keeps them only while the file has this version.
  OcrCache::Run words(shared_ocr_cache(), source->version);

  // What the text layer holds, page by page: no OCR here.
  std::vector<Finding> native_findings;
  std::map<int, KeyCounts> native_key_counts_by_page;
  const NameTargets* targets = name_targets ? &*name_targets : nullptr;
  for (const int p : native_pages) {
    KeyCounts& counts = native_key_counts_by_page[p];
    for (Finding& f :
         detect_in_text(source->texts.at(static_cast<std::size_t>(p)), p, options, targets)) {
      ++counts[native_key(f)];
      native_findings.push_back(std::move(f));
    }
  }
  const TextLayerPaint text_layer =
      text_layer_paint(input_path, native_findings, dpi, source->version);
  std::map<int, std::vector<Box>> extra_boxes_by_page = text_layer.boxes_by_page;

  VezizeionSummary summary{output, {}, {}};
  for (std::size_t i = 0; i < native_findings.size(); ++i) {
    if (text_layer.located[i]) {
      summary.findings.push_back(native_findings[i]);
    } else {
      summary.outcomes.push_back(PaintOutcome{native_findings[i], PaintStatus::no_bbox});
    }
  }

  // What OCR sees on the native pages beyond the text layer's paint, read
  // from the untouched input.
  if (!native_pages.empty() && has_active_detection(options, name_targets)) {
    PageScanServices services;
    services.workers = workers;
    const PageScanResults scan = dual_pass_ocr_scan(input_path, native_pages, options, name_targets,
                                                    dpi, lang, {}, {}, services, &words);
    for (const auto& [p, occurrences] : scan) {
      const KeyCounts& known = native_key_counts_by_page[p];
      KeyCounts seen;
      for (const OcrFinding& of : occurrences) {
        const NativeKey key = native_key(of.finding);
        const int count = ++seen[key];
        const auto text_layer_count = known.find(key);
        if (text_layer_count != known.end() && count <= text_layer_count->second &&
            hidden_by_text_layer(of, text_layer.located, dpi)) {
          continue;
        }
        Finding added(of.finding.type, of.finding.text, of.finding.page_number, of.finding.source);
        added.ocr_only = true;
        summary.findings.push_back(std::move(added));
        append_boxes(extra_boxes_by_page[p], paint_boxes_of(of));
      }
    }
  }

  // Stamps: boxes for the native writer on native pages, findings for the
  // scanned-page writer on the others.
  std::map<int, std::vector<OcrFinding>> extra_scanned_findings_by_page;
  if (options.stamp) {
    std::vector<int> pages = native_pages;
    pages.insert(pages.end(), true_scanned_pages.begin(), true_scanned_pages.end());
    for (auto& [p, stamps] : stamp_ocr_findings_by_page(input_path, pages, dpi, &words)) {
      if (std::find(native_pages.begin(), native_pages.end(), p) == native_pages.end()) {
        extra_scanned_findings_by_page[p] = std::move(stamps);
        continue;
      }
      for (const OcrFinding& stamp : stamps) {
        summary.findings.push_back(stamp.finding);
        append_boxes(extra_boxes_by_page[p], paint_boxes_of(stamp));
      }
    }
  }

  std::vector<Finding> scanned_findings = write_native_with_augment_and_scanned(
      input_path, output, {}, extra_boxes_by_page, true_scanned_pages, options, name_targets, dpi,
      lang, std::nullopt, extra_scanned_findings_by_page, {}, &words, workers);
  if (document_version(input_path) == words.source_version()) words.commit();
  summary.findings.insert(summary.findings.end(), std::make_move_iterator(scanned_findings.begin()),
                          std::make_move_iterator(scanned_findings.end()));
  return summary;
}

std::vector<Finding> write_native_with_augment_and_scanned(
    const std::filesystem::path& input_path, const std::filesystem::path& output_path,
    const std::vector<VezizeionTarget>& native_targets,
    const std::map<int, std::vector<Box>>& extra_boxes_by_page,
    const std::vector<int>& true_scanned_pages, const DetectionOptions& options,
    const std::optional<NameTargets>& name_targets, int dpi, std::string_view lang,
    const std::optional<FindingKeySet>& allowed_scanned_findings,
    const std::map<int, std::vector<OcrFinding>>& extra_scanned_findings_by_page,
    const std::function<void(int, int)>& progress, OcrCache::Run* words, int workers) {
  separate_output(input_path, output_path);
  if (true_scanned_pages.empty()) {
    vezize_native_pdf(input_path, output_path, native_targets, PaintColour{}, dpi,
                      extra_boxes_by_page);
    return {};
  }
  // The intermediate holds the true scanned pages unpainted: it lives only in
  // the owner-only folder beside the output, with the scanned writer's
  // staging file, and goes with it on every way out. The scanned writer reads
  // those pages from the input itself: after the intermediate's JPEG, OCR
  // misreads labels that it reads on the input.
  platform::TemporaryFolder scratch(platform::folder_of(output_path), "vezize-sanitize-");
  const std::filesystem::path intermediate = scratch.path() / "intermediate.pdf";
  // When every page is a true scanned page, the writer takes no page of the
  // intermediate: it reads them all from the input and copies none, so the
  // intermediate is not made. An XFA form still goes through the rebuild,
  // which refuses it.
  const bool every_page_scanned = [&] {
    const pdf::Document doc = pdf::Document::open(input_path);
    const pdf::FormType form = doc.form_type();
    if (form == pdf::FormType::XfaFull || form == pdf::FormType::XfaForeground) return false;
    const std::set<int> scanned(true_scanned_pages.begin(), true_scanned_pages.end());
    for (int p = 0; p < doc.page_count(); ++p) {
      if (!scanned.contains(p)) return false;
    }
    return true;
  }();
  if (!every_page_scanned) {
    vezize_native_pdf(input_path, intermediate, native_targets, PaintColour{}, dpi,
                      extra_boxes_by_page);
  }
  std::vector<Finding> painted = vezize_scanned_pdf(
      every_page_scanned ? input_path : intermediate, output_path, options, name_targets,
      true_scanned_pages, dpi, lang, allowed_scanned_findings, extra_scanned_findings_by_page,
      progress, ScannedWriteStage{scratch.path(), input_path, words, workers});
  scratch.remove();
  return painted;
}

}  // namespace quorvel
