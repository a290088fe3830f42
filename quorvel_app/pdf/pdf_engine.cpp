/*
 * Opens PDF files, loads their pages and renders them through MuPDF, turning the engine's longjmp
 * errors into C++ exceptions. An opened document shares the opening thread's context and a loaded
 * page shares its document's state, so the handles may be released in either order. Work on
 * documents and pages runs inside fz_try, keeps its outcome in plain locals marked with fz_var,
 * and throws only in or after fz_catch. Renders and content runs also carry a cancel cookie,
 * checked on the error path and the normal one, because an aborted run can end without an error.
 */
#include "pdf/pdf_engine.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

#include "base/analysis_control.h"
#include "base/errors.h"  // FileError
#include "pdf/pdf_engine_impl.h"

namespace quorvel::pdf {

namespace detail {

namespace {

// `user` is the first element of an array of mutexes and `lock` the index into it, so the array
// needs at least FZ_LOCK_MAX elements and must outlive the context.
extern "C" void lock_engine(void* user, int lock) { static_cast<std::mutex*>(user)[lock].lock(); }

extern "C" void unlock_engine(void* user, int lock) {
  static_cast<std::mutex*>(user)[lock].unlock();
}

// MuPDF prints its warnings and errors to standard error unless told
// otherwise, several for one damaged file and again at every opening. Errors
// reach our callers as exceptions, and a warning is no failure: neither is
// printed.
extern "C" void drop_engine_message(void* /*user*/, const char* /*message*/) {}

}  // namespace

ContextHandle::ContextHandle() {
  // A local table is enough, because fz_new_context copies it; the mutexes it points to are not
  // copied.
  fz_locks_context locks;
  locks.user = mutexes;
  locks.lock = lock_engine;
  locks.unlock = unlock_engine;
  // kStoreBytes caps this context's resource store. The context is new, not a clone, so the cap
  // counts per context and not for the process.
  ctx = fz_new_context(nullptr, &locks, kStoreBytes);
  if (ctx == nullptr) throw EngineError("cannot create the PDF engine context");
  fz_set_error_callback(ctx, drop_engine_message, nullptr);
  fz_set_warning_callback(ctx, drop_engine_message, nullptr);
}

ContextHandle::~ContextHandle() { fz_drop_context(ctx); }

// Creates the context on a thread's first call and returns the same one afterwards. The shared
// ownership lets a document keep its context after the thread that opened it has ended. If
// creation throws, `mine` stays empty and the next call tries again.
std::shared_ptr<ContextHandle> thread_context() {
  thread_local std::shared_ptr<ContextHandle> mine;
  if (!mine) mine = std::make_shared<ContextHandle>();
  return mine;
}

// To be called from fz_catch, while the context still holds the error. Running out of memory
// becomes std::bad_alloc rather than EngineError, so callers can tell it from a damaged file.
void throw_caught(fz_context* ctx) {
  const int code = fz_caught(ctx);
  const char* message = fz_caught_message(ctx);
  std::string text = message != nullptr ? message : "PDF engine error";
  if (code == FZ_ERROR_MEMORY) throw std::bad_alloc();
  throw EngineError(text);
}

// Takes the zero-based index: 0 gives "page 1".
std::string page_label(int index) { return "page " + std::to_string(index + 1); }

void CancelCookie::throw_if_aborted() {
  // `abort` is a plain int in MuPDF's C struct, so atomic_ref is what makes reading it well
  // defined while another thread stores to it atomically.
  if (std::atomic_ref<int>(cookie.abort).load(std::memory_order_acquire) != 0) {
    throw AnalysisCancelled();
  }
}

// `doc` is null when opening failed. The body runs before the members are released, so the context
// is still there for the drop.
DocumentState::~DocumentState() {
  if (doc != nullptr) pdf_drop_document(ctx(), doc);
}

PageState::~PageState() {
  // The page goes before the reference to its document does, since members are released only after
  // this body has run.
  if (page != nullptr) fz_drop_page(ctx(), &page->super);
}

// Interprets the page contents into the device that `make_device` builds around `collector`;
// `install` may hook the processor before the first operator runs. The callbacks are called inside
// fz_try, so they must not let a C++ exception out: it would skip the pop of MuPDF's error stack.
void run_page_contents(const PageState& state, fz_device* (*make_device)(fz_context*, void*),
                       void* collector, void (*install)(pdf_processor*), const char* usage) {
  fz_context* ctx = state.ctx();
  pdf_page* page = state.page;
  pdf_document* doc = state.document->doc;
  const fz_matrix page_ctm = state.page_ctm;
  CancelCookie cancel;
  fz_cookie* cookie = cancel.get();
  fz_device* dev = nullptr;
  pdf_processor* proc = nullptr;
  // Both pointers are set inside fz_try and read in fz_always; without fz_var their values could
  // be stale after a longjmp.
  fz_var(dev);
  fz_var(proc);
  fz_try(ctx) {
    dev = make_device(ctx, collector);
    pdf_obj* resources = pdf_page_resources(ctx, page);
    pdf_obj* contents = pdf_page_contents(ctx, page);
    // A page without contents draws nothing; the device is still closed, so the collector ends
    // normally.
    if (contents != nullptr) {
      proc = pdf_new_run_processor(ctx, dev, page_ctm, usage, nullptr, nullptr, cookie);
      install(proc);
      pdf_process_contents(ctx, proc, doc, resources, contents, cookie);
      pdf_close_processor(ctx, proc);
    }
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) {
    pdf_drop_processor(ctx, proc);
    fz_drop_device(ctx, dev);
  }
  fz_catch(ctx) {
    // Cancellation is tested first, so that an error raised during an aborted run is reported as
    // the cancellation and not as a damaged page.
    cancel.throw_if_aborted();
    throw_caught(ctx);
  }
  // An abort can also stop the interpreter without an error, leaving the collector only partly
  // filled.
  cancel.throw_if_aborted();
}

// Visits each annotation in up to two passes. The first runs it as a render would, so the
// collector can see whether anything is drawn; the second, made only if `step` returns true for
// Processed, interprets the appearance through a hooked processor. The results of the Rendered and
// Finished steps are ignored.
void run_page_annotations(const PageState& state, fz_device* (*make_device)(fz_context*, void*),
                          void* collector, void (*install)(pdf_processor*),
                          bool (*step)(void* collector, AnnotationRun run)) {
  fz_context* ctx = state.ctx();
  pdf_page* page = state.page;
  CancelCookie cancel;
  fz_cookie* cookie = cancel.get();
  fz_device* dev = nullptr;
  pdf_processor* proc = nullptr;
  fz_var(dev);
  fz_var(proc);
  fz_try(ctx) {
    // Done before the walk, because it can give widgets a new appearance, which the passes below
    // must see.
    pdf_update_page(ctx, page);
    dev = make_device(ctx, collector);
    // Annotations first, then widgets, as the render draws them.
    for (const bool widgets : {false, true}) {
      pdf_annot* annot = widgets ? pdf_first_widget(ctx, page) : pdf_first_annot(ctx, page);
      for (; annot != nullptr;
           annot = widgets ? pdf_next_widget(ctx, annot) : pdf_next_annot(ctx, annot)) {
        step(collector, AnnotationRun::Rendered);
        // pdf_run_annot applies the page transform itself, hence the identity here; the processor
        // below has to be given page_ctm explicitly.
        pdf_run_annot(ctx, annot, dev, fz_identity, cookie);
        if (step(collector, AnnotationRun::Processed)) {
          proc = pdf_new_run_processor(ctx, dev, state.page_ctm, "View", nullptr, nullptr, cookie);
          install(proc);
          pdf_process_annot(ctx, proc, annot, cookie);
          pdf_close_processor(ctx, proc);
          pdf_drop_processor(ctx, proc);
          // Cleared so that fz_always does not drop the same processor again when a later
          // annotation fails.
          proc = nullptr;
        }
        step(collector, AnnotationRun::Finished);
      }
    }
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) {
    pdf_drop_processor(ctx, proc);
    fz_drop_device(ctx, dev);
  }
  fz_catch(ctx) {
    cancel.throw_if_aborted();
    throw_caught(ctx);
  }
  cancel.throw_if_aborted();
}

}  // namespace detail

using detail::DocumentState;
using detail::PageState;

bool TextChar::visibly_filled() const {
  if (fill_alpha != 255) return false;
  switch (render_mode) {
    case RenderMode::Fill:
    case RenderMode::FillStroke:
    case RenderMode::FillClip:
    case RenderMode::FillStrokeClip: return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- Document

const DocumentState& Document::state() const {
  // A logic_error rather than an EngineError: an empty handle is a mistake of the caller, not a
  // fault of the document.
  if (!state_) throw std::logic_error("use of an empty PDF document handle");
  return *state_;
}

const PageState& Page::state() const {
  if (!state_) throw std::logic_error("use of an empty PDF page handle");
  return *state_;
}

void detail::adopt_opened(DocumentState& state, const OpenAttempt& attempt,
                          const std::string& what) {
  const std::string action = "cannot open " + what + ": ";
  if (attempt.failed) {
    // The state does not own the document yet, so a document that opened before a later call
    // failed is dropped here by hand.
    if (attempt.doc != nullptr) pdf_drop_document(state.ctx(), attempt.doc);
    throw LoadError(action + attempt.message);
  }
  // Handed over before the checks below, so that when they throw, the state's destructor drops the
  // document. The password check comes first because the pages of a locked document were not
  // counted.
  state.doc = attempt.doc;
  if (attempt.needs_password) throw LoadError(action + "a password is required");
  if (attempt.pages < 1) throw LoadError(action + "the document has no pages");
  state.page_count = attempt.pages;
}

namespace {

// What the file system says against opening `path` as a document, told
// before the engine's own reading of it, which for these would say nothing
// a person can act on: nothing there, a folder, an empty file.
void refuse_unreadable(const std::filesystem::path& path, const std::string& what) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) throw LoadError("cannot open " + what + ": " + ec.message());
  if (std::filesystem::is_directory(status)) {
    throw LoadError("cannot open " + what + ": it is a folder, not a file");
  }
  // Only regular files are measured, so a pipe is not taken for an empty file. A size that cannot
  // be read is no refusal either; the engine then decides.
  if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) == 0 &&
      !ec) {
    throw LoadError("cannot open " + what + ": the file is empty");
  }
}

}  // namespace

