// Checks the real-OCR roads share: persons confirmed as a user confirms
// them, planted values folded and compared, the pixels of a copy judged
// against its source, the map from a native page onto its scan, and the
// boxes of a report's alerts.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/geometry.h"
#include "base/image.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "records/manual_box.h"
#include "review/file_review.h"
#include "support/corpus_files.h"

namespace quorvel::fixtures {

// Every finding the review asks a person about confirmed, as the user
// confirms them.
void confirm_persons(FileReview& review);

// A document named "data:NAME" is one of this repository's own, in
// tests/data/`folder`/NAME; any other name is the corpus's.
std::optional<std::filesystem::path> own_or_corpus_file(const std::string& name,
                                                        const std::string& folder = "");

// Letters and digits only, case and accents folded, final sigma as sigma.
std::u32string folded_letters_digits(std::u32string_view s);

// One word of a text page: its characters' envelope and its text.
struct PageWord {
  BBox box;
  std::u32string text;
};

// The runs of consecutive words (first, last) whose letters and digits
// (folded_letters_digits) spell `key` (folded the same way), each run the
// shortest from its first word.
std::vector<std::pair<std::size_t, std::size_t>> word_runs_of(const std::vector<PageWord>& words,
                                                              const std::u32string& key);

// The words of a text page: a word ends at a blank, at a generated or
// empty character and where the next glyph stands more than 0.6 of its
// height away or off the word's line.
std::vector<PageWord> words_of(const pdf::TextPage& page);

// A word's box without the punctuation before or after the value ("169,"
// for "169"), each such character's share of the box from its side; only
// from the first word's front and the last word's end.
BBox box_without_outer_punctuation(const PageWord& word, const std::u32string& value,
                                   bool first, bool last);

// A planted value is listed when `holds` holds its text; a name may be
// listed word by word (given name and surname apart): it is listed when
// `holds` holds each of its words.
bool listed_word_by_word(const PlantedValue& value,
                         const std::function<bool(std::string_view)>& holds);

// Whether a planted value of `kind` (a truth file's kind: "NAME", "AFM",
// "CARD_NUMBER", ...) is of a kind that `options` ticks. An unknown kind is
// not ticked.
bool kind_ticked(const DetectionOptions& options, std::string_view kind);

// Whether the word holds an ASCII digit.
bool has_digit(std::string_view word);

// One finding on one line: its type, text, page and box.
std::string describe(const Finding& f);

// Of the source's ink pixels (darker than 128) inside `box` (points, page
// images at 200 DPI), how many there are and how many are not under paint
// in the copy (some pixel within one of it is lighter than 100).
std::pair<std::size_t, std::size_t> ink_and_light(const Image& source, const Image& copy,
                                                  const BBox& box);

// What the copy shows in a box (points, page images at 100 DPI): whether
// every pixel that is ink in the source is dark in it, and the share of the
// source's blank pixels there that it still shows blank. Paint darkens
// both; a readable value keeps its ink dark and its blank around the
// strokes.
struct CopyInBox {
  bool ink_dark = true;
  double blank_kept = 0;
  int blank = 0;
};
inline constexpr int kCopyInBoxDpi = 100;
CopyInBox copy_in_box(const Image& source, const Image& copy, const BBox& box);

// The place of a native page's point on the scan of that page (200 DPI,
// turned 0.4 degree clockwise about its centre on a grown canvas, fitted on
// A4), in points of the scanned page.
struct ScanMap {
  double w0, h0, w1, h1, scale, ox, oy;
  ScanMap(const pdf::Page& native, const pdf::Page& scanned);
  std::pair<double, double> operator()(double x, double y) const;
  // The envelope of a native box's four corners carried onto the scan.
  BBox carried(const BBox& box) const;
};

// How a document's planted values stand in its copy.
struct PlantedJudgement {
  // One line ("\n  KIND \"TEXT\"") for each value no finding holds.
  std::string missed;
  // The same, with the pages and light pixels, for each value whose ink
  // shows in the copy.
  std::string readable;
  // The known misses that are now held and painted.
  std::set<std::string> mended;
  // The same lines as `readable` for the known misses whose ink shows in
  // the copy: a copy that leaves one readable never passes either.
  std::string open_readable;
};

// Judges every planted value that `judged_kind` takes. A value is held when
// the folded text (folded_letters_digits) of some finding in `found` holds
// it (a name word by word when `names_by_word`); it is readable when more
// than a fiftieth of its ink in `opened` is light in `copy` (pages at
// 200 DPI). Its ink is found by the words of `judged`: the opened document
// itself, or the native document a scan was made from, whose boxes are
// carried onto the scan. The values of `open` (known misses) count only in
// `mended`, once they are no longer missed.
PlantedJudgement judge_planted(const std::filesystem::path& judged,
                               const std::filesystem::path& opened,
                               const std::filesystem::path& copy,
                               const std::vector<PlantedValue>& planted,
                               const std::vector<std::u32string>& found,
                               const std::function<bool(const PlantedValue&)>& judged_kind,
                               bool names_by_word, const std::set<std::string>& open);

// When QUORVEL_KEEP_COPIES names a folder, it receives the copy under its
// source's file name, the list of its ticked findings (STEM.findings.tsv)
// and, when given, the verification's verdict with what it read
// (STEM.verdict.txt), for judging the copies by other means.
void keep_copy(const std::filesystem::path& copy, const std::filesystem::path& source,
               const std::string& listed, const std::optional<std::string>& verdict);

// Whether a box part [x0, y0, x1, y1] of a report's alert meets `box`.
bool intersects(const nlohmann::ordered_json& part, const BBox& box);

// One box over every part of the alert, in paint pixels, 2 px wider on each
// side (`short_by` taken off its right edge).
ManualBox box_over_alert(const nlohmann::ordered_json& alert, double short_by = 0);

}  // namespace quorvel::fixtures
