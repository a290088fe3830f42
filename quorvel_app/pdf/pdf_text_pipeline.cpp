/*
 * Finds text on a page's text layer, turns the hits into pixel boxes, and rebuilds a PDF as
 * painted page images. vezize_native_pdf drives the rebuild: it checks the source, opens a
 * temporary file as the sink, and lets rebuild_pages hand pages from a worker pool to one
 * RasterPdfWriter in page order. Workers search, render, paint and encode, while the calling
 * thread does the writing, so the writer needs no lock. Object offsets come from a running byte
 * count, so an object's place in the file is fixed as it is written. The output path is touched by
 * the final move, after the file is finished, closed and verified.
 */
#include "pdf/pdf_text_pipeline.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>

#include "base/analysis_control.h"
#include "base/errors.h"  // ValueError
#include "base/page_pool.h"
#include "base/platform.h"
#include "base/text.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"

namespace quorvel {

// ------------------------------------------------------------------ search

std::vector<PdfBox> _search_text_boxes(const pdf::TextPage& text_page, double page_height,
                                       std::u32string_view text) {
  if (text.empty()) throw ValueError("Text length must be greater than 0.");
  std::vector<PdfBox> boxes;
  for (const pdf::TextPage::Match& found : text_page.find_all(text)) {
    const pdf::TextPage::Match m = text_page.with_glued_words(found);
    bool kept = false;
    BBox u;
    for (int i = m.start; i < m.start + m.count; ++i) {
      const pdf::TextChar& c = text_page.at(i);
      if (c.unicode == 0 || text::is_space(c.unicode)) continue;
      // The first kept character seeds the box, so the default value of `u` never enters the
      // union. Later ones widen it: (10, 20, 15, 30) and (12, 40, 18, 50) give (10, 20, 18, 50),
      // one box even when the match runs over two lines.
      if (!kept) {
        u = c.box;
        kept = true;
      } else {
        u = envelope(u, c.box);
      }
    }
    if (kept) boxes.push_back(pdf_box_from_device(u, page_height));
  }
  return boxes;
}

std::vector<PdfBox> _search_text_boxes(const pdf::Page& page, std::string_view text) {
  // Checked here as well as in the overload below, so an empty text is refused before the text
  // layer is loaded.
  if (text.empty()) throw ValueError("Text length must be greater than 0.");
  return _search_text_boxes(page.text_page(), page.height(), text::to_u32(text));
}

std::vector<PdfBox> _find_text_boxes(const pdf::TextPage& text_page, double page_height,
                                     std::u32string_view text) {
  std::vector<PdfBox> found = _search_text_boxes(text_page, page_height, text);
  // The first stage that finds anything ends the search; results of different stages are not
  // mixed.
  if (!found.empty()) return found;
  // Without a U+0020 both variants would equal the text just searched, so the search ends with no
  // boxes, even if the text holds other whitespace.
  if (text.find(U' ') == std::u32string_view::npos) return {};
  // All spaces change at once: "a b c" becomes "a\r\nb\r\nc" and "a\nb\nc".
  std::u32string crlf, lf;
  for (char32_t c : text) {
    if (c == U' ') {
      crlf += U"\r\n";
      lf += U'\n';
    } else {
      crlf += c;
      lf += c;
    }
  }
  for (const std::u32string& variant : {crlf, lf}) {
    found = _search_text_boxes(text_page, page_height, variant);
    if (!found.empty()) return found;
  }
  std::vector<PdfBox> words;
  for (const std::u32string& word : text::split(text)) {
    // Length is counted in code points, so "of" is dropped and "tax" is searched. The words' hits
    // are not tied to each other's position, and a word that occurs twice in the text adds its
    // boxes twice, which also raises the count the rebuild returns.
    if (word.size() < 3) continue;
    const std::vector<PdfBox> boxes = _search_text_boxes(text_page, page_height, word);
    words.insert(words.end(), boxes.begin(), boxes.end());
  }
  return words;
}

std::vector<PdfBox> _find_text_boxes(const pdf::Page& page, std::string_view text) {
  if (text.empty()) throw ValueError("Text length must be greater than 0.");
  return _find_text_boxes(page.text_page(), page.height(), text::to_u32(text));
}

// PDF y grows upward and pixel y downward, so the box's top gives y0 and its bottom y1. With page
// height 792, scale 2 and pad 2, left 10.3, top 720, right 50.4, bottom 708 become x0 = 20 - 2 =
// 18, y0 = 144 - 2 = 142, x1 = 100 + 2 = 102, y1 = 168 + 2 = 170. Truncation comes before the
// padding.
Box _pdf_to_image_box(const PdfBox& pdf_box, double page_height, double scale, int pad) {
  Box b;
  b.x0 = std::max(0.0, std::trunc(pdf_box.left * scale) - pad);
  b.y0 = std::max(0.0, std::trunc((page_height - pdf_box.top) * scale) - pad);
  b.x1 = std::trunc(pdf_box.right * scale) + pad;
  b.y1 = std::trunc((page_height - pdf_box.bottom) * scale) + pad;
  return b;
}

// ------------------------------------------------------------ page writer

void paint_boxes(Image& image, const std::vector<Box>& boxes, Rgb fill) {
  for (const Box& b : boxes) image.fill_rect(b.x0, b.y0, b.x1, b.y1, fill);
}

std::string encode_page_image(const Image& image) { return encode_jpeg(image, 75); }

std::string encode_page_image_lossless(const Image& image) {
  // add_page declares every image as 8-bit /DeviceRGB, so samples in another layout would not fit
  // the dictionary written around them.
  if (image.format() != Image::Format::Rgb) {
    throw std::invalid_argument("a page image is an RGB image");
  }
  // The fastest level: the image lives only until the final pass decodes it.
  // libdeflate writes the same zlib stream format as zlib, in half the time.
  const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
      libdeflate_alloc_compressor(1), libdeflate_free_compressor);
  if (!compressor) throw std::bad_alloc();
  // The bound is the worst-case compressed size, so the output has room for any input; a result of
  // 0 would mean it did not fit. The string is cut to the real size afterwards.
  std::string out(libdeflate_zlib_compress_bound(compressor.get(), image.size_bytes()), '\0');
  const std::size_t size = libdeflate_zlib_compress(compressor.get(), image.data(),
                                                    image.size_bytes(), out.data(), out.size());
  if (size == 0) throw std::runtime_error("page image compression failed");
  out.resize(size);
  return out;
}

