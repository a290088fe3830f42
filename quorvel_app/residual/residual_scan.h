// The residual scan: a written output read again, page by page, for every
// value that is still readable in it.
//
// A page with a text layer is read from it; a page without one is rendered
// and read by OCR, upright as the analysis reads its scanned pages, with the
// export's paint that the render proves solid read as paper. On each
// page the scan runs the field pass (the physical field detectors over
// tokens read from the output itself), the page text checks (the confirmed
// values, five label-free patterns, the text detectors and, where no field
// pass covered the page, label-anchored identifiers in the flat text) and
// the location of their hits; then one uniqueness pass runs over the hits of
// the whole output. Every located hit carries its boxes in PDF points with a
// top-left origin on the output page as the engine renders it (device
// space).
//
// The scan only reads the output. It takes the file's SHA-256 before the
// first page and asserts it after the last; a change raises
// SourceChangedError and no result is returned. Page OCR goes through the
// process's OCR cache under that digest and is published only once the
// closing check has passed, so verifying an unchanged output again OCRs no
// page.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/geometry.h"
#include "base/image.h"
#include "base/regex.h"
#include "detectors/identifier_association.h"
#include "export/vezizeor.h"  // PaintOutcome
#include "ocr/ocr_cache.h"
#include "ocr/page_turn.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// ---------------------------------------------------------------- records

// How a hit was read: from an OCR page, from located text-layer glyphs, or
// neither (a text-layer field hit, or a text-layer hit that was not located).
enum class Extraction { NONE, NATIVE, OCR };
// "", "native" and "ocr".
std::string_view to_string(Extraction extraction);

// The label of a confirmed value found again on the output.
inline constexpr std::string_view KNOWN_FINDING_LABEL = "γνωστό εύρημα";

// One residual hit: a piece of text read from one output page that looks
// like personal data. Equality and the hash cover every field but
// `known_only`.
struct ResidualFinding {
  int page_number = 0;  // zero-based output page
  std::string text;     // as read, UTF-8
  // A finding kind's name, a broad-pattern label or KNOWN_FINDING_LABEL.
  std::string label;
  Confidence confidence = Confidence::HIGH;
  // Points, top-left origin, device space of the output page; empty when the
  // hit was not located.
  std::vector<BBox> bbox_parts;
  std::string evidence;  // a reason code or validation status, or empty
  Extraction extraction = Extraction::NONE;
  // Found only because its text is a confirmed value.
  bool known_only = false;
  // On an OCR page, bbox_parts cut to the characters of the value where the
  // words at its ends carry signs around it (the comma after an address, a
  // full stop ending a sentence): where the value itself is printed. Empty
  // when they are bbox_parts. Not compared, like known_only.
  std::vector<BBox> value_parts;

  bool operator==(const ResidualFinding& other) const;
};

std::ostream& operator<<(std::ostream& os, const ResidualFinding& hit);

// Ink that an OCR page's reading left unread: the page (zero-based) and the
// ink's box, in points with a top-left origin on the output page as the
// engine renders it.
struct UnreadInk {
  int page_number = 0;
  BBox box;
  bool operator==(const UnreadInk&) const = default;
};

// The result of one completed scan.
struct ResidualScanResult {
  bool clean = true;  // findings is empty
  std::vector<ResidualFinding> findings;
  // The SHA-256 hex digest of the bytes that were scanned.
  std::optional<std::string> output_version;
  // The OCR pages (zero-based, ascending) on which ink stays unread after
  // the page read and its second reading (unread_ink::ink_left_unread): no
  // value was found there, and none can be ruled out.
  std::vector<int> unread_ink_pages;
  // Where that ink lies: each band of unread_ink::ink_left_unread, in page
  // order and top to bottom on a page.
  std::vector<UnreadInk> unread_ink;
  bool operator==(const ResidualScanResult&) const = default;
};

// The user declined the scan of a long output: nothing was read.
struct ResidualScanSkipped {
  bool operator==(const ResidualScanSkipped&) const = default;
};

// What the callers keep per written output: none (a scan that raised, so it
// did not complete; never an output that is not clean), a result, or a
// declined scan.
using ResidualScanOutcome = std::variant<std::monostate, ResidualScanResult, ResidualScanSkipped>;

// From this many pages on the export flow asks before scanning.
inline constexpr int RESIDUAL_SCAN_PROMPT_THRESHOLD = 15;

// The number of pages of the PDF at `path`, read with qpdf (the reader is
// not kept). Errors of opening or parsing pass to the caller.
int get_pdf_page_count(const std::filesystem::path& path);

// ---------------------------------------------------------------- the scan

struct ResidualScanArgs {
  int dpi = DEFAULT_DPI;                             // render resolution of OCR pages
  std::string lang = std::string(DEFAULT_OCR_LANG);  // OCR languages
  // Called on the calling thread after each page with (pages done, pages).
  std::function<void(int, int)> progress_callback;
  // The category selection; absent: every switch on.
  std::optional<DetectionOptions> options;
  // Threads that work on pages at once; 0 or less: one per processor, never
  // more than the pages.
  int workers = 0;
  // The OCR cache that page OCR goes through; null: the process's shared one.
  OcrCache* cache = nullptr;
  // The export's paint outcomes for this output. An OCR page is read from a
  // render on which every paint box that the render itself proves solid is
  // paper (blank_proved_paint), so that no letter is read off the paint,
  // and the lines around that paint are read again as written
  // (hits_beside_paint), so that the blanking loses no hit beside it; the
  // output file is never touched. Empty: every page is read as it is.
  std::vector<PaintOutcome> paint;
};