Document Document::open(const std::filesystem::path& path) {
  const std::string what = FileError::display_path(path);
  refuse_unreadable(path, what);
  auto state = std::make_shared<DocumentState>();
  state->context = detail::thread_context();
  fz_context* ctx = state->ctx();
  // Built outside fz_try, because a longjmp out of the block runs no destructors. For the same
  // reason the error text goes into a fixed buffer.
  const std::string name = path.string();
  detail::OpenAttempt attempt;
  fz_var(attempt);
  fz_try(ctx) {
    attempt.doc = pdf_open_document(ctx, name.c_str());
    attempt.needs_password = pdf_needs_password(ctx, attempt.doc);
    if (!attempt.needs_password) attempt.pages = pdf_count_pages(ctx, attempt.doc);
  }
  fz_catch(ctx) {
    attempt.failed = true;
    fz_strlcpy(attempt.message, fz_caught_message(ctx), sizeof attempt.message);
  }
  detail::adopt_opened(*state, attempt, what);
  Document d;
  d.state_ = std::move(state);
  return d;
}

int Document::page_count() const { return state().page_count; }

FormType Document::form_type() const {
  fz_context* ctx = state().ctx();
  pdf_document* doc = state().doc;
  FormType type = FormType::None;
  bool failed = false;
  char message[256] = {0};
  fz_var(type);
  fz_var(failed);
  fz_try(ctx) {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* acro = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    if (pdf_is_dict(ctx, acro)) {
      type = FormType::AcroForm;
      // Any /XFA entry makes an XFA form, whatever its value holds: its
      // appearance is not ours to judge.
      pdf_obj* xfa = pdf_dict_get(ctx, acro, PDF_NAME(XFA));
      // An indirect reference counts even when it resolves to null, while a direct null counts as
      // absent: "/XFA 12 0 R" makes an XFA form whatever object 12 is, "/XFA null" leaves an
      // AcroForm.
      const bool has_xfa = xfa != nullptr && (pdf_is_indirect(ctx, xfa) || !pdf_is_null(ctx, xfa));
      if (has_xfa) {
        type = pdf_to_bool(ctx, pdf_dict_gets(ctx, root, "NeedsRendering"))
                   ? FormType::XfaFull
                   : FormType::XfaForeground;
      }
    }
  }
  fz_catch(ctx) {
    fz_strlcpy(message, fz_caught_message(ctx), sizeof message);
    failed = true;
  }
  if (failed) throw EngineError(std::string("cannot read the document's form: ") + message);
  return type;
}

