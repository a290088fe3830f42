// Financial-column cell recovery: the last step of every full-page OCR.
//
// In the money columns that the scope rules already accept on an OCR page it
// finds rows that show ink but hold no OCR word, re-reads those cells on
// crops in up to three local image views, and returns the page's words
// followed by the words read from cells, with the ink of cells that no two
// readings agreed on carried as typed visual-cell evidence and every cell
// without an accepted reading listed for manual review. It creates no
// finding and never changes or removes a page word.
//
// Boxes are (left, top, right, bottom) in pixels of the OCRed page image,
// origin top-left, y downwards; coordinates may be fractional. Image
// measurements follow Pillow and NumPy exactly (fixed-point luma, the
// bicubic resize, autocontrast without cut-off, medians that average the two
// middle values), because their thresholds compare grey levels exactly.
//
// Every function is a pure function of its arguments apart from the crop
// OCR it runs and the statistics record a caller hands in; nothing is kept
// between calls, so pages may be recovered on several threads at once.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "money/money_core.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/money_records.h"
#include "records/ocr_records.h"

namespace quorvel::structured_ocr_recovery {

// ---------------------------------------------------------------- records and boxes

// One established financial column in which missing cells are sought.
struct RecoveryRegion {
  CellBox box{};                // the search rectangle; fractional, not clipped to the image
  CellBox anchor{};             // the column heading's box
  double height = 0;            // median height of the column's read rows
  double cadence = 0;           // row pitch, centre to centre
  std::vector<double> centers;  // vertical centres of the read rows, ascending
  bool operator==(const RecoveryRegion&) const = default;
};

// (left, top, left + width, top + height) of the word.
CellBox word_box(const OcrWord& w);

// The intersection of a and b is larger than a fifth of the smaller box's
// area (strictly). Symmetric; boxes that only share an edge do not overlap.
bool overlaps(const CellBox& a, const CellBox& b);

// ---------------------------------------------------------------- regions and cells

// The financial columns of the page as its own OCR read them (words with a
// recovery note take no part), one region per cluster of at least three rows
// at a steady pitch, in heading order and then cluster order.
std::vector<RecoveryRegion> regions(const std::vector<OcrWord>& words);

// The regions of one heading's rows (in the order their cells were first
// listed): clusters of aligned rows, each tested for a steady pitch and
// bounded by the heading above and by `limits` below, the tops of page lines
// that open a new section or name a competing quantity.
std::vector<RecoveryRegion> column_regions(const CellBox& heading, std::vector<CellBox> rows,
                                           const std::vector<double>& limits);

// The cells of `region` that show ink but hold no OCR word (no word's box
// overlaps them, however far the word runs beyond the region), top to
// bottom. A cell edge drawn down the column, ink unbroken over more than
// twice the rows' height, is no row's ink, nor is a rule drawn across it,
// ink unbroken along a row from the leftmost quarter to the right edge.
// Left and right are the region's whole-pixel bounds; top and bottom keep
// their fractions.
std::vector<CellBox> missing_cells(const Image& image, const std::vector<OcrWord>& words,
                                   const RecoveryRegion& region);

// The glyph ink boxes of the one text run in `cell` (whole pixels, right and
// bottom exclusive), sorted; empty when the cell's geometry is ambiguous.
std::vector<CellBox> ink_boxes(const Image& image, const CellBox& cell, double height);

// The cell's coordinates truncated toward zero (left, top, right, bottom),
// when they give a rectangle of positive size inside the image.
std::optional<std::array<int, 4>> whole_cell(const Image& image, const CellBox& cell);

// ---------------------------------------------------------------- crop OCR

// One row of the word table a recogniser returns, in the crop's pixels. Rows
// that are not words carry an empty text.
struct WordTableRow {
  std::string text;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  double conf = 0;
  bool operator==(const WordTableRow&) const = default;
};
using WordTable = std::vector<WordTableRow>;

// Reads one enlarged cell crop (RGB) and returns its word table.
using Recognizer = std::function<WordTable(const Image& crop)>;

// The default recogniser: the OCR engine in English, single-line mode, with
// every number truncated toward zero (a confidence of 96.58 reads 96).
WordTable read_crop_words(const Image& crop);

// One word of one view's reading, in page-image pixels.
struct CellWordPart {
  std::string text;
  CellBox box{};
  double confidence = 0;
  bool operator==(const CellWordPart&) const = default;
};

// What one recogniser call on one view produced.
struct CellObservation {
  std::string spelling;  // the parts' texts joined by single spaces
  std::vector<CellWordPart> parts;
  std::string method;  // the view's name
  std::optional<money::Decimal> value;
  bool operator==(const CellObservation&) const = default;
};

// An accepted amount of a cell.
struct CellReading {
  std::vector<CellWordPart> parts;   // the chosen reading's words
  std::vector<std::string> methods;  // every accepted reading's view, in order
  std::vector<double> confidences;   // their lowest word confidences
  bool operator==(const CellReading&) const = default;
};

struct CellReadResult {
  std::optional<CellReading> reading;  // present exactly when status is "recovered"
  int attempts = 0;                    // recogniser calls, 1 to 3
  // "recovered", "disagreement", "geometry_disagreement" or "unreliable".
  std::string status;
  bool operator==(const CellReadResult&) const = default;
};

// The three local views of a cell crop, always in the order
// "grayscale_contrast", "channel_contrast", "local_threshold", each an 8-bit
// grey image of the crop's size. A view is computed only when asked for.
class Variants {
 public:
  static constexpr int kCount = 3;
  explicit Variants(Image crop);

