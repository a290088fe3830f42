// Documents made by the engine layer itself: a PDF opened from memory, and a
// staging document assembled from pages of open documents and saved.
#include <stdexcept>
#include <string>

#include "pdf/pdf_engine.h"
#include "pdf/pdf_engine_impl.h"

namespace quorvel::pdf {

using detail::DocumentState;

// Opens `bytes` as a PDF into `state`, which the caller passes in so that it can already own the
// memory read. With `in_place` the engine reads that memory directly, so it must outlive the
// document; otherwise the engine works on its own copy.
Document Document::open_bytes(std::shared_ptr<DocumentState> state, std::string_view bytes,
                              bool in_place, const std::string& what) {
  state->context = detail::thread_context();
  fz_context* ctx = state->ctx();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  fz_buffer* buffer = nullptr;
  fz_stream* stream = nullptr;
  detail::OpenAttempt attempt;
  // fz_try is built on setjmp, so locals assigned inside it and read after an error must be
  // marked, or their values would be indeterminate.
  fz_var(buffer);
  fz_var(stream);
  fz_var(attempt);
  fz_try(ctx) {
    buffer = in_place ? fz_new_buffer_from_shared_data(ctx, data, size)
                      : fz_new_buffer_from_copied_data(ctx, data, size);
    stream = fz_open_buffer(ctx, buffer);
    attempt.doc = pdf_open_document_with_stream(ctx, stream);
    attempt.needs_password = pdf_needs_password(ctx, attempt.doc);
    // A locked document leaves `pages` at 0; `needs_password` tells that case apart from a
    // document without pages.
    if (!attempt.needs_password) attempt.pages = pdf_count_pages(ctx, attempt.doc);
  }
  fz_always(ctx) {
    // The document keeps its own hold on the stream and the buffer.
    fz_drop_stream(ctx, stream);
    fz_drop_buffer(ctx, buffer);
  }
  // Nothing is thrown here: if counting the pages fails, `attempt.doc` is already set, and
  // adopt_opened has to drop it.
  fz_catch(ctx) {
    attempt.failed = true;
    fz_strlcpy(attempt.message, fz_caught_message(ctx), sizeof attempt.message);
  }
  detail::adopt_opened(*state, attempt, what);
  Document d;
  d.state_ = std::move(state);
  return d;
}

Document Document::open_memory(std::string_view bytes) {
  return open_bytes(std::make_shared<DocumentState>(), bytes, false, "the document");
}

Document Document::open_shared(std::shared_ptr<const std::string> bytes, const std::string& what) {
  if (!bytes) throw std::invalid_argument("no bytes to open");
  auto state = std::make_shared<DocumentState>();
  // Taken before the move below empties `bytes`; the string itself stays where it is, so the view
  // remains valid.
  const std::string_view view(*bytes);
  state->bytes = std::move(bytes);
  return open_bytes(std::move(state), view, true, what);
}

StagingDocument::StagingDocument() : state_(std::make_shared<DocumentState>()) {
  state_->context = detail::thread_context();
  fz_context* ctx = state_->ctx();
  pdf_document* doc = nullptr;
  fz_var(doc);
  fz_try(ctx) { doc = pdf_create_document(ctx); }
  fz_catch(ctx) { detail::throw_caught(ctx); }
  // Set only after creation succeeded; on an error the constructor has already thrown.
  state_->doc = doc;
}

int StagingDocument::page_count() const { return state_->page_count; }

void StagingDocument::append_page(const Document& source, int index) {
  const DocumentState& from = source.state();
  // Indexes count from 0: with a `page_count` of 3, 0 to 2 pass and 3 throws.
  if (index < 0 || index >= from.page_count) throw std::out_of_range("page index out of range");
  // Engine objects belong to the context that made them.
  if (from.context != state_->context) {
    throw std::logic_error("a page is copied only between documents opened on one thread");
  }
  fz_context* ctx = state_->ctx();
  pdf_document* dst = state_->doc;
  pdf_document* src = from.doc;
  detail::explained("cannot copy " + detail::page_label(index), [&] {
    // The -1 puts the copy after the last page, so pages keep the order of the calls.
    fz_try(ctx) { pdf_graft_page(ctx, dst, -1, src, index); }
    fz_catch(ctx) { detail::throw_caught(ctx); }
  });
  // Reached only when the graft succeeded, so a failed copy leaves the count unchanged.
  ++state_->page_count;
}

void StagingDocument::save(const std::filesystem::path& path) const {
  fz_context* ctx = state_->ctx();
  pdf_document* doc = state_->doc;
  const std::string name = path.string();
  detail::explained("cannot write " + name, [&] {
    fz_try(ctx) { pdf_save_document(ctx, doc, name.c_str(), &pdf_default_write_options); }
    fz_catch(ctx) { detail::throw_caught(ctx); }
  });
}

}  // namespace quorvel::pdf
