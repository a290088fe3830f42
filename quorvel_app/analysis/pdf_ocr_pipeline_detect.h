// Detection on scanned pages: every enabled detector over one page's OCR
// words, in one fixed order, with the OCR-tolerant label matching, the
// physical fragments of a line and the span findings that the stages share.
//
// Words are paint pixels of the page render (OcrWord, y downwards), and the
// rules read them as upright text: an OCR evidence read on a turned render
// is turned upright first and its findings turned back. Every
// finding box carries the DEFAULT_PAD margin, content boxes carry none.
// Offsets in texts count code points. Every rewriting of OCR text before a
// search (look-alike capitals, digit look-alikes, the micro sign,
// lower-casing, the "Α." street prefix) maps one code point to one, so a
// position found in the rewritten copy is a position in the text as read.
//
// Nothing here keeps state between calls, runs OCR, writes or polls
// cancellation; the patterns are compiled once and shared read-only, so
// pages may be detected in parallel. Errors of a service (a regex error
// included) leave find_ocr_findings unchanged and reach the caller.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "detectors/detector_patterns.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/name_matching.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// ---------------------------------------------------------------- page detection

struct OcrDetectFlags {
  // Build the look-alike index of the user's name targets.
  bool explicit_name_targets = true;
};

// The findings of one scanned page, de-duplicated: money first, then the
// word pass, residence values, damaged person-form separators, the line
// loop, the financial labels, the associations, the table columns and the
// all-numbers coverage. `name_targets` may be null. A new list; the words
// are not changed.
std::vector<OcrFinding> find_ocr_findings(const std::vector<OcrWord>& words,
                                          const DetectionOptions& options = DetectionOptions{},
                                          const NameTargets* name_targets = nullptr,
                                          int page_number = 0, const OcrDetectFlags& flags = {});

// The same over one page OCR's evidence, whose words may have been read on a
// turned render: the stages read the words upright (evidence_to_upright) and
// every box of the findings comes back in the evidence's pixels. The money
// stage reads the evidence's visual cells along with the words.
std::vector<OcrFinding> find_ocr_findings(const OcrEvidence& words,
                                          const DetectionOptions& options = DetectionOptions{},
                                          const NameTargets* name_targets = nullptr,
                                          int page_number = 0, const OcrDetectFlags& flags = {});

// ---------------------------------------------------------------- label matching

// Lower case with the final-sigma rule, one code point for one («ΟΔΟΣ» gives
// «οδος», «İ» stays).
std::u32string ocr_lower(std::u32string_view text);

// Where a keyword starts in a line already translated by OCR_LATIN_TO_GREEK
// and lower-cased. Four passes, the first that finds deciding, keywords in
// their order within a pass: exact substring; dots and accents ignored;
// spelled or spaced acronyms of keywords of 3 or 4 characters with one
// letter tolerated; a stand-alone window of letters with exactly one letter
// different (a keyword of kLongKeyword letters or more may open a longer word
// there with its letter wrong before its last two: "ταυτότητ" in
// "Ταντότητας", its υ read as ν; not "ασφαλιστική" in "ασφαλιστικού").
inline constexpr std::size_t kLongKeyword = 8;
std::optional<std::size_t> ocr_label_pos(std::u32string_view lowered_normalised,
                                         const std::vector<std::u32string>& keywords);

// The values of `pattern` on one OCR line, offsets into `line`. The
// birth-date, case-number, postcode and tax-number rows are told apart by
// their address and run their own grammars.
std::vector<LabeledMatch> find_labeled_in_line_ocr(std::u32string_view line,
                                                   const LabeledPattern& pattern);

// The line carries one of the pattern's keywords (look-alikes translated).
bool line_has_label_ocr(std::u32string_view line, const LabeledPattern& pattern);

// One OCR line and the words and spans of its text.
struct JoinedLine {
  std::u32string text;
  std::vector<TextSpan> offsets;
  std::vector<OcrWord> words;
};