  static std::string_view name(int index);
  // View `index` (0 to 2), computed on the first request.
  const Image& view(int index);
  // How many views have been computed so far.
  int computed() const;

 private:
  const Image& channel();
  Image crop_;
  std::optional<Image> channel_;
  std::array<std::optional<Image>, kCount> views_;
};

// The views' building blocks, exact to Pillow and NumPy.
// Autocontrast without cut-off: int(v * s + o) with s = 255 / (hi - lo),
// o = -lo * s, clamped to 0..255; unchanged when hi <= lo.
Image autocontrast(const Image& grey);
// Per pixel the largest of the three levels, or 255 minus the smallest when
// the median over all three levels of every pixel is below 100.
Image channel_image(const Image& crop);
// Otsu's threshold of a grey image in double precision: the smallest level
// with the largest between-class score, 0 when every score is 0.
int otsu_threshold(const Image& grey);

// The enlargement factor of a crop `crop_height` pixels tall: 4 up to 17,
// 3 for 18 to 24, 2 for 25 to 41 and 1 from 42 on.
int crop_scale(int crop_height);

// The view framed by 8 pixels of its median level on every side, as RGB,
// and enlarged `scale` times with the bicubic filter.
Image enlarge(const Image& view, int scale);

// Re-reads `cell` on a crop of `image`. The cell's coordinates are truncated
// to whole pixels; a cell of zero size or reaching outside the image throws
// std::invalid_argument. One observation per recogniser call is appended to
// `observations` when given. Polls cancellation before and after every call.
CellReadResult read_cell(const Image& image, const CellBox& cell, const Recognizer& recognize = {},
                         std::vector<CellObservation>* observations = nullptr);

// read_cell over views of the cell already cut out: `cell` holds the crop's
// whole-pixel bounds in the page image.
CellReadResult read_views(Variants& views, const std::array<int, 4>& cell,
                          const Recognizer& recognize = {},
                          std::vector<CellObservation>* observations = nullptr);

// ---------------------------------------------------------------- judging readings

// "D", "B", "C" or "E": what the readings of a cell say, never a digit
// inferred from the cell's expected role.
std::string reading_class(const std::vector<CellObservation>& observations);

// A confident reading of the cell (restricted to the ink when there is ink)
// is readable text of another kind than an amount.
bool conflicting_reading(const std::vector<CellObservation>& observations,
                         const std::vector<CellBox>& boxes = {});

// ---------------------------------------------------------------- driver

// One unreadable cell of a recovery call.
struct ReviewCell {
  CellBox cell{};
  std::string reading_class;
  std::vector<CellBox> ink_boxes;
  bool conflict = false;
  bool admitted = false;  // its ink was added as visual-cell evidence
  bool operator==(const ReviewCell&) const = default;
};

// The statistics of one recovery call; durations in seconds of a monotonic
// clock. The first nine are reset when a call starts; the last two are set
// when reached.
struct RecoveryStatistics {
  int crops = 0;
  std::vector<int> attempts;  // per cropped cell
  int recovered = 0;
  int unreadable = 0;
  int disagreements = 0;
  double ocr_seconds = 0;
  int review_fallbacks = 0;
  double geometry_seconds = 0;
  std::vector<ReviewCell> review_cells;
  std::optional<double> region_seconds;
  std::optional<double> seconds;
};

struct RecoverOptions {
  std::string_view lang = DEFAULT_OCR_LANG;  // accepted; crop OCR is always English
  RecoveryStatistics* telemetry = nullptr;
  Recognizer recognize;
};

// The page's words unchanged, then the words read from missing cells of at
// most four regions and 48 crops, with the visual cells and pending cells of
// `words` carried over and extended. `words` itself is never changed.
OcrEvidence recover_cells(const Image& image, const OcrEvidence& words,
                          const RecoverOptions& options = {});
OcrEvidence recover_cells(const Image& image, const std::vector<OcrWord>& words,
                          const RecoverOptions& options = {});
// The same over regions already found (the first four are searched).
OcrEvidence recover_cells_in(const Image& image, const OcrEvidence& words,
                             const std::vector<RecoveryRegion>& found,
                             const RecoverOptions& options = {});

}  // namespace quorvel::structured_ocr_recovery
