#include "analysis/analysis_services.h"

#include "money/structured_ocr_recovery.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel {

void install_analysis_services() {
  set_cell_recovery(
      [](const Image& image, const std::vector<OcrWord>& words, std::string_view lang) {
        structured_ocr_recovery::RecoverOptions options;
        options.lang = lang;
        return structured_ocr_recovery::recover_cells(image, words, options);
      });
}

}  // namespace quorvel
