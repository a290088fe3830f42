// The boxes over a review page: the export's own paint targets of the page's
// findings, and the composite that draws them with the manual boxes and the
// correction alerts over the page image.
#include <QColor>
#include <QPainter>
#include <cmath>

#include "base/image_spans.h"
#include "base/palette.h"
#include "export/confirmed_export.h"
#include "export/correction_geometry.h"
#include "gui/visual_review.h"
#include "review/printed_values.h"

namespace quorvel::gui {

namespace vr = visual_review;

namespace {

QRgb argb(vr::Rgba c) { return qRgba(c.r, c.g, c.b, c.a); }
QRgb argb(std::string_view hex) {
  const QColor c(QString::fromLatin1(hex.data(), static_cast<qsizetype>(hex.size())));
  return qRgba(c.red(), c.green(), c.blue(), 255);
}

// Pixels are set, never blended: a later shape replaces an earlier one.
void set_spans(QImage& overlay, const std::vector<PixelSpan>& spans, QRgb colour) {
  for (const PixelSpan& s : spans) {
    auto* row = reinterpret_cast<QRgb*>(overlay.scanLine(s.y));
    std::fill(row + s.x0, row + s.x1 + 1, colour);
  }
}

// A box in paint pixels mapped onto the shown image, truncated toward zero,
// its right and bottom limited to W and H.
std::array<int, 4> displayed(const Box& box, double scale, int w, int h) {
  return {std::max(0, static_cast<int>(std::trunc(box.x0 * scale))),
          std::max(0, static_cast<int>(std::trunc(box.y0 * scale))),
          std::min(w, static_cast<int>(std::trunc(box.x1 * scale))),
          std::min(h, static_cast<int>(std::trunc(box.y1 * scale)))};
}

void draw_box(QImage& overlay, std::array<int, 4> r, const vr::BoxColors& colors) {
  const int w = overlay.width(), h = overlay.height();
  set_spans(overlay, rectangle_spans(r[0], r[1], r[2], r[3], w, h), argb(colors.fill));
  set_spans(overlay, outline_spans(r[0], r[1], r[2], r[3], 2, w, h), argb(colors.outline));
}

}  // namespace

QImage compose_review_page(const QImage& base, const OverlayBoxes& boxes, int ri, int pg,
                           double ocr_to_display, const CompositeMarks& marks) {
  QImage page = zoomed_image(base, marks.zoom).convertToFormat(QImage::Format_ARGB32);
  const int w = page.width(), h = page.height();
  QImage overlay(w, h, QImage::Format_ARGB32);
  overlay.fill(Qt::transparent);

  const correction_geometry::CoverageMap coverage = correction_geometry::correction_coverage(marks.alerts, marks.manual_boxes);
  if (ri == 0) {
    const double to_display = static_cast<double>(vr::OCR_DPI) / 72;
    for (const auto& alert : marks.alerts) {
      if (alert.at("page").get<int>() != pg + 1) continue;
      const std::string id = correction_alert_id(alert);
      const QRgb colour = argb(coverage.find(id).value_or(false) ? palette::SUCCESS : palette::DANGER);
      const int width = marks.focused_alert == id ? 3 : 2;
      for (const auto& part : alert.value("bbox_parts", nlohmann::ordered_json::array())) {
        int r[4];
        for (int i = 0; i < 4; ++i) {
          r[i] = static_cast<int>(std::trunc(part.at(i).get<double>() * to_display * ocr_to_display));
        }
        set_spans(overlay, outline_spans(r[0], r[1], r[2], r[3], width, w, h), colour);
      }
    }
  }
  for (const OverlayBox& entry : boxes) {
    if (!entry.box) continue;
    const auto fi = static_cast<std::size_t>(entry.finding_index);
    const bool ticked = fi < marks.checked.size() && marks.checked[fi];
    draw_box(overlay, displayed(*entry.box, ocr_to_display, w, h),
             vr::finding_colors(*entry.finding, ticked));
  }
  for (const ManualBox& box : marks.manual_boxes) {
    if (box.review_idx != ri || box.page_num != pg) continue;
    const Box b{box.ocr_box[0], box.ocr_box[1], box.ocr_box[2], box.ocr_box[3]};
    draw_box(overlay, displayed(b, ocr_to_display, w, h), vr::manual_box_colors(box.active));
  }

  QPainter painter(&page);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(0, 0, overlay);
  painter.end();
  return page.convertToFormat(QImage::Format_RGB32);
}

OverlayBoxes VisualReviewWindow::derive_bboxes(int ri, int pg) {
  const FileReview& review = reviews_.at(static_cast<std::size_t>(ri));
  review.validate_source();
  const vr::PageKey key{ri, pg};
  if (auto cached = bbox_cache_.find(key)) return *cached;

  std::vector<int> indices;
  if (const auto it = page_finding_map_.find(key); it != page_finding_map_.end()) {
    indices = it->second;
  }
  std::vector<Finding> findings;
  for (int fi : indices) findings.push_back(*review.findings[static_cast<std::size_t>(fi)]);
  // Not under ENGINE_LOCK as a whole: the resolution takes it for each page
  // render, but a scanned page's OCR runs without it, so that the GUI
  // thread's own engine work (the finding list's plan snapshot) never waits
  // for a recognition. The engine itself is safe without it: this thread
  // has its own context and document.
  check_cancelled();
  const std::vector<PaintTarget> targets =
      resolve_targets(review.path, findings, detect_opts_, name_targets_, vr::OCR_DPI, lang_);
  OverlayBoxes boxes;
  for (std::size_t i = 0; i < indices.size() && i < targets.size(); ++i) {
    // One box per printed value: a click on it reaches the value's other
    // findings at its place through the one it stands for.
    const auto at = static_cast<std::size_t>(indices[i]);
    if (printed_value_lead(review, at) != at) continue;
    const auto& finding = review.findings[static_cast<std::size_t>(indices[i])];
    if (targets[i].boxes.empty()) {
      boxes.push_back({finding, std::nullopt, indices[i]});
    }
    for (const Box& box : targets[i].boxes) boxes.push_back({finding, box, indices[i]});
  }
  bbox_cache_.insert(key, boxes);
  return boxes;
}

QImage VisualReviewWindow::build_composite(const QImage& base, const OverlayBoxes& boxes, int ri,
                                           int pg, double ocr_to_display) {
  if (composite_hook_) composite_hook_();
  static const std::vector<bool> kNone;
  const auto it = checked_.find(ri);
  return compose_review_page(
      base, boxes, ri, pg, ocr_to_display,
      {zoom_, it == checked_.end() ? kNone : it->second, manual_boxes_, correction_alerts_,
       focused_correction_id_});
}

}  // namespace quorvel::gui
