// Background page rendering of the review window: one worker per page
// request renders the page (or takes it from the cache), posts it, then
// derives the page's paint targets and posts them; the GUI thread drains the
// posted messages every 20 ms and draws only those of the current request.
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <cmath>

#include "base/user_logs.h"
#include "gui/application.h"
#include "gui/visual_review.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"

namespace quorvel::gui {

namespace vr = visual_review;

namespace {

// Connects worker threads to the canvas through a mutex-guarded queue, render_results_. Each page
// request raises render_generation_ and sets the cancel tokens of earlier workers; messages carry
// their generation, so late results of an old request are discarded on the GUI thread. Workers
// fill the image and box caches, and sync_redraw later reads these to redraw the same page without
// a new worker. Both drawing paths fit the zoom first, then derive the scale from OCR pixels to
// shown pixels, then replace the canvas content.
constexpr int kPollMs = 20;
constexpr int kDetailLimit = 800;

QImage to_qimage(const Image& image) {
  const Image rgb = image.to_rgb();
  // The stride is passed explicitly because QImage otherwise assumes rows padded to four bytes,
  // which would skew images laid out differently.
  const QImage view(rgb.data(), rgb.width(), rgb.height(), static_cast<qsizetype>(rgb.stride()),
                    QImage::Format_RGB888);
  // The view does not own the pixels; the copy does.
  return view.copy();
}

// Cuts by code point rather than by UTF-16 unit, so a character outside the basic plane is never
// split into half a surrogate pair.
QString first_code_points(const std::string& text, int limit) {
  const QList<uint> ucs4 = QString::fromStdString(text).toUcs4();
  const auto n = std::min<qsizetype>(ucs4.size(), limit);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()), n);
}

// Clears the flag however the job ends.
struct RunningFlag {
  std::shared_ptr<std::atomic<bool>> flag;
  // The release store pairs with the acquire load in prune_workers.
  ~RunningFlag() { flag->store(false, std::memory_order_release); }
};

}  // namespace

