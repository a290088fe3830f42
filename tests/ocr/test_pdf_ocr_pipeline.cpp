#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/stray_marks.h"

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "base/analysis_control.h"
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"

#include "base/text.h"

namespace quorvel {
namespace {

using text::u32;

OcrWord W(std::string t, double left, double top, double width, double height,
          LineKey key = {1, 1, 1}) {
  return OcrWord{std::move(t), left, top, width, height, key, std::nullopt};
}

std::vector<std::string> texts(const std::vector<OcrWord>& words) {
  std::vector<std::string> out;
  for (const auto& w : words) out.push_back(w.text);
  return out;
}

// ---------------------------------------------------------------- records

TEST(OcrRecords, WordEqualityCoversEveryField) {
  const OcrWord a = W("ΑΦΜ", 10, 20, 30, 40, {1, 1, 1});
  const OcrWord b = W("ΑΦΜ", 10, 20, 30, 40, {1, 1, 2});
  EXPECT_NE(a, b);
  std::unordered_set<OcrWord> set{a, a, W("ΑΦΜ", 10, 20, 30, 40, {1, 1, 1})};
  EXPECT_EQ(set.size(), 1u);

  OcrWord recovered = a;
  recovered.recovery = CellRecovery{{0, 0, 1, 1}, {0, 0, 2, 2}, {0, 0, 1, 1}, {"crop"}, {88.0}};
  EXPECT_NE(recovered, a);
  EXPECT_NE(std::hash<OcrWord>{}(recovered), std::hash<OcrWord>{}(a));
}

TEST(OcrRecords, FindingBoxesAndEvidence) {
  const std::vector<OcrWord> edge{W("123456789", 0, 40, 90, 20)};
  const Box box = union_box(edge);
  EXPECT_EQ(box, (Box{-5, 35, 95, 65}));
  Finding value(FindingType::AFM, "123456789", 0, "regex");
  value.ocr_only = true;
  const OcrFinding f{value, box, {}, {union_box(edge, 0)}, {}, {}, false};
  EXPECT_TRUE(f.box_parts.empty());
  EXPECT_EQ(f.content_box_parts.size(), 1u);
  OcrFinding g = f;
  EXPECT_EQ(f, g);
  EXPECT_EQ(std::hash<OcrFinding>{}(f), std::hash<OcrFinding>{}(g));
  g.person_span = {3, 4};
  EXPECT_NE(f, g);

  // Evidence: a word list; pending cells travel with a wrapped evidence,
  // visual cells only when passed.
  OcrEvidence empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(empty.visual_cells.empty());
  EXPECT_TRUE(empty.pending_cells.empty());

  const VisualCellEvidence cell{
      CellRecovery{{0, 0, 1, 1}, {0, 0, 5, 5}, {1, 1, 2, 2}, {}, {}}, {{1, 1, 2, 2}}, "digits"};
  OcrEvidence e(std::vector<OcrWord>{W("a", 0, 0, 1, 1)}, {cell});
  e.pending_cells.push_back({{1, 2, 3, 4}, "unresolved_cell_geometry"});
  const OcrEvidence again(e, e.visual_cells);
  EXPECT_EQ(again.visual_cells, e.visual_cells);
  EXPECT_EQ(again.pending_cells, e.pending_cells);
  const OcrEvidence words_only(e, {});
  EXPECT_TRUE(words_only.visual_cells.empty());
  EXPECT_EQ(words_only.pending_cells.size(), 1u);
  EXPECT_EQ(words_only, e);  // comparison sees the words only
}

// ---------------------------------------------------------------- tables

TEST(OcrTables, LookAlikeTranslationsKeepLength) {
  EXPECT_EQ(ocr_latin_to_greek(U"AAT"), u32("ΑΑΤ"));
  EXPECT_EQ(ocr_latin_to_greek(U"aat"), U"aat");
  EXPECT_EQ(ocr_latin_to_greek(U"ABEHIKMNOPTXYZ"), u32("ΑΒΕΗΙΚΜΝΟΡΤΧΥΖ"));
  EXPECT_EQ(ocr_latin_to_greek(U"CDFGJLQRSUVW"), U"CDFGJLQRSUVW");
  // A sign read in a letter's slot of an acronym, dotted or not (a stamp's
  // small «ΑΦΜ» read «A®M»), but not inside a longer word or beside digits.
  const std::u32string slot(1, OCR_LETTER_SLOT);
  EXPECT_EQ(ocr_latin_to_greek(U"A.®.M."), u32("Α.") + slot + u32(".Μ."));
  EXPECT_EQ(ocr_latin_to_greek(U"A®M 800123456"), u32("Α") + slot + u32("Μ 800123456"));
  EXPECT_EQ(ocr_latin_to_greek(U"(A®M)"), u32("(Α") + slot + u32("Μ)"));
  EXPECT_EQ(ocr_latin_to_greek(U"TA®MA"), u32("ΤΑ®ΜΑ"));
  EXPECT_EQ(ocr_latin_to_greek(U"1®M"), u32("1®Μ"));
  EXPECT_EQ(ocr_latin_to_greek(U"A€M"), u32("Α€Μ"));
  EXPECT_EQ(ocr_char_to_digit(U"t12345678"), U"112345678");
  EXPECT_EQ(ocr_char_to_digit(u32("lΙιΟο9")), U"111009");
  const std::u32string mixed = u32("ΑΦΜ: t2345678Ο και Ι.Κ.");
  EXPECT_EQ(ocr_char_to_digit(mixed).size(), mixed.size());
  EXPECT_EQ(ocr_latin_to_greek(mixed).size(), mixed.size());
}

// A card's series read in Latin look-alikes is written in Greek capitals (a
// small l beside a capital as the iota); a series with a letter of no Greek
// shape, small letters, or no series at all stays as read.
TEST(OcrTables, IdentitySeriesInGreekCapitals) {
  struct Case {
    const char* read;
    const char* listed;
  };
  const Case cases[] = {
      {"AK 482913", "ΑΚ 482913"},
      {"AZ519374", "ΑΖ519374"},
      {"A 447109", "Α 447109"},
      {"AΗ 128456", "ΑΗ 128456"},   // one letter Latin, one Greek
      {" XY 123456", " ΧΥ 123456"},  // the value's own blanks kept
      {"ΑΚ 904371", "ΑΚ 904371"},
      {"Al 817350", "ΑΙ 817350"},    // the iota read as a small l
      {"lA 817350", "ΙΑ 817350"},
      {"ΑlΚ 817350", "ΑΙΚ 817350"},  // beside Greek capitals
      {"al 817350", "al 817350"},    // no capital: small letters as read
      {"l 817350", "l 817350"},
      {"Ad 817350", "Ad 817350"},
      {"AD 123456", "AD 123456"},    // D has no Greek look-alike
      {"ak 482913", "ak 482913"},
      {"ABCD 123456", "ABCD 123456"},
      {"AK", "AK"},
      {"AK-ΑΒ", "AK-ΑΒ"},
      {"123456", "123456"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::to_utf8(greek_identity_series(u32(c.read))), c.listed) << c.read;
  }
}

TEST(OcrTables, LabelGatedPatternsRunInOrder) {
  const auto& table = LABEL_GATED_PATTERNS_BY_OPTION();
  ASSERT_EQ(table.size(), 11u);
  DetectionOptions options{.afm = false, .adt = false, .names = false, .address = true};
  std::vector<std::size_t> run;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (options.*(table[i].switch_on)) run.push_back(i + 1);
  }
  EXPECT_EQ(run, (std::vector<std::size_t>{6, 7, 8}));
  EXPECT_EQ(table[5].pattern, &ADDRESS_PATTERN());
  EXPECT_EQ(table[6].pattern, &RESIDENCE_PATTERN());
  EXPECT_EQ(table[7].pattern, &DIR_ADDRESS_PATTERN());
  const std::vector<std::string_view> names = {
      "afm",     "amka",    "adt",          "passport", "birth_date", "address",
      "address", "address", "company_name", "adt",      "card_number"};
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].option, names[i]);
  EXPECT_EQ(table[0].pattern->finding_type, FindingType::AFM);
  EXPECT_EQ(table[8].pattern->finding_type, FindingType::COMPANY_NAME);
  EXPECT_EQ(table[9].pattern, &ADT_NAMED_PATTERN());
  EXPECT_EQ(table[10].pattern, &CARD_PATTERN());
}

