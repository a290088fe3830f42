/*
 * Checks how OCR words turn into NAME findings along two routes: matching a word against known
 * name keys, and mapping the character spans of an English recogniser back onto words. The
 * recogniser route joins the words into one text, keeps each word's offsets, and turns an entity
 * span into the words it overlaps. A fake recogniser with fixed spans stands in for a real model,
 * so expected words follow from offsets alone. Both routes read lexicons, so their fixtures set
 * the process-wide resource directory before each test and clear it afterwards, and the recogniser
 * fixture also removes its fake.
 */
#include "names/pdf_ocr_pipeline_names.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "names/en_ner_detect.h"
#include "names/first_name_detect.h"

namespace quorvel {
namespace {

using text::u32;

// The defaults put words on one shared line key, so a test names a line only when line breaks
// matter. Left and top are the corner, so the right edge is left plus width.
OcrWord word(std::string text, double left, double top, double width = 50, double height = 20,
             LineKey line = {1, 1, 1}) {
  return OcrWord{std::move(text), left, top, width, height, line, std::nullopt};
}

// ---------------------------------------------------------------- strip sets

TEST(OcrNameStripSets, EachSetHoldsExactlyItsCharacters) {
  // The literal below holds twelve distinct characters. A size of 12 together with twelve
  // successful lookups leaves no room for an extra or a repeated character.
  EXPECT_EQ(OCR_NAME_EDGE_CHARS.size(), 12u);
  for (char32_t c : std::u32string_view(U".,;:!?\"\u00AB\u00BB() ")) {
    EXPECT_NE(OCR_NAME_EDGE_CHARS.find(c), std::u32string_view::npos) << int(c);
  }
  EXPECT_EQ(MIXED_LINK_TRAILING_PUNCTUATION, U",.;:!?");
  // Every printable ASCII character that is neither a letter nor a digit.
  std::u32string expected;
  for (char32_t c = 32; c < 127; ++c) {
    if (!text::is_alnum(c)) expected.push_back(c);
  }
  // There are 95 printable ASCII characters including the space, and 62 are letters or digits,
  // which leaves 33. The size check matters because the lookups alone would not notice an added
  // character.
  EXPECT_EQ(std::u32string(NER_WORD_EDGE_CHARS).size(), 33u);
  for (char32_t c : expected) EXPECT_NE(NER_WORD_EDGE_CHARS.find(c), std::u32string_view::npos);
}

// ---------------------------------------------------------------- script tests

TEST(OcrNameScripts, GreekAndLatinCharacters) {
  struct Case {
    std::u32string text;
    bool greek;
    bool latin;
  };
  // The Greek test goes by one code point range, U+0370 to U+03FF, so punctuation and Coptic
  // letters inside it count while Greek Extended does not. The Latin test takes ASCII letters
  // alone. The two are independent: a text can be both, as the last row shows, or neither.
  const std::vector<Case> cases = {
      {U"", false, false},
      {U"\u0370", true, false},               // the first code point of the block
      {U"\u03FF", true, false},               // the last
      {U"\u037E", true, false},               // Greek question mark
      {U"\u0387", true, false},               // ano teleia
      {U"\u03E2\u03EF", true, false},         // Coptic letters of the block
      {U"\u1F00", false, false},              // Greek Extended
      {U"\u00B5", false, false},              // micro sign
      {U"\u0301", false, false},              // lone combining accent
      {U"\u00C0\u00E9\u00FF", false, false},  // accented Latin
      {U"\uFF21\uFF41", false, false},        // fullwidth letters
      {U"0123456789", false, false},
      {U"[`", false, false},  // between Z and a
      {U"@", false, false},   // before A
      {U"{", false, false},   // after z
      {U"A", false, true},
      {U"z", false, true},
      {U"\u03B1b", true, true},  // Greek then ASCII
  };
  for (const Case& c : cases) {
    EXPECT_EQ(has_greek_char(c.text), c.greek) << text::to_utf8(c.text);
    EXPECT_EQ(has_latin_char(c.text), c.latin) << text::to_utf8(c.text);
  }
}

// ---------------------------------------------------------------- name targets

class OcrNameTarget : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

// An exact target match is tried with its own vetoes. The visual route needs an explicit index and
// a word that mixes Greek with Latin look-alikes, and it marks its finding with a context. Each
// refused row should fail for the one reason it names.
TEST_F(OcrNameTarget, RoutesAndVetoes) {
  const NameTargets targets = build_targets(std::vector<std::string>{"Παπαδόπουλος"});
  // These keys are written by hand in folded form, so "Court" and "Email" reach the blocklist
  // checks after matching. "Court" passes and "Email" does not, which shows that the exact route
  // does not apply EN_BLOCKLIST to a matched word.
  const NameTargets english = {U"court", U"email"};
  const NameTargets empty;
  const ExplicitOcrNameTargets index(
      build_targets(std::vector<std::string>{"Κωνσταντίνου", "Αίτηση", "ΒΑΝΚ"}));
  // These two preconditions keep the visual refusals meaningful. "BANK" is not stopped by
  // word_blocklisted, so its refusal must come from another check, while "αιτηση" is stopped by
  // it. If the lexicons change, the test halts here instead of passing for the wrong reason.
  ASSERT_FALSE(word_blocklisted(std::string_view("BANK")));
  ASSERT_TRUE(word_blocklisted(std::string_view("αιτηση")));
  struct Case {
    const char* what;
    std::string text;
    const NameTargets* targets;
    OcrNameTargetOptions options;
    bool admitted;
    // Stays empty for the exact route. Rows admitted through the index must name the confusable
    // context, so the route taken is checked as well as the admission.
    std::optional<std::string> context = std::nullopt;
  };
  // Sets the index alone and leaves the source at its default. The rows with another source show
  // that the index is then ignored.
  const OcrNameTargetOptions visual{.explicit_ocr_targets = &index};
  const std::vector<Case> cases = {
      {"exact", "Παπαδόπουλος", &targets, {}, true},
      {"exact, comma kept", "Παπαδόπουλος,", &targets, {}, true},
      {"exact, other case form", "ΠΑΠΑΔΟΠΟΥΛΟΥ", &targets, {}, true},
      {"exact, in EN_BLOCKLIST", "Court", &english, {}, true},
      {"exact, blocklisted text", "Email", &english, {}, false},
      {"exact wins over the index", "Παπαδόπουλος", &targets, visual, true},
      {"no targets", "Παπαδόπουλος", nullptr, {}, false},
      {"accents kept", "Παπαδόπουλος", &targets, {.preserve_accents = true}, false},
      {"visual, no targets", "K\u03c9\u03bd\u03c3\u03c4\u03b1\u03bd\u03c4\u03af\u03bd\u03bf\u03c5",
       nullptr, visual, true, std::string(OCR_VISUAL_CONFUSABLE_CONTEXT)},
      {"visual, empty targets", "Kωνσταντίνου", &empty, visual, true,
       std::string(OCR_VISUAL_CONFUSABLE_CONTEXT)},
      {"visual ignores targets", "Kωνσταντίνου", &targets, visual, true,
       std::string(OCR_VISUAL_CONFUSABLE_CONTEXT)},
      {"visual, replay source",
       "Kωνσταντίνου",
       nullptr,
       {.source = finding_source::name_evidence_replay, .explicit_ocr_targets = &index},
       false},
      {"visual, other source",
       "Kωνσταντίνου",
       nullptr,
       {.source = finding_source::ner, .explicit_ocr_targets = &index},
       false},
      {"visual, no index", "Kωνσταντίνου", nullptr, {}, false},
      {"visual, target blocklisted", "Aίτηση", nullptr, visual, false},
      {"visual, word in EN_BLOCKLIST", "BANK", nullptr, visual, false},
      {"visual, all Greek", "Κωνσταντίνου", nullptr, visual, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<OcrFinding> got =
        ocr_name_target(word(c.text, 100, 200), c.targets, 3, c.options);
    ASSERT_EQ(got.has_value(), c.admitted);
    // A refused word has no finding to inspect, and reading it would dereference an empty
    // optional.
    if (!got) continue;
    const Finding& f = got->finding;
    EXPECT_EQ(f.type, FindingType::NAME);
    EXPECT_EQ(f.text, c.text);
    EXPECT_EQ(f.page_number, 3);
    EXPECT_EQ(f.source, c.options.source);
    EXPECT_EQ(f.association_context, c.context);
    // HIGH holds for the rows here because none of the admitted ones uses the replay source, which
    // lowers the confidence to REVIEW.
    EXPECT_EQ(f.confidence(), Confidence::HIGH);
    EXPECT_FALSE(f.bbox.has_value());
  }
}

TEST_F(OcrNameTarget, ReplaySourceGivesReviewAndBoxesArePadded) {
  // The key keeps its accent, so it matches only when preserve_accents is on. Targets from
  // build_targets failed under that option in the test above.
  const NameTargets targets = {U"παπαδόπουλος"};
  const auto got =
      ocr_name_target(word("Παπαδόπουλος", 100, 200, 50, 20), &targets, 0,
                      {.source = finding_source::name_evidence_replay, .preserve_accents = true});
  ASSERT_TRUE(got);
  EXPECT_EQ(got->finding.confidence(), Confidence::REVIEW);
  // The word spans 100 to 150 across and 200 to 220 down. Five pixels on each side give 95, 195,
  // 155, 225, while the content part below keeps the unpadded box.
  EXPECT_EQ(got->box, (Box{95, 195, 155, 225}));
  EXPECT_EQ(got->content_box_parts, (std::vector<Box>{{100, 200, 150, 220}}));
  EXPECT_TRUE(got->box_parts.empty());
  EXPECT_TRUE(got->rendered_content_box_parts.empty());
  EXPECT_TRUE(got->person_span.empty());
  EXPECT_FALSE(got->person_span_local);

  const OcrWord edge = word("Παπαδόπουλος", 2, 1, 10, 8);
  const auto at_edge = ocr_name_target(edge, &targets, 0, {.preserve_accents = true});
  ASSERT_TRUE(at_edge);
  // Padding is not clamped to the page: 2 - 5 is -3 and 1 - 5 is -4. Code that uses the box must
  // accept negative coordinates.
  EXPECT_EQ(at_edge->box, (Box{-3, -4, 17, 14}));
  // Nothing is kept between calls.
  EXPECT_EQ(ocr_name_target(edge, &targets, 0, {.preserve_accents = true}), at_edge);
}

// ---------------------------------------------------------------- English recognition

// A recogniser that marks fixed spans of the page text and records what it
// was given.
class SpanRecognizer : public EnRecognizer {
 public:
  // The counter is borrowed, not owned, and must outlive the recogniser. It lives in the fixture,
  // which is also what lets the const method below count its calls.
  SpanRecognizer(std::vector<EnEntity> entities, std::atomic<int>* runs)
      : entities_(std::move(entities)), runs_(runs) {}
  std::vector<EnEntity> entities(std::u32string_view) const override {
    ++*runs_;
    return entities_;
  }

 private:
  std::vector<EnEntity> entities_;
  std::atomic<int>* runs_;
};

class OcrEnNer : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  // The installed factory captures the fixture, so it has to be dropped before the fixture is
  // destroyed.
  void TearDown() override {
    reset_en_ner_for_tests();
    set_resource_dir_for_tests({});
  }
  // Installs a recogniser that reports a PERSON over each [start, end).
  void spans(std::vector<std::pair<std::size_t, std::size_t>> offsets) {
    std::vector<EnEntity> entities;
    for (auto [s, e] : offsets) entities.push_back({std::string(PERSON_LABEL), s, e});
    // The list is captured by value because the factory may run after this function has returned.
    // Installing a new factory replaces the previous spans, so one test can go through several
    // sets.
    reset_en_ner_for_tests([entities, this]() -> std::unique_ptr<const EnRecognizer> {
      return std::make_unique<SpanRecognizer>(entities, &runs);
    });
  }
  // Shared by the recognisers the fixture creates, so a test that checks several cases must set it
  // back to zero between them.
  std::atomic<int> runs = 0;
};

std::vector<std::string> texts_of(const std::vector<OcrFinding>& found) {
  std::vector<std::string> out;
  for (const OcrFinding& f : found) out.push_back(f.finding.text);
  return out;
}

// Words on one line, 60 pixels apart.
std::vector<OcrWord> line_of(const std::vector<std::string>& texts, LineKey line = {1, 1, 1}) {
  std::vector<OcrWord> out;
  for (std::size_t i = 0; i < texts.size(); ++i)
    out.push_back(word(texts[i], 100 + 60 * static_cast<int>(i), 200, 50, 20, line));
  return out;
}

TEST(OcrNerLineBoundaries, OnlyTheSpaceBeforeANewLineChanges) {
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::u32string expected;
  };
  const LineKey a{1, 1, 1};
  const LineKey b{1, 1, 2};
  // A break depends on whether two neighbouring words have different line keys, not on a line
  // being new. In the A, B, A row the return to the first line therefore breaks again.
  const std::vector<Case> cases = {
      {"one word", {word("Maria", 0, 0, 50, 20, a)}, U"Maria"},
      {"A, B, A",
       {word("John", 0, 0, 50, 20, a), word("Smith", 0, 30, 50, 20, b),
        word("Jones", 60, 0, 50, 20, a)},
       U"John\nSmith\nJones"},
      {"20-character example",
       {word("Maria", 0, 0, 50, 20, a), word("Jones", 60, 0, 50, 20, a),
        word("Anna", 0, 30, 50, 20, b), word("Lee", 60, 30, 50, 20, b)},
       U"Maria Jones\nAnna Lee"},
      {"empty text of a word keeps its space",
       {word("", 0, 0, 50, 20, a), word("Lee", 60, 30, 50, 20, b)},
       U"\nLee"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LineText page = line_text_with_offsets(c.words);
    const std::u32string lines = ner_line_boundaries(page.text, c.words, page.offsets);
    EXPECT_EQ(lines, c.expected);
    // Swapping one character for another keeps the length, so the word offsets and entity spans
    // index both texts alike.
    EXPECT_EQ(lines.size(), page.text.size());
  }
  // The example's offsets: (0, 5), (6, 11), (12, 16), (17, 20).
  const std::vector<OcrWord> four = {
      word("Maria", 0, 0, 50, 20, a), word("Jones", 60, 0, 50, 20, a),
      word("Anna", 0, 30, 50, 20, b), word("Lee", 60, 30, 50, 20, b)};
  const LineText page = line_text_with_offsets(four);
  EXPECT_EQ(page.offsets, (std::vector<TextSpan>{{0, 5}, {6, 11}, {12, 16}, {17, 20}}));
}

TEST_F(OcrEnNer, WordsOfTheSpans) {
  const std::vector<OcrWord> words = line_of({"Mr", "John", "Smith,", "(Anna),", "Lee-Jones",
                                              "Mary", "Kay", "Ζωής", "Smith’", "Ωmega", "Jones"});
  const LineText page = line_text_with_offsets(words);
  const auto at = [&](std::size_t i) { return page.offsets[i]; };
  struct Case {
    const char* what;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::vector<std::string> expected;
  };
  // Builds a half-open span from the start of word i to the end of word j. With "Mr" at 0 to 2,
  // "John" at 3 to 7 and "Smith," at 8 to 14, from(1, 2) is 3 to 14.
  const auto from = [&](std::size_t i, std::size_t j) {
    return std::pair<std::size_t, std::size_t>(static_cast<std::size_t>(at(i).first),
                                               static_cast<std::size_t>(at(j).second));
  };
  // A word counts when it shares at least one character with a span. The span 3 to 15 ends where
  // "(Anna)," starts and leaves it out, and 2 to 14 leaves out "Mr" in the same way. Edge marks
  // are cleaned before the length check, so the reported text can be shorter than the OCR word.
  const std::vector<Case> cases = {
      {"two words, the comma cleaned", {from(1, 2)}, {"John", "Smith"}},
      {"end on the next word's start",
       {{static_cast<std::size_t>(at(1).first), static_cast<std::size_t>(at(3).first)}},
       {"John", "Smith"}},
      {"start on the previous word's end",
       {{static_cast<std::size_t>(at(0).second), static_cast<std::size_t>(at(2).second)}},
       {"John", "Smith"}},
      {"a word in two spans once", {from(1, 2), from(2, 3)}, {"John", "Smith", "Anna"}},
      {"brackets and comma cleaned, inner hyphen kept", {from(3, 4)}, {"Anna", "Lee-Jones"}},
      {"three letters refused, four kept", {from(5, 6)}, {"Mary"}},
      {"Greek refused, a non-ASCII mark stays", {from(7, 8)}, {"Smith’"}},
      {"mixed Greek and ASCII passes", {from(9, 10)}, {"Ωmega", "Jones"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runs = 0;
    spans(c.spans);
    const std::vector<OcrFinding> found = find_en_ner_ocr_findings(words, 4);
    EXPECT_EQ(texts_of(found), c.expected);
    // One call runs the recogniser once over the joined text, not once per word.
    EXPECT_EQ(runs.load(), 1);
  }
}

TEST_F(OcrEnNer, FindingsAreReviewWithPaddedBoxes) {
  const std::vector<OcrWord> words = {word("John", 100, 200, 50, 20), word("Smith", 160, 200)};
  // "John Smith" has 4 + 1 + 5 = 10 characters, so a single entity covers both words and still
  // gives one finding for each.
  spans({{0, 10}});
  const std::vector<OcrFinding> found = find_en_ner_ocr_findings(words, 2);
  ASSERT_EQ(found.size(), 2u);
  const OcrFinding& f = found[0];
  EXPECT_EQ(f.finding.type, FindingType::NAME);
  EXPECT_EQ(f.finding.source, finding_source::en_ner);
  EXPECT_EQ(f.finding.page_number, 2);
  EXPECT_EQ(f.finding.confidence(), Confidence::REVIEW);
  EXPECT_FALSE(f.finding.association_context.has_value());
  EXPECT_EQ(f.box, (Box{95, 195, 155, 225}));
  EXPECT_TRUE(f.box_parts.empty());
  EXPECT_TRUE(f.content_box_parts.empty());
}

TEST_F(OcrEnNer, NothingWithoutWordsRecogniserOrLatinText) {
  spans({{0, 10}});
  EXPECT_TRUE(find_en_ner_ocr_findings({}, 0).empty());
  // Empty input and text without Latin letters return before the recogniser is asked, which spares
  // the cost of loading it.
  EXPECT_EQ(runs.load(), 0);  // not loaded, not run
  EXPECT_TRUE(find_en_ner_ocr_findings(line_of({"Γιάννης", "Παπάς"}), 0).empty());
  EXPECT_EQ(runs.load(), 0);
  // The space between two words alone covers no word.
  const std::vector<OcrWord> words = line_of({"John", "Smith", "Jones"});
  // "John" ends at 4 and "Smith" starts at 5, so this span holds the separator alone.
  spans({{4, 5}});
  EXPECT_TRUE(find_en_ner_ocr_findings(words, 0).empty());

  // A recogniser that cannot be created gives an empty result; the exception does not reach the
  // caller.
  reset_en_ner_for_tests(
      []() -> std::unique_ptr<const EnRecognizer> { throw RecognizerUnavailable("none"); });
  EXPECT_TRUE(find_en_ner_ocr_findings(words, 0).empty());
}

TEST_F(OcrEnNer, LabelChecksReadTheOcrLines) {
  // The entity starts at a strong NAME label that opens the second OCR line:
  // on the line-broken text the label is seen and the entity dropped; the
  // recogniser itself read the page text with spaces only.
  std::vector<OcrWord> words = line_of({"Signed", "by"});
  // Both calls place words from left 100 at the same top, so only the line key tells the two lines
  // apart.
  for (const OcrWord& w : line_of({"Ονοματεπώνυμο:", "Maria", "Jones"}, {1, 1, 2})) {
    words.push_back(w);
  }
  const LineText page = line_text_with_offsets(words);
  // "Signed by " takes 10 characters, so the entity starts at 10, on the label itself.
  spans({{static_cast<std::size_t>(page.offsets[2].first), page.text.size()}});
  EXPECT_TRUE(find_en_ner_ocr_findings(words, 0).empty());
  // The same words on one OCR line: no label opens the line.
  std::vector<OcrWord> one_line = words;
  // Text and offsets stay the same, so the installed span still fits and only the line break
  // before the label disappears.
  for (OcrWord& w : one_line) w.line_key = {1, 1, 1};
  EXPECT_FALSE(find_en_ner_ocr_findings(one_line, 0).empty());
}

}  // namespace
}  // namespace quorvel
