// The PDF engine layer: opening, rendering and reading the text layer of PDF
// pages. This is the only module that sees MuPDF; nothing of it leaks through
// this header.
//
// Threads: the engine keeps one base context with real locks, and each thread
// works through its own context cloned from it, so renders of different
// documents on different threads run at once. A Document (and its pages and
// text pages) must not be used by two threads at the same time.
//
// Coordinates: every box handed out here is in device space, in PDF points,
// with the origin at the top-left corner of the visible page box (the crop box
// clipped to the media box), y growing downwards, the page's own rotation
// applied. Boxes are doubles; MuPDF's floats are widened at this layer.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/geometry.h"  // BBox
#include "base/image.h"

namespace quorvel::pdf {

// A failure reported by the engine. The message says what could not be done
// and where, then the engine's own reason: "cannot open /home/ann/tax.pdf:
// the file is empty", "cannot read page 2: cycle in page tree", "cannot
// render page 3: ...". Page numbers in messages count from 1.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A document the engine cannot open: missing or unreadable file, a folder,
// an empty file, not a PDF, damaged beyond repair, protected by a password,
// or without pages.
class LoadError : public EngineError {
 public:
  using EngineError::EngineError;
};

// A page whose render at the asked resolution would pass the pixel budget
// (RASTER_PIXEL_BUDGET) or a side a JPEG can hold: "page 3 is too large to
// render at 200 DPI". Raised before any raster is allocated.
class PageTooLargeError : public EngineError {
 public:
  using EngineError::EngineError;
};

// A 2-D affine transform [a b c d e f], as PDF writes matrices.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  bool operator==(const Matrix&) const = default;
};

enum class FormType { None, AcroForm, XfaFull, XfaForeground };

// How a character's glyph is painted, as the PDF text render modes 0-7 name it.
enum class RenderMode {
  Fill = 0,
  Stroke = 1,
  FillStroke = 2,
  Invisible = 3,
  FillClip = 4,
  StrokeClip = 5,
  FillStrokeClip = 6,
  Clip = 7,
};

// One character of a page's text layer.
struct TextChar {
  char32_t unicode = 0;  // 0: the glyph maps to no character
  // A character the text page generated itself: a space between words on one
  // baseline, or CR and LF between lines. Generated characters have no box,
  // matrix, text object, clip or font facts.
  bool generated = false;
  // A blank between two words (a generated space, or a space or tab the page
  // draws) that stands for a cell's edge rather than a word space: it is
  // wider than one and a half heights of the words on either side, or an
  // upright rule the page draws runs through it, or the first word is
  // clipped at a cell's edge and the next one starts beyond the clip.
  bool column_gap = false;
  // A generated space between two text-showing calls that touch, the first
  // ending a label and the second opening its value ("Τηλέφωνο" and
  // "2610348127", "Πελάτης" and "Ευαγγελία"), or one of them a dotted leader
  // ("Όνομα", "....", "ΦΙΛΙΠΠΟΣ"): the page draws them with nothing between.
  // A space at a clipped cell's edge is glued too (and a column gap): the
  // two cells' words touch on the page whatever their case.
  bool glued = false;
  BBox box;  // tight glyph box
  // Font-metric box: from the origin one advance along the baseline, one em
  // across it, split by the ascent and descent of the font's descriptor (of
  // the font program when the descriptor gives none); the glyph box when the
  // font has no usable metrics.
  BBox loose_box;
  // The glyph's transform from glyph space (1 unit = 1 em) to device space.
  Matrix matrix;
  double origin_x = 0;
  double origin_y = 0;
  double font_size = 0;  // the em in device units along the baseline's normal
  double angle = 0;      // baseline direction in degrees, counter-clockwise on the page
  int text_object = -1;  // characters drawn by one text-showing call share it
  RenderMode render_mode = RenderMode::Fill;
  int fill_alpha = 255;  // 0-255
  // Clip regions in force when the character was drawn, outermost first, each
  // as its bounding box; empty when nothing clips.
  std::shared_ptr<const std::vector<BBox>> clips;
  // A clipping path (the W or W* operator) among those clips. Clips by glyph
  // shapes, image masks and soft masks are no clipping paths.
  bool path_clipped = false;
  // Painted by a pattern or a shading through the glyph shapes rather than
  // filled with a colour.
  bool pattern_painted = false;
  int form_depth = 0;  // 0 at page level, n inside n nested form XObjects

  // Fill alpha 255 and a render mode that fills.
  bool visibly_filled() const;
};

// One image the page draws: an image XObject, an inline image or a stencil
// mask, at page level or inside form XObjects, or in the appearance of an
// annotation or a form widget.
struct PageImage {
  // The image's unit square through its full transform (every enclosing
  // form's matrix included; for an appearance also the appearance's matrix
  // and the annotation's placement on its rectangle), as a bounding box in
  // device space; not clipped.
  BBox box;
  // 0 at page level, n inside n nested form XObjects; for an appearance
  // counted from the appearance stream, which is level 0.
  int form_depth = 0;
  // Drawn by an annotation's or a widget's appearance.
  bool from_annotation = false;
  bool operator==(const PageImage&) const = default;
};