TEST(OcrTables, InkTableAndNameShape) {
  EXPECT_EQ(RENDER_INK_LUT[0], 255);
  EXPECT_EQ(RENDER_INK_LUT[252], 255);
  EXPECT_EQ(RENDER_INK_LUT[253], 0);
  EXPECT_EQ(RENDER_INK_LUT[255], 0);

  struct Case {
    const char* token;
    bool shaped;
  };
  const Case cases[] = {
      {"Maria", true},
      {"Παπαδόπουλος", true},
      {"Ελένη-Μαρία", true},
      {"Jean-Luc", true},
      {"O’Brien", false},  // one capital before the joiner
      {"Ab", true},
      {"A", false},
      {"maria", false},
      {"Ann3", false},
      {"Άννα", true},
      {"AbcdefghijklmnopqrstuvwxyzABCD", true},    // 30 letters
      {"AbcdefghijklmnopqrstuvwxyzABCDE", false},  // 31
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MIXED_NAME_SHAPE().fullmatch(u32(c.token)).has_value(), c.shaped) << c.token;
  }
  EXPECT_TRUE(GREEK_RANGE_START <= U'\u0386' && U'\u0386' <= GREEK_RANGE_END);
  EXPECT_FALSE(GREEK_RANGE_START <= U'\u1F00' && U'\u1F00' <= GREEK_RANGE_END);
}

