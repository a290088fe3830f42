#include "analysis/analysis_services.h"

#include "analysis/money_cell_reread.h"
#include "analysis/vezizeor_analysis.h"
#include "export/confirmed_export.h"
#include "money/structured_ocr_recovery.h"
#include "ocr/ocr_cache.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"

namespace quorvel {

namespace {

// Runs `read` over a cache run of the file's current version and publishes
// the run's words only when the file still has that version afterwards.
template <typename Read>
auto through_shared_cache(const std::filesystem::path& input_path, const Read& read) {
  OcrCache::Run run(shared_ocr_cache(), document_version(input_path));
  auto result = read(run);
  if (document_version(input_path) == run.source_version()) run.commit();
  return result;
}

std::map<int, std::vector<OcrFinding>> rescan_pages(const std::filesystem::path& input_path,
                                                    const std::vector<int>& pages,
                                                    const DetectionOptions& options,
                                                    const std::optional<NameTargets>& name_targets,
                                                    int dpi, std::string_view lang) {
  const PageScanResults scanned = through_shared_cache(input_path, [&](OcrCache::Run& run) {
    return dual_pass_ocr_scan(input_path, pages, options, name_targets, dpi, lang, {}, {},
                              PageScanServices{}, &run);
  });
  std::map<int, std::vector<OcrFinding>> by_page;
  for (const auto& [page, found] : scanned) {
    by_page[page].assign(found.begin(), found.end());
  }
  return by_page;
}

std::map<int, std::vector<OcrFinding>> redetect_stamps(const std::filesystem::path& input_path,
                                                       const std::vector<int>& pages, int dpi) {
  return through_shared_cache(input_path, [&](OcrCache::Run& run) {
    return stamp_ocr_findings_by_page(input_path, pages, dpi, &run);
  });
}

// The words of one page as the OCR scan reads them: in the turn of its
// text when it has any, else as its upright reading finds it.
std::vector<OcrWord> page_words(const std::filesystem::path& input_path, int page_number, int dpi,
                                std::string_view lang) {
  const SharedOcrEvidence words = through_shared_cache(input_path, [&](OcrCache::Run& run) {
    const pdf::Document doc = pdf::Document::open(input_path);
    const pdf::Page page = doc.load_page(page_number);
    const std::optional<int> turns = text_turns(page);
    return run.words(page_number, dpi, lang, turns,
                     [&] { return ocr_words(render_page_to_image(page, dpi), lang, turns); });
  });
  return {words->begin(), words->end()};
}

}  // namespace

void install_analysis_services() {
  set_cell_recovery(
      [](const Image& image, const std::vector<OcrWord>& page_read, std::string_view lang) {
        // An amount after a money label and a dotted leader that the page
        // read garbled is read again on its own crop first.
        const std::vector<OcrWord> words = money_cell_reread::reread_leader_amounts(image, page_read);
        structured_ocr_recovery::RecoverOptions options;
        options.lang = lang;
        // The money columns' cells that the page read garbled are read
        // again first; a cell so mended may carry its column further down,
        // so the columns are then found again for the cells with no word.
        const std::vector<structured_ocr_recovery::RecoveryRegion> columns =
            structured_ocr_recovery::regions(words);
        money_cell_reread::RereadStatistics reread;
        money_cell_reread::RereadOptions reread_options;
        reread_options.statistics = &reread;
        const OcrEvidence mended =
            money_cell_reread::reread_money_cells(image, OcrEvidence(words), columns, reread_options);
        if (reread.mended == 0) {
          return structured_ocr_recovery::recover_cells_in(image, mended, columns, options);
        }
        return structured_ocr_recovery::recover_cells(image, mended, options);
      });
  ResolutionServices services = resolution_services();
  services.dual_pass_ocr_scan = rescan_pages;
  services.stamp_ocr_findings_by_page = redetect_stamps;
  services.page_ocr_words = page_words;
  install_resolution_services(std::move(services));
}

}  // namespace quorvel