// Looks at the direct entries of the XObject dictionary, inherited resources included, and does
// not descend into forms: an image used only inside a form gives false. Missing resources also
// give false, and an engine error gives nullopt.
std::optional<bool> Document::page_has_images(int index) const {
  if (index < 0 || index >= state().page_count) throw std::out_of_range("page index out of range");
  fz_context* ctx = state().ctx();
  pdf_document* doc = state().doc;
  int result = 0;  // 0 no image, 1 image, -1 cannot be examined
  fz_var(result);
  fz_try(ctx) {
    pdf_obj* page = pdf_lookup_page_obj(ctx, doc, index);
    pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
    if (resources != nullptr && !pdf_is_null(ctx, resources)) {
      if (!pdf_is_dict(ctx, resources)) {
        result = -1;
      } else {
        pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
        if (xobjects != nullptr && !pdf_is_null(ctx, xobjects)) {
          if (!pdf_is_dict(ctx, xobjects)) {
            result = -1;
          } else {
            const int n = pdf_dict_len(ctx, xobjects);
            for (int i = 0; i < n; ++i) {
              pdf_obj* value = pdf_resolve_indirect(ctx, pdf_dict_get_val(ctx, xobjects, i));
              // The first deciding entry wins. A form, then an image, then a broken entry gives
              // true at the second; a broken entry before the image gives nullopt.
              if (!pdf_is_dict(ctx, value)) {
                result = -1;
                break;
              }
              if (pdf_name_eq(ctx, pdf_dict_get(ctx, value, PDF_NAME(Subtype)), PDF_NAME(Image))) {
                result = 1;
                break;
              }
            }
          }
        }
      }
    }
  }
  fz_catch(ctx) { result = -1; }
  if (result < 0) return std::nullopt;
  return result == 1;
}