// ---------------------------------------------------------------- lines and boxes

TEST(OcrLines, GroupingKeepsFirstSeenOrder) {
  const std::vector<OcrWord> words{W("a", 0, 0, 1, 1, {1, 1, 1}), W("b", 0, 9, 1, 1, {1, 1, 2}),
                                   W("c", 5, 0, 1, 1, {1, 1, 1}), W("d", 0, 0, 1, 1, {2, 1, 1})};
  const auto lines = group_words_by_line(words);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(texts(lines[0]), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(texts(lines[1]), (std::vector<std::string>{"b"}));
  EXPECT_EQ(texts(lines[2]), (std::vector<std::string>{"d"}));
  EXPECT_TRUE(group_words_by_line({}).empty());
}

TEST(OcrLines, TextAndOffsetsCountCodePoints) {
  const auto greek =
      line_text_with_offsets(std::vector<OcrWord>{W("ΑΦΜ", 0, 0, 1, 1), W("123", 0, 0, 1, 1)});
  EXPECT_EQ(greek.text, u32("ΑΦΜ 123"));
  EXPECT_EQ(greek.offsets, (std::vector<TextSpan>{{0, 3}, {4, 7}}));

  const auto with_empty = line_text_with_offsets(
      std::vector<OcrWord>{W("a", 0, 0, 1, 1), W("", 0, 0, 1, 1), W("b", 0, 0, 1, 1)});
  EXPECT_EQ(with_empty.text, U"a  b");
  EXPECT_EQ(with_empty.offsets, (std::vector<TextSpan>{{0, 1}, {2, 2}, {3, 4}}));

  const auto none = line_text_with_offsets({});
  EXPECT_TRUE(none.text.empty());
  EXPECT_TRUE(none.offsets.empty());
}

// Two words of one line 20 pixels tall stand a cell's edge apart, a tab in
// the line's text, where the blank between them is wider than one and a
// half word heights or a rule parts them; a word space, two lines' words
// and words out of their order on the line are a space. A tab is one code
// point, as a space: the offsets do not move.
TEST(OcrLines, ACellsEdgeIsATab) {
  struct Case {
    const char* name;
    double second_left;  // the first word spans 100 to 160
    bool ruled;
    LineKey second_key;
    char32_t blank;
  } cases[] = {
      {"a word space", 170, false, {1, 1, 1}, U' '},
      {"one and a half heights", 190, false, {1, 1, 1}, U' '},
      {"a column's gap", 191, false, {1, 1, 1}, U'\t'},
      {"a rule in a narrow blank", 164, true, {1, 1, 1}, U'\t'},
      {"words of two lines", 400, false, {1, 1, 2}, U' '},
      {"a rule between two lines' words", 164, true, {1, 1, 2}, U' '},
      {"the second word left of the first", 20, false, {1, 1, 1}, U' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OcrWord second = W("4412345", c.second_left, 100, 70, 20, c.second_key);
    second.edge_before = c.ruled;
    const std::vector<OcrWord> words{W("210", 100, 100, 60, 20), second};
    const LineText line = line_text_with_offsets(words);
    EXPECT_EQ(line.text, U"210" + std::u32string(1, c.blank) + U"4412345");
    EXPECT_EQ(line.offsets, (std::vector<TextSpan>{{0, 3}, {4, 11}}));
    EXPECT_EQ(word_separator(words[0], words[1]), c.blank);
  }
}

// A line of words 20 pixels tall, each `gaps[k]` pixels after the one
// before it (40 is wider than a cell's edge): on a justified line a phone's
// groups spread like its words read as one number; a table row keeps its
// cells apart.
TEST(OcrLines, SpreadPhoneGroupsOnAJustifiedLineAreOneNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::vector<double> gaps;
    bool ruled_before_fourth = false;  // a rule drawn before the fourth word
    std::u32string text;
  };
  const Case cases[] = {
      {"a justified line",
       {"Α.Μ.Κ.Α.", "14068807230,", "τηλ.", "697", "415", "2038", "και", "ηλεκτρονική"},
       {40, 40, 40, 40, 40, 40, 40},
       false,
       U"Α.Μ.Κ.Α.\t14068807230,\tτηλ.\t697 415 2038\tκαι\tηλεκτρονική"},
      {"the groups wider apart than the words",
       {"Α.Μ.Κ.Α.", "14068807230,", "τηλ.", "697", "415", "2038", "και", "ηλεκτρονική"},
       {40, 40, 40, 90, 90, 40, 40},
       false,
       U"Α.Μ.Κ.Α.\t14068807230,\tτηλ.\t697\t415\t2038\tκαι\tηλεκτρονική"},
      {"a table row of a label and figure cells",
       {"Τηλέφωνο", "697", "415", "2038"},
       {40, 40, 40},
       false,
       U"Τηλέφωνο\t697\t415\t2038"},
      {"a drawn rule between two groups",
       {"τηλ.", "και", "697", "415", "2038", "και", "πάλι"},
       {40, 40, 40, 40, 40, 40},
       true,
       U"τηλ.\tκαι\t697\t415 2038\tκαι\tπάλι"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.gaps.size() + 1, c.words.size());
    std::vector<OcrWord> words;
    double left = 0;
    for (std::size_t k = 0; k < c.words.size(); ++k) {
      const double width = 15.0 * static_cast<double>(u32(c.words[k]).size());
      words.push_back(W(c.words[k], left, 100, width, 20));
      if (k == 3) words.back().edge_before = c.ruled_before_fourth;
      left += width + (k < c.gaps.size() ? c.gaps[k] : 0);
    }
    const LineText line = line_text_with_offsets(words);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.offsets.size(), words.size());
  }
}

