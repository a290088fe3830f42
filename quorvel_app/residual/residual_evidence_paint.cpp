// The prediction of an output page: the export's own page writer run in
// memory over the source render, so that the comparison sees the same JPEG
// and resampling as the written file.
#include "residual/residual_evidence.h"

#include <algorithm>

#include "ocr/pdf_ocr_pipeline.h"  // render_page_to_image
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"

namespace quorvel {

Image expected_paint_pixels(const Image& source_image, const std::vector<PaintOutcome>& outcomes,
                            int dpi, const std::optional<PageSize>& page_size) {
  Image painted = source_image.to_rgb();
  const RasterSize size = size_of(painted);
  std::vector<Box> boxes;
  for (const PaintOutcome& outcome : outcomes) {
    if (outcome.paint_dpi <= 0 || outcome.status != PaintStatus::painted) continue;
    const double scale = static_cast<double>(dpi) / outcome.paint_dpi;
    for (const Box& box : outcome.submitted_boxes) {
      if (std::find(outcome.painted_boxes.begin(), outcome.painted_boxes.end(), box) ==
          outcome.painted_boxes.end()) {
        continue;
      }
      // A box that does not map is skipped, never clipped: the prediction
      // then lacks paint that the output may carry, and nothing there can
      // be proven.
      if (const std::optional<PixelBox> mapped = pixel_box(box, scale, size)) {
        boxes.push_back(Box{static_cast<double>(mapped->left), static_cast<double>(mapped->top),
                            static_cast<double>(mapped->right),
                            static_cast<double>(mapped->bottom)});
      }
    }
  }
  paint_boxes(painted, boxes, Rgb{0, 0, 0});
  const std::string jpeg = encode_page_image(painted);
  const int pixel_width = painted.width();
  const int pixel_height = painted.height();
  painted = Image();

  const PageSize page =
      page_size.value_or(PageSize{pixel_width * 72.0 / dpi, pixel_height * 72.0 / dpi});
  MemorySink sink;
  RasterPdfWriter writer(sink);
  writer.add_page(jpeg, pixel_width, pixel_height, dpi, page.width, page.height);
  writer.finish();
  const pdf::Document doc = pdf::Document::open_memory(sink.bytes);
  return render_page_to_image(doc.load_page(0), dpi).to_grey();
}

}  // namespace quorvel