Page Document::load_page(int index) const {
  if (index < 0 || index >= state().page_count) throw std::out_of_range("page index out of range");
  const DocumentState& owner = state();
  auto loaded = std::make_shared<PageState>();
  // Keeps the document open for as long as the page lives, even if the caller lets go of the
  // Document.
  loaded->document = state_;
  loaded->index = index;
  fz_context* ctx = owner.ctx();
  pdf_document* doc = owner.doc;
  pdf_page* page = nullptr;
  fz_rect bounds = fz_empty_rect;
  fz_rect mediabox = fz_empty_rect;
  fz_matrix ctm = fz_identity;
  int rotate = 0;
  bool failed = false;
  char message[256] = {0};
  fz_var(page);
  fz_var(bounds);
  fz_var(ctm);
  fz_var(rotate);
  fz_var(failed);
  fz_try(ctx) {
    page = pdf_load_page(ctx, doc, index);
    bounds = pdf_bound_page(ctx, page);
    pdf_page_transform(ctx, page, &mediabox, &ctm);
    rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page->obj, PDF_NAME(Rotate)));
  }
  fz_catch(ctx) {
    failed = true;
    fz_strlcpy(message, fz_caught_message(ctx), sizeof message);
  }
  if (failed) {
    // Loading may have succeeded before a later call failed; `loaded` does not own the page yet,
    // so it is dropped here.
    if (page != nullptr) fz_drop_page(ctx, &page->super);
    throw EngineError("cannot read " + detail::page_label(index) + ": " + message);
  }
  loaded->page = page;
  // Widened before subtracting, so the difference is not rounded to float.
  loaded->width = static_cast<double>(bounds.x1) - bounds.x0;
  loaded->height = static_cast<double>(bounds.y1) - bounds.y0;
  loaded->page_ctm = ctm;
  // The engine's own normalisation: a multiple of 90 degrees in [0, 360).
  rotate %= 360;
  if (rotate < 0) rotate += 360;
  // Rounds to the nearest quarter turn: -90 has become 270 and stays 270, 100 gives 145 / 90 = 1
  // and so 90, and 350 gives 395 / 90 = 4 and so 360, which the next line turns into 0.
  rotate = 90 * ((rotate + 45) / 90);
  if (rotate >= 360) rotate = 0;
  loaded->rotation = rotate;
  Page p;
  p.state_ = std::move(loaded);
  return p;
}