TEST(OcrLines, SpanOverlapIsStrict) {
  const std::vector<OcrWord> two{W("ΑΦΜ", 0, 0, 1, 1), W("123", 0, 0, 1, 1)};
  const std::vector<TextSpan> offsets{{0, 3}, {4, 7}};
  struct Case {
    std::ptrdiff_t start, end;
    std::vector<std::string> taken;
  };
  const Case cases[] = {
      {3, 4, {}},              // only the space
      {2, 5, {"ΑΦΜ", "123"}},  // both
      {0, 3, {"ΑΦΜ"}},         // ends where the second's space begins
      {1, 1, {"ΑΦΜ"}},         // empty span inside a word
      {3, 3, {}},              // empty span on a boundary
      {7, 9, {}},              // touching the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(texts(words_overlapping_span(two, offsets, c.start, c.end)), c.taken)
        << c.start << "," << c.end;
  }
  // An empty word at (2, 2) is taken by (1, 3) only.
  const std::vector<OcrWord> three{W("a", 0, 0, 1, 1), W("", 0, 0, 1, 1), W("b", 0, 0, 1, 1)};
  const std::vector<TextSpan> off3{{0, 1}, {2, 2}, {3, 4}};
  EXPECT_EQ(texts(words_overlapping_span(three, off3, 1, 3)), (std::vector<std::string>{""}));
  EXPECT_TRUE(words_overlapping_span(three, off3, 2, 3).empty());
  EXPECT_TRUE(words_overlapping_span(three, off3, 1, 2).empty());
  // Lists of unequal length: only the shorter length is examined.
  const std::vector<TextSpan> one_offset{{0, 3}};
  EXPECT_EQ(texts(words_overlapping_span(two, one_offset, 0, 7)),
            (std::vector<std::string>{"ΑΦΜ"}));
  EXPECT_EQ(texts(words_overlapping_span(std::vector<OcrWord>{two[0]}, offsets, 0, 7)),
            (std::vector<std::string>{"ΑΦΜ"}));
  EXPECT_TRUE(words_overlapping_span({}, offsets, 0, 7).empty());
}

TEST(OcrLines, UnionBox) {
  const std::vector<OcrWord> one{W("x", 100, 50, 40, 20)};
  EXPECT_EQ(union_box(one), (Box{95, 45, 145, 75}));
  EXPECT_EQ(union_box(one, 0), (Box{100, 50, 140, 70}));
  EXPECT_EQ(union_box(std::vector<OcrWord>{W("x", 2, 50, 4, 4)}).x0, -3);
  // Extremes come from different words.
  const std::vector<OcrWord> mixed{W("a", 10, 30, 5, 50), W("b", 40, 10, 30, 5)};
  EXPECT_EQ(union_box(mixed, 0), (Box{10, 10, 70, 80}));
  EXPECT_THROW(union_box({}), std::invalid_argument);
}

TEST(OcrLines, OrdinaryHeightIsTheLowerMedianOfTheWords) {
  const auto heights = [](std::initializer_list<double> hs) {
    std::vector<OcrWord> words;
    double left = 0;
    for (double h : hs) {
      words.push_back(W("w", left, 100, 30, h));
      left += 40;
    }
    return words;
  };
  struct Case {
    std::vector<OcrWord> words;
    double height;
  } cases[] = {
      {heights({21}), 21},
      {heights({20, 35}), 20},                  // one word boxed tall beside one ordinary
      {heights({35, 20}), 20},                  // in either order
      {heights({38, 22, 20, 21, 40, 23}), 22},  // street and e-mail run together
      {heights({12, 24, 24}), 24},              // a short word does not shrink the line
      {heights({40, 40, 20}), 40},              // a line of tall words stays tall
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ordinary_height(c.words), c.height) << c.words.size() << " words";
  }
  EXPECT_THROW(ordinary_height({}), std::invalid_argument);
}

