// Occurrence geometry over records and synthetic character streams: OCR box
// conversion, the white-space patterns, span binding and the clipped-text
// proof on streams whose boxes the test chooses.
#include "location/occurrences.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/regex.h"
#include "base/text.h"

namespace quorvel {
namespace {

using pdf::TextChar;

// The tests lay out a page by hand as a character stream and check what the location code makes of
// it. Boxed and generated characters are joined into lines, then passed to the span binder
// together with separately written detector text, or to the clipped-text proof together with a
// page size. Whole findings are compared, so a change to an unrelated field fails too. Y grows
// downwards, so a following row has larger values. Span offsets count code points of the detector
// text, not positions in the stream. The OCR conversion and the pattern builder are tested
// directly, without a stream.
TextChar glyph(char32_t c, BBox box, int object = 0,
               std::shared_ptr<const std::vector<BBox>> clips = nullptr) {
  TextChar t;
  t.unicode = c;
  t.box = box;
  t.text_object = object;
  t.clips = std::move(clips);
  return t;
}

// The box keeps its default value; cell_wrap_chars relies on that to tell these characters from
// drawn glyphs, by testing x0 against x1.
TextChar generated(char32_t c) {
  TextChar t;
  t.unicode = c;
  t.generated = true;
  return t;
}

// A line of glyphs 5 points wide and 10 high, starting at (x, y), one per
// character of `s`; spaces become generated characters without a box.
std::vector<TextChar> line(std::u32string_view s, double x, double y, int object = 0,
                           std::shared_ptr<const std::vector<BBox>> clips = nullptr) {
  std::vector<TextChar> out;
  for (char32_t c : s) {
    if (c == U' ') {
      out.push_back(generated(U' '));
    } else {
      // The characters of one line share a single clip list through the pointer, as characters of
      // one text object would.
      out.push_back(glyph(c, {x, y, x + 5, y + 10}, object, clips));
    }
    // A space uses up a column as well, so the glyph at index i starts at x + 6i and ends 5
    // further on. In "ΑΦΜ 123" at x 10 the figures run from 10 + 4·6 = 34 to 10 + 6·6 + 5 = 51,
    // which is where the expected boxes below come from.
    x += 6;
  }
  return out;
}

void append(std::vector<TextChar>& to, const std::vector<TextChar>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// A break is two characters in the stream, while most detector texts below write one line feed, so
// after a break the stream index and the text offset no longer agree.
std::vector<TextChar> line_break() { return {generated(U'\r'), generated(U'\n')}; }

Finding finding(FindingType type, std::string text, std::string source = "regex") {
  return Finding(type, std::move(text), 0, std::move(source));
}

OcrFinding ocr(Finding f, Box box, std::vector<Box> parts) {
  // The fields are filled by position, so a reordering of OcrFinding's members must be followed
  // here; the parts are then set by name.
  OcrFinding of{f, box, {}, {}, {}, {}, false};
  of.box_parts = std::move(parts);
  return of;
}

// ---------------------------------------------------------------- OCR boxes

TEST(FromOcr, ConvertsPixelBoxesToPointsAndWritesTheOcrFlag) {
  Finding inner = finding(FindingType::NAME, "Μαρία", "name");
  // Set to true so that the false expected below can come only from the argument of from_ocr, not
  // from a copied field.
  inner.ocr_only = true;
  inner.source_version = std::string(64, 'a');
  inner.association_context = "label";
  const OcrFinding of =
      ocr(inner, {100, 200, 300, 250}, {{100, 200, 300, 220}, {100, 230, 180, 250}});

  // At 200 dots per inch a pixel is 72 / 200 = 0.36 points: 100 becomes 36, 250 becomes 90 and 230
  // becomes 82.8. The parts are scaled in the same way as the whole box.
  const Finding out = from_ocr(of, 200);
  EXPECT_EQ(out.bbox, (BBox{36.0, 72.0, 108.0, 90.0}));
  ASSERT_EQ(out.bbox_parts.size(), 2u);
  EXPECT_EQ(out.bbox_parts[0], (BBox{36.0, 72.0, 108.0, 79.2}));
  EXPECT_EQ(out.bbox_parts[1], (BBox{36.0, 82.8, 64.8, 90.0}));
  EXPECT_FALSE(out.ocr_only) << "the flag is written even when left out";
  EXPECT_EQ(out.source, "name");
  EXPECT_EQ(out.source_version, inner.source_version);
  EXPECT_EQ(out.association_context, inner.association_context);
  EXPECT_EQ(out.selection_identity, inner.selection_identity);
  EXPECT_TRUE(of.finding.ocr_only) << "the OCR finding is not changed";

  EXPECT_TRUE(from_ocr(of, 200, true).ocr_only);
  const OcrFinding no_parts = ocr(inner, {10, 20, 30, 40}, {});
  EXPECT_TRUE(from_ocr(no_parts, 300).bbox_parts.empty());
  // Multiplied by 72 first, then divided: 1 x 72 / 300 = 0.24 exactly as
  // the division gives it.
  EXPECT_EQ(from_ocr(no_parts, 300).bbox->x0, (10 * 72.0) / 300);
}

// ---------------------------------------------------------------- patterns

TEST(WhitespacePattern, SeparatorByKindAndLiteralParts) {
  struct Case {
    FindingType type;
    std::string text;
    std::u32string pattern;
  };
  // A run of white space, no-break spaces included, becomes one separator, and white space at the
  // ends is dropped. Kinds whose parts may run together get a separator that also matches nothing;
  // the others need at least one white-space character. The looser end is expected for the full
  // 27-character Greek IBAN, not for its 12-character beginning or the German one. Text of white
  // space alone gives an empty pattern, which callers must not take for a usable search.
  const Case cases[] = {
      {FindingType::IBAN, "GR16 0110  1250", U"(?<!\\w)GR16\\s*0110\\s*1250(?!\\w)"},
      {FindingType::IBAN, "GR16 0110 1250 0000 0001 2300 695",
       U"(?<!\\w)GR16\\s*0110\\s*1250\\s*0000\\s*0001\\s*2300\\s*695(?![\\p{N}_])"},
      {FindingType::IBAN, "DE89370400440532013000", U"(?<!\\w)DE89370400440532013000(?!\\w)"},
      {FindingType::AFM, "123456789", U"(?<!\\w)123456789(?!\\w)"},
      {FindingType::NAME, " Μαρία\u00a0Κωνσταντίνου ", U"(?<!\\w)Μαρία\\s+Κωνσταντίνου(?!\\w)"},
      {FindingType::ADDRESS, "Οδός 4.2-Α", U"(?<!\\w)Οδός\\s+4\\.2\\-Α(?!\\w)"},
      {FindingType::CARD_NUMBER, "4111 1111", U"(?<!\\w)4111\\s*1111(?!\\w)"},
      {FindingType::PHONE, "210 1234", U"(?<!\\w)210\\s+1234(?!\\w)"},
      {FindingType::NAME, " \t ", U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whitespace_occurrence_pattern(c.type, c.text), c.pattern) << c.text;
  }
  for (FindingType t :
       {FindingType::ADT, FindingType::AFM, FindingType::AMKA, FindingType::IBAN,
        FindingType::PASSPORT, FindingType::REGISTRY_NUMBER, FindingType::CARD_NUMBER}) {
    EXPECT_TRUE(parts_may_run_together(t)) << t;
  }
  // A phone number keeps the mandatory separator: the pattern for "210 1234" does not match
  // "2101234".
  EXPECT_FALSE(parts_may_run_together(FindingType::PHONE));
  EXPECT_FALSE(parts_may_run_together(FindingType::NAME));

  // The parts are literal: a dot matches a dot only.
  const Regex dotted(whitespace_occurrence_pattern(FindingType::ADDRESS, "4.2"), kIgnoreCase);
  EXPECT_TRUE(dotted.search(U"οδός 4.2 x"));
  EXPECT_FALSE(dotted.search(U"οδός 4x2 x"));
  // A Greek IBAN's end: a letter may follow it, a digit may not.
  const Regex greek_iban(
      whitespace_occurrence_pattern(FindingType::IBAN, "GR1601101250000000012300695"), kIgnoreCase);
  // The usual end (?!\w) would refuse this text, since Π is a word character; the Greek end bars
  // just numbers and the underscore.
  EXPECT_TRUE(greek_iban.search(text::u32("GR1601101250000000012300695Πάτρα")));
  EXPECT_TRUE(greek_iban.search(U"GR1601101250000000012300695Patra"));
  EXPECT_FALSE(greek_iban.search(U"GR16011012500000000123006951"));
  EXPECT_FALSE(greek_iban.search(U"GR1601101250000000012300695_"));
  // Caseless with the Greek sigmas as one letter.
  const Regex name(whitespace_occurrence_pattern(FindingType::NAME, "Νίκος Σ"), kIgnoreCase);
  // The single separator takes the carriage return, the line feed and the space together, so a
  // value broken over two lines still matches.
  EXPECT_TRUE(name.search(U"ΝΊΚΟΣ\r\n σ"));
  EXPECT_TRUE(name.search(U"νίκοσ ς"));
}

// ---------------------------------------------------------------- span binding

struct BindCase {
  const char* name;
  std::vector<TextChar> chars;
  // The detector's own reading of the page, which may differ from the stream in its white space.
  std::u32string text;
  FindingType type;
  std::string value;
  // Start and end form a half-open range of code points in the text. They are signed so that a
  // case can pass -1.
  std::ptrdiff_t start;
  std::ptrdiff_t end;
  std::optional<BBox> bbox;  // none: the finding comes back unchanged
  // Left empty when the value stands on one row; the single box then says everything.
  std::vector<BBox> parts;
};

std::vector<TextChar> row_growth_chars() {
  // A and B overlap vertically (100-110 and 104-112) and so form one row, which grows to 100-112.
  // C starts at 112, exactly where that row ends, and touching is not overlapping, so it opens a
  // second row.
  return {glyph(U'A', {10, 100, 15, 110}), glyph(U'B', {16, 104, 21, 112}), generated(U'\r'),
          generated(U'\n'), glyph(U'C', {10, 112, 15, 122})};
}

// A label from x 50 to 120 in the band y 100-110, the address's first row
// (130, 100, 300, 110) after it and its second row (50, 114, 200, 124) under
// the start of the label's line.
std::vector<TextChar> address_chars(bool label_in_band) {
  // At 80 the label fills the band 80-90, a line above the address, instead of sharing the
  // address's band.
  const double label_y = label_in_band ? 100 : 80;
  std::vector<TextChar> c;
  c.push_back(glyph(U'L', {50, label_y, 80, label_y + 10}));
  c.push_back(glyph(U':', {90, label_y, 120, label_y + 10}));
  // The extra break goes with a line feed in the detector text, which moves the address's span
  // from 3-6 in "L: A" to 4-7 in "L:\n A".
  if (!label_in_band) append(c, line_break());
  c.push_back(generated(U' '));
  c.push_back(glyph(U'A', {130, 100, 300, 110}));
  append(c, line_break());
  c.push_back(glyph(U'B', {50, 114, 200, 124}));
  return c;
}

// "A" ends its line at x 300; "B" goes on the next line at x 350.
std::vector<TextChar> column_chars() {
  std::vector<TextChar> c;
  c.push_back(glyph(U'A', {130, 100, 300, 110}));
  append(c, line_break());
  // This row starts at 350, to the right of where the first one ends, so it reads as a
  // neighbouring column and not as a wrap.
  c.push_back(glyph(U'B', {350, 114, 450, 124}));
  return c;
}

// "B" stands at the start of the line two lines below "A".
std::vector<TextChar> far_chars() {
  std::vector<TextChar> c;
  c.push_back(glyph(U'A', {130, 100, 300, 110}));
  append(c, line_break());
  // The gap to the first row is 18 points, against 4 in address_chars. The stream holds one line
  // break in both, so it is the distance that rules the wrap out.
  c.push_back(glyph(U'B', {50, 128, 200, 138}));
  return c;
}

// A table row "01 ΑΠΟ ΙΩΑΝ" (a date cell at x 10, a description cell from
// x 40) whose name wraps: "ΟΙΚΟ" on the next row at `second_x`, 12 below.
std::vector<TextChar> cell_wrap_chars(double second_x) {
  std::vector<TextChar> c = line(U"01 ΑΠΟ ΙΩΑΝ", 10, 100);
  for (std::size_t k = 3; k < c.size(); ++k) {
    // Shifting the words after the date by 12 puts ΑΠΟ at x 40 and ΙΩΑΝ at 64-87. Generated spaces
    // fail the test and keep their default box; moving them would turn them into boxed characters.
    if (c[k].box.x0 < c[k].box.x1) c[k].box = {c[k].box.x0 + 12, 100, c[k].box.x1 + 12, 110};
  }
  append(c, line_break());
  append(c, line(U"ΟΙΚΟ", second_x, 112));
  return c;
}

// A name wrapped in its table cell binds as one value of two rows when its
// second row starts under the cell's first word, a word right of the line's
// first; under the line's first character (a paragraph) or under no word
// start it does not.
TEST(BindNativeSpans, ANameWrappedInItsCell) {
  struct Case {
    const char* what;
    // The second row may be slightly off: 45 is 5 points from the cell's start at 40 and still
    // binds, while 26 is 14 points from it and 16 from the line's start at 10, and does not.
    double second_x;
    FindingType type;
    bool binds;
  } cases[] = {
      {"under the cell's first word", 40, FindingType::NAME, true},
      {"a little off the cell's first word", 45, FindingType::NAME, true},
      {"under the line's first character", 10, FindingType::NAME, false},
      {"under no word start", 26, FindingType::NAME, false},
      {"not a name", 40, FindingType::COMPANY_NAME, false},
  };
  const std::u32string text = U"01 ΑΠΟ ΙΩΑΝ\nΟΙΚΟ";
  for (const Case& c : cases) {
    const Finding f = finding(c.type, "ΙΩΑΝ ΟΙΚΟ", "name_heuristic");
    // The span 7-16 covers ΙΩΑΝ (7-11), the line feed and ΟΙΚΟ (12-16), while the value itself has
    // a space where the line feed stands.
    const std::vector<Finding> out = bind_native_spans(cell_wrap_chars(c.second_x), text, {{f, 7, 16}});
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_EQ(out[0].bbox.has_value(), c.binds) << c.what;
    if (!c.binds) continue;
    ASSERT_EQ(out[0].bbox_parts.size(), 2u) << c.what;
    EXPECT_EQ(out[0].bbox_parts[0], (BBox{64, 100, 87, 110})) << c.what;
    EXPECT_EQ(out[0].bbox_parts[1], (BBox{c.second_x, 112, c.second_x + 23, 122})) << c.what;
  }
}

TEST(BindNativeSpans, RowsAddressWrapAndSpanTests) {
  std::vector<TextChar> one_line = line(U"ΑΦΜ 123", 10, 50);
  std::vector<TextChar> upward = line(U"AB", 10, 100);
  append(upward, line_break());
  append(upward, line(U"CD", 10, 80));
  std::vector<TextChar> zero_area = line(U"AB", 10, 50);
  // Zero width: B still matches its letter in the text but adds nothing to the box, which ends
  // with A at x 15.
  zero_area[1].box = {20, 50, 20, 60};
  std::vector<TextChar> null_inside = line(U"AB", 10, 50);
  // The stream now has three characters for the two letters of the text. The null one must be
  // skipped when the two are matched, or B would be compared with it and the span would not bind.
  null_inside.insert(null_inside.begin() + 1, glyph(0, {15, 50, 16, 60}));

  // For a wrapped value the box is the union of its rows and may cover foreign text: {50, 100,
  // 300, 124} takes in the label at x 50-120, which neither part touches. Anything that must spare
  // the neighbours has to use the parts.
  const std::vector<BindCase> cases = {
      {"row growth",
       row_growth_chars(),
       U"AB\nC",
       FindingType::NAME,
       "ABC",
       0,
       4,
       BBox{10, 100, 21, 122},
       {{10, 100, 21, 112}, {10, 112, 15, 122}}},
      {"one row has no parts",
       one_line,
       U"ΑΦΜ 123",
       FindingType::AFM,
       "123",
       4,
       7,
       BBox{34, 50, 51, 60},
       {}},
      {"second row above the first",
       upward,
       U"AB\nCD",
       FindingType::NAME,
       "AB CD",
       0,
       5,
       std::nullopt,
       {}},
      {"address wrap under the label's line",
       address_chars(true),
       U"L: A\nB",
       FindingType::ADDRESS,
       "A B",
       3,
       6,
       BBox{50, 100, 300, 124},
       {{130, 100, 300, 110}, {50, 114, 200, 124}}},
      {"a value wraps to the start of the next line",
       address_chars(true),
       U"L: A\nB",
       FindingType::PHONE,
       "A B",
       3,
       6,
       BBox{50, 100, 300, 124},
       {{130, 100, 300, 110}, {50, 114, 200, 124}}},
      {"a wrap needs no label in the band",
       address_chars(false),
       U"L:\n A\nB",
       FindingType::ADDRESS,
       "A B",
       4,
       7,
       BBox{50, 100, 300, 124},
       {{130, 100, 300, 110}, {50, 114, 200, 124}}},
      {"a name's wrap is left to the name rules",
       address_chars(true),
       U"L: A\nB",
       FindingType::NAME,
       "A B",
       3,
       6,
       std::nullopt,
       {}},
      {"a row that goes on further right is another column",
       column_chars(),
       U"A\nB",
       FindingType::IBAN,
       "A B",
       0,
       3,
       std::nullopt,
       {}},
      {"rows without a line break between them do not wrap",
       column_chars(),
       U"A B",
       FindingType::IBAN,
       "A B",
       0,
       3,
       std::nullopt,
       {}},
      {"a row two lines down does not wrap",
       far_chars(),
       U"A\nB",
       FindingType::IBAN,
       "A B",
       0,
       3,
       std::nullopt,
       {}},
      {"value without space binds over a spaced span",
       one_line,
       U"ΑΦΜ 123",
       FindingType::AFM,
       "ΑΦΜ123",
       0,
       7,
       BBox{10, 50, 51, 60},
       {}},
      {"letter case differs",
       one_line,
       U"ΑΦΜ 123",
       FindingType::AFM,
       "αφμ 123",
       0,
       7,
       std::nullopt,
       {}},
      {"empty span", one_line, U"ΑΦΜ 123", FindingType::AFM, "", 2, 2, std::nullopt, {}},
      {"negative start", one_line, U"ΑΦΜ 123", FindingType::AFM, "ΑΦΜ", -1, 3, std::nullopt, {}},
      {"end past the text", one_line, U"ΑΦΜ 123", FindingType::AFM, "123", 4, 8, std::nullopt, {}},
      {"span of white space only",
       one_line,
       U"ΑΦΜ 123",
       FindingType::AFM,
       " ",
       3,
       4,
       std::nullopt,
       {}},
      {"box without area is skipped",
       zero_area,
       U"AB",
       FindingType::AFM,
       "AB",
       0,
       2,
       BBox{10, 50, 15, 60},
       {}},
      {"only boxes without area", zero_area, U"AB", FindingType::AFM, "B", 1, 2, std::nullopt, {}},
      {"a character without value takes no part",
       null_inside,
       U"AB",
       FindingType::AFM,
       "AB",
       0,
       2,
       BBox{10, 50, 21, 60},
       {}},
  };
  for (const BindCase& c : cases) {
    const Finding f = finding(c.type, c.value);
    const std::vector<Finding> out = bind_native_spans(c.chars, c.text, {{f, c.start, c.end}});
    ASSERT_EQ(out.size(), 1u) << c.name;
    // A span that cannot be bound still yields its finding, unchanged, so the result keeps one
    // entry for each span given here.
    if (!c.bbox) {
      EXPECT_EQ(out[0], f) << c.name;
      EXPECT_FALSE(out[0].bbox) << c.name;
      continue;
    }
    EXPECT_EQ(out[0].bbox, c.bbox) << c.name;
    EXPECT_EQ(out[0].bbox_parts, c.parts) << c.name;
    // Starting from a copy of the input makes the comparison cover the remaining fields as well,
    // such as source and text.
    Finding expected = f;
    expected.bbox = c.bbox;
    expected.bbox_parts = c.parts;
    EXPECT_EQ(out[0], expected) << c.name << ": nothing but the boxes changes";
  }
}

TEST(BindNativeSpans, StreamsMustAgreeUpToWhiteSpace) {
  // Engine: "ΑΦΜ 123456789" then a line "Μαρία Παπά".
  std::vector<TextChar> chars = line(U"ΑΦΜ 123456789", 10, 50);
  append(chars, line_break());
  append(chars, line(U"Μαρία Παπά", 10, 62));
  const Finding afm = finding(FindingType::AFM, "123456789");
  const Finding name = finding(FindingType::NAME, "Μαρία Παπά", "name");

  struct Case {
    const char* name;
    std::u32string text;
    std::ptrdiff_t afm_start;
    std::ptrdiff_t name_start;
    bool binds;
  };
  const Case cases[] = {
      {"same text", U"ΑΦΜ 123456789\r\nΜαρία Παπά", 4, 15, true},
      {"space for a line break, doubled and no-break spaces",
       U"ΑΦΜ\u00a0\u00a0123456789 Μαρία\nΠαπά", 5, 15, true},
      {"white space missing", U"ΑΦΜ123456789Μαρία Παπά", 3, 12, true},
      {"one extra character", U"ΑΦΜ: 123456789\nΜαρία Παπά", 5, 15, false},
      {"a letter in another form", U"ΑΦΜ 123456789\nΜαρια Παπά", 4, 14, false},
  };
  for (const Case& c : cases) {
    // The lengths 9 and 10 count code points; the name's 10 include the one white-space character
    // between its words, whichever kind the case uses.
    const std::vector<SpanDiscovery> spans = {{afm, c.afm_start, c.afm_start + 9},
                                              {name, c.name_start, c.name_start + 10}};
    const std::vector<Finding> out = bind_native_spans(chars, c.text, spans);
    ASSERT_EQ(out.size(), 2u) << c.name;
    if (c.binds) {
      // The offsets differ from case to case but the boxes do not, as they come from the stream:
      // the nine figures sit at indices 4 to 12, so x runs from 34 to 10 + 12·6 + 5 = 87.
      EXPECT_EQ(out[0].bbox, (BBox{34, 50, 87, 60})) << c.name;
      EXPECT_EQ(out[1].bbox, (BBox{10, 62, 69, 72})) << c.name;
    } else {
      // Agreement is judged over the whole text, not span by span. In the last case the sole
      // difference is a letter of the name, after the AFM, and yet the AFM comes back without a
      // box too.
      EXPECT_EQ(out[0], afm) << c.name;
      EXPECT_EQ(out[1], name) << c.name;
      EXPECT_FALSE(out[0].bbox || out[1].bbox) << c.name;
    }
  }
  EXPECT_TRUE(bind_native_spans(chars, U"", {}).empty());
}

// ---------------------------------------------------------------- clipped text

std::shared_ptr<const std::vector<BBox>> clips(std::vector<BBox> boxes) {
  return std::make_shared<const std::vector<BBox>>(std::move(boxes));
}

TEST(ClippedTextProof, MatchingOnTheCharacterStream) {
  const auto away = clips({{-50, 0, -30, 20}});
  std::vector<TextChar> chars = line(U"ΑΦΜ 123", 10, 50, 0, away);
  append(chars, line_break());
  append(chars, line(U"AAA", 10, 70, 1, away));
  append(chars, line_break());
  std::vector<TextChar> split = line(U"XY", 10, 90, 2, away);
  // The null character carries the object and clip of its neighbours, so the case tests the
  // matching of "XY" alone and not the clip rule.
  split.insert(split.begin() + 1, glyph(0, {15, 90, 16, 100}, 2, away));
  append(chars, split);

  struct Case {
    const char* name;
    std::string text;
    std::optional<BBox> bbox;
    bool proven;
  };
  // "AA" occurs twice in "AAA", at x 10-21 and 16-27. Without a box it is unclear which is meant
  // and nothing is proven; the box {16, 70, 27, 80} settles it. Boxes are compared with a small
  // tolerance: 0.0005 off passes, 0.002 off does not.
  const Case cases[] = {
      {"found once without a box", "123", std::nullopt, true},
      {"white space ignored on both sides", "ΑΦΜ\n1 2 3", std::nullopt, true},
      {"letter case is not", "αφμ 123", std::nullopt, false},
      {"empty text", " \n", std::nullopt, false},
      {"not on the page", "124", std::nullopt, false},
      {"overlapping twice without a box", "AA", std::nullopt, false},
      {"a character of value 0 is absent", "XY", std::nullopt, true},
      {"box within 0.0005", "123", BBox{34.0005, 50, 51, 60}, true},
      {"box 0.002 off", "123", BBox{34, 50, 51, 60.002}, false},
      {"a box picks one of two overlapping occurrences", "AA", BBox{16, 70, 27, 80}, true},
  };
  for (const Case& c : cases) {
    Finding f = finding(FindingType::AFM, c.text);
    f.bbox = c.bbox;
    const std::optional<Finding> out = classify_non_rendering_native(chars, 612, 792, f);
    EXPECT_EQ(out.has_value(), c.proven) << c.name;
    if (out) {
      Finding expected = f;
      expected.visibility = Visibility::NON_RENDERING;
      EXPECT_EQ(*out, expected) << c.name;
      EXPECT_EQ(out->selection_identity, f.selection_identity) << c.name;
      // Feeding the result back must give the same finding, so running the proof a second time
      // changes nothing.
      EXPECT_EQ(classify_non_rendering_native(chars, 612, 792, *out), expected)
          << c.name << ": the replacement proves itself again";
    }
  }
}

TEST(ClippedTextProof, ZeroAreaBoxesWithABoxAndCharactersWithoutObject) {
  const auto away = clips({{-50, 0, -30, 20}});
  const auto kept = clips({{0, 0, 612, 792}});
  // The middle character has no area: it does not widen the envelope, but
  // its own object must still be clipped away.
  auto with_middle = [&](std::shared_ptr<const std::vector<BBox>> middle_clips, int object) {
    std::vector<TextChar> c = line(U"ABC", 10, 50, 0, away);
    // B shrinks to zero width at x 16 and may get its own object, so its clip is judged apart from
    // that of A and C.
    c[1] = glyph(U'B', {16, 50, 16, 60}, object, std::move(middle_clips));
    return c;
  };
  Finding f = finding(FindingType::AFM, "ABC");
  // The envelope of A (10-15) and C (22-27), the two characters that have an area.
  f.bbox = BBox{10, 50, 27, 60};
  EXPECT_TRUE(classify_non_rendering_native(with_middle(away, 1), 612, 792, f));
  EXPECT_FALSE(classify_non_rendering_native(with_middle(kept, 1), 612, 792, f));
  EXPECT_FALSE(classify_non_rendering_native(with_middle(away, -1), 612, 792, f))
      << "a character that belongs to no text object";

  std::vector<TextChar> all_flat = line(U"ABC", 10, 50, 0, away);
  // Zero height on each character leaves no envelope to hold against the finding's box.
  for (TextChar& c : all_flat) c.box.y1 = c.box.y0;
  EXPECT_FALSE(classify_non_rendering_native(all_flat, 612, 792, f))
      << "no usable box: the occurrence cannot be compared with the finding's box";
  f.bbox.reset();
  EXPECT_TRUE(classify_non_rendering_native(all_flat, 612, 792, f))
      << "without a box the single occurrence needs no usable box";

  std::vector<TextChar> in_form = line(U"ABC", 10, 50, 0, away);
  // One character drawn inside a form is enough to refuse the proof, although its clip lies off
  // the page like the others.
  in_form[2].form_depth = 1;
  EXPECT_FALSE(classify_non_rendering_native(in_form, 612, 792, f));
}

TEST(ClippedTextProof, ClipGeometry) {
  struct Case {
    const char* name;
    std::vector<BBox> clip;  // empty: no clip at all
    double width;
    double height;
    bool proven;
  };
  // An inverted box, its minimum above its maximum. Intersecting with it would leave nothing and
  // so prove any text clipped; it has to be passed over, which leaves the text unclipped.
  const BBox empty_path{3.4e38, 3.4e38, -3.4e38, -3.4e38};
  // The proof asks whether the clips and the page have any area in common. Sharing an edge is not
  // enough: {-20, 100, 0, 120} meets the page at x 0 and counts as away. The text's own position
  // plays no part: the two overlapping clips leave a 5 by 5 square at y 15-20, clear of the text
  // at y 50-60, and still nothing is proven.
  const Case cases[] = {
      {"wholly left", {{-50, 100, -30, 120}}, 612, 792, true},
      {"wholly above the top edge", {{10, -40, 200, -10}}, 612, 792, true},
      {"wholly right", {{612, 100, 700, 120}}, 612, 792, true},
      {"wholly below", {{10, 800, 200, 900}}, 612, 792, true},
      {"zero width on the page", {{100, 100, 100, 200}}, 612, 792, true},
      {"zero height on the page", {{100, 100, 200, 100}}, 612, 792, true},
      {"touching the left edge", {{-20, 100, 0, 120}}, 612, 792, true},
      {"two disjoint clips on the page", {{10, 10, 20, 20}, {300, 10, 320, 20}}, 612, 792, true},
      {"two overlapping clips", {{10, 10, 20, 20}, {15, 15, 320, 20.5}}, 612, 792, false},
      {"partial", {{-10, 40, 20, 80}}, 612, 792, false},
      {"no clip", {}, 612, 792, false},
      {"a path without points is ignored", {empty_path}, 612, 792, false},
      {"page of zero width", {{0, 0, 612, 792}}, 0, 792, true},
  };
  for (const Case& c : cases) {
    // A null pointer stands for a character without clips, the form glyph() uses by default.
    const auto clip = c.clip.empty() ? nullptr : clips(c.clip);
    const std::vector<TextChar> chars = line(U"ABC", 10, 50, 0, clip);
    const Finding f = finding(FindingType::AFM, "ABC");
    EXPECT_EQ(classify_non_rendering_native(chars, c.width, c.height, f).has_value(), c.proven)
        << c.name;
  }
}

TEST(ClippedTextProof, EveryTextObjectMustBeClippedAway) {
  const auto away_left = clips({{-50, 0, -30, 20}});
  const auto away_right = clips({{700, 0, 720, 20}});
  const auto kept = clips({{0, 0, 612, 792}});
  std::vector<TextChar> both = line(U"AB", 10, 50, 0, away_left);
  // CD starts at x 22, the next column after AB, so the four letters read as one value drawn by
  // two text objects.
  append(both, line(U"CD", 22, 50, 1, away_right));
  std::vector<TextChar> one = line(U"AB", 10, 50, 0, away_left);
  // Half of the value still has a clip that shows it, so the value as a whole must not be marked
  // as non-rendering.
  append(one, line(U"CD", 22, 50, 1, kept));
  const Finding f = finding(FindingType::AFM, "ABCD");
  EXPECT_TRUE(classify_non_rendering_native(both, 612, 792, f));
  EXPECT_FALSE(classify_non_rendering_native(one, 612, 792, f));
}

}  // namespace
}  // namespace quorvel
