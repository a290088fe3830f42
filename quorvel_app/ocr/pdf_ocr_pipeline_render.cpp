// Page rendering for OCR, kept apart so that users of the word geometry alone
// do not pull in the PDF engine.
#include <mutex>

#include "base/analysis_control.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"

namespace quorvel {

Image render_page_to_image(const pdf::Page& page, int dpi) {
  check_cancelled();
  // The engine draws straight into the pixels of the image it returns, and
  // the image owns them, so nothing of the engine outlives this call and the
  // page or document may be closed afterwards. The lock orders the render
  // with the review side's other engine work.
  std::lock_guard lock(ENGINE_LOCK());
  return page.render(static_cast<double>(dpi));
}

}  // namespace quorvel