// ---------------------------------------------------------------- words from the table

TEST(OcrTable, WordsFromEngineRows) {
  const std::vector<TsvRow> rows = {
      {1, 1, 0, 0, 0, 0, 0, 0, 1700, 2200, -1, ""},
      {4, 1, 1, 1, 1, 0, 10, 10, 500, 40, -1, ""},
      {5, 1, 1, 1, 1, 1, 10, 10, 90, 40, 91, "ΑΦΜ:"},
      {5, 1, 1, 1, 1, 2, 110, 10, 120, 40, 0, "   "},
      {5, 1, 1, 1, 1, 3, 250, 10, 120, 40, 0, " 1.234,56 "},
      {5, 1, 1, 1, 2, 1, 10, 60, 90, 40, 0, "ΙΒΑΝ"},
  };
  const auto words = words_from_table(rows);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], W("ΑΦΜ:", 10, 10, 90, 40, {1, 1, 1}));
  EXPECT_EQ(words[1], W("1.234,56", 250, 10, 120, 40, {1, 1, 1}));  // confidence 0 stays
  EXPECT_EQ(words[2].line_key, (LineKey{1, 1, 2}));
  EXPECT_FALSE(words[0].recovery.has_value());
}

TEST(OcrTable, WordsKeepTheBoxOfEachCharacterWhereTheSymbolsReadTheWord) {
  const auto row = [](std::string text, std::vector<TsvGlyph> glyphs) {
    TsvRow r{5, 1, 1, 1, 1, 1, 100, 10, 60, 20, 90, std::move(text)};
    r.glyphs = std::move(glyphs);
    return r;
  };
  const TsvGlyph a{Box{100, 10, 120, 30}, 1};
  const TsvGlyph b{Box{121, 10, 140, 30}, 1};
  const TsvGlyph comma{Box{145, 25, 150, 30}, 1};
  const TsvGlyph two_letters{Box{121, 10, 150, 30}, 2};
  struct Case {
    const char* what;
    TsvRow row;
    std::vector<Box> glyphs;
  };
  const std::vector<Case> cases = {
      {"one symbol a character", row("αβ,", {a, b, comma}), {a.box, b.box, comma.box}},
      {"a symbol of two characters",
       row("αβ,", {a, two_letters}),
       {a.box, two_letters.box, two_letters.box}},
      {"a character without a symbol", row("αβ,", {a, b}), {}},
      {"a symbol outside the word", row("αβ,", {a, b, TsvGlyph{Box{145, 25, 170, 30}, 1}}), {}},
      {"blanks around the text", row(" αβ, ", {a, b, comma}), {}},
      {"no symbols", row("αβ,", {}), {}},
  };
  for (const Case& c : cases) {
    const std::vector<TsvRow> rows = {c.row};
    const std::vector<OcrWord> words = words_from_table(rows);
    ASSERT_EQ(words.size(), 1u) << c.what;
    EXPECT_EQ(words[0].glyphs, c.glyphs) << c.what;
  }
}

// A polytonic letter that the engine reads for a plain one is the monotonic
// letter, one code point for one, so the symbols still box each character.
TEST(OcrTable, PolytonicLettersAreReadAsTheMonotonicOnes) {
  const std::pair<std::u32string, std::u32string> cases[] = {
      {U"Ἑρμού", U"Ερμού"},           // rough breathing on a capital
      {U"Ἡμερομηνία:", U"Ημερομηνία:"},
      {U"Ὡς ὁ", U"Ως ο"},               // capital and small letters
      {U"Ἕλλην ἄνθρωπος", U"Έλλην άνθρωπος"},  // breathing and accent: the tonos
      {U"ᾶ ῆ ᾳ", U"ά ή α"},             // circumflex, iota subscript
      {U"ΐ ὰ", U"ΐ ά"},                 // diaeresis kept, grave made the tonos
      {U"Σόλωνος 44 ῾ ᾽ Ab", U"Σόλωνος 44 ῾ ᾽ Ab"},  // monotonic text, lone marks, Latin
  };
  for (const auto& [read, expected] : cases) {
    EXPECT_EQ(ocr_monotonic_greek(read), expected) << text::to_utf8(read);
  }
  TsvRow row{5, 1, 1, 1, 1, 1, 100, 10, 100, 20, 90, "Ἑρμού"};
  for (int i = 0; i < 5; ++i) {
    const double x = 100 + 20.0 * i;
    row.glyphs.push_back(TsvGlyph{Box{x, 10, x + 19, 30}, 1});
  }
  const std::vector<TsvRow> rows = {row};
  const std::vector<OcrWord> words = words_from_table(rows);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].text, "Ερμού");
  EXPECT_EQ(words[0].glyphs.size(), 5u);
}

