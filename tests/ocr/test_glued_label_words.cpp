#include "ocr/glued_label_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"  // the packaged lexicons

namespace quorvel {
namespace {

using text::to_u32;

struct Join {
  const char* word;
  const char* before;  // the words before and after it on its line
  const char* after;
  const char* label;  // the text before the join
};

// Words the engine read with a label and its value run together.
const Join kJoined[] = {
    {"Α.Φ.Μ.158309261", "", "", "Α.Φ.Μ."},
    {"A.®.M.158309261", "", "", "A.®.M."},  // a letter misread as a symbol
    {"Τ.Κ.262", "", "", "Τ.Κ."},
    {"Τηλ.2310", "", "", "Τηλ."},
    {"ΑΦΜ:Ο99870528", "", "", "ΑΦΜ:"},  // "0" read as the letter
    {"Συνδρομητής:ΣΤΑΥΡΟΥΛΑ", "", "", "Συνδρομητής:"},
    {"Τηλέφωνο2θ610", "", "", "Τηλέφωνο"},
    {"σύνδεσης27210", "Αρ.", "", "σύνδεσης"},
    {"ΠελάτηςΕυαγγελία", "", "", "Πελάτης"},
    {"ΔιεύθυνσηξΕρμού", "", "", "Διεύθυνσηξ"},  // a stray letter after the label
    {"CustomerMaria", "", "", "Customer"},     // a Latin label the lexicon knows
    {"Κινητόθθάς", "", "812", "Κινητό"},       // "6945" read as letters
    {"Κινητόθθ77", "", "045", "Κινητό"},
    {"Ά14/10/2025", "14/10/2025", "ΜΕΤΑΦΟΡΑ", "Ά"},  // a cell's rule read as a letter
    {"|14.11.2025", "", "", "|"},
};

TEST(GluedValueStart, CutsAtTheJoinOfLabelAndValue) {
  for (const Join& j : kJoined) {
    const std::optional<std::size_t> cut = glued_value_start(to_u32(j.word), to_u32(j.before), to_u32(j.after));
    ASSERT_TRUE(cut.has_value()) << j.word;
    EXPECT_EQ(*cut, to_u32(j.label).size()) << j.word;
  }
}

// Words of one piece that look like a join and are none.
const char* const kWhole[] = {
    "12:30",          // a time
    "1.250,00",       // an amount
    "612kWh",         // a unit after figures
    "ν.4172/2013",    // one letter's abbreviation before a number
    "PayPal",         // a Latin word of mixed case
    "McDonald",       //
    "m2",             // too short a word before the digits
    "Κινητότητα",     // a label's letters inside a longer word
    "Τηλέφωνο2",      // one figure only
    "Τηλέφωνο",       // a label alone
    "GR390140",       // capitals before digits
    "Ε9",             //
    "https://x.gr",   // a colon before no capital or digit
    "Δημητρακοπούλου.",
    "ΑΑ:",            // nothing after the colon
    "Ά14/10/202",     // no whole date after the letter
    "ΆΒ14/10/2025",   // more than one letter
    "Ά14/10-2025",    // parted by two signs
};

TEST(GluedValueStart, LeavesWordsOfOnePieceWhole) {
  for (const char* w : kWhole) EXPECT_FALSE(glued_value_start(to_u32(w)).has_value()) << w;
  // Letters after a label of figures are its value's only before figures.
  EXPECT_FALSE(glued_value_start(U"Κινητόθθάς", U"", U"Μαρία").has_value());
  EXPECT_FALSE(glued_value_start(U"Κινητότητα", U"", U"5G").has_value());
  EXPECT_FALSE(glued_value_start(U"Πελάτηςθθ", U"", U"812").has_value());  // not of figures
  // An abbreviation's letters are the label only with its full stop
  // ("Τηλεφ."): the word is cut where its figures begin.
  EXPECT_EQ(glued_value_start(U"Τηλέφωνο2θ610", U"", U"348127"), 8u);
}

OcrWord glyph_word(const std::string& text, double left, double step, LineKey key = {1, 1, 1}) {
  OcrWord w{text, left, 100, 0, 30, key, std::nullopt};
  const std::size_t n = to_u32(text).size();
  for (std::size_t i = 0; i < n; ++i) {
    const double x = left + step * static_cast<double>(i);
    // Symbols a little narrower than their step, and lower than the word.
    w.glyphs.push_back(Box{x, 104, x + step - 2, 126});
  }
  w.width = step * static_cast<double>(n);
  return w;
}

TEST(SplitGluedLabelWords, EachPartTakesTheBoxOfItsSymbols) {
  const OcrWord before = glyph_word("Λεωφ.", 10, 10);
  const OcrWord glued = glyph_word("Α.Φ.Μ.158309261", 200, 10);  // 15 symbols
  const OcrWord after = glyph_word("Πάτρα", 400, 10);
  const std::vector<OcrWord> in{before, glued, after};
  const std::vector<OcrWord> out = split_glued_label_words(in);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], before);
  EXPECT_EQ(out[3], after);
  const OcrWord& label = out[1];
  const OcrWord& value = out[2];
  EXPECT_EQ(label.text, "Α.Φ.Μ.");
  EXPECT_EQ(value.text, "158309261");
  // Across: the span of each part's own symbols; up and down: the word's.
  EXPECT_DOUBLE_EQ(label.left, 200);
  EXPECT_DOUBLE_EQ(label.left + label.width, 200 + 5 * 10 + 8);
  EXPECT_DOUBLE_EQ(value.left, 260);
  EXPECT_DOUBLE_EQ(value.left + value.width, 200 + 14 * 10 + 8);
  for (const OcrWord* part : {&label, &value}) {
    EXPECT_DOUBLE_EQ(part->top, 100);
    EXPECT_DOUBLE_EQ(part->height, 30);
    EXPECT_EQ(part->line_key, glued.line_key);
  }
  ASSERT_EQ(label.glyphs.size(), 6u);
  ASSERT_EQ(value.glyphs.size(), 9u);
  EXPECT_EQ(value.glyphs.front(), glued.glyphs[6]);
}