// Scans the written output at `output_path` for what is still readable,
// the texts of `confirmed_findings` included. Nothing is caught: an error of
// the file, the engines or any check passes to the caller (the lowest
// failing page's) after every document and image is closed, and no partial
// result is returned.
ResidualScanResult scan_vezizeed_pdf(const std::filesystem::path& output_path,
                                     std::span<const Finding> confirmed_findings,
                                     const ResidualScanArgs& args = {});

// Every switch on.
DetectionOptions all_detection_options();

namespace residual_scan {

// Confirmed values shorter than this are found only as whole words.
inline constexpr std::size_t MIN_CONFIRMED_TEXT_LEN = 3;

// One label-free pattern of the page text checks.
struct BroadPattern {
  std::string_view label;
  const Regex* pattern;
};
// Nine digits, eleven digits, an e-mail, a loose IBAN and a Greek phone
// number, in that order.
const std::vector<BroadPattern>& BROAD_PATTERNS();

// A figure whose digits are zeros alone ("0,00", "-0,00 €", "0,00)"): an
// amount of nothing, which names no sum of anyone's. A text without digits
// is none.
bool zero_figure(std::u32string_view word);

// The texts that the page text checks look for as confirmed values: the
// non-empty text of every finding of `confirmed`, each once, in the order
// first seen, but for an amount of nothing (a MONEY_AMOUNT whose text is a
// zero_figure): a zero printed again in another cell of the copy is no
// value left readable. The findings themselves, with their boxes, stay the
// scan's known values.
std::vector<std::u32string> confirmed_texts(std::span<const Finding> confirmed);

// ------------------------------------------------------------ page text checks

// The unlocated candidate hits of one page text: text-anchored identifiers
// (only when `physical_fields` is false), confirmed values (in the given
// order), the broad patterns, the text detectors and the IBANs whose
// checksum holds only with OCR look-alikes of digits read as digits (the
// text as read; iban_ocr_digits), each text reported once per page. A
// confirmed value that a pattern or detector also reports stays one hit, no
// longer known-only. A name of the text detectors all of whose words are
// plain words of the context lexicon's headings and public bodies or of the
// tax offices' names (no given-name form, no surname's ending) is none, and
// so is an amount of the text detectors that is a zero_figure.
std::vector<ResidualFinding> scan_page_text(std::u32string_view text, int page_number,
                                            std::span<const std::u32string> confirmed_texts,
                                            bool physical_fields,
                                            const DetectionOptions& options);

// Every hit of `findings` whose text is `text` made independent of the
// confirmed values (known_only false); the others are left as they are.
void independent(std::vector<ResidualFinding>& findings, std::string_view text);

// The occurrences [start, end) of a value in a text, non-overlapping, left
// to right: a value shorter than MIN_CONFIRMED_TEXT_LEN must stand between
// non-word characters, a longer one counts anywhere. Case-sensitive, exact.
// An empty value occurs nowhere.
std::vector<std::pair<std::size_t, std::size_t>> value_occurrences(std::u32string_view text,
                                                                   std::u32string_view value);

// Leaves out of `hits` (one OCR page's) every known-only hit of a confirmed
// value shorter than MIN_CONFIRMED_TEXT_LEN ("1", "2.", "|": a row's or a
// page's number that the every-number option painted) that stands at no
// place of `known` with its text: on no box of such a finding of its page,
// or only on a box less than half that box's height (the sliver of a paint
// bar's edge read as a figure). A short figure read anywhere else is the
// page's own numbering or a misreading, no value left readable; an unlocated
// one has no place at all.
void keep_short_values_at_their_place(std::vector<ResidualFinding>& hits,
                                      std::span<const Finding> known);

// A text folded for comparing a known value with what was read, and the
// offset in the text of every folded character: blanks and every character
// that is no letter or digit (dots, commas, dashes, line breaks) left out,
// accents and letter case aside, and a Greek letter that has a Latin
// look-alike written as that Latin letter (in either case), so that
// "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε.", "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ IKE" and "Καππα λογιστική Ι.Κ.Ε"
// fold alike.
struct FoldedText {
  std::u32string key;
  std::vector<std::size_t> offsets;  // offsets[i]: where key[i] came from
};
FoldedText fold_for_comparison(std::u32string_view text);

// The least length of a folded value that is looked for folded.
inline constexpr std::size_t MIN_FOLDED_VALUE_LEN = 4;

// The occurrences [start, end) of a value in a text compared folded, left to
// right and non-overlapping, each from its first to its last folded
// character (so an occurrence may run over blanks, dots and line breaks
// between its own words). Where the value starts or ends with a digit the
// text has no digit beside it, so that a value never starts or ends inside
// a longer number; where it starts or ends with a letter and the text has a
// letter beside it (a surname run into the word before it, in any case or
// accents), the word of letters so made is no word of the packaged lexicons
// (a label such as "Πατρώνυμο", a given name, a tax office's town) nor the
// stem of one, compared folded. A letter
// beside a digit is a boundary either way. An occurrence that fails is
// passed over and the search goes on after its first character. A value
// whose folded form is shorter than MIN_FOLDED_VALUE_LEN occurs nowhere.
std::vector<std::pair<std::size_t, std::size_t>> folded_occurrences(std::u32string_view text,
                                                                    std::u32string_view value);

// Whether the folded form of `read` holds the folded form of `value`.
bool holds_folded(std::u32string_view read, std::u32string_view value);

// ------------------------------------------------------------ paint left out of the reading

// How far apart, in grey levels, the darkest and the lightest pixel of a
// paint box less a frame of PAINT_FLAT_FRAME pixels may lie for the box to
// be proved paint. The writer's black paint after its JPEG coding varies
// there by at most 19 on its copies of text, turned and scanned pages (196
// boxes of the corpus and of the restored-value documents; up to 35 within
// the frame, the coding's ringing along the edges), while a value's ink
// under a fill of grey 40 varies there by 52 or more.
inline constexpr int PAINT_FLAT_SPREAD = 24;
inline constexpr int PAINT_FLAT_FRAME = 3;

// Every paint box that the render (page `page_number` of the output
// rendered at `dpi`) proves solid, each once: a box submitted and painted
// for an outcome of that page whose status is painted and whose paint_dpi
// is positive, mapped by pixel_box at dpi / paint_dpi (a box it refuses is
// left), in the render's pixels as a half-open box holding the paint's
// right column and bottom row, whose interior (the box less a one-pixel frame) is not empty, has no pixel above
// OPAQUE_MAX and is flat: the darkest and the lightest pixel of the box
// less a frame of PAINT_FLAT_FRAME pixels (of the interior, where that
// leaves nothing) at most PAINT_FLAT_SPREAD apart, so that a value under
// grey or semi-opaque paint is never proved paint.
std::vector<Box> proved_paint_boxes(const Image& render,
                                         std::span<const PaintOutcome> outcomes,
                                         int page_number, int dpi);

// Turns to paper (255 in every channel), on `render`, every box of
// proved_paint_boxes. Every box is proved on the render as it came before
// any is blanked; a box whose proof fails, such as paint with a value
// showing through it, is left exactly as it is. Returns the number of boxes
// blanked.
std::size_t blank_proved_paint(Image& render, std::span<const PaintOutcome> outcomes,
                               int page_number, int dpi);

// The version under which the scan of the file of digest `version` caches
// its page readings: the digest itself without paint, else the digest with
// a digest of every acknowledged box of the painted outcomes, so that a
// reading with paint left out and one without never stand for each other.
std::string reading_version(const std::string& version, std::span<const PaintOutcome> paint);

// ------------------------------------------------------------ known values read again

// Reads one crop (an 8-bit grey image, its value's text upright) in one-line
// or block mode and returns its words in the crop's pixels.
using KnownValueCropReader =
    std::function<std::vector<OcrWord>(const Image& crop, bool one_line)>;
// The engine in `lang`: single-line or single-block page segmentation.
KnownValueCropReader engine_crop_reader(std::string lang);

// The known values of page `page_number` of an OCR output page that the page
// read did not give at their own place, read again there. `render` is the
// page render at `dpi`, `turn` the turn in which its text reads upright and
// `upright` the render so turned (the render itself for the identity);
// `hits` are the page's hits so far. A value is read again when it has
// boxes on this page, no hit holds it (compared folded) on its boxes, and
// the pixels there are neither mostly flat opaque paint nor blank paper: a
// crop around it, straight rules removed and its ink stretched to the full
// grey range (ink lighter than body text becomes black), is read by `read`.
// A place mostly under a dark fill that is not flat (paint replaced by grey
// with the value's ink showing through it) is read with the fill as paper.
// Each place where the crop's words hold the value gives one known-only OCR
// hit on those words' boxes, its text as read. At most
// MAX_KNOWN_VALUE_REREADS crops are read per page.
inline constexpr int MAX_KNOWN_VALUE_REREADS = 16;
std::vector<ResidualFinding> reread_known_values(const Image& render, const RenderTurn& turn,
                                                 const Image& upright, int page_number, int dpi,
                                                 std::span<const Finding> known,
                                                 std::span<const ResidualFinding> hits,
                                                 const KnownValueCropReader& read);

// The hits that the copy as it stands gives beside its proved paint and the
// page read of the blanked render did not: `render` is the page render at
// `dpi` with its paint as written, `turn` the turn in which its text reads
// upright, `proved` the boxes of proved_paint_boxes on it (render pixels)
// and `hits` the page read's hits. The band of rows of the upright copy
// around each proved box (the box's rows grown by its height above and
// below, across the whole width; bands that touch merged, at most eight on
// a page, the closest merged first) is read by `read` in block mode, its
// words given the cell edges of the band's rules (with_ruled_cell_edges, at
// the page's dark level), and the field pass and the page text checks
// (`confirmed`, `options`) run over the words of each band as over a page
// read; a band's word that reaches an edge of the band where that edge's
// row holds ink (a line of text cut by the band) is left out, as a reading
// of halves of letters. A located hit of theirs is
// kept unless a part of it lies, half its area or more, inside a proved box
// (a reading of the paint is no alert), a hit of `hits` (or one kept
// before it) at an overlapping place reads it or is read in it, compared
// folded, or it is a figure misread in a word that the engine ran on from
// a paint bar: its letters and digits are all digits, a part of it
// overlaps a proved box, and outside the proved boxes each part lies over
// words of `page_words` (the page read's words, render pixels), none of
// which holds a digit, or it is the page read's reading of its place read
// worse: each of its words stands over one word of `page_words` that reads
// it the same or that it damages, and one at least it damages: a whole
// word of the label lexicon of five letters or more with at most two
// letters inserted, dropped or changed ("ΜΙΣΟΘΟΩΤΗΣ" over "ΜΙΣΘΩΤΗΣ"), or a
// number of a reference number with its year cut from its year ("318" over
// "318/2025"). Kept hits are OCR hits with their value_parts.
std::vector<ResidualFinding> hits_beside_paint(const Image& render, const RenderTurn& turn,
                                               int page_number, int dpi,
                                               std::span<const Box> proved,
                                               std::span<const ResidualFinding> hits,
                                               std::span<const std::u32string> confirmed,
                                               const DetectionOptions& options,
                                               const KnownValueCropReader& read,
                                               std::span<const OcrWord> page_words = {});

// ------------------------------------------------------------ parts of known values

// The label of a reading that holds a substantial part of a painted value.
inline constexpr std::string_view PARTIAL_KNOWN_LABEL = "μέρος γνωστού ευρήματος";

// Whether a word, folded for comparison, is a word of the context lexicon
// (a label, a trigger, an anti-context word) or of the tax offices, or the
// stem of one: an ordinary word of the documents, never a value's own.
bool label_lexicon_word(std::u32string_view folded);
// The same for a whole word of the lexicon alone, no stem: "mail", not "m".
bool whole_label_lexicon_word(std::u32string_view folded);
// A whole word of the lexicon of five letters or more with one of its
// letters misread by a scan ("emall" for "email"): the same length, one
// letter other. Shorter words are too near too many values to tell apart.
// A Latin letter where the word has a Greek letter that folding keeps
// ("ioannina" against Ιωάννινα, folded "iωannina") is the word spelt in
// Latin letters, as e-mail addresses spell Greek words, not a misread.
bool misread_label_lexicon_word(std::u32string_view folded);
// A whole word of the lexicon of any length with one of its letters misread
// by a scan, as misread_label_lexicon_word tells it: a test for words whose
// place already marks them as a label's ("ΙΔΦΜ", a cell's rule before it).
bool label_lexicon_word_one_letter_off(std::u32string_view folded);

// The readings of an OCR page of the output that hold a substantial part of
// a painted value of that page (`known`: its text, kind and boxes in
// points), outside the paint that the render proves solid (`proved`, render
// pixels at `dpi`) and where no hit of `hits` already holds the value:
// - of a name or a company, a reading (one word, or two words running on
//   along a line) that holds a whole word of the value of four letters or
//   more that is no word of the label lexicon, or a single word that shares
//   with such a word of the value at least half its letters in order, a run
//   of three of them together, and half of its own letters, and stands on
//   a box of the value (over half its length along it, and on its row or,
//   beside it, as ink of two lines run together); each standing at the
//   value's place (a box of it grown by the row's height all round);
// - of an identifier (a tax or social-security number, an IBAN, a card, a
//   phone, an identity, passport or registry number), a number of four
//   digits or more, not one digit repeated, standing whole in the value's
//   digits, at the value's place;
// - anywhere on the page, of a name or a company, a reading that shares
//   with the value a run of at least half of its letters and digits, six or
//   more, running over two of its words; of an identifier, a number of the
//   reading, whole, of six digits or more and at least half of the value's,
//   standing in its digits.
// Each gives one known-only OCR hit on the reading's words, its text as
// read. `words` are the page read in render pixels.
std::vector<ResidualFinding> partial_value_hits(std::span<const OcrWord> words, int page_number,
                                                int dpi, std::span<const Finding> known,
                                                std::span<const Box> proved,
                                                std::span<const ResidualFinding> hits);

// ------------------------------------------------------------ postcodes beside their paint

// An OCR word's box, read at `dpi`, in points.
BBox points_of(const OcrWord& w, int dpi);

// A known finding's boxes in points: its parts, else its one box, else none.
std::vector<BBox> boxes_of(const Finding& f);

// Whether a hit of `hits` on page `page_number` holds `folded` (a reading's
// text folded for comparison) in its own folded text, on a box that
// overlaps the reading's box `reading` (points): the reading is that hit's
// already.
bool held(std::span<const ResidualFinding> hits, int page_number, const BBox& reading,
          const std::u32string& folded);

// The page's OCR words by line, each line from left to right.
std::map<LineKey, std::vector<const OcrWord*>> lines_left_to_right(std::span<const OcrWord> words);

// Whether half of the reading's box (points) or more lies inside one box of
// the proved paint (`proved`, render pixels at `dpi`).
bool on_proved_paint(const BBox& reading, std::span<const Box> proved, int dpi);

// A sure hit of a page's OCR words: `text` read as a value of `type` on the
// boxes `parts` (points), found by the rule `evidence`.
ResidualFinding ocr_hit(int page_number, std::u32string_view text, FindingType type,
                        std::string evidence, std::vector<BBox> parts);

// The postcodes of an OCR page of the output that no label of the text
// checks holds: a whole postcode (three and two digits, one word or two a
// blank apart, no figure in a word right beside it) outside the paint that
// the render proves solid (`proved`, render pixels at `dpi`: half of its
// box or more inside one) and where no hit of `hits` holds its digits on
// its place, that stands
// - under a postcode label (postcode_label_text): the words of the nearest
//   line above whose middles lie within its width widened by its height,
//   their bottom at most two of its heights above its top; or
// - beside a known address of the page (`known`, boxes in points): right
//   after a box of it on its row (at most four heights on), or on the row
//   right under it (at most two heights down), its left edge within the
//   box's width widened by two heights.
// Each gives one POSTAL_CODE OCR hit on its words, its text as read, with
// the evidence "postcode_under_label" or "postcode_beside_painted_address".
// `words` are the page read in render pixels.
std::vector<ResidualFinding> postcode_hits(std::span<const OcrWord> words, int page_number,
                                           int dpi, std::span<const Finding> known,
                                           std::span<const Box> proved,
                                           std::span<const ResidualFinding> hits);

// The streets of an OCR page of the output left readable beside their
// row's painted postcode, as a list prints a street without a prefix in one
// cell and its postcode in the next: one to three words of letters, the
// first opening its cell (more than a word space after the word before) in
// a capital, then a house number (one to four figures, a letter after
// them), no date as context_fields::month_dated reads one (a month and its
// year, a year after a year's word), outside the proved paint and where no
// hit of `hits` holds it, the cell they open (running on by word spaces)
// followed on its row by a box of a known postcode of the page (`known`,
// points): half a height shared, at most twelve heights on, no word between
// (a bar, the paint's edge read as a word, is none). Each gives one ADDRESS
// OCR hit on the street's words and its number, with the evidence
// "street_beside_painted_postcode".
std::vector<ResidualFinding> street_hits(std::span<const OcrWord> words, int page_number, int dpi,
                                         std::span<const Finding> known,
                                         std::span<const Box> proved,
                                         std::span<const ResidualFinding> hits);

// The words of the nearest line of `lines` above the reading (points) whose
// middles lie within its width widened by its height, their bottom at most
// two of its heights above its top: its column's heading.
std::u32string heading_over(const std::vector<std::vector<const OcrWord*>>& lines,
                            const BBox& reading, int dpi);

// The streets and house numbers of an OCR page of the output that stand
// readable beside paint: a road's kind ("Οδός", "Οδ.", "Λεωφ.", "Πλ.",
// "Πλατεία", "Πάροδος") and one to three words of its name, or one to three
// capitalised words of a name that open their cell (no capitalised word a
// word space before them, "Προσαύξηση Κυριακών 2"), the first in the
// genitive or a date's ordinal ("Αγιάς", "Αγίου Νικολάου", "28ης
// Οκτωβρίου"), a month's name after no ordinal none of them, the last no
// abbreviation ("Αρ. 140"), then a house number (one to three figures, a
// letter after them), a word space apart each, no comma inside; a town
// after a comma, or a postcode and its town, joins the reading. A postcode
// (three and two digits, one word or two) with a town after it reads so
// too, no figure right before it. No reading where a figure, a percent or a
// currency sign follows the number a word space on (a quantity and its
// price), where a month's name follows it (a day's date), or where a word
// of small letters stands right before the street and another right after
// the number (a reference of running text, "της Ενότητας 4 του"). The
// reading is an alert, outside the page's paint (the boxes the render
// proves solid, `proved` in render pixels at `dpi`, and the boxes of
// `known` on the page, points: half of it or more inside one) and where no
// hit of `hits` holds the street and number (or the postcode) at its place,
// when it stands (beside paint only a whole address: a road's kind before
// the name, or a town or a postcode after the number)
// - on a row with paint beside it: half its height shared
//   ("street_beside_paint");
// - else in a column with paint on a row near it: half the narrower width
//   shared, within three of its heights above or below
//   ("street_in_painted_column");
// - else after an address label on its line, or under a heading of its
//   column (heading_over) with a word that is an address label
//   ("street_under_address_label").
// A word in Latin letters right before a house number is judged as the
// street's name it stands for (context_fields::latin_street_reading,
// "Tafpdmov 74" for "Ταβρόπου 74"); such a street is an alert beside paint
// on its row or after or under an address label, never by paint of its
// column alone.
// Each gives one ADDRESS OCR hit on its words, its text as read. `words`
// are the page read in render pixels.
std::vector<ResidualFinding> street_number_hits(std::span<const OcrWord> words, int page_number,
                                                int dpi, std::span<const Finding> known,
                                                std::span<const Box> proved,
                                                std::span<const ResidualFinding> hits);

// ------------------------------------------------------------ pieces of painted e-mails

// The pieces of a painted e-mail address that an OCR page of the output
// leaves readable beside the paint, as a scan's reading cuts an address at
// a full stop it drops: a word of Latin letters, figures and "_+-" (full
// stops only between them, one sign read for the stop after it allowed, a
// Latin letter among them; one letter, or four or more) that opens its run
// (the word before it on its line, when a word space and a half or less
// away, holds no letter, ends in a colon or is a whole label word: not a
// sentence's word run on to the address) and whose right edge stands at
// most its height before the left edge of a known e-mail's box (`known`,
// points; a quarter of its height into the box allowed), on its row (half
// its height shared, at most a quarter taller than the box), no word of its
// line between it and the box, of three letters or more no whole word of
// the label lexicon (whole_label_lexicon_word: "Email") nor one misread
// (misread_label_lexicon_word: "E-mall"), outside the proved
// paint (on_proved_paint) and where no hit of `hits` holds it at its place. Each gives one EMAIL OCR
// hit on its word, its text as read, with the evidence
// "email_piece_beside_paint". `words` are the page read in render pixels.
std::vector<ResidualFinding> email_piece_hits(std::span<const OcrWord> words, int page_number,
                                              int dpi, std::span<const Finding> known,
                                              std::span<const Box> proved,
                                              std::span<const ResidualFinding> hits);

// ------------------------------------------------------------ amounts among painted cells

// The amounts of an OCR page of the output that stand readable in a column
// whose other cells are paint: a figure with two decimals after a comma
// (thousands grouped by dots or not) that carries a sign before it or a
// currency sign after it (glued, or a word "€" right after it on its row,
// or a lone "ε", "e", "8" or "£" within 0.8 of its height after it, as OCR
// reads a euro sign; a lone sign right before it joins it too), less than
// half of it on the
// page's paint (the boxes the render proves solid, `proved` in render
// pixels at `dpi`, and the boxes of `known` on the page, in points), where
// that paint on other rows shares half its width or more within fifteen of
// its heights above or below, as two boxes or one as tall as two rows, one
// of them within three rows of it; and where no hit of `hits` holds its
// digits at its place. A figure of zeros alone ("0,00") is no amount.
// Each gives one MONEY_AMOUNT OCR hit on its words,
// its text as read, with the evidence "amount_in_painted_column". `words`
// are the page read in render pixels.
std::vector<ResidualFinding> painted_column_amount_hits(std::span<const OcrWord> words,
                                                        int page_number, int dpi,
                                                        std::span<const Finding> known,
                                                        std::span<const Box> proved,
                                                        std::span<const ResidualFinding> hits);

// The bare amounts of an OCR page of the output left readable where the
// amounts around them were painted: a word that is a figure with two
// decimals after a comma (thousands grouped by dots or not), no currency
// sign, a sign before it or a minus after it taken with it, once the marks
// that OCR reads off a rule or a bracket at its ends ("|", "(", ")", a
// colon) are left out and a thousands' dot read with a comma beside it
// (",." or ".,") is one dot again; less than half of it on the page's paint (`proved`,
// render pixels at `dpi`, and the boxes of `known` on the page, points);
// not followed on its row, within one and a half of its heights, by a
// percent sign or a unit of a quantity ("m³", "kWh", "λεπτά", "τεμ."); and
// where no hit of `hits` holds its digits at its place. It is an alert
// - in a painted column, as painted_column_amount_hits judges one
//   ("bare_amount_in_painted_column");
// - else beside a box of a known amount (MONEY_AMOUNT) on its row: half the
//   lower height shared, no more than three of its heights tall, apart from
//   it along the row ("bare_amount_on_painted_row");
// - else where the words before it on its line open with a financial label
//   (money::label; "bare_amount_after_money_label");
// - else on a page that holds a known amount ("bare_amount_on_painted_page"),
//   unless no money word stands on its line (a currency word or sign, or a
//   financial label opening at a word before it) and it stands in running
//   text (a word of letters a word space before it, awaiting no value, and
//   one after it) or is a grade (at most 20, two decimals, a grade word
//   such as "βαθμό" or "μέσο όρο" among the three words before it or the
//   two after it).
// A figure that OCR read garbled where an amount stands (three figures or
// more with a comma, full stop, slash, colon, semicolon or apostrophe
// before the last two, "7176/50", "811.96", the figures before it whole or
// grouped by thousands, one letter before them left aside; a slash or a
// colon after three figures or more, so that no day and month or hour
// counts, nor an address of a network "10.42.7.19") is an alert only in a painted column
// ("garbled_amount_in_painted_column"), after a financial label
// ("garbled_amount_after_money_label") or right after a dotted leader
// ("garbled_amount_after_leader"). A figure of zeros alone ("0,00",
// "0.00") is never one.
// Each gives one MONEY_AMOUNT OCR hit on its word, its text the figure as
// read without those marks, with its rule as evidence. `words` are the
// page read in render pixels.
std::vector<ResidualFinding> bare_amount_hits(std::span<const OcrWord> words, int page_number,
                                              int dpi, std::span<const Finding> known,
                                              std::span<const Box> proved,
                                              std::span<const ResidualFinding> hits);

// ------------------------------------------------------------ dates written year first

// The dates of an OCR page of the output written year first: a word that,
// without brackets, a rule read as "|" or a comma or full stop around it,
// is a year from 1900 to 2099, a month and a day of that month, each of two
// figures, parted by hyphens ("1979-02-23"); less than half of it on the
// paint that the render proves solid (`proved`, render pixels at `dpi`),
// and where no hit of `hits` holds its digits at its place. Each gives one
// DATE OCR hit on its word, its text the date, with the evidence
// "year_first_date". `words` are the page read in render pixels.
std::vector<ResidualFinding> iso_date_hits(std::span<const OcrWord> words, int page_number,
                                           int dpi, std::span<const Box> proved,
                                           std::span<const ResidualFinding> hits);

// The dates of an OCR page of the output whose month, written in Greek
// letters as a name or its first letters, is read with Latin look-alikes
// ("5 lav 2026" for "5 Ιαν 2026", "12 Noe 2025"): three words running on
// one line, without the marks around them as iso_date_hits drops them, a
// day from 1 to 31, a word of at least one Latin letter that, each letter
// read as the Greek letter it looks like (l, i, I, | and 1 as ι, n as ν or
// η, y as υ or γ, and so on, accents aside), is the start of at least three
// letters of a Greek month's name, and a year from 1900 to 2099. None of
// the three half or more on the proved paint, and no hit of `hits` over the
// month's word at its place. Each gives one DATE OCR hit over the three
// words, its text the words as read, with the evidence
// "latin_month_date".
std::vector<ResidualFinding> latin_month_date_hits(std::span<const OcrWord> words,
                                                   int page_number, int dpi,
                                                   std::span<const Box> proved,
                                                   std::span<const ResidualFinding> hits);

// ------------------------------------------------------------ names read by the given-name rules

// The labels of a person's name that the given-name rules read on the copy:
// a given name with its surname, and a surname beside the paint of a known
// given name.
inline constexpr std::string_view NAME_RULE_LABEL = "πιθανό ονοματεπώνυμο";
inline constexpr std::string_view NAME_BESIDE_PAINT_LABEL = "συνέχεια γνωστού ευρήματος";

// The names of an OCR page of the output that the analysis's given-name
// rules (find_first_name_ocr_pairs, words read in Latin look-alikes on a
// Greek line judged as the Greek words they look like) read, outside the
// paint that the render proves solid (`proved`, render pixels at `dpi`: a
// word half or more of whose box lies inside one is left out) and where no
// hit of `hits` reads the word at its place:
// - NAME_RULE_LABEL: two or more neighbouring words of one line that the
//   rules name on the page as read (a given name and its surname, an
//   initial and a surname), or a given name and a given name's genitive
//   after it in its case ("Κωνσταντίνος Αλεξίου"); a word named alone (a
//   surname after a role word) is none, but a given-name form right after
//   a person's name label on its row ("Όνομα:", "Ονοματεπώνυμο") is one;
//   and a name wrapped in its table cell: a given name that ends its cell
//   and the one word of its cell on the line right below, under the cell's
//   first word, that may be its surname; and right after a word that ends
//   in a colon, a capitalised given-name form (one that is also a word,
//   "Ζωή", included) and a surname candidate of its case right after it,
//   no label word, within one and a half heights ("name_after_label_colon");
// - NAME_BESIDE_PAINT_LABEL: a word that the rules name only once the
//   words of the page's known names (`known`, kind NAME, boxes in points)
//   are set back at their painted places in the lines they stand on, and
//   that stands right before or after such a word that is a given-name
//   form, written in its case: the surname of a person whose given name
//   alone was painted (a given name's genitive after it included, or the
//   surname wrapped under it in its cell), and, right after the paint of a
//   known name of given names alone, within one and a half heights, a
//   surname candidate of its case that no rule pairs with it and that is
//   no label word; and beside a painted known name
//   that holds a surname, a word in its case with a distinctive surname
//   ending or that is a word of that name itself; and a word in the case
//   of a known name with a distinctive surname ending that stands across
//   that name's paint on the row right above or below it, within one and a
//   half heights ("surname_in_painted_name_column": a name of a column
//   whose other names were painted); and in such a column under the paint
//   of a known name in Greek letters, a capitalised word of letters alone,
//   in Greek or in Latin look-alikes that the name rules read as Greek
//   ("PANTH"), with the paint of a known name on its own row and no word
//   read between them ("surname_beside_painted_names_of_its_row"); and a
//   cell of two such words (pieces read with no gap between them joined)
//   that starts where the paint of known whole names starts on the rows
//   right above and right below it ("name_cell_between_painted_names").
// A word that OCR ran across the start of a painted name column on the
// row right above or below, or read with less than a blank after the
// word before it there, is judged as the first word of that column's
// cell ("ΤύρναβοςΦΩΤΕΙΝΟΥ").
// Each run of such words gives one independent OCR hit on their boxes (in
// points), its text the cleaned words as read. `words` are the page read
// upright, in the pixels of the upright copy; `turn` maps them back to the
// render.
std::vector<ResidualFinding> name_rule_hits(std::span<const OcrWord> words, const RenderTurn& turn,
                                            int page_number, int dpi,
                                            std::span<const Finding> known,
                                            std::span<const Box> proved,
                                            std::span<const ResidualFinding> hits);

// The least share of a box's width that a rule's ink runs across.
inline constexpr double RULE_INK_WIDTH_SHARE = 0.8;

// A name hit that OCR read over a rule alone: in every box of it (points,
// on the render of `image` at `dpi`) the ink (samples darker than 192)
// lies on one band of rows no taller than a quarter of the box's height
// (three pixels where that is less), and one row of it runs across
// RULE_INK_WIDTH_SHARE of the box's width or more, as a signature's line
// or a table's rule is drawn: the engine's fragments of letters there
// ("Ετος Ελενα") name no one. A hit without a box, or with a box that
// holds no ink or ink off such a band, is none.
bool name_read_over_rule(const ResidualFinding& hit, const Image& image, int dpi);

// ------------------------------------------------------------ occurrence identity

// Whether two hits are the same physical occurrence on the output: same
// page and text, both located, and the same boxes in any order, or equal
// envelopes with both hits on one row of positive height. Symmetric.
bool same_output_occurrence(const ResidualFinding& a, const ResidualFinding& b);

// The uniqueness pass over the hits of a whole output, in collection order:
// the first of two same occurrences stays, except that an independent hit
// takes the place of a known-only one.
std::vector<ResidualFinding> unique_hits(std::span<const ResidualFinding> findings);

// ------------------------------------------------------------ OCR text geometry

// One OCR word in the joined page text: its code-point range and its box in
// points.
struct WordSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  BBox box;
  bool operator==(const WordSpan&) const = default;
};