// A spacing accent or breathing that the engine reads at a word's edge for a
// speck or a cell's rule, and a combining mark before the first letter, are
// no part of the word; a mark inside it or after its letter is.
TEST(OcrTable, StrayGreekMarksAtAWordsEdgesAreLeftOut) {
  const std::pair<std::u32string, std::u32string> cases[] = {
      {U"\u1FBF\u039C\u0391\u039D\u03A9", U"\u039C\u0391\u039D\u03A9"},  // psili before
      {U"\u1FFE\u0384\u0396\u03B5\u03C1", U"\u0396\u03B5\u03C1"},         // dasia, tonos
      {U"\u0392\u03B1\u03C3\u1FFE", U"\u0392\u03B1\u03C3"},                // dasia after
      {U"\u0391\u0384", U"\u0391\u0384"},  // a numeral's keraia stays (tonos or oxia)
      {U"\u0399\u0393\u1FFD", U"\u0399\u0393\u1FFD"},
      {U"\u0301\u0313\u0391\u03BD", U"\u0391\u03BD"},  // combining marks before any letter
      {U"\u1FC0\u0391\u03BD\u1FEF", U"\u0391\u03BD"},  // perispomeni and varia, both ends
      {U"\u0391\u1FBF\u03BD", U"\u0391\u1FBF\u03BD"},  // a mark inside stays
      {U"\u0391\u0301", U"\u0391\u0301"},                // a combining mark on its letter
      {U"\u1FBF", U"\u1FBF"},                              // marks only
      {U"\u0384\u1FFE", U"\u0384\u1FFE"},
      {U"'\u0391\u03BD", U"'\u0391\u03BD"},              // an apostrophe is no such mark
      {U"12,50", U"12,50"},
      {U"", U""},
  };
  for (const auto& [read, expected] : cases) {
    EXPECT_EQ(std::u32string(without_edge_greek_marks(read)), expected) << text::to_utf8(read);
  }
  // The page's words: the marks left out, each kept character boxed by its
  // own symbol.
  TsvRow row{5,  1,  1,   1,  1, 1, 100, 10, 100, 20, 90,
             text::to_utf8(U"\u1FBF\u039C\u0391\u039D\u0391\u1FBF")};
  for (int i = 0; i < 6; ++i) {
    const double x = 100 + 16.0 * i;
    row.glyphs.push_back(TsvGlyph{Box{x, 10, x + 15, 30}, 1});
  }
  TsvRow lone = row;
  lone.left = 300;
  lone.text = text::to_utf8(U"\u1FBF");
  lone.glyphs = {TsvGlyph{Box{300, 10, 305, 30}, 1}};
  TsvRow spaced = row;
  spaced.text = " " + row.text;
  const std::vector<TsvRow> rows = {row, lone, spaced};
  const std::vector<OcrWord> words = words_from_table(rows);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].text, text::to_utf8(U"\u039C\u0391\u039D\u0391"));
  EXPECT_EQ(words[0].left, 100);
  EXPECT_EQ(words[0].width, 100);
  ASSERT_EQ(words[0].glyphs.size(), 4u);
  EXPECT_EQ(words[0].glyphs.front(), (Box{116, 10, 131, 30}));
  EXPECT_EQ(words[0].glyphs.back(), (Box{164, 10, 179, 30}));
  EXPECT_EQ(words[1].text, text::to_utf8(U"\u1FBF"));
  EXPECT_EQ(words[2].text, words[0].text);
  EXPECT_TRUE(words[2].glyphs.empty());
}

// ---------------------------------------------------------------- value boxes

// A word of `text` whose characters stand side by side, 10 px wide each
// from x = `left`, rows 100 to 120; signs that sit low (, .) from row 115.
OcrWord glyph_word(const std::string& text, double left, bool with_glyphs = true) {
  const std::u32string chars = text::to_u32(text);
  OcrWord w = W(text, left, 100, 10.0 * static_cast<double>(chars.size()), 20);
  if (!with_glyphs) return w;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const double x = left + 10.0 * static_cast<double>(i);
    const bool low = chars[i] == U',' || chars[i] == U'.';
    w.glyphs.push_back(Box{x + 1, low ? 115.0 : 100.0, x + 9, 120});
  }
  return w;
}

OcrFinding value_over(const std::string& value, const std::vector<OcrWord>& words) {
  Box box{words.front().left, 100, words.back().left + words.back().width, 120};
  box = Box{box.x0 - DEFAULT_PAD, box.y0 - DEFAULT_PAD, box.x1 + DEFAULT_PAD, box.y1 + DEFAULT_PAD};
  OcrFinding f{Finding(FindingType::NAME, value, 0, "regex"), box, {box}, {}, {}, {}, false};
  f.content_box_parts = {Box{box.x0 + DEFAULT_PAD, 100, box.x1 - DEFAULT_PAD, 120}};
  return f;
}