// The line extended by the next line's text up to its first comma, when the
// next line shares block and paragraph (or, with `across_paragraphs`, only
// the block: OCR opens a paragraph where small labels stand over larger
// values) and sits directly below; otherwise the line unchanged. Both lists
// must be non-empty.
JoinedLine joined_line_for_labeled_ocr(std::span<const OcrWord> line_words,
                                       std::span<const OcrWord> next_line_words,
                                       bool across_paragraphs = false);

// ---------------------------------------------------------------- fragments and spans

using WordRun = std::vector<OcrWord>;

// Runs of words of one line that stand next to each other: each line left
// to right (stable on equal left), cut where the gap to the previous word
// exceeds four times the taller height or the two do not overlap
// vertically (touching is no overlap).
std::vector<WordRun> physical_fragments(std::span<const OcrWord> words);

// The finding on its words: white space collapsed (the selection identity
// kept), one padded box around all, one padded part per fragment when there
// are two or more, one unpadded content box per fragment. `words` must be
// non-empty.
OcrFinding span_finding(const Finding& finding, std::span<const OcrWord> words);

// The first character after leading punctuation is an upper-case letter of
// the Greek and Coptic block.
bool is_capitalized_greek_word(std::u32string_view text);

// Each word of a capital and small Latin letters, of three letters or more,
// that a street's name read in Latin look-alikes is («Eppov» for «Ερμού»,
// «Kopvnva» for «Κόμνηνα»), in its plain look-alike reading
// (greek_look_alike_readings, a small n read as the small eta it looks like),
// so that the street rules see a Greek word; every other word («Email»: m
// and l are no look-alikes), and a word whose reading has another length,
// stays. The length never changes.
std::u32string latin_street_words_as_greek(std::u32string text);

// Each word of a capital and small Latin letters, of three letters or more,
// that a blank and a house number's figure follow, read as the street's name
// it stands for (context_fields::latin_street_reading, «Tafpdmov 74» for
// «Ταβρόπου 74»), where the text stands in an address's place (after an
// address label). A contact's label («Email 12», «Tel 210»), a word in
// capitals or in small letters only, a word without a reading and one whose
// reading has another length stay. The length never changes.
std::u32string latin_words_before_house_numbers_as_greek(std::u32string text);

// Each word that a street's name read in Latin letters is
// (context_fields::latin_street_reading: «TCavakakn» for «Τζανακάκη»,
// «EAev8epiou» for «Ελευθερίου»), read so where up to two more words of the
// name, a house number, a comma or a line break, a postcode and a known town
// follow it (the town on the postcode's line or opening the next): the
// postcode and town stand where an address label would. A word before no
// postcode, or a postcode before no known town, stays, and so does a
// contact's label, a word of capitals or of small letters only. The length
// never changes.
std::u32string latin_streets_before_postcodes_as_greek(std::u32string text);

// A lone letter that OCR reads between a street label («Οδός», «οδού»,
// «Διεύθυνση:») and the street's capitalised name after it, blank or a
// cell's edge on both sides (a grid's corner at a value cell's edge read as
// «L»), as a blank, so that the street rules reach the name. A letter with
// a full stop (an initial, «Α. Παπανδρέου») stays. The length never changes.
std::u32string without_stray_letter_after_street_label(std::u32string text);

// Whether the text holds a whole word of three letters or more written in
// Greek letters alone: a Greek line, on which a word of Latin look-alikes is
// read as the Greek word it looks like.
bool holds_greek_word(std::u32string_view text);

// "κατοίκου" and up to two capitalised Greek place words after it, across
// line boundaries, none of them before a colon (the next field's label), one
// ADDRESS finding per label.
std::vector<OcrFinding> find_residence_ocr_findings(std::span<const OcrWord> words,
                                                    int page_number = 0);

// ---------------------------------------------------------------- stages