struct OcrTextGeometry {
  std::u32string text;
  std::vector<WordSpan> spans;
};

// The words joined row by row (rows by line key in first-seen order, words
// in list order; between words the blank of word_separator, a tab at a
// cell's edge and a space otherwise; "\n" between rows) and one span per
// word, its box the word's pixels x 72 / dpi. The specks OCR read where the
// value of a row's opening strong label begins (label_value_specks) are left
// out, so that the label reads its value, and so are the specks read as a
// figure (speck_read_as_figure), which no amount is.
OcrTextGeometry ocr_text_geometry(std::span<const OcrWord> words, int dpi);

// Each candidate placed on the words its occurrences touch: one copy per
// distinct list of word boxes, or one copy without boxes when it occurs
// nowhere; every copy marked OCR.
std::vector<ResidualFinding> locate_ocr_candidates(std::span<const ResidualFinding> candidates,
                                                   std::u32string_view text,
                                                   std::span<const WordSpan> spans);

// The boxes of a hit cut to the characters of its value (its
// `value_parts`): the signs that the OCR words at its ends carry around it
// (the comma or full stop after an address, a bracket before a figure) left
// out, each part cut as narrowed_to_value cuts a reading. `words` are in
// pixels at `dpi`, the hit's boxes in points. Empty when no box changes,
// for a hit without boxes, and where the words carry no symbol boxes.
std::vector<BBox> value_parts_of(const ResidualFinding& hit, std::span<const OcrWord> words,
                                 int dpi);

