// OCR of PDF pages: the page render and page OCR with its recovery chain, the
// look-alike tables, and the line and box geometry over OCR words (whose
// records are in records/ocr_records.h).
//
// Coordinates are those of the OCR records. Boxes made from words have exclusive right and bottom
// edges (left + width, top + height) plus the pad, and are never clipped to the image.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cell_edges.h"
#include "base/image.h"
#include "base/regex.h"
#include "detectors/detector_patterns.h"
#include "ocr/ocr_runtime.h"
#include "ocr/page_turn.h"
#include "records/detector.h"
#include "records/money_records.h"
#include "records/ocr_records.h"

namespace quorvel {

namespace pdf {
class Page;
}

// ---------------------------------------------------------------- constants

// Margin that the word-box union adds on every side by default.
inline constexpr int DEFAULT_PAD = 5;

// ---------------------------------------------------------------- records

// A cell that the cell recovery could not resolve, with its reason.
using PendingCell = std::pair<CellBox, std::string>;

// The words of one page OCR, with the cell evidence kept apart from them.
// It is a word list: every list operation sees the words only, and comparison
// ignores the two cell lists and the turn.
class OcrEvidence : public std::vector<OcrWord> {
 public:
  OcrEvidence() = default;
  explicit OcrEvidence(std::vector<OcrWord> words, std::vector<VisualCellEvidence> visual = {})
      : std::vector<OcrWord>(std::move(words)), visual_cells(std::move(visual)) {}
  // Pending cells and the turn are carried over from a wrapped evidence;
  // visual cells are not (pass them explicitly).
  explicit OcrEvidence(const OcrEvidence& words, std::vector<VisualCellEvidence> visual)
      : std::vector<OcrWord>(words),
        visual_cells(std::move(visual)),
        pending_cells(words.pending_cells),
        turn(words.turn) {}
  // The one-argument wrap of an evidence: its words, pending cells and turn,
  // no visual cells (a copy keeps them all).
  static OcrEvidence without_visual_cells(const OcrEvidence& words) {
    return OcrEvidence(words, {});
  }
  OcrEvidence(const OcrEvidence&) = default;
  OcrEvidence(OcrEvidence&&) = default;
  OcrEvidence& operator=(const OcrEvidence&) = default;
  OcrEvidence& operator=(OcrEvidence&&) = default;

