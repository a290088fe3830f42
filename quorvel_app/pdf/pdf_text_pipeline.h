// Text-layer search on native pages, conversion of the boxes it finds into
// render pixels, and the render-based page rebuild that writes every output
// PDF: each page becomes one JPEG image of its painted render in a fresh
// document, so nothing else of the source survives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/geometry.h"  // BBox, Box, PdfBox
#include "base/image.h"
#include "pdf/pdf_engine.h"

namespace quorvel {

inline constexpr int DEFAULT_VEZIZE_DPI = 200;

// One text to paint on native pages: on page `page_number` (0-based), or on
// every page when absent.
struct VezizeionTarget {
  std::string text;
  std::optional<int> page_number;
  bool operator==(const VezizeionTarget&) const = default;
};

// Text-search boxes are PdfBoxes of the page as it is shown: the visible page
// box with the page's rotation applied. (On an unrotated page whose boxes
// start at (0, 0) this is PDF user space.) Paint boxes are Boxes in pixels of
// a page render, (x0, y0) top-left and (x1, y1) bottom-right, both corners
// included.

// One whole-word, case-insensitive search of the page's text layer: one box
// per match that holds a character other than whitespace or U+0000, the
// union of those characters' glyph boxes, in engine order. An empty text is
// refused with ValueError "Text length must be greater than 0.". The page
// form loads the text layer afresh; the text-page form reuses a loaded one.
std::vector<PdfBox> _search_text_boxes(const pdf::Page& page, std::string_view text);
std::vector<PdfBox> _search_text_boxes(const pdf::TextPage& text_page, double page_height,
                                       std::u32string_view text);

// The tolerant search used for painting: the text as given; then, when it
// holds a space, with every space written as CR LF and then as LF; as a last
// resort each word of at least three characters on its own.
std::vector<PdfBox> _find_text_boxes(const pdf::Page& page, std::string_view text);
std::vector<PdfBox> _find_text_boxes(const pdf::TextPage& text_page, double page_height,
                                     std::u32string_view text);

// PDF points to render pixels at `scale` pixels per point, widened by `pad`
// on every side; only x0 and y0 are limited (at 0).
Box _pdf_to_image_box(const PdfBox& pdf_box, double page_height, double scale, int pad = 2);

// ---------------------------------------------------------- page writer
//
// The rebuild's steps, kept apart so that other code can predict an output's
// pixels with the very same encoder and placement.

// Paints each box as an opaque filled rectangle (inclusive corners, rounded
// outward to whole pixels and clipped to the image, as Image::fill_rect
// paints), in order.
void paint_boxes(Image& image, const std::vector<Box>& boxes, Rgb fill);

// The JPEG of a painted page: baseline JFIF, YCbCr 4:2:0, quality 75.
std::string encode_page_image(const Image& image);

// How the bytes of a page image are encoded: as a JPEG (the written outputs)
// or as the image's RGB samples under zlib compression (lossless, for pages
// that are rendered once more before they are written).
enum class PageImageEncoding { Jpeg, Flate };

// The lossless form of an RGB image: its samples row by row, zlib-compressed
// at the fastest level. The bytes are only decoded again, never written out,
// and on a rendered scan the default level costs more than reading the page.
std::string encode_page_image_lossless(const Image& image);

// Writes a fresh document of image-only pages straight into a sink, one page
// as it is added: the catalog with /Pages only, one page tree node, and per
// page a /MediaBox [0 0 w h], resources with /ProcSet [/PDF /ImageC] and
// /XObject << /image ... >>, and the content
// "q sx 0 0 sy 0 0 cm q W 0 0 H 0 0 cm /image Do Q Q" that stretches the
// image over the page exactly. Identical images and identical content streams
// are stored once. Objects 1 (catalog) and 2 (page tree) come after the last
// page, with a classic cross-reference table and a trailer that holds /Size
// and /Root only. Memory holds one small entry per object, never the pages.
class RasterPdfWriter {
 public:
  // Where the file goes: `append` takes its next bytes; `read` gives back
  // bytes already appended (so an earlier image can be compared with a new
  // one without keeping it).
  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void append(std::string_view bytes) = 0;
    virtual std::string read(std::size_t offset, std::size_t size) const = 0;
  };