namespace {

// The shortest decimal text that reads back as `v`, without an exponent.
std::string pdf_number(double v) {
  // Also catches negative zero, which to_chars would write as "-0".
  if (v == 0) return "0";
  // PDF numbers have no exponent form, so very large or small values are written out in full. A
  // finite double needs fewer than 400 characters that way.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (r.ec != std::errc()) throw std::runtime_error("number out of range for a PDF file");
  return std::string(buf, r.ptr);
}

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

}  // namespace

RasterPdfWriter::RasterPdfWriter(Sink& sink) : sink_(sink) {
  // Reserving both numbers lets each page name object 2 as its parent before that object exists.
  // The first object numbered by write_object is therefore 3.
  offsets_.resize(2);  // 1: catalog, 2: page tree, both written by finish
  // The header goes through put like everything else, so its 15 bytes are counted and the first
  // object starts at offset 15.
  put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

// All output must pass through here: object offsets and the startxref value are read from
// `written_`, and bytes appended to the sink directly would shift them all.
void RasterPdfWriter::put(std::string_view bytes) {
  sink_.append(bytes);
  written_ += bytes.size();
}

// Number 0 asks for the next free number; a nonzero number fills a slot that already exists in
// `offsets_`. The offset is taken before "N 0 obj" is written, because the cross-reference table
// must point at that line.
int RasterPdfWriter::write_object(int number, std::string_view body) {
  if (number == 0) {
    offsets_.push_back(0);
    number = static_cast<int>(offsets_.size());
  }
  offsets_[static_cast<std::size_t>(number - 1)] = written_;
  put(std::to_string(number) + " 0 obj\n");
  put(body);
  put("\nendobj\n");
  return number;
}

int RasterPdfWriter::shared_object(std::unordered_multimap<std::size_t, Written>& index,
                                   std::string_view body) {
  const std::size_t h = std::hash<std::string_view>()(body);
  const auto [first, last] = index.equal_range(h);
  for (auto it = first; it != last; ++it) {
    const Written& earlier = it->second;
    // Equal hashes do not prove equal bodies, so the earlier bytes are read back and compared. The
    // size test comes first and spares the read when the lengths differ.
    if (earlier.size == body.size() && sink_.read(earlier.offset, earlier.size) == body) {
      return earlier.number;
    }
  }
  const int n = write_object(0, body);
  // The body starts after "N 0 obj\n".
  const std::size_t header = std::to_string(n).size() + 7;
  // The stored offset must skip the object header, since read has to return the body alone. For
  // object 12 the header "12 0 obj\n" is 2 + 7 = 9 bytes.
  index.emplace(h, Written{n, offsets_[static_cast<std::size_t>(n - 1)] + header, body.size()});
  return n;
}

void RasterPdfWriter::add_page(const std::string& encoded, int pixel_width, int pixel_height,
                               int dpi, double page_width, double page_height,
                               PageImageEncoding encoding) {
  if (finished_) throw std::logic_error("a page added to a finished document");
  // The scale factors below divide by the resolution and by the image's size in points, so none of
  // these may be zero.
  if (pixel_width < 1 || pixel_height < 1 || dpi < 1) {
    throw std::invalid_argument("a page image needs a positive size and resolution");
  }
  // The image at its own resolution is W x H points; the outer matrix
  // stretches that onto the page's own size.
  const double w_img = pixel_width * 72.0 / dpi;
  // For example, 1654 pixels at 200 dpi are 595.44 points; on a page 595.28 points wide sx is
  // about 0.9997, which takes up the rounding to whole pixels.
  const double h_img = pixel_height * 72.0 / dpi;
  const double sx = page_width / w_img;
  const double sy = page_height / h_img;
  // Dictionary and data form one body, so two images are shared only if size and filter match as
  // well as the bytes. /Length counts the encoded data without the newline before "endstream".
  std::string image = "<< /Type /XObject /Subtype /Image /Width " + std::to_string(pixel_width) +
                      " /Height " + std::to_string(pixel_height) +
                      " /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter " +
                      (encoding == PageImageEncoding::Jpeg ? "/DCTDecode" : "/FlateDecode") +
                      " /Length " + std::to_string(encoded.size()) + " >>\nstream\n";
  image += encoded;
  image += "\nendstream";
  // An image XObject fills the unit square: the inner matrix scales it to W x H points and the
  // outer one to the page. The q/Q pairs restore the graphics state.
  const std::string ops = "q\n" + pdf_number(sx) + " 0 0 " + pdf_number(sy) + " 0 0 cm\nq\n" +
                          pdf_number(w_img) + " 0 0 " + pdf_number(h_img) +
                          " 0 0 cm\n/image Do\nQ\nQ\n";
  const std::string content =
      "<< /Length " + std::to_string(ops.size()) + " >>\nstream\n" + ops + "endstream";
  // Image and content are written before the page, which needs their numbers. The content depends
  // on sizes alone, so pages of the same dimensions share one stream.
  const int image_obj = shared_object(images_, image);
  const int content_obj = shared_object(contents_, content);
  const int page =
      write_object(0, "<< /Type /Page /Parent " + ref(2) + " /MediaBox [0 0 " +
                          pdf_number(page_width) + " " + pdf_number(page_height) +
                          "] /Resources << /ProcSet [/PDF /ImageC] /XObject << /image " +
                          ref(image_obj) + " >> >> /Contents " + ref(content_obj) + " >>");
  page_objects_.push_back(page);
}

void RasterPdfWriter::finish() {
  if (finished_) throw std::logic_error("a document finished twice");
  // Set before anything is written, so a finish that fails halfway cannot be run again on the same
  // sink.
  finished_ = true;
  std::string kids;
  for (int p : page_objects_) kids += (kids.empty() ? "" : " ") + ref(p);
  write_object(1, "<< /Type /Catalog /Pages " + ref(2) + " >>");
  write_object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                      std::to_string(page_objects_.size()) + " >>");
  // Taken after the last object and before the table, this is the position startxref must give.
  const std::size_t xref = written_;
  // The count is one more than the objects written, because entry 0 is the head of the free list.
  std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  char entry[24];
  for (std::size_t off : offsets_) {
    // Each entry must be exactly 20 bytes, including the space before the newline, as readers find
    // entries by position. Offset 15 gives "0000000015 00000 n ".
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", off);
    table += entry;
  }
  table += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + ref(1) +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  put(table);
}

