// Moving through the review: pages, documents, the next high-risk page, the
// zoom and the fit to the viewport, and the status line of the page shown.
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "export/correction_geometry.h"
#include "gui/guarded.h"
#include "gui/theme.h"
#include "gui/visual_review.h"

namespace quorvel::gui {

namespace vr = visual_review;

namespace {

// Holds the current position in review_idx_ and page_num_; the previous and next steps, the file
// choice and the high-risk jump all change it through navigate_to. That call marks the page
// visited, rewrites the status labels and starts a background render. Zoom, fit and resize keep
// the page and go through sync_redraw, which works from cached images. fit_mode_ decides whether
// zoom_ is recomputed from the viewport at each draw or stays as the last zoom step left it.
constexpr int kResizeDelayMs = 80;

QString number(long long n) { return QString::number(n); }

}  // namespace

double round_zoom(double zoom) {
  // Correctly rounded to four decimal places, as the decimal value of the
  // double gives it, then read back.
  char text[64];
  // Printing and reading back use the same locale, so the decimal separator agrees on both sides.
  // For example, 0.83337 prints as 0.8334 and comes back as the double nearest to that.
  std::snprintf(text, sizeof text, "%.4f", zoom);
  return std::strtod(text, nullptr);
}

QString zoom_label(double zoom) {
  // nearbyint follows the current rounding mode, by default ties to even: a zoom of 1.125 gives
  // 112.5 and shows as 112%.
  return number(static_cast<long long>(std::nearbyint(zoom * 100))) + QStringLiteral("%");
}

// The position is stored before the render starts because handle_render_message drops messages for
// a page other than the current one. The visit is recorded before update_status so that the counts
// already include this page.
void VisualReviewWindow::navigate_to(int ri, int pg) {
  if (closing_) return;
  review_idx_ = ri;
  page_num_ = pg;
  visited_.insert({ri, pg});
  update_status();
  async_render_page(ri, pg);
  refresh_finding_list();
}

void VisualReviewWindow::prev_page() {
  if (page_num_ > 0) navigate_to(review_idx_, page_num_ - 1);
}

void VisualReviewWindow::next_page() {
  if (page_num_ < get_page_count(review_idx_) - 1) navigate_to(review_idx_, page_num_ + 1);
}

void VisualReviewWindow::on_file_change(const QString& name) {
  for (std::size_t d = 0; d < reviews_.size(); ++d) {
    if (QString::fromStdString(reviews_[d].path.filename().string()) == name) {
      navigate_to(static_cast<int>(d), 0);
      return;
    }
  }
}

// The first pass looks for high-risk pages not yet visited, the second accepts visited ones too.
// Offsets run from 1 to pc - 1 and wrap: from index 3 of 5 pages the order is 4, 0, 1, 2, so the
// current page is never a candidate. With pc at 0 or 1 the loop body does not run, which also
// keeps the modulo away from zero.
void VisualReviewWindow::jump_to_next_high_risk() {
  const int ri = review_idx_;
  const int pc = get_page_count(ri);
  for (const bool unvisited_only : {true, false}) {
    for (int offset = 1; offset < pc; ++offset) {
      const int candidate = (page_num_ + offset) % pc;
      const auto it = risk_map_.find({ri, candidate});
      if (it == risk_map_.end() || it->second != vr::RISK_HIGH) continue;
      if (unvisited_only && visited_.contains({ri, candidate})) continue;
      navigate_to(ri, candidate);
      return;
    }
  }
}

void VisualReviewWindow::change_zoom(double delta) {
  fit_mode_ = false;
  // The lower bound is the smaller of ZOOM_MIN and the present zoom, because a fitted page may
  // already lie below ZOOM_MIN. If the minimum were 0.5 and the fit gave 0.3, a step of -0.1 would
  // stay at 0.3 and a step of +0.1 would give 0.4, not jump to 0.5.
  const double zoomed =
      round_zoom(std::max(std::min(vr::ZOOM_MIN, zoom_), std::min(vr::ZOOM_MAX, zoom_ + delta)));
  if (std::abs(zoomed - zoom_) < 1e-06) return;
  zoom_ = zoomed;
  // Set here as well as in update_fit, since sync_redraw returns early while the page has no
  // cached image.
  zoom_lbl_->setText(zoom_label(zoom_));
  sync_redraw();
}

// No zoom is computed here: update_fit does it during the redraw, or when the page's base image
// arrives if it is not cached yet.
void VisualReviewWindow::fit_page() {
  fit_mode_ = true;
  sync_redraw();
}

void VisualReviewWindow::on_viewport_resize() {
  if (resize_after_ == nullptr) {
    if (closing_) return;
    resize_after_ = new QTimer(this);
    resize_after_->setSingleShot(true);
    connect(resize_after_, &QTimer::timeout, this, guarded([this] { resize_preview(); }));
  }
  // Starting a running timer restarts it, so a burst of resize events ends in one redraw, 80 ms
  // after the last of them.
  resize_after_->start(kResizeDelayMs);
}

void VisualReviewWindow::resize_preview() { sync_redraw(); }

// Must run before the effective scale is computed, because in fit mode it replaces zoom_. The fit
// is taken from the unscaled base image, so repeated calls do not build on an earlier zoom.
void VisualReviewWindow::update_fit(const QImage& base) {
  if (fit_mode_) {
    const QSize viewport = canvas_->viewport()->size();
    zoom_ = vr::fit_page_zoom(base.width(), base.height(), viewport.width(), viewport.height());
  }
  zoom_lbl_->setText(zoom_label(zoom_));
}

void VisualReviewWindow::position_page(int width, int height) {
  const QSize viewport = canvas_->viewport()->size();
  const auto [left, top, right, bottom] =
      vr::centered_page_region(width, height, viewport.width(), viewport.height());
  canvas_->setSceneRect(QRectF(left, top, right - left, bottom - top));
  // A fitted page goes back to the start of both scroll ranges; in manual zoom the scroll position
  // is not set here.
  if (fit_mode_) {
    canvas_->horizontalScrollBar()->setValue(canvas_->horizontalScrollBar()->minimum());
    canvas_->verticalScrollBar()->setValue(canvas_->verticalScrollBar()->minimum());
  }
}

void VisualReviewWindow::on_ctrl_scroll(QWheelEvent* event) {
  // The sign of the wheel delta picks the direction and its size is ignored, so each event moves
  // by one ZOOM_SCROLL step.
  change_zoom(event->angleDelta().y() > 0 ? vr::ZOOM_SCROLL : -vr::ZOOM_SCROLL);
}

int VisualReviewWindow::pending_corrections_on(int pg) const {
  const correction_geometry::CoverageMap coverage = correction_geometry::correction_coverage(correction_alerts_, manual_boxes_);
  int pending = 0;
  for (const auto& alert : correction_alerts_) {
    // Alerts number pages from 1, pg counts from 0.
    if (alert.at("page").get<int>() != pg + 1) continue;
    // An alert without an entry in the coverage map counts as pending.
    if (!coverage.find(correction_alert_id(alert)).value_or(false)) ++pending;
  }
  return pending;
}

void VisualReviewWindow::update_status() {
  const int ri = review_idx_;
  const int pg = page_num_;
  const int pc = get_page_count(ri);
  const auto risk_it = risk_map_.find({ri, pg});
  // A page without an entry in the risk map is shown as low risk.
  const std::string risk = risk_it == risk_map_.end() ? std::string(vr::RISK_LOW) : risk_it->second;
  const auto page_it = page_finding_map_.find({ri, pg});
  const std::size_t n = page_it == page_finding_map_.end() ? 0 : page_it->second.size();

  page_lbl_->setText(QStringLiteral("Σελίδα ") + number(pg + 1) + QStringLiteral("/") +
                     number(pc) + QStringLiteral("  |  ") +
                     QString::fromStdString(reviews_.at(static_cast<std::size_t>(ri)).path.filename().string()));
  if (correction_mode()) {
    const int pending = pending_corrections_on(pg);
    risk_lbl_->setText(QStringLiteral("Περιοχές για διόρθωση στη σελίδα: ") + number(pending));
    theme::set_text_color(risk_lbl_, pending > 0 ? theme::DANGER : theme::SUCCESS);
  } else {
    risk_lbl_->setText(QStringLiteral("Ρίσκο: ") + QString::fromUtf8(vr::risk_label(risk).data()) +
                       QStringLiteral("  (") + number(static_cast<long long>(n)) +
                       QStringLiteral(" ευρήματα)"));
    theme::set_text_color(risk_lbl_, vr::risk_color(risk));
  }

  long long with_findings = 0, visited = 0, high_unvisited = 0;
  for (const auto& [key, indices] : page_finding_map_) {
    // Pages without findings are left out before the risk is looked at, so they enter neither the
    // visit ratio nor the high-risk count.
    if (key.first != ri || indices.empty()) continue;
    ++with_findings;
    const bool seen = visited_.contains(key);
    if (seen) ++visited;
    const auto it = risk_map_.find(key);
    if (!seen && it != risk_map_.end() && it->second == vr::RISK_HIGH) ++high_unvisited;
  }
  QString visit = QStringLiteral("Σελ. με ευρήματα επισκεφθείσες: ") + number(visited) +
                  QStringLiteral("/") + number(with_findings);
  if (high_unvisited > 0) {
    visit += QStringLiteral("  |  Υψηλού ρίσκου αδύσκεπτες: ") + number(high_unvisited);
  }
  visit_lbl_->setText(visit);

  // These conditions mirror the guards in prev_page and next_page, so a button is disabled exactly
  // where its step would do nothing.
  theme::button_state(prev_btn_, pg > 0 ? theme::ButtonState::normal : theme::ButtonState::disabled,
                      "secondary");
  theme::button_state(next_btn_,
                      pg < pc - 1 ? theme::ButtonState::normal : theme::ButtonState::disabled,
                      "secondary");
}

}  // namespace quorvel::gui