// -------------------------------------------------------------------- Page

int Page::index() const { return state().index; }
double Page::width() const { return state().width; }
double Page::height() const { return state().height; }
int Page::rotation() const { return state().rotation; }

Image Page::render(double dpi) const {
  Image image;
  render_into(dpi, image);
  return image;
}

TextPage Page::text_page() const {
  // index() is evaluated before explained() is entered, so an empty handle still throws its plain
  // std::logic_error.
  return detail::explained("cannot read " + detail::page_label(index()),
                           [&] { return read_text_page(); });
}

std::vector<PageImage> Page::images() const {
  return detail::explained("cannot read " + detail::page_label(index()),
                           [&] { return read_images(); });
}

namespace {

// The widest and tallest raster a page render may have: JPEG, in which every
// written page is stored, holds no side longer.
constexpr double kMaxRasterSide = 65500;

// "200" for 200, "150.5" for 150.5.
std::string dpi_text(double dpi) {
  char text[32];
  // Six significant digits hide the rounding left by dividing by 72 and multiplying back.
  std::snprintf(text, sizeof text, "%g", dpi);
  return text;
}

}  // namespace

void Page::render_into(double dpi, Image& image) const {
  // Written as a negation so that NaN is refused too.
  if (!(dpi > 0)) throw std::invalid_argument("render resolution must be positive");
  render_scaled_into(dpi / 72.0, image);
}

Image Page::render_at_scale(double scale) const {
  if (!(scale > 0)) throw std::invalid_argument("render scale must be positive");
  Image image;
  render_scaled_into(scale, image);
  return image;
}