// ---------------------------------------------------------------- rebuild

namespace {

thread_local int worker_limit = 0;  // 0: no limit on this thread

std::uint8_t colour_component(double c) {
  // Truncates rather than rounds: 0.5 gives 127.5 and so 127. Values outside 0 to 1 are clamped,
  // so 1.2 gives 255.
  const double v = std::trunc(c * 255);
  return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// The rebuild's temporary file: a new file in the output's folder, created
// exclusively, whose name ends in ".pdf". The document is written into it as
// it grows; it is deleted on every way out unless it was moved into place.
// Its errors name the output and its folder, never the temporary file.
class TemporaryPdf final : public RasterPdfWriter::Sink {
 public:
  explicit TemporaryPdf(const std::filesystem::path& output_path) : output_(output_path) {
    platform::TemporaryFileHandle file =
        platform::create_temporary_file(platform::folder_of(output_path), "vezize-", ".pdf");
    fd_ = file.descriptor;
    path_ = std::move(file.path);
  }
  ~TemporaryPdf() override {
    // Both members show what is still owned: `fd_` is -1 after close, and `path_` is empty after
    // moved. The error code overload keeps a failed removal from throwing out of the destructor.
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) {
      std::error_code ec;
      std::filesystem::remove(path_, ec);
    }
  }
  TemporaryPdf(const TemporaryPdf&) = delete;
  TemporaryPdf& operator=(const TemporaryPdf&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void append(std::string_view bytes) override {
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from `done`; an interrupted call
    // is repeated.
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        fail("cannot write", errno);
      }
      done += static_cast<std::size_t>(n);
    }
  }