// The physical key of a hit on an OCR page: its text and every coordinate
// rounded to six decimals (ties to even), -0 written as 0.
std::pair<std::string, std::vector<std::string>> ocr_physical_key(const ResidualFinding& hit);

// ------------------------------------------------------------ field re-detection

// The field passes over one page of tokens read from the output (OCR pixels
// or text-layer points, `scale` turning them into points): identifiers,
// written amounts, typed fields and signatories, tax offices, then table and
// completed spans. `image` is the rendered output page in the tokens'
// pixels, or null. `frame` is the tokens' reading frame (text-layer pages).
// `turn` maps the token units (pixels of the upright copy of a turned
// render) back to the render before they become points. A bare amount of
// a money column is a hit only where some box of it reaches past the left
// edge of its column's header: a figure wholly left of it stands in the
// column before (a quantity whose row's price is painted).
std::vector<ResidualFinding> scan_field_tokens(std::span<const FieldToken> tokens, int page_number,
                                               double scale, bool fuzzy,
                                               const DetectionOptions& options,
                                               const Image* image = nullptr,
                                               const pdf::ReadingFrame& frame = {},
                                               const RenderTurn& turn = {});

// The field passes over the OCR words of a rendered output page: one token
// per word (its box, the whole line key as row, block and paragraph as
// block), scale 72 / dpi, OCR-tolerant labels. `words` and `image` are the
// page read upright; `turn` is the turn they were read in.
std::vector<ResidualFinding> scan_output_fields(std::span<const OcrWord> words, int page_number,
                                                int dpi, const DetectionOptions& options,
                                                const Image* image = nullptr,
                                                const RenderTurn& turn = {});

}  // namespace residual_scan

}  // namespace quorvel

template <>
struct std::hash<quorvel::ResidualFinding> {
  std::size_t operator()(const quorvel::ResidualFinding& hit) const;
};