void Page::render_scaled_into(double scale, Image& image) const {
  // Rounded up so that a partial last pixel is kept: 595 points at 200 DPI are 1652.8 pixels and
  // give 1653. The sizes stay doubles until the limits have passed, so a huge page cannot overflow
  // an int.
  const double w = std::ceil(state().width * scale);
  const double h = std::ceil(state().height * scale);
  // Checked before any raster exists: a page of 14,400 points a side would
  // ask for 4.8 GB at 200 DPI.
  if (!(w * h <= static_cast<double>(RASTER_PIXEL_BUDGET)) || w > kMaxRasterSide ||
      h > kMaxRasterSide) {
    throw PageTooLargeError(detail::page_label(index()) + " is too large to render at " +
                            dpi_text(scale * 72.0) + " DPI");
  }
  if (w < 1 || h < 1) {
    throw EngineError("cannot render " + detail::page_label(index()) + ": the page has no area");
  }
  // The raster is ours: MuPDF draws straight into the image's pixels, which
  // it first clears to white.
  if (image.width() != w || image.height() != h || image.format() != Image::Format::Rgb) {
    // Reached only when size or format differ; otherwise the caller's pixels are drawn over. A
    // render that fails later may leave them half drawn, so the image is of use only when no
    // exception came.
    image = Image(static_cast<int>(w), static_cast<int>(h), Image::Format::Rgb, 255);
  }
  fz_context* ctx = state().ctx();
  pdf_page* page = state().page;
  // The engine applies the page's own transform; this adds the resolution.
  const fz_matrix ctm = fz_scale(static_cast<float>(scale), static_cast<float>(scale));
  unsigned char* samples = image.data();
  const int width = image.width();
  const int height = image.height();
  const int stride = static_cast<int>(image.stride());
  detail::CancelCookie cancel;
  fz_cookie* cookie = cancel.get();
  fz_pixmap* pix = nullptr;
  fz_device* dev = nullptr;
  bool failed = false;
  bool memory = false;
  char message[256] = {0};
  fz_var(pix);
  fz_var(dev);
  fz_var(failed);
  fz_var(memory);
  fz_try(ctx) {
    // The pixmap borrows `samples`, so dropping it leaves the image's pixels alone. It has no
    // alpha channel, which matches the three bytes per pixel of the RGB image.
    pix = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, height, nullptr, 0, stride,
                                  samples);
    // A reused raster still holds the previous page, which would show through wherever this one
    // paints nothing.
    fz_clear_pixmap_with_value(ctx, pix, 255);
    // Widgets whose appearance is missing or stale get one synthesised.
    pdf_update_page(ctx, page);
    dev = fz_new_draw_device(ctx, fz_identity, pix);
    pdf_run_page(ctx, page, dev, ctm, cookie);
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, dev);
    fz_drop_pixmap(ctx, pix);
  }
  fz_catch(ctx) {
    cancel.throw_if_aborted();
    failed = true;
    fz_strlcpy(message, fz_caught_message(ctx), sizeof message);
    memory = fz_caught(ctx) == FZ_ERROR_MEMORY;
  }
  // Thrown after the engine's objects are dropped, and kept apart from EngineError as in
  // throw_caught.
  if (memory) throw std::bad_alloc();
  if (failed) throw EngineError("cannot render " + detail::page_label(index()) + ": " + message);
  // An aborted run returns early and leaves a partial raster: never a result.
  cancel.throw_if_aborted();
}

}  // namespace quorvel::pdf

namespace quorvel::pdf::detail {

// The processor callback has no parameter for user data, so the active counter is found through
// this per-thread state. The counter must therefore live on the thread that runs the processor.
thread_local FormDepthCounter::State FormDepthCounter::current_;

// Saves the counter in force and replaces it, so counters nest like a stack. `depth` is held by
// address and must outlive the counter; `original` stays null until install() is called.
FormDepthCounter::FormDepthCounter(int& depth) : saved_(current_) { current_ = {nullptr, &depth}; }

FormDepthCounter::~FormDepthCounter() { current_ = saved_; }

void FormDepthCounter::install(pdf_processor* proc) {
  // The processor's own handler is kept before it is replaced, since counting_do_form calls it to
  // draw the form. Each new processor needs its own install().
  current_.original = proc->op_Do_form;
  proc->op_Do_form = counting_do_form;
}

void FormDepthCounter::counting_do_form(fz_context* ctx, pdf_processor* proc, const char* name,
                                        pdf_obj* form, pdf_obj* page_resources) {
  int* depth = current_.depth;
  ++*depth;
  fz_try(ctx) { current_.original(ctx, proc, name, form, page_resources); }
  // Runs on errors too, so the count returns to its earlier value however the form ends. For form
  // B inside form A the depth goes 1, 2, 1, 0.
  fz_always(ctx) { --*depth; }
  // The error must go on to the enclosing fz_try; swallowed here, a failed form would look like a
  // finished one.
  fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace quorvel::pdf::detail