  std::string read(std::size_t offset, std::size_t size) const override {
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
      // pread leaves the file position alone, so the next append still lands at the end. Reaching
      // the end of the file early returns 0 and is reported as EIO.
      const ssize_t n =
          ::pread(fd_, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail("cannot read back", n < 0 ? errno : EIO);
      done += static_cast<std::size_t>(n);
    }
    return bytes;
  }

  // Flushes the file to disk and closes it.
  void close() {
    // The descriptor is closed even if the flush fails, and the first error is the one reported.
    // `fd_` is reset before throwing so the destructor does not close it a second time.
    int failure = ::fsync(fd_) != 0 ? errno : 0;
    if (::close(fd_) != 0 && failure == 0) failure = errno;
    fd_ = -1;
    if (failure != 0) fail("cannot write", failure);
  }

  // After the move the temporary name is no longer this object's to delete.
  void moved() { path_.clear(); }

 private:
  [[noreturn]] void fail(const char* action, int error) const {
    throw FileError(action, output_, std::error_code(error, std::generic_category()));
  }

  std::filesystem::path output_;
  int fd_ = -1;
  std::filesystem::path path_;
};

// What every page of one rebuild is given.
struct PageJob {
  // Held by reference and read by all workers at once, so the caller's containers must stay alive
  // and unchanged until the rebuild ends.
  const std::vector<VezizeionTarget>& targets;
  const std::map<int, std::vector<Box>>& extra_boxes_by_page;
  int dpi = DEFAULT_VEZIZE_DPI;
  Rgb fill;
};

// One rebuilt page, ready for the writer, or the error that stopped it.
struct FinishedPage {
  std::string jpeg;
  int pixel_width = 0;
  int pixel_height = 0;
  double width = 0;
  double height = 0;
  int box_count = 0;  // boxes submitted for painting
};

// Renders page `index` into `image` (the worker's raster, reused from page
// to page), paints its boxes and encodes it. The engine page is released
// before this returns.
FinishedPage rebuild_page(const pdf::Document& doc, int index, const PageJob& job, Image& image) {
  const pdf::Page page = doc.load_page(index);
  const double page_height = page.height();
  // Must come from the same dpi that is passed to render_into, or the boxes would miss their text.
  const double scale = job.dpi / 72.0;
  FinishedPage done;
  std::vector<Box> image_boxes;
  std::optional<pdf::TextPage> text_page;
  for (const VezizeionTarget& target : job.targets) {
    if (target.page_number && *target.page_number != index) continue;
    // An empty text is skipped here because the search would throw and fail the whole rebuild.
    if (target.text.empty()) continue;
    // Loaded at the first target that applies and reused for the rest; a page without such a
    // target skips the text layer.
    if (!text_page) text_page = page.text_page();
    for (const PdfBox& box : _find_text_boxes(*text_page, page_height, text::to_u32(target.text))) {
      image_boxes.push_back(_pdf_to_image_box(box, page_height, scale));
    }
  }
  // These boxes are already in render pixels, so they are added without conversion or padding.
  if (const auto extra = job.extra_boxes_by_page.find(index);
      extra != job.extra_boxes_by_page.end()) {
    image_boxes.insert(image_boxes.end(), extra->second.begin(), extra->second.end());
  }
  done.box_count = static_cast<int>(image_boxes.size());
  page.render_into(job.dpi, image);
  // Painting has to fall between rendering and encoding: the boxes replace pixels in the raster,
  // and the encoded image carries no separate layer for them.
  paint_boxes(image, image_boxes, job.fill);
  done.jpeg = encode_page_image(image);
  done.pixel_width = image.width();
  done.pixel_height = image.height();
  done.width = page.width();
  done.height = page.height();
  return done;
}

