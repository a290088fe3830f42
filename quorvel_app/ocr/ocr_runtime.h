// The OCR engine of the process: libtesseract, run in process.
//
// Set-up happens once at start-up: configure_bundled_tesseract points the
// engine at the language data shipped beside the executable (the folder
// "tesseract/tessdata") when that folder exists, and otherwise leaves the
// system's data in use; log_tesseract_config appends one line per start to
// the per-user "tesseract_config.log".
//
// Recognition: every thread keeps one engine per language set, taken from
// the engines that ended threads left, else created, and reused (cleared
// between calls). Before an engine runs, the
// thread's OpenMP parallelism is switched off, so engines on several threads
// each use one core instead of fighting over all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"  // Box

namespace quorvel {

// A failure of the OCR engine: language data that cannot be loaded, an image
// it rejects, a recognition that produced no output.
class OcrEngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------- set-up

// When `executable_dir` / "tesseract" / "tessdata" is a folder, makes it the
// engine's language-data folder and sets the process's TESSDATA_PREFIX to it
// (overwriting an inherited value); otherwise changes nothing. Call once at
// start-up, before any OCR runs and before worker threads exist.
void configure_bundled_tesseract(const std::filesystem::path& executable_dir);
// The same with the folder of the running executable. Throws
// std::runtime_error when the executable's path cannot be determined.
void configure_bundled_tesseract();

// The language-data folder set by configure_bundled_tesseract, if any. When
// none is set the engine reads TESSDATA_PREFIX or its own built-in folder.
std::optional<std::filesystem::path> bundled_tessdata_dir();

// Tests only: forgets the configured folder (TESSDATA_PREFIX is left alone).
void reset_tesseract_config_for_tests();

// The per-user log folder (LOCALAPPDATA, or the platform's state folder)
// joined with "QuorvelApp" and "tesseract_config.log". Creates nothing.
std::filesystem::path get_tesseract_config_log_path();

// The log line without its line ending, for the local time `when`:
//   "[2026-01-31 09:15:00] tesseract_cmd=libtesseract 5.3.0 tessdata=DIR
//    exists=True TESSDATA_PREFIX=VALUE"
// (one line). `tessdata` is the folder the engine reads, `exists` tells
// whether the engine could load the default languages from it, and
// TESSDATA_PREFIX is the variable's value ("<unset>" when it does not exist).
std::string tesseract_config_line(const std::tm& when);

// Creates the log's folder when missing and appends one line for now.
// Returns the log's path. File-system failures propagate.
std::filesystem::path log_tesseract_config();

// ---------------------------------------------------------------- recognition

// Tesseract's page segmentation modes that the system uses.
enum class PageSegMode {
  Auto = 3,          // the engine's full page layout analysis, no orientation detection
  SingleColumn = 4,  // a single column of text, laid out by the engine (a ruled table)
  SingleBlock = 6,   // a page read as one uniform block of text
  SingleLine = 7,    // a crop holding one text line
};

// A view of 8-bit pixels: 1 (grey) or 3 (RGB) samples per pixel, rows
// `stride` bytes apart, origin top-left, and the pixels' resolution in dots
// per inch when it is known (0: unknown). The pixels must outlive the call.
struct PixelView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int channels = 3;
  std::size_t stride = 0;
  int resolution = 0;
};

// One row of Tesseract's word-level table. The numeric columns are read as
// the integer part of their value (the confidence 93.28 reads 93, -1 stays
// -1); `text` is the cell as written, not trimmed.
// One symbol of a word as the engine recognised it: its box in the image's
// pixels (right and bottom exclusive) and how many code points of the word's
// text it reads.
struct TsvGlyph {
  Box box;
  std::size_t code_points = 1;
  bool operator==(const TsvGlyph&) const = default;
};

struct TsvRow {
  int level = 0;
  int page_num = 0;
  int block_num = 0;
  int par_num = 0;
  int line_num = 0;
  int word_num = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int conf = 0;
  std::string text;
  // The word's symbols in reading order, when the engine's own run gave the
  // row (the program's table has none). Not compared: a row is its table
  // cells.
  std::vector<TsvGlyph> glyphs;
  bool operator==(const TsvRow& other) const;
};