TEST(SplitGluedLabelWords, WithoutSymbolBoxesTheWidthIsSharedByCodePoints) {
  OcrWord glued{"ΑΦΜ:099870528", 100, 50, 130, 20, {2, 1, 1}, std::nullopt};  // 13 code points
  const std::vector<OcrWord> out = split_glued_label_words(std::vector<OcrWord>{glued});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].text, "ΑΦΜ:");
  EXPECT_DOUBLE_EQ(out[0].left, 100);
  EXPECT_DOUBLE_EQ(out[0].width, 40);
  EXPECT_EQ(out[1].text, "099870528");
  EXPECT_DOUBLE_EQ(out[1].left, 140);
  EXPECT_DOUBLE_EQ(out[1].width, 90);
  EXPECT_TRUE(out[1].glyphs.empty());
}

TEST(SplitGluedLabelWords, ALabelOfTwoWordsIsReadWithTheWordBeforeOnItsLine) {
  // "Αρ. Παροχής" is a label; its second word glued to a capitalised word
  // is cut as the end of that label, and stays whole on a line of its own.
  const OcrWord ar = glyph_word("Αρ.", 10, 10, {1, 1, 1});
  const OcrWord glued = glyph_word("ΠαροχήςABC", 60, 10, {1, 1, 1});
  const OcrWord other_line_glued = glyph_word("ΠαροχήςABC", 60, 10, {1, 1, 2});
  const std::vector<OcrWord> out = split_glued_label_words(std::vector<OcrWord>{ar, glued});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].text, "Παροχής");
  EXPECT_EQ(out[2].text, "ABC");
  const std::vector<OcrWord> apart =
      split_glued_label_words(std::vector<OcrWord>{ar, other_line_glued});
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_EQ(apart[1].text, "ΠαροχήςABC");
}