// Sizes are truncated, so 1000 pixels at 0.3333 become 333, and kept at 1 or more because a very
// small zoom would otherwise give an empty image.
QImage zoomed_image(const QImage& image, double zoom) {
  if (zoom == 1.0) return image;
  const int w = std::max(1, static_cast<int>(std::trunc(image.width() * zoom)));
  const int h = std::max(1, static_cast<int>(std::trunc(image.height() * zoom)));
  return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString error_canvas_text(const std::string& message, const std::string& detail) {
  return QStringLiteral("Σφάλμα: ") + QString::fromStdString(message) + QStringLiteral("\n\n") +
         first_code_points(detail, kDetailLimit);
}

// Messages are appended here and taken from the front by poll_render_results, so a page's base
// image is handled before its overlays.
void VisualReviewWindow::post(RenderMessage message) {
  std::lock_guard lock(render_results_mutex_);
  render_results_.push_back(std::move(message));
}

// Joins just those workers whose flag is already down, so the wait is limited to the thread's last
// steps. Workers still busy stay in the list for a later pass.
void VisualReviewWindow::prune_workers() {
  std::erase_if(render_workers_, [](RenderWorker& worker) {
    if (worker.running->load(std::memory_order_acquire)) return false;
    if (worker.thread.joinable()) worker.thread.join();
    return true;
  });
}

// Older workers are told to stop but not waited for. The running flag starts as true before the
// thread exists, so a pruning pass cannot take a new worker for a finished one. The token and flag
// are shared between the list entry and the thread, so either may let go of them first.
void VisualReviewWindow::async_render_page(int ri, int pg) {
  if (closing_) return;
  const int generation = ++render_generation_;
  for (RenderWorker& worker : render_workers_) worker.token->set();
  prune_workers();
  auto token = std::make_shared<CancelEvent>();
  auto running = std::make_shared<std::atomic<bool>>(true);
  rendering_ = true;
  load_lbl_->setText(QStringLiteral("Φόρτωση σελίδας…"));
  clear_canvas();
  RenderWorker worker{{}, token, running};
  worker.thread = application::start_reported_thread(
      "source-review-render", [this, generation, ri, pg, token, running] {
        const RunningFlag clear_last{running};
        render_job(generation, ri, pg, *token);
      });
  render_workers_.push_back(std::move(worker));
}

// Posts the plain page first so that it can be seen while the slower box derivation runs. The
// checks between steps let a superseded request end early. The second message carries the base
// image again, so drawing it does not depend on the cache still holding the page.
void VisualReviewWindow::render_job(int generation, int ri, int pg, const CancelEvent& token) {
  try {
    analysis_scope(&token, [&] {
      const BaseImage base = get_base_image(ri, pg);
      check_cancelled();
      post({generation, ri, pg, "base", base, {}, {}, {}});
      if (overlay_hook_) overlay_hook_();
      check_cancelled();
      OverlayBoxes boxes = derive_bboxes(ri, pg);
      check_cancelled();
      post({generation, ri, pg, "overlays", base, std::move(boxes), {}, {}});
    });
  } catch (const AnalysisCancelled&) {
    // Superseded: nothing more is posted.
  } catch (...) {
    const user_logs::CaughtError error = user_logs::current_error();
    // The exception's type name stands in when it has no message; the formatted trace becomes the
    // detail text on the canvas.
    post({generation, ri, pg, "error", {}, {}, error.message.value_or(error.type_name),
          user_logs::format_trace(error)});
  }
}

BaseImage VisualReviewWindow::get_base_image(int ri, int pg) {
  const FileReview& review = reviews_.at(static_cast<std::size_t>(ri));
  // Runs before the cache lookup, so a cached page goes through the validation too.
  review.validate_source();
  const vr::PageKey key{ri, pg};
  if (auto cached = base_img_cache_.find(key)) return *cached;
  Image image;
  {
    std::lock_guard lock(ENGINE_LOCK());
    // Waiting for the lock can take long enough for the request to be superseded, so cancellation
    // is checked again before the document is opened.
    check_cancelled();
    document_opens_.fetch_add(1, std::memory_order_relaxed);
    // The page closes before the document, both before the lock is let go.
    const pdf::Document document = pdf::Document::open(review.path);
    const pdf::Page page = document.load_page(pg);
    page_pdf_sizes_.insert(key, {page.width(), page.height()});
    image = render_page_to_image(page, vr::DISP_DPI);
  }
  // The cast keeps the division in floating point: with values such as 100 and 300, an integer
  // division would give 0. The pixel copy happens after the engine lock is released.
  BaseImage entry{to_qimage(image), static_cast<double>(vr::DISP_DPI) / vr::OCR_DPI};
  base_img_cache_.insert(key, entry);
  return entry;
}

void VisualReviewWindow::poll_render_results() {
  if (closing_) return;
  for (;;) {
    RenderMessage message;
    {
      // The lock covers taking one message, not drawing it, so workers can post while the GUI
      // thread draws.
      std::lock_guard lock(render_results_mutex_);
      if (render_results_.empty()) break;
      message = std::move(render_results_.front());
      render_results_.pop_front();
    }
    // One message that cannot be drawn is reported and dropped; the poll
    // goes on, so later pages are still drawn.
    try {
      handle_render_message(message);
    } catch (...) {
      application::report_callback_exception();
    }
  }
  prune_workers();
  // The timer is started again after the queue is drained, so drawing time adds to the interval
  // instead of piling up ticks.
  if (!closing_ && render_poll_ != nullptr) render_poll_->start(kPollMs);
}

void VisualReviewWindow::handle_render_message(const RenderMessage& m) {
  if (m.generation != render_generation_) return;
  if (m.review_idx != review_idx_ || m.page_num != page_num_) return;
  // An error message has an empty base image, so this branch must return before the fit and the
  // drawing below.
  if (m.stage == "error") {
    show_error(m.message, m.detail);
    load_lbl_->setText(QStringLiteral("Σφάλμα φόρτωσης: ") + QString::fromStdString(m.message));
    rendering_ = false;
    return;
  }
  update_fit(m.base.image);
  // Combines the render ratio with the zoom: a ratio of 0.5 at zoom 0.8 gives 0.4, which puts OCR
  // x 1000 at about 400 on the canvas.
  const double effective = m.base.ocr_to_display * zoom_;
  current_ocr_to_display_ = effective;
  QImage shown;
  // rendering_ stays true after this stage; the overlays or an error end it.
  if (m.stage == "base") {
    shown = zoomed_image(m.base.image, zoom_);
    const auto it = page_finding_map_.find({m.review_idx, m.page_num});
    const bool has_findings = it != page_finding_map_.end() && !it->second.empty();
    load_lbl_->setText(has_findings ? QStringLiteral("Ανάκτηση θέσεων ευρημάτων…") : QString());
  } else {
    shown = build_composite(m.base.image, m.boxes, m.review_idx, m.page_num, effective);
    load_lbl_->setText(QString());
    rendering_ = false;
  }
  position_page(shown.width(), shown.height());
  show_image(shown);
  if (m.stage == "overlays") refresh_finding_list();
}

void VisualReviewWindow::sync_redraw() {
  const vr::PageKey key{review_idx_, page_num_};
  const std::optional<BaseImage> base = base_img_cache_.find(key);
  // Nothing to draw yet; when the worker's base message arrives, it is drawn with the zoom and fit
  // mode then in force.
  if (!base) return;
  ++redraws_;
  update_fit(base->image);
  const double effective = base->ocr_to_display * zoom_;
  current_ocr_to_display_ = effective;
  // Boxes not derived yet count as empty, while manual boxes and correction alerts are still
  // drawn.
  const QImage composite = build_composite(base->image, bbox_cache_.find(key).value_or(OverlayBoxes{}),
                                           review_idx_, page_num_, effective);
  show_image(composite);
  position_page(composite.width(), composite.height());
}

void VisualReviewWindow::clear_canvas() {
  scene_->clear();
  // Clearing the scene deletes its items, so the pointer would dangle and error_text would read
  // freed memory.
  error_item_ = nullptr;
}

void VisualReviewWindow::show_image(const QImage& image) {
  current_photo_ = QPixmap::fromImage(image);
  clear_canvas();
  scene_->addPixmap(*current_photo_)->setPos(0, 0);
}

void VisualReviewWindow::show_error(const std::string& message, const std::string& detail) {
  clear_canvas();
  // Assigned after clear_canvas, which resets the pointer.
  error_item_ = scene_->addText(error_canvas_text(message, detail));
  error_item_->setDefaultTextColor(Qt::red);
  const double width = vr::CANVAS_W - 40;
  // Centring needs a fixed text width; the wrap mode below also breaks long unbroken strings, such
  // as paths in a trace, that would exceed it.
  error_item_->setTextWidth(width);
  QTextOption centred(Qt::AlignHCenter);
  centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  error_item_->document()->setDefaultTextOption(centred);
  // Centred on x 410, its top at y 60.
  error_item_->setPos(vr::CANVAS_W / 2 - width / 2, 60);
}

// Empty when the scene holds no pixmap, as after clear_canvas or show_error.
std::optional<QImage> VisualReviewWindow::shown_image() const {
  for (QGraphicsItem* item : scene_->items()) {
    if (auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(item)) return pixmap->pixmap().toImage();
  }
  return std::nullopt;
}

QString VisualReviewWindow::error_text() const {
  return error_item_ != nullptr ? error_item_->toPlainText() : QString();
}

}  // namespace quorvel::gui