// A page's reading frame: the quarter turn of device space in which most of
// the page's characters run left to right. On an upright page it is the
// identity; on a page whose text is upright in page space but displayed
// turned (a /Rotate the text does not follow), it is the quarter turn that
// reads the text upright again.
//
// The maps are swaps and negations only, so they are exact and each is the
// other's inverse to the last bit. Frame coordinates are therefore not
// anchored at the page's corner: a rule that needs positions relative to the
// page reads them against page_box(). Geometric rules (rows, runs, lines,
// "below", neighbours) read boxes in the frame; what is located, painted or
// stored stays in device space.
class ReadingFrame {
 public:
  // The identity frame of a page of the given device size.
  ReadingFrame() = default;
  // `quarter_turns` (0-3): how many quarter turns the text's baseline has
  // turned clockwise on the render from left-to-right: 1 for text running top
  // to bottom, 2 upside down, 3 bottom to top.
  ReadingFrame(int quarter_turns, double device_width, double device_height);

  // The frame of a page: each character with a Unicode value votes for the
  // quarter nearest its baseline direction in device space (the first
  // column of its matrix); the quarter with the most votes wins, and a tie
  // for the most goes to the identity, as does a page without characters.
  static ReadingFrame of_chars(const std::vector<TextChar>& chars, double device_width,
                               double device_height);

  int quarter_turns() const { return turns_; }
  bool is_identity() const { return turns_ == 0; }

  BBox to_frame(const BBox& device) const;
  BBox to_device(const BBox& frame) const;
  std::pair<double, double> to_frame(double x, double y) const;
  std::pair<double, double> to_device(double x, double y) const;
  // A glyph matrix as the frame sees it: device transform followed by the
  // frame's turn, so a glyph that runs left to right in the frame has b == 0
  // and a > 0.
  Matrix to_frame(const Matrix& device) const;

  // The visible page box in frame coordinates, and its size (width and
  // height swapped for a quarter or three-quarter turn).
  BBox page_box() const;
  double width() const { return turns_ % 2 == 0 ? device_width_ : device_height_; }
  double height() const { return turns_ % 2 == 0 ? device_height_ : device_width_; }

  bool operator==(const ReadingFrame&) const = default;

 private:
  int turns_ = 0;
  double device_width_ = 0;
  double device_height_ = 0;
};

class Document;
class Page;
class StagingDocument;
class TextPage;

// Whether the character at `sign` of `chars` is a slash or a hyphen drawn
// between two figures with no blank on either side, the figure in the
// direction `step` (+1 or -1) beyond it: the sign that joins a value to a
// number printed against it ("7731/09-12-2025", a reference number and its
// date), which a reader of the page sees as one word with it.
bool joins_figures(std::span<const TextChar> chars, std::ptrdiff_t sign, int step);

namespace detail {
struct DocumentState;
struct PageState;
}  // namespace detail

class TextPage {
 public:
  const std::vector<TextChar>& chars() const { return chars_; }
  int count() const { return static_cast<int>(chars_.size()); }
  const TextChar& at(int i) const { return chars_.at(static_cast<std::size_t>(i)); }

  // The characters' Unicode values in order, generated characters included;
  // characters without a value are left out, invalid code points become
  // U+FFFD.
  std::u32string text() const;

  // One search match: the start index and the number of characters.
  struct Match {
    int start = 0;
    int count = 0;
    bool operator==(const Match&) const = default;
  };

  // Every occurrence of `needle` in engine order, each next match sought after
  // the end of the previous one. Letter case is ignored (simple Unicode case
  // folding, so Σ, σ and ς are one letter), and a tab matches a space; a
  // match must be a whole word: the characters just before and after it are
  // no Unicode letter or digit. A character without a Unicode value never
  // matches. An empty needle is
  // refused with std::invalid_argument.
  std::vector<Match> find_all(std::u32string_view needle) const;

  // `m` widened over the words glued to it (see TextChar::glued) and over a
  // number joined to it by a slash or a hyphen (joins_figures): the ink of
  // a value drawn against its label is the label's ink too, as a reader of
  // the page sees one word. The glued spaces are in the span.
  Match with_glued_words(const Match& m) const;

  // The page's reading frame, computed once with the text page.
  const ReadingFrame& frame() const { return frame_; }
  // Character i's tight box, font-metric box and glyph matrix as the page's
  // frame reads them. Every rule that compares rows, lines or neighbours
  // reads characters through these. In the frame an upright, unmirrored
  // glyph that runs left to right has a > 0, d < 0 (y grows downwards) and
  // b = c = 0; a character whose frame matrix is not so does not run left to
  // right in the frame.
  BBox frame_box(int i) const { return frame_.to_frame(at(i).box); }
  BBox frame_loose_box(int i) const { return frame_.to_frame(at(i).loose_box); }
  Matrix frame_matrix(int i) const { return frame_.to_frame(at(i).matrix); }