  // Writes the file header into `sink`, which must outlive the writer.
  explicit RasterPdfWriter(Sink& sink);
  // Places an image of `pixel_width` x `pixel_height` pixels rendered at
  // `dpi`, encoded as `encoding` says, on a new page of `page_width` x
  // `page_height` points.
  void add_page(const std::string& image, int pixel_width, int pixel_height, int dpi,
                double page_width, double page_height,
                PageImageEncoding encoding = PageImageEncoding::Jpeg);
  int page_count() const { return static_cast<int>(page_objects_.size()); }
  // Writes the catalog, the page tree, the cross-reference table and the
  // trailer. Nothing can be added afterwards.
  void finish();

 private:
  // An object already written: its number and where its body lies.
  struct Written {
    int number = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
  };
  void put(std::string_view bytes);
  int write_object(int number, std::string_view body);
  int shared_object(std::unordered_multimap<std::size_t, Written>& index, std::string_view body);

  Sink& sink_;
  std::size_t written_ = 0;
  std::vector<std::size_t> offsets_;  // object n starts at offsets_[n - 1]
  std::vector<int> page_objects_;
  std::unordered_multimap<std::size_t, Written> images_;
  std::unordered_multimap<std::size_t, Written> contents_;
  bool finished_ = false;
};

// A sink that keeps the whole file in memory, in `bytes`.
class MemorySink final : public RasterPdfWriter::Sink {
 public:
  void append(std::string_view part) override { bytes.append(part); }
  std::string read(std::size_t offset, std::size_t size) const override {
    return bytes.substr(offset, size);
  }
  std::string bytes;
};

// How many workers a page rebuild of `page_count` pages uses: as many as the
// machine has cores, at most the page count, and at most the limit in force
// on the calling thread.
int rebuild_worker_count(int page_count);

// Limits the page rebuilds that the calling thread starts during the life of
// the object to at most `workers` workers (at least one); the previous limit
// comes back at its end.
class RebuildWorkerLimit {
 public:
  explicit RebuildWorkerLimit(int workers);
  ~RebuildWorkerLimit();
  RebuildWorkerLimit(const RebuildWorkerLimit&) = delete;
  RebuildWorkerLimit& operator=(const RebuildWorkerLimit&) = delete;

 private:
  int previous_;
};

struct PaintColour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// Rebuilds `input_path` into `output_path`: every page rendered at `dpi`,
// the boxes of `targets` found on its text layer and its boxes of
// `extra_boxes_by_page` (render pixels at `dpi`) painted in `fill`, each page
// one JPEG image. The written file is held against the raster structure and
// the source against its version of the start, then moved over the output in
// one rename. Returns the number of boxes submitted for painting. Every
// failure raises; none leaves or alters a file at `output_path`.
//
// Pages are rebuilt by rebuild_worker_count workers, each with its own engine
// document, and written in page order into a temporary file beside the
// output as they are finished; a worker waits while two pages per worker are
// finished but not yet written, so memory does not grow with the page count.
// The file is the same, byte for byte, whatever the number of workers. A
// failing page fails the rebuild with that page's error (the first failing
// page in page order, as one worker would meet it) and stops the others. The
// cancel token bound on the calling thread is bound on every worker, which
// checks it before each page.
int vezize_native_pdf(const std::filesystem::path& input_path,
                      const std::filesystem::path& output_path,
                      const std::vector<VezizeionTarget>& targets, PaintColour fill = {},
                      int dpi = DEFAULT_VEZIZE_DPI,
                      const std::map<int, std::vector<Box>>& extra_boxes_by_page = {});

}  // namespace quorvel

template <>
struct std::hash<quorvel::VezizeionTarget> {
  std::size_t operator()(const quorvel::VezizeionTarget& t) const noexcept {
    const std::size_t h = std::hash<std::string>()(t.text);
    const std::size_t p = t.page_number ? std::hash<int>()(*t.page_number) + 1 : 0;
    return h ^ (p + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
};