// `box` moved by (dx, dy): a symbol read on a crop, in the page's pixels.
inline Box shifted(const Box& box, int dx, int dy) {
  return Box{box.x0 + dx, box.y0 + dy, box.x1 + dx, box.y1 + dy};
}

// The 12 column names of the table, in order.
extern const std::vector<std::string_view> TSV_COLUMNS;

// Parses the table as the program writes it: the text is stripped of
// surrounding white space, split at "\n" into rows and at "\t" into cells;
// the first row is the header when `has_header`. A last row that lacks its
// final cell (an empty text) gets an empty text. Rows with fewer cells than
// the header are padded with empty text; a numeric cell that is not a number
// throws OcrEngineError.
std::vector<TsvRow> parse_tesseract_tsv(std::string_view tsv, bool has_header);

// Runs the engine of this thread for `lang` over the pixels with `psm` and
// returns the word-level table as Tesseract's TSV text (no header row). The
// view's resolution, when it gives one, is the engine's source resolution;
// without it the engine estimates one from the sizes of the glyphs, as the
// program does for an image without one. A cancel token bound on this thread
// (analysis_scope) that is set already throws AnalysisCancelled before the
// engine starts; one set while the engine works stops the recognition
// between words, and then AnalysisCancelled is thrown. An image the engine cannot take (a side
// longer than 32,767 pixels, or more than its image library allocates) is
// refused with OcrEngineError before the engine sees it.
std::string tesseract_tsv(const PixelView& pixels, std::string_view lang, PageSegMode psm);

// The same run's plain text: the engine's UTF-8 text as it returns it (line
// breaks and the closing form feed included). An empty image gives "".
std::string tesseract_text(const PixelView& pixels, std::string_view lang, PageSegMode psm);

// tesseract_tsv, parsed, each word row with the boxes of its symbols.
std::vector<TsvRow> tesseract_rows(const PixelView& pixels, std::string_view lang, PageSegMode psm);

// The orientation that Tesseract's orientation and script detection (the
// "osd" language data) finds for an image: the clockwise rotation of the
// image in degrees (0, 90, 180 or 270) and the engine's confidence in it,
// which grows with the evidence (about 15 is sure; below 1 it is a guess).
struct DetectedOrientation {
  int degrees = 0;
  double confidence = 0;
  bool operator==(const DetectedOrientation&) const = default;
};

// Runs the detection with this thread's "osd" engine; nothing when the engine
// finds no text to judge by (a blank or noise-only image). A set cancel token
// bound on this thread throws AnalysisCancelled before the engine starts. Throws
// OcrEngineError when the "osd" data cannot be loaded.
std::optional<DetectedOrientation> tesseract_orientation(const PixelView& pixels);

// The engine runs this thread has made, by kind.
struct EngineRuns {
  std::size_t page_reads = 0;    // PageSegMode::Auto, SingleBlock and SingleColumn
  std::size_t line_reads = 0;    // PageSegMode::SingleLine
  std::size_t orientations = 0;  // tesseract_orientation
  bool operator==(const EngineRuns&) const = default;
};
EngineRuns thread_engine_runs();
// The engine runs of every thread of the process so far.
EngineRuns process_engine_runs();

// Switches off OpenMP parallel regions on the calling thread (its
// max-active-levels becomes 0), so the engine's inner loops run on this
// thread alone. Every recognition call does this itself; it is harmless to
// call again. Returns false when the engine is not built with OpenMP.
bool limit_openmp_to_calling_thread();

// The calling thread's OpenMP max-active-levels, or -1 without OpenMP.
int openmp_max_active_levels();

// Number of engines this thread holds (one per language set used).
std::size_t thread_engine_count();

// Engines the process has loaded so far. A thread that ends leaves its
// engines loaded for the next thread that reads in the same language set,
// so the threads of successive page passes share their engines.
std::size_t process_engine_loads();

}  // namespace quorvel