TEST(ValueBoxes, APartHoldsTheValuesCharactersAndNotTheSignsAroundIt) {
  struct Case {
    const char* what;
    std::string value;
    std::vector<OcrWord> words;
    double x0, x1;  // the part's sides after, the pad kept where nothing was left out
  };
  const double P = DEFAULT_PAD;
  const std::vector<Case> cases = {
      {"a comma after the value", "Ηλία", {glyph_word("Ηλία,", 200)}, 200 - P, 239},
      {"a full stop after an address",
       "85.74.158.204",
       {glyph_word("85.74.158.204.", 200)},
       200 - P,
       329},
      {"a bracket before an amount", "6.222,38", {glyph_word("(6.222,38", 200)}, 211, 290 + P},
      {"signs at both ends", "6.222,38", {glyph_word("(6.222,38),", 200)}, 211, 289},
      {"two words, the comma after the last",
       "Κορίνθου 153",
       {glyph_word("Κορίνθου", 200), glyph_word("153,", 290)},
       200 - P,
       319},
      {"a number that a longer figure begins",
       "διεύθυνση 85",
       {glyph_word("διεύθυνση", 200), glyph_word("85.74.158.204.", 300)},
       200 - P,
       319},
      {"a value inside one word", "158", {glyph_word("85.74.158.204.", 200)}, 261, 289},
      {"a comma between the words stays",
       "Πειραιά, Σταδίου",
       {glyph_word("Πειραιά,", 200), glyph_word("Σταδίου", 290)},
       200 - P,
       360 + P},
      {"a value that ends with the sign", "Α.Ε.", {glyph_word("Α.Ε.", 200)}, 200 - P, 240 + P},
      {"a sign the value begins with", "+30", {glyph_word("+30,", 200)}, 200 - P, 229},
      {"a word without symbol boxes", "Ηλία", {glyph_word("Ηλία,", 200, false)}, 200 - P, 250 + P},
      {"a word of signs alone", "Ηλία", {glyph_word("...", 200)}, 200 - P, 230 + P},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OcrFinding found = value_over(c.value, c.words);
    const OcrFinding narrowed = narrowed_to_value(found, c.words);
    ASSERT_EQ(narrowed.box_parts.size(), 1u);
    EXPECT_EQ(narrowed.box_parts[0], (Box{c.x0, 100 - P, c.x1, 120 + P}));
    EXPECT_EQ(narrowed.box, narrowed.box_parts[0]);
    // The content row, the words without their margin, is narrowed alike.
    const double cx0 = c.x0 == 200 - P ? 200 : c.x0;
    const double cx1 = narrowed.box_parts[0].x1 == found.box.x1 ? found.box.x1 - P : c.x1;
    EXPECT_EQ(narrowed.content_box_parts, (std::vector<Box>{Box{cx0, 100, cx1, 120}}));
    EXPECT_EQ(narrowed.finding, found.finding);
  }
}

TEST(ValueBoxes, ASymbolBoxedWithTheSignBesideItEndsWhereTheSignBegins) {
  // "42," whose "2" the engine boxes down into the comma's tail.
  OcrWord w = W("42,", 200, 100, 37, 24);
  w.glyphs = {Box{200, 100, 214, 120}, Box{210, 100, 222, 124}, Box{216, 100, 237, 124}};
  OcrFinding f{Finding(FindingType::ADDRESS, "42", 0, "regex"),
               Box{195, 95, 242, 129},
               {},
               {},
               {},
               {},
               false};
  f.content_box_parts = {Box{200, 100, 237, 124}};
  const OcrFinding narrowed = narrowed_to_value(f, std::vector<OcrWord>{w});
  // The part ends where the comma begins, and above its tail.
  EXPECT_EQ(narrowed.box, (Box{195, 95, 216, 120}));
  EXPECT_EQ(narrowed.content_box_parts, (std::vector<Box>{Box{200, 100, 216, 120}}));
}

TEST(ValueBoxes, OnlyTheWordsInsideAPartNarrowIt) {
  // The comma's word stands outside the part: nothing of the part changes.
  const std::vector<OcrWord> words = {glyph_word("Ηλία,", 200)};
  OcrFinding far = value_over("Ηλία", words);
  far.box_parts = {Box{400, 95, 460, 125}};
  far.box = far.box_parts[0];
  far.content_box_parts.clear();
  EXPECT_EQ(narrowed_to_value(far, words), far);
  // A finding without parts has its box narrowed.
  OcrFinding whole = value_over("Ηλία", words);
  whole.box_parts.clear();
  EXPECT_EQ(narrowed_to_value(whole, words).box, (Box{200 - DEFAULT_PAD, 95, 239, 125}));
}

// ---------------------------------------------------------------- rendered ink

Image white(int w, int h) { return Image(w, h, Image::Format::Rgb, 255); }