// The paint of a value read off a glued word takes in its label, as the
// word was printed whole; a box that starts further inside the value part,
// or on another line, is left alone.
TEST(CoverGluedLabels, ABoxThatBeginsOnTheValuePartTakesInItsLabel) {
  const OcrWord glued = glyph_word("Α.Φ.Μ.158309261", 200, 10);  // label 200-258, value 260-348
  const OcrWord plain = glyph_word("Πάτρα", 400, 10);
  const std::vector<OcrWord> words =
      split_glued_label_words(std::vector<OcrWord>{glued, plain});
  ASSERT_EQ(words.size(), 3u);
  ASSERT_FALSE(words[0].glued_label);
  ASSERT_TRUE(words[1].glued_label);
  EXPECT_FALSE(words[2].glued_label);
  struct Case {
    const char* what;
    Box box;
    double left;  // the box's left after the call
  } cases[] = {
      {"the value's padded box", {257, 98, 351, 132}, 197},
      {"the value narrowed to its symbols", {260, 104, 348, 126}, 200},
      {"a piece further inside the value", {300, 98, 351, 132}, 300},
      {"already over the label", {198, 98, 351, 132}, 198},
      {"another line", {257, 300, 351, 330}, 257},
      {"the word without a label", {398, 98, 452, 132}, 398},
  };
  for (const Case& c : cases) {
    std::vector<OcrFinding> found{
        OcrFinding{Finding(FindingType::AFM, "158309261", 0, "regex"), c.box, {}, {}, {}, {}, false}};
    cover_glued_labels(found, words);
    EXPECT_DOUBLE_EQ(found[0].box.x0, c.left) << c.what;
    EXPECT_DOUBLE_EQ(found[0].box.x1, c.box.x1) << c.what;
  }
  // Rows: only the row that begins on the value part widens, and the
  // envelope follows it; the content rows stay the value's own.
  OcrFinding two_rows{Finding(FindingType::NAME, "ΑΝΝΑ ΠΑΠΑ", 0, "regex"),
                      Box{257, 98, 351, 182},
                      {Box{257, 98, 351, 132}, Box{270, 148, 330, 182}},
                      {Box{260, 100, 348, 130}},
                      {},
                      {},
                      false};
  std::vector<OcrFinding> found{two_rows};
  cover_glued_labels(found, words);
  EXPECT_DOUBLE_EQ(found[0].box_parts[0].x0, 197);
  EXPECT_EQ(found[0].box_parts[1], two_rows.box_parts[1]);
  EXPECT_DOUBLE_EQ(found[0].box.x0, 197);
  EXPECT_EQ(found[0].content_box_parts, two_rows.content_box_parts);
}

TEST(LeaderReadAsLetters, RowsOfDotsReadAsLettersAreLeaders) {
  for (const char32_t* leader :
       {U".......ιιιιιιινινινωιωνκωωνωνωωωωωωνων", U"ceeeeseeseeseseeres", U"ικνιωωνωωνων",
        U"«o.eeesesseseeseeeteeeteesteeeeeeee", U".....ιιιιιι"}) {
    EXPECT_TRUE(leader_read_as_letters(leader)) << text::to_utf8(leader);
  }
  for (const char32_t* word : {U"οικονομικών", U"sentences", U"retention", U"εννέα", U"........",
                               U"ιιιιιι", U"Δικαιούχος"}) {
    EXPECT_FALSE(leader_read_as_letters(word)) << text::to_utf8(word);
  }
}

TEST(WithLeadersAsDots, LeadersAndThePiecesBetweenThemBecomeFullStops) {
  const auto w = [](const char* t, double left, LineKey key = {1, 1, 1}) {
    return OcrWord{t, left, 10, 20, 10, key, std::nullopt};
  };
  const std::vector<OcrWord> out = with_leaders_as_dots(
      {w("Δικαιούχος", 0), w(".....ιιιιιι", 30), w("ιν", 60), w("ικνιωωνωωνων", 90),
       w("ΚΩΝΣΤΑΝΤΙΝΑ", 120), w("ιν", 150), w("ικνιωωνωωνων", 180, {1, 1, 2})});
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0].text, "Δικαιούχος");
  EXPECT_EQ(out[1].text, "...........");
  EXPECT_EQ(out[2].text, "..");  // between two leaders of its line
  EXPECT_EQ(out[3].text, "............");
  EXPECT_EQ(out[4].text, "ΚΩΝΣΤΑΝΤΙΝΑ");
  EXPECT_EQ(out[5].text, "ιν");  // the leader after it is on another line
  EXPECT_EQ(out[6].text, "............");
  EXPECT_DOUBLE_EQ(out[1].left, 30);
}

}  // namespace
}  // namespace quorvel