 private:
  friend class Page;
  std::vector<TextChar> chars_;
  ReadingFrame frame_;
};

class Page {
 public:
  // An empty handle, to be assigned a loaded page; any other use throws
  // std::logic_error.
  Page() = default;
  int index() const;
  // Width and height in points of the visible page box, swapped for a
  // rotation of 90 or 270 degrees.
  double width() const;
  double height() const;
  // The page's own rotation: 0, 90, 180 or 270.
  int rotation() const;

  // Renders the page at `dpi`: an RGB image of exactly ceil(w x dpi / 72) by
  // ceil(h x dpi / 72) pixels, white first, then the contents, annotations and
  // form widgets. Throws PageTooLargeError when that raster would pass the
  // pixel budget, or a side would pass 65,500 pixels.
  Image render(double dpi) const;
  // The same into `image`, whose pixels are reused when it already is an RGB
  // image of the render's size (a worker rendering page after page then
  // keeps one raster instead of allocating one per page).
  void render_into(double dpi, Image& image) const;
  // Renders the page at `scale` pixels per point: exactly ceil(w x scale) by
  // ceil(h x scale) pixels, drawn as render() draws.
  Image render_at_scale(double scale) const;

  // The text layer of the page contents (annotations and widgets excluded).
  TextPage text_page() const;

  // Every image the page draws, in drawing order, once per time it is
  // drawn: first the page contents', then those of the appearances of the
  // annotations and widgets that render() draws, at the place where it
  // draws them. Whether an appearance is drawn is the engine's own render
  // decision: hidden, invisible and no-view annotations, popups, those in
  // hidden optional content and unsigned signature fields are not drawn,
  // and their images are not listed. Images that only shape a
  // soft mask or fill the cells of a tiled pattern are no drawn images of
  // their own and are left out, as are images in hidden optional content;
  // but a pattern fill whose area spans no more than one cell across and one
  // down is painted by the engine as plain content, and its cells' images
  // are listed. Like render(), it first gives widgets whose appearance is
  // missing or stale a new one.
  std::vector<PageImage> images() const;

  // Whether the page contents draw any image: an image XObject, an inline
  // image or a stencil mask, at page level or inside form XObjects at any
  // depth, in hidden optional content, soft masks and pattern cells too.
  // Annotations and widgets are not read. It errs towards true: a page that
  // carries an image anywhere in its contents never answers false.
  bool has_image_objects() const;

 private:
  friend class Document;
  void render_scaled_into(double scale, Image& image) const;
  const detail::PageState& state() const;
  TextPage read_text_page() const;
  std::vector<PageImage> read_images() const;
  std::shared_ptr<detail::PageState> state_;
};

class Document {
 public:
  // An empty handle, to be assigned an opened document; any other use throws
  // std::logic_error.
  Document() = default;
  // Opens a PDF file by path. Throws LoadError when the engine cannot open
  // it, when it needs a password, or when it has no page.
  static Document open(const std::filesystem::path& path);
  // Opens a PDF held in memory (the bytes are copied). Throws LoadError as
  // open() does.
  static Document open_memory(std::string_view bytes);
  // Opens a PDF from bytes shared with other documents, which read them in
  // place and keep them alive while they are open; `what` names them in
  // errors (LoadError as open()).
  static Document open_shared(std::shared_ptr<const std::string> bytes, const std::string& what);

  int page_count() const;
  FormType form_type() const;
  Page load_page(int index) const;

  // Whether the page's own XObject resources hold an image XObject; nullopt
  // when the resources cannot be examined (an entry that is no dictionary).
  std::optional<bool> page_has_images(int index) const;

 private:
  friend class StagingDocument;
  // Opens the PDF in `bytes` into `state`: copied into the engine's own
  // buffer, or read in place when `state` keeps the bytes alive.
  static Document open_bytes(std::shared_ptr<detail::DocumentState> state, std::string_view bytes,
                             bool in_place, const std::string& what);
  const detail::DocumentState& state() const;
  std::shared_ptr<detail::DocumentState> state_;
};

// A new document assembled page by page from pages of open documents, then
// saved to a file. Used from one thread at a time, like a Document.
class StagingDocument {
 public:
  // An empty document without pages.
  StagingDocument();
  int page_count() const;
  // Appends a copy of page `index` of `source` (its contents, resources,
  // boxes, rotation and annotations, inherited entries included); the
  // source is not changed. Throws std::out_of_range for an index outside
  // the source.
  void append_page(const Document& source, int index);
  // Writes the document to `path`, replacing any file there.
  void save(const std::filesystem::path& path) const;

 private:
  std::shared_ptr<detail::DocumentState> state_;
};

}  // namespace quorvel::pdf