  std::vector<VisualCellEvidence> visual_cells;
  std::vector<PendingCell> pending_cells;
  // How far the page's text ran turned on the image (quarter turns as
  // RenderTurn counts them, on an image of the size read): the words were
  // read on the image turned back by it. Every box above is in the image's
  // own pixels whatever the turn; the rules that compare rows, columns and
  // neighbours read them through turn.to_upright (evidence_to_upright).
  RenderTurn turn;
};

// ---------------------------------------------------------------- tables

// One entry of a one-to-one character table.
struct CharMapping {
  char32_t from;
  char32_t to;
};

// Latin capitals that look like Greek capitals, and those Greek capitals.
extern const std::array<CharMapping, 14> OCR_LATIN_TO_GREEK;
// Letters that OCR reads in place of digits 1 and 0.
extern const std::array<CharMapping, 6> OCR_CHAR_TO_DIGIT;

// The letter that ocr_latin_to_greek puts for a symbol read in a letter's
// slot of a dotted acronym: a Greek letter that no label holds, so that the
// label search counts the slot as its one misread letter.
inline constexpr char32_t OCR_LETTER_SLOT = U'\u03D7';

// Translations through the tables; the length never changes, so a position
// in the result is the same position in the text as read. ocr_latin_to_greek
// also puts OCR_LETTER_SLOT for a symbol (not a currency sign) that stands
// in a letter's slot of a dotted acronym, between two letters' full stops or
// before its own full stop and a next letter with its own («A.®.M.» gives
// «Α.ϗ.Μ.»).
std::u32string ocr_latin_to_greek(std::u32string_view text);
std::u32string ocr_char_to_digit(std::u32string_view text);

// An identity card's number as listed from a scan: a Greek card's series is
// Greek capitals, so a series that OCR read in Latin capitals of the same
// shape («AK 482913», «AΗ 128456») is written in those Greek capitals
// («ΑΚ 482913»), a small l beside a capital as the iota it stands for
// («Al 817350» gives «ΑΙ 817350»). A series holding any other letter
// («AD 123456», «ak»), or a value that is no series of letters before
// figures, is given as read.
std::u32string greek_identity_series(std::u32string_view value);

// One entry of LABEL_GATED_PATTERNS_BY_OPTION.
struct LabelGatedEntry {
  std::string_view option;            // the DetectionOptions field name
  bool DetectionOptions::*switch_on;  // that field
  const LabeledPattern* pattern;
};

// The eleven label-gated patterns in the order in which they run; "address"
// appears three times (street, residence, direction), "adt" twice (its
// initials, which the label-gated stage leaves to the field and association
// stages, and its name in a sentence).
const std::vector<LabelGatedEntry>& LABEL_GATED_PATTERNS_BY_OPTION();

// Entry v is 255 when v < 253 (ink), 0 otherwise (blank).
extern const std::array<std::uint8_t, 256> RENDER_INK_LUT;

// Prefix of the association context of mixed-script person findings on OCR
// pages.
inline constexpr std::string_view MIXED_PERSON_CONTEXT = "ocr_mixed_person_span:";

// A name-shaped token: a Latin or Greek capital, 1 to 29 letters, and
// optionally a joiner with 2 to 30 more letters. Whole-token tests use
// fullmatch.
const Regex& MIXED_NAME_SHAPE();

// The Greek and Coptic block, both ends included.
inline constexpr char32_t GREEK_RANGE_START = U'\u0370';
inline constexpr char32_t GREEK_RANGE_END = U'\u03FF';

// Shortest cleaned OCR word that English person recognition considers.
inline constexpr std::size_t NER_OCR_MIN_TOKEN_CHARS = 4;

// ---------------------------------------------------------------- lines and boxes

// A half-open span of code points.
using TextSpan = std::pair<std::ptrdiff_t, std::ptrdiff_t>;

// The words grouped by line_key: lines in first-seen order, words in input
// order. Nothing is sorted, filtered or merged.
std::vector<std::vector<OcrWord>> group_words_by_line(std::span<const OcrWord> words);

// The blank written between two words of a line's text: CELL_EDGE where the
// two stand a cell's edge apart (the same line, and a rule between them,
// OcrWord::edge_before, or a column's gap, base/cell_edges.h), a space
// otherwise (words of two lines, or out of their order on the line, too).
char32_t word_separator(const OcrWord& before, const OcrWord& after);

// The words' texts joined each by one blank (word_separator: a space, or a
// tab at a cell's edge), and one half-open span of code points per word.
struct LineText {
  std::u32string text;
  std::vector<TextSpan> offsets;
};
LineText line_text_with_offsets(std::span<const OcrWord> words);

// The words whose span overlaps [start, end) strictly (touching does not
// count), in input order; pairs beyond the shorter list are not examined.
std::vector<OcrWord> words_overlapping_span(std::span<const OcrWord> words,
                                            std::span<const TextSpan> offsets, std::ptrdiff_t start,
                                            std::ptrdiff_t end);

// Smallest left and top minus `pad`, largest left + width and top + height
// plus `pad`; not clamped. Throws std::invalid_argument for no words.
Box union_box(std::span<const OcrWord> words, int pad = DEFAULT_PAD);

// The height of a line's ordinary words: the lower median of the words'
// heights, so that one word boxed taller than the rest (a rule or a
// neighbour's stroke read into it) does not set it. Throws
// std::invalid_argument for no words.
double ordinary_height(std::span<const OcrWord> words);

// ---------------------------------------------------------------- rendering and OCR

// Renders the page at `dpi` to an RGB image the caller owns. Polls
// cancellation first.
Image render_page_to_image(const pdf::Page& page, int dpi = DEFAULT_DPI);

// The engine's table of an image for `lang` and page segmentation `psm`,
// the image's resolution given to the engine as `resolution` dots per inch
// (0: left to the engine's estimate).
std::vector<TsvRow> ocr_table(const Image& image, std::string_view lang, PageSegMode psm,
                              int resolution = 0);

// The engine's plain UTF-8 text of an image, as returned (not trimmed).
std::string ocr_text(const Image& image, std::string_view lang, PageSegMode psm);

// The page's words from the engine's table: one word per row whose text,
// stripped of white space and stray edge marks (without_edge_greek_marks),
// is not empty, in table order, polytonic letters monotonic (ocr_monotonic_greek).
std::vector<OcrWord> words_from_table(std::span<const TsvRow> rows);

// `text` with every polytonic Greek letter (U+1F00 to U+1FFF: a breathing,
// a circumflex, an iota subscript) as the monotonic letter printed in its
// place, its diaeresis kept and any accent made the tonos: the engine reads
// a capital vowel that opens a word with a rough breathing («Ἑρμού» for
// «Ερμού»). Every other character, and a mark standing alone, stays; one
// code point for one, so positions and glyph counts do not move.
std::u32string ocr_monotonic_greek(std::u32string_view text);

// Reads one line crop ("eng", single-line mode) and returns its rows in crop
// pixels. Replaceable so that the re-read rules can be driven without the
// engine.
using CropReader = std::function<std::vector<TsvRow>(const Image& crop)>;
std::vector<TsvRow> read_line_crop(const Image& crop);

// Whether `text` is a postcode label standing alone: "Τ.Κ.", "ΤΚ", "Ταχ.
// Κώδικας", "Ταχυδρομικός Κώδικας", also in Latin look-alikes ("T.K."),
// case, accents, full stops, colons and blanks aside.
bool postcode_label_text(std::u32string_view text);

// Re-reads IBAN-labelled lines and damaged court case numbers on crops of
// `image` and puts validated re-read words in place of the damaged ones
// (an IBAN's digits read as look-alike letters count as the digits,
// iban_ocr_digits); also the heading of at most three words right above a
// whole postcode (three and two digits, one word or two) that is no
// postcode label as read, whose crop reading (as it stands, then enlarged
// twice) that is one takes its place; the words after a phone label that
// read figures and letters, whose crop reading (the crop starting after
// the label) that holds a phone number (PHONE_RE) takes their place; and a
// Greek IBAN broken from a line's end onto the next line of its paragraph
// that fails its checksum as read, whose words take the characters that
// the page's reading and the two crop readings of its pieces agree on
// (greek_iban_of_readings). The input is not changed; with no qualifying
// line the image is not read.
std::vector<OcrWord> recover_labeled_ocr(const Image& image, std::span<const OcrWord> words,
                                         const CropReader& read = read_line_crop);

// The last step of the page OCR's recovery chain: the financial-column cell
// recovery. Until a step is installed it passes its input through unchanged.
using CellRecoveryStep = std::function<OcrEvidence(
    const Image& image, const std::vector<OcrWord>& words, std::string_view lang)>;
void set_cell_recovery(CellRecoveryStep step);
// The step installed now; empty until one is.
CellRecoveryStep cell_recovery();

// ---------------------------------------------------------------- ruled tables

// The tables drawn with vertical rules on the image: groups of at least three
// near-vertical rules (two columns) that run side by side, each far longer
// than a glyph. A table whose rules are darker than 128 takes the box those
// rules give; one ruled in grey, found only by the page's own dark level
// (page_dark_level), is added where no such table lies. Each box spans its
// rules and a few pixels around them, inside the image, top to bottom.
std::vector<Box> find_ruled_tables(const Image& image);

// A ruled table and the engine's table of its crop (crop pixels).
struct TableRead {
  Box box;
  std::vector<TsvRow> rows;
};

// The words of a table's read (rows of `rows` of word level with text), moved
// from crop pixels to image pixels by the box's corner, numbered as one
// block `block` of one paragraph whose lines are the table's rows by
// geometry: the engine's layout of a ruled table may put each row, or each
// cell, in a block of its own, and the later passes group words by their
// numbers, so a heading would be cut from its column. Words top to bottom by
// vertical centre join a row while their centre lies within half the median
// word height of the row's mean centre; lines top to bottom, words in a line
// left to right.
std::vector<TsvRow> table_rows_by_geometry(std::span<const TsvRow> rows, const Box& box, int block);

// The page's rows with each table's words merged in (table_rows_by_geometry),
// each table a block numbered after the page's last block and the tables
// before it, so that no line of a table shares its numbers with one of the
// page; they go before the first line or word of the page that starts at or
// below the table's top. A page line beside a table (wholly outside its box
// across) at the height of one of its rows joins that row, as a cell the
// rule search left out of the box.
std::vector<TsvRow> merge_table_reads(std::vector<TsvRow> page,
                                      const std::vector<TableRead>& tables);

// The page read: the image read as one block ("--psm 6"). On a page with
// ruled tables, each table's crop is read as a single column ("--psm 4") at
// the render's resolution (DEFAULT_DPI), the rest of the page (the tables
// blanked) as one block within the box of its ink, and the two merged by
// merge_table_reads. The rules a table's words touch are taken out of them
// first (without_rules_in_words, at the page's dark level). A page scanned
// clearly askew (page_skew) is read so turned straight (turned_page), and its
// rows are brought back to the page's pixels (rows_turned_back).
std::vector<TsvRow> read_page_rows(const Image& image, std::string_view lang);

// The block read `block` of a page with the page's layout read `layout`
// (the engine's table of the whole image, laid out by the engine) merged in
// region by region. The regions are the bands of the page that the layout
// read's blocks span, blocks whose rows overlap forming one band (the
// columns of a table side by side). In each band the layout read wins when
// it makes clearly more letters and digits in confident words of three or
// more of them (at least 8 more, and a quarter more); a band it wins loses the block
// read's lines and words whose vertical centre lies in it and gets the
// layout read's words there as a block of its own, in rows by geometry
// (merge_table_reads). Nothing else of the block read changes.
std::vector<TsvRow> merge_layout_read(std::vector<TsvRow> block, std::span<const TsvRow> layout);

// The page read again with the engine's layout analysis ("--psm 3") at the
// render's resolution (DEFAULT_DPI), merged into `block`, its block read, by
// merge_layout_read.
std::vector<TsvRow> reread_page_layout(const Image& image, std::string_view lang,
                                       std::vector<TsvRow> block);

// ---------------------------------------------------------------- upright reading

// What a page read shows of itself: the characters of the words the engine
// is sure of, and how much of the page's ink lies under those words.
// Ink is counted in small cells of the image, rules and solid areas (paint boxes)
// left out; a cell is covered when its centre lies in a confident word's box.
struct ReadMeasure {
  std::size_t confident_chars = 0;
  std::size_t ink_cells = 0;
  std::size_t covered_ink_cells = 0;
  bool operator==(const ReadMeasure&) const = default;
};

// The code points of the words of the table that the engine is confident of.
std::size_t confident_chars(std::span<const TsvRow> rows);

// The letters and digits of the words of the table that the engine is
// confident of and that hold at least three of them.
std::size_t confident_word_alnums(std::span<const TsvRow> rows);

// The measure of the table `rows` read from `image`.
ReadMeasure measure_read(const Image& image, std::span<const TsvRow> rows);

// A read that leaves most of a page's ink under no confident word: its text
// is likely not upright. A page with next to no ink is never poor.
bool is_poor_read(const ReadMeasure& measure);

// The engine runs of the upright read, replaceable so that its choices can
// be driven without the engine: a full-page read (read_page_rows) in a language,
// the orientation detection, and the layout re-read of a page read poorly
// (reread_page_layout; none when empty).
struct PageEngine {
  std::function<std::vector<TsvRow>(const Image& image, std::string_view lang)> read;
  std::function<std::optional<DetectedOrientation>(const Image& image)> detect;
  std::function<std::vector<TsvRow>(const Image& image, std::string_view lang,
                                    std::vector<TsvRow> block)>
      layout;
};
const PageEngine& tesseract_page_engine();

// The quarter turns of the text (as RenderTurn counts them) that a detected
// orientation names, or nothing when it is not sure enough of a turn.
std::optional<int> detected_quarter_turns(const DetectedOrientation& detected);

// The page read upright: the turn it was read in, the upright copy of the
// render when that turn is not the identity, and the engine's table of it.
struct UprightRead {
  RenderTurn turn;
  std::optional<Image> turned;
  std::vector<TsvRow> rows;
  const Image& image(const Image& render) const { return turned ? *turned : render; }
};

// Reads the render as it is; when that read is poor, detects the orientation
// and, when it is sure of a quarter turn, reads the render turned by it and
// keeps the read with more confident characters. When it is unsure or finds
// nothing (a page of a line or two) and the poor read holds a confident
// character, reads the other turns, its guess first, and keeps the read
// with the most letters and digits in confident words of three or more of
// them (the first read on a tie), stopping at a turned read that is not
// poor and holds more of them than the first read. With `known_quarter_turns` (0-3;
// others throw std::invalid_argument) the render is read once, turned by
// them, and nothing is detected. The read kept, when it is still poor, is
// read again with the engine's layout analysis on the same copy
// (engine.layout), and the better reading kept region by region: the block
// read runs the rows of a page together, and a table laid out in columns
// reads as noise in it. Polls cancellation between engine runs.
UprightRead read_upright(const Image& render, std::string_view lang,
                         std::optional<int> known_quarter_turns = std::nullopt,
                         const PageEngine& engine = tesseract_page_engine());

// The evidence of the upright copy with every word and cell box in the
// render's pixels, and the turn recorded.
OcrEvidence evidence_to_render(OcrEvidence upright, const RenderTurn& turn);

// The evidence as its text reads: every word and cell box through
// render.turn.to_upright, and the identity turn of the upright copy's size.
// The identity of any size comes back unchanged.
OcrEvidence evidence_to_upright(OcrEvidence render);

// Reads the image upright (read_upright, each read by read_page_rows) in `lang`, reads
// again side by side a block of lines beside a column that the engine ran into the
// column's lines (side_blocks::reread_side_blocks), reads
// again light print on a dark ground (dark_ground::reread_dark_grounds) and two lines that
// the engine read as one (unread_ink::reread_merged_lines), cuts words
// of a label and its value, or of a currency and its credit mark, apart (split_glued_label_words,
// split_glued_credit_marks), joins the figures of a large amount read in pieces
// (with_figure_pieces_joined) and a group of an amount's first figures read as a word
// before the rest (with_figure_groups_joined_to_amounts), writes a leader read as letters as dots (with_leaders_as_dots), passes
// the words through the second reading of ink that no word covers
// (unread_ink::reread_unread_ink), writes a euro sign read as a six after an amount as the
// sign (with_euro_signs_read_as_six), the labelled-line re-read, the IBAN and
// identifier cells' re-reads (reread_iban_cells, reread_identifier_cells), the
// layout-word re-read and the cell recovery, in that order, on the upright
// copy, marks the cell edges that the page's rules draw
// (with_ruled_cell_edges, at the page's dark level), and returns the
// evidence in the image's pixels. A caller that knows how the page's text
// runs on the image (a native page's pdf::ReadingFrame::quarter_turns())
// passes it as `known_quarter_turns` and no detection runs. Polls
// cancellation before the engine, after it, and before the cell recovery.
OcrEvidence ocr_words(const Image& image, std::string_view lang = DEFAULT_OCR_LANG,
                      std::optional<int> known_quarter_turns = std::nullopt);

// ---------------------------------------------------------------- value boxes

// A copy of `found` whose boxes (box_parts, or box when it has none, and each
// of content_box_parts) hold the characters of its value and not the signs
// that the words at its ends carry around it: a word read with the comma or
// full stop after the value, or the bracket before it. A sign is left out
// when it is neither a letter nor a digit and the finding's text does not
// begin (or end) with it; the part then ends at the last symbol kept, its
// other sides as they were. The words of a part
// are those of `words` whose boxes lie inside it, in their order; only words
// with one symbol box per character (OcrWord::glyphs) are narrowed, and a
// part that would keep nothing stays as it is.
OcrFinding narrowed_to_value(const OcrFinding& found, std::span<const OcrWord> words);

// ---------------------------------------------------------------- rendered ink

// A copy of `discovered` whose rendered_content_box_parts holds the ink-tight
// bounds of each part (box_parts, or box alone when that is empty) on
// `image`, or nothing when any part lies outside the image, is degenerate or
// holds no ink.
OcrFinding with_rendered_content(const OcrFinding& discovered, const Image& image);

}  // namespace quorvel