OcrFinding finding_with(Box box, std::vector<Box> parts = {}) {
  OcrFinding f{
      Finding(FindingType::AFM, "x", 0, "regex"), box, std::move(parts), {}, {}, {}, false};
  f.rendered_content_box_parts = {Box{1, 1, 2, 2}};  // an earlier measurement
  return f;
}

TEST(RenderedContent, MeasuresInkPerPart) {
  Image img = white(1000, 100);
  img.at(12, 21, 0) = 0;  // one ink pixel, red channel only
  const auto one = with_rendered_content(finding_with({10, 20, 14, 22}), img);
  EXPECT_EQ(one.rendered_content_box_parts, (std::vector<Box>{{12, 21, 13, 22}}));

  // A pixel (252, 255, 255) is ink; (253, 253, 253) is not.
  Image faint = white(50, 50);
  faint.at(5, 5, 0) = 252;
  for (int c = 0; c < 3; ++c) faint.at(8, 8, c) = 253;
  EXPECT_EQ(with_rendered_content(finding_with({0, 0, 10, 10}), faint).rendered_content_box_parts,
            (std::vector<Box>{{5, 5, 6, 6}}));
  for (int c = 0; c < 3; ++c) faint.at(5, 5, c) = 255;
  EXPECT_TRUE(with_rendered_content(finding_with({0, 0, 10, 10}), faint)
                  .rendered_content_box_parts.empty());

  // A pale background is ink everywhere: the whole part, far edges exclusive.
  const Image pale(40, 40, Image::Format::Rgb, 250);
  EXPECT_EQ(with_rendered_content(finding_with({3, 4, 9, 12}), pale).rendered_content_box_parts,
            (std::vector<Box>{{3, 4, 10, 13}}));
  // A grey render works the same.
  const Image grey_pale(40, 40, Image::Format::Grey, 250);
  EXPECT_EQ(
      with_rendered_content(finding_with({3, 4, 9, 12}), grey_pale).rendered_content_box_parts,
      (std::vector<Box>{{3, 4, 10, 13}}));
}

TEST(RenderedContent, BoundsAndEmptyParts) {
  const Image pale(1000, 100, Image::Format::Rgb, 0);
  struct Case {
    Box part;
    bool measured;
  };
  const Case cases[] = {
      {{0, 0, 999, 99}, true},  {{0, 0, 1000, 50}, false},  // far column outside
      {{0, 0, 50, 100}, false},                             // far row outside
      {{-1, 0, 50, 50}, false}, {{5, 0, 5, 50}, false},     // one column wide
      {{5, 7, 50, 7}, false},
  };
  for (const auto& c : cases) {
    const auto r = with_rendered_content(finding_with(c.part), pale);
    EXPECT_EQ(r.rendered_content_box_parts.size(), c.measured ? 1u : 0u)
        << c.part.x0 << "," << c.part.y0 << "," << c.part.x1 << "," << c.part.y1;
  }

  // Three parts whose second holds no ink: nothing is kept.
  Image img = white(100, 100);
  img.at(5, 5, 1) = 0;
  img.at(85, 85, 2) = 0;
  const auto three = with_rendered_content(
      finding_with({0, 0, 99, 99}, {{0, 0, 10, 10}, {40, 40, 50, 50}, {80, 80, 90, 90}}), img);
  EXPECT_TRUE(three.rendered_content_box_parts.empty());
  const auto two =
      with_rendered_content(finding_with({0, 0, 99, 99}, {{0, 0, 10, 10}, {80, 80, 90, 90}}), img);
  EXPECT_EQ(two.rendered_content_box_parts, (std::vector<Box>{{5, 5, 6, 6}, {85, 85, 86, 86}}));
  EXPECT_EQ(two.box_parts.size(), 2u);  // every other field unchanged
}

// ---------------------------------------------------------------- page render

TEST(PageRender, OwnsItsPixelsAndStopsBeforeTheLock) {
  fixtures::TempDir dir;
  Image image;
  {
    const auto doc = pdf::Document::open(fixtures::greek_native_pdf(dir / "g.pdf"));
    const pdf::Page page = doc.load_page(0);
    image = render_page_to_image(page);
    EXPECT_EQ(render_page_to_image(page, 72).width(), 596);  // ceil(595.276)

    // A cancelled run stops before it asks for the engine lock: it does not
    // wait for another holder.
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&] {
      std::lock_guard lock(ENGINE_LOCK());
      held.set_value();
      release.get_future().wait();
    });
    held.get_future().wait();
    {
      CancelEvent cancel;
      cancel.set();
      const analysis_control_detail::SlotBinding bound(&cancel);
      EXPECT_THROW(render_page_to_image(page), AnalysisCancelled);
    }
    release.set_value();
    holder.join();
  }
  // The document is closed; the image is intact.
  EXPECT_EQ(image.width(), 1654);  // ceil(595.276 x 200 / 72)
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) dark += image.at(x, y, 0) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 1000);
}

}  // namespace
}  // namespace quorvel