// What one rebuild worker keeps from page to page: its own document, in its
// own engine context, and its raster.
struct RebuildWorker {
  std::optional<pdf::Document> doc;
  Image raster;
};

// Rebuilds every page into `writer`, in page order; returns the number of
// boxes submitted for painting. Workers run ahead of the writer by at most
// two pages each.
int rebuild_pages(const std::filesystem::path& input_path, int page_count, const PageJob& job,
                  RasterPdfWriter& writer) {
  const int workers = rebuild_worker_count(page_count);
  PagePool<FinishedPage, RebuildWorker> pool(
      page_count, workers, 2 * workers, [&](RebuildWorker& worker, int index) {
        check_cancelled();
        // Opened on the worker's first page and kept for its later ones, so no document is shared
        // between threads.
        if (!worker.doc) worker.doc = pdf::Document::open(input_path);
        return rebuild_page(*worker.doc, index, job, worker.raster);
      });
  int total_count = 0;
  for (int i = 0; i < page_count; ++i) {
    // Pages are taken by index whatever order the workers finish in, which keeps object numbers
    // and offsets independent of the worker count.
    const FinishedPage page = pool.take(i);
    writer.add_page(page.jpeg, page.pixel_width, page.pixel_height, job.dpi, page.width,
                    page.height);
    total_count += page.box_count;
    // Reported after add_page, so a page counts as pending until its bytes have reached the sink.
    pool.done(i);
  }
  return total_count;
}

}  // namespace

int rebuild_worker_count(int page_count) {
  int workers = resolved_workers(0);
  if (worker_limit > 0) workers = std::min(workers, worker_limit);
  // The lower bound is applied last, so a document with no pages still gets one worker. With 8
  // resolved workers, a limit of 4 and 3 pages, the result is 3.
  return std::max(1, std::min(workers, page_count));
}

RebuildWorkerLimit::RebuildWorkerLimit(int workers) : previous_(worker_limit) {
  // Replaces the limit in force rather than combining with it: 8 set inside a limit of 4 allows 8
  // until the inner object ends. Objects must end on the thread that made them and in reverse
  // order, because each restores that thread's saved value.
  worker_limit = std::max(1, workers);
}

RebuildWorkerLimit::~RebuildWorkerLimit() { worker_limit = previous_; }

int vezize_native_pdf(const std::filesystem::path& input_path,
                      const std::filesystem::path& output_path,
                      const std::vector<VezizeionTarget>& targets, PaintColour fill, int dpi,
                      const std::map<int, std::vector<Box>>& extra_boxes_by_page) {
  separate_output(input_path, output_path);
  // Recorded before the source is first opened, so that a change at any later point of the rebuild
  // shows up in assert_version.
  const std::string source_version = document_version(input_path);
  if (dpi < 1) throw ValueError("Render resolution must be positive");
  const PageJob job{
      targets, extra_boxes_by_page, dpi,
      Rgb{colour_component(fill.red), colour_component(fill.green), colour_component(fill.blue)}};

  int page_count = 0;
  {
    const pdf::Document doc = pdf::Document::open(input_path);
    const pdf::FormType form = doc.form_type();
    // Refused before the temporary file is created.
    if (form == pdf::FormType::XfaFull || form == pdf::FormType::XfaForeground) {
      throw ValueError("Unsupported XFA form appearance requires manual review");
    }
    page_count = doc.page_count();
  }  // each worker opens the document for itself

  // Declared before the writer, which keeps a reference to it and so must be destroyed first. An
  // exception from here on deletes the file through the destructor.
  TemporaryPdf temporary(output_path);
  RasterPdfWriter writer(temporary);
  const int total_count = rebuild_pages(input_path, page_count, job, writer);
  writer.finish();
  // Must follow finish, which still appends the table, and come before the check, which reads the
  // file by its path. Flushing before the move keeps the output name from pointing at data not yet
  // on disk.
  temporary.close();
  verify_sanitized(temporary.path());
  // The source and path checks stand directly before the move because the rebuild may take long
  // enough for either to change.
  assert_version(input_path, source_version);
  separate_output(input_path, output_path);
  platform::move_into_place(temporary.path(), output_path);
  // Called after the move has succeeded; if the move throws, the path is still set and the
  // temporary file is removed.
  temporary.moved();
  return total_count;
}

}  // namespace quorvel