namespace ocr_detect {

// The values that the stages of one call share.
struct PageContext {
  const std::vector<OcrWord>& words;
  const NameTargets* name_targets = nullptr;
  int page_number = 0;
  std::optional<ExplicitOcrNameTargets> ocr_targets;
  // The tax-office switch of the options as the caller passed them.
  bool tax_office_enabled = false;
  // The widened options, and the same with money off for single words.
  DetectionOptions options;
  DetectionOptions token_options;
  std::vector<OcrFinding> results;
  std::vector<WordRun> line_groups;
  std::vector<ContextLine> field_lines;
  std::set<LineKey> blocked_name_lines;
  // The cells of the page OCR that the cell recovery measured and could not
  // read: the money stage makes its review amounts over their ink.
  std::span<const VisualCellEvidence> visual_cells;
};

// The context the stages start from: the options widened, the same with
// money off for single words, and nothing found yet.
PageContext make_context(const std::vector<OcrWord>& words, const DetectionOptions& options,
                         const NameTargets* name_targets, int page_number,
                         const OcrDetectFlags& flags);

// The values of the current line of the line loop.
struct LineState {
  std::size_t line_idx = 0;
  std::span<const OcrWord> line_words;
  std::u32string line_text;
  std::vector<TextSpan> offsets;
  // The line and its bounded following field lines, joined by "\n".
  std::u32string field_text;
  std::vector<OcrWord> field_words;
  std::vector<TextSpan> field_offsets;
};
LineState start_line(const PageContext& page, std::size_t line_idx);

void money_stage(PageContext& page);
void word_pass(PageContext& page);
void residence_stage(PageContext& page);
void group_lines(PageContext& page);
void separator_stage(PageContext& page);
void line_context_stage(PageContext& page);

void postal_field_stage(PageContext& page, const LineState& line);
void latin_name_stage(PageContext& page, const LineState& line);
void structured_field_stage(PageContext& page, LineState& line);
// The label | value cells of a table row: a cell that a label fills and the
// cell beside it on the same OCR line, whatever the column gap between them;
// a tax or social-security number there counts only with its checksum.
void table_row_stage(PageContext& page, const LineState& line);
// A label cell read off a scan that opens with the identity card's initials
// read with their middle letter as alpha («Α.Α.Τ.», «ΑΑΤ:», the text already
// translated by ocr_latin_to_greek), with that letter written as delta, one
// code point for one; nothing for any other text.
std::optional<std::u32string> identity_initials_mended(std::u32string_view field);
void context_rule_stage(PageContext& page, const LineState& line);
void label_gated_stage(PageContext& page, const LineState& line);
void phone_stage(PageContext& page, const LineState& line);
void email_stage(PageContext& page, const LineState& line);
void iban_stage(PageContext& page, const LineState& line);
// A value that runs from the end of the line on to the start of the next
// line of its paragraph (same block and paragraph, the next line number,
// directly below, starting no further right than the value's match began):
// an IBAN whose checksum holds over the join, a phone number or a date whose
// pattern holds, a postcode whose label ends the line or whose digits the
// break cuts, a sender block's street and number whose postcode and town
// open the next line (values_across_line_breaks). The finding carries one
// box per line, around the pieces alone.
void wrapped_value_stage(PageContext& page, const LineState& line);
void date_stage(PageContext& page, const LineState& line);
void company_stage(PageContext& page, const LineState& line);
void registry_stage(PageContext& page, const LineState& line);
// Every per-line stage of one line, in order, each behind its switch.
void line_stages(PageContext& page, std::size_t line_idx);

void financial_label_stage(PageContext& page);
void association_stage(PageContext& page);
void table_stage(PageContext& page);
// A labelled street whose last words OCR put on a line of their own beside
// it on its row (a house number at the end of a justified line, «οδού
// Αμμοχώστου» and «12»): the street rule (context_fields::ADDRESS_RE) read
// over the line's words and the words of other lines on its row that run
// on past the line's end a word space apart (none a column's gap away, no
// mark over the line's own words), each street that reaches such a word an
// ADDRESS boxed by its words.
void street_on_its_row_stage(PageContext& page);
// The postcode printed after an address the stages found, whatever found it:
// on the address's line or in the cell beside it on its row (the postcode
// rule of a text page, context_fields::postcode_matches_after, read over the
// row's words), with its own words' boxes; a postcode already listed there
// is left alone.
void postcode_after_address_stage(PageContext& page);
// The cells of an e-mail column that the page's reading garbled past the
// address pattern (email_columns::misread_address_cells), each an EMAIL
// of its table's cell (source "table_cell"), listed with its look-alikes folded
// (email_columns::listed_address) and boxed by its word; a cell that an
// EMAIL already found meets is left alone.
void email_column_stage(PageContext& page);
// The street under its label: a cell that is an address label alone
// ("Οδός - αριθμός", "Οδός και αριθμός", "Διεύθυνση κατοικίας", the
// lexicon's labels of an address) over a cell of the row right under it,
// left edges within a height, that is a street and its number whole
// ("Μαιζώνος 205", "Ανδρέα Λόντου 33"), as a text page reads a label over
// its value; the value ends at its cell's edge. A street already listed
// there is left alone.
void street_under_label_stage(PageContext& page);
// The postcode under its label: a cell that is a postcode label alone
// ("Τ.Κ.", "Ταχ. Κώδικας", also read in Latin look-alikes) over a cell of
// the row right under it, left edges within a height, that is a postcode
// whole ("106 79", "10679"), as a text page reads a label over its value.
void postcode_under_label_stage(PageContext& page);
// The name under its label: a cell that is a name label alone ("Επώνυμο
// υπόχρεου", "Επώνυμο και όνομα", also read in Latin look-alikes) over a
// cell of the row right under it, left edges within a height, of one to
// three words in Greek capitals (Latin look-alikes read as them) that read
// as a name and are no headings, as a text page reads a boxed form's label
// over its value; a name already listed there is left alone.
void name_under_label_stage(PageContext& page);
// The tax or social-security number under its caption: a caption of the
// kind alone in its cell ("ΑΦΜ", "Α.Φ.Μ.", "ΑΜΚΑ", also read in Latin
// look-alikes; cell edges or strokes read as characters on both sides) over
// a cell of the row right under it, left edges within a height, whose one
// word (strokes aside) reads as a number of the kind whose check holds, as a
// text page reads a boxed form's caption over its value; failing that, such
// a cell beside it on its right (a sheet's label cell and its value cell,
// the value read as a line of its own a few pixels lower). A number already
// listed there is left alone.
void identifier_under_label_stage(PageContext& page);
// An identity card's number in the Greek card format ("ΑΙ 583201": one or
// two capitals, six figures) alone in the cell after a label cell whose
// words a scan read over two lines of its narrow box, some garbled: the
// label cell's words on the value's line and the words of other lines left
// of the value within half its height over or under it are one label, the
// lowest of them ending with a colon; where a word of it names the card
// ("Ταυτότητας:", also with a letter of its stem misread or lost), the
// number is an ADT. A card already listed there is left alone.
void card_beside_wrapped_label_stage(PageContext& page);
void all_numbers_stage(PageContext& page);
// A date or a name found on a word that OCR boxed short for its text (its
// line's other words give that many characters a third more width and
// over), when the rest of its ink stands beside it on its row read as words
// of another line: the finding's box and content box take those words in.
void carried_ink_stage(PageContext& page);
// An IBAN whose last figure the next cell's word starts against, with no
// blank between them (word_against_end): its box and last content box take
// that word in, as a text page paints the one word they print, and so on
// for a word against that word's end (three words at most: the last figure
// read as a word of its own, a rule between it and the next cell's word).
void iban_cell_join_stage(PageContext& page);

// One entry per (type, text, box parts when any, else box): the last entry
// of a key at the position where the key first occurred.
std::vector<OcrFinding> deduplicate(const std::vector<OcrFinding>& results);

}  // namespace ocr_detect

}  // namespace quorvel
