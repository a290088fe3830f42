// Internals of the PDF engine layer, shared by its source files only. This
// header includes MuPDF and is never included outside pdf_engine*.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "base/cancel_watch.h"
#include "pdf/pdf_engine.h"

namespace quorvel::pdf::detail {

// One thread's engine context, with its own store and its own locks, so that
// threads reading pages at once never wait on one another inside the engine.
// The context of the thread that opened a document stays alive as long as the
// document does, even past the thread's end. Engine objects never pass from
// one context to another.
struct ContextHandle {
  // The store's cap on cached fonts and decoded images, per context.
  static constexpr std::size_t kStoreBytes = 64u << 20;
  ContextHandle();
  ~ContextHandle();
  ContextHandle(const ContextHandle&) = delete;
  ContextHandle& operator=(const ContextHandle&) = delete;
  std::mutex mutexes[FZ_LOCK_MAX];
  fz_context* ctx = nullptr;
};

// The calling thread's context, made on first use.
std::shared_ptr<ContextHandle> thread_context();

// Throws the C++ error for the error that MuPDF has just caught. Call it only
// as the body of an fz_catch block: MuPDF has unwound its own error stack by
// then, so no MuPDF frame lies between the throw and its handler.
[[noreturn]] void throw_caught(fz_context* ctx);

// "page N" of the page at `index`, counted from 1 as a person counts.
std::string page_label(int index);

// Runs `work`; an engine error it raises comes out again, of the same kind,
// as "<action>: <the engine's reason>", so that the message says what could
// not be done and where. A page too large to render and every other error
// pass unchanged.
template <class Work>
auto explained(const std::string& action, Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const PageTooLargeError&) {
    throw;
  } catch (const LoadError& e) {
    throw LoadError(action + ": " + e.what());
  } catch (const EngineError& e) {
    throw EngineError(action + ": " + e.what());
  }
}

// The cookie of one engine run of a page, whose abort flag is raised when the
// cancel token bound on this thread is set; the engine then stops at its next
// operator. A run that was aborted gives AnalysisCancelled, never a partial
// result: call throw_if_aborted after the run and inside its fz_catch body.
struct CancelCookie {
  fz_cookie cookie{};
  CancelWatch watch{cookie.abort};
  fz_cookie* get() { return &cookie; }
  void throw_if_aborted();
};

struct DocumentState {
  std::shared_ptr<ContextHandle> context;
  pdf_document* doc = nullptr;
  std::shared_ptr<const std::string> bytes;  // the shared bytes it reads, if any
  int page_count = 0;
  ~DocumentState();
  fz_context* ctx() const { return context->ctx; }
};

// What an attempt to open a document gave: the document (null when the
// engine could not open it), the engine's message then, and what was asked
// of the document inside the engine's guard.
struct OpenAttempt {
  pdf_document* doc = nullptr;
  bool failed = false;
  char message[256] = {0};
  int needs_password = 0;
  int pages = 0;
};

// Hands the opened document to `state`, or throws LoadError naming `what`
// (the file, or "the document" for one in memory): the engine's failure (the
// document, if any, is dropped), a password, no page.
void adopt_opened(DocumentState& state, const OpenAttempt& attempt, const std::string& what);

struct PageState {
  std::shared_ptr<DocumentState> document;
  pdf_page* page = nullptr;
  int index = 0;
  double width = 0;
  double height = 0;
  int rotation = 0;
  // From PDF user space to device space at one pixel per point.
  fz_matrix page_ctm = fz_identity;
  ~PageState();
  fz_context* ctx() const { return document->ctx(); }
};

// Runs the page's content stream through MuPDF's run processor (usage
// `usage`, "View" by default, the page transform applied) into the device
// that `make_device` creates for `collector`; with no usage (null) content in
// hidden optional content runs too. `install` replaces operators of the new
// processor before the contents run. Device and processor are dropped on every way out;
// a MuPDF error is thrown as a C++ error once MuPDF has unwound; a run
// stopped by cancellation throws AnalysisCancelled. Both
// callbacks run inside MuPDF frames and must not throw.
void run_page_contents(const PageState& page, fz_device* (*make_device)(fz_context*, void*),
                       void* collector, void (*install)(pdf_processor*),
                       const char* usage = "View");

// The two runs of one annotation in run_page_annotations, and the end of
// both.
enum class AnnotationRun { Rendered, Processed, Finished };

// Runs the annotations and then the widgets of the page one by one, in the
// order in which the page render draws them. Each is run first by the
// render's own routine for one annotation, which alone decides whether and
// where it is drawn (hidden, invisible and no-view annotations, popups,
// hidden optional content, unsigned signature fields and appearances
// missing are not drawn; a no-rotate annotation keeps upright on a turned
// page), with usage "View" and the page transform. Then, when `step` asks
// for it, it is run once more through a run processor made here with the
// same usage and the page transform alone, after `install` has replaced
// operators of that processor, so that the caller can see what the render's
// routine does not show a device; the appearance arrives there through
// `op_Do_form`. `step` is told of each run before it starts (its answer
// before Processed decides whether that run happens) and of the end of the
// annotation's runs. Both runs draw into the one device of `make_device`.
// Widgets whose appearance is missing or stale get one first, as in a
// render. Errors, callbacks and clean-up as for run_page_contents.
void run_page_annotations(const PageState& page, fz_device* (*make_device)(fz_context*, void*),
                          void* collector, void (*install)(pdf_processor*),
                          bool (*step)(void* collector, AnnotationRun run));

// The device is not told when a form XObject begins, so the processor's Do
// of a form is wrapped to count the nesting. While a FormDepthCounter lives
// on this thread, every processor handed to its install() adds one to
// `depth` for the time a form runs. Counters nest: the inner one restores the
// outer one when it ends.
class FormDepthCounter {
 public:
  explicit FormDepthCounter(int& depth);
  ~FormDepthCounter();
  FormDepthCounter(const FormDepthCounter&) = delete;
  FormDepthCounter& operator=(const FormDepthCounter&) = delete;
  // For the hooks of run_page_contents and run_page_annotations.
  static void install(pdf_processor* proc);

 private:
  struct State {
    void (*original)(fz_context*, pdf_processor*, const char*, pdf_obj*, pdf_obj*) = nullptr;
    int* depth = nullptr;
  };
  static thread_local State current_;
  static void counting_do_form(fz_context* ctx, pdf_processor* proc, const char* name,
                               pdf_obj* form, pdf_obj* page_resources);
  State saved_;
};

}  // namespace quorvel::pdf::detail
