/*
 * Runs recover_layout_words on hand-placed words over a blank page, with scripted readers standing
 * in for the engine. A word that looks like a misread tax acronym or a signer's first name is
 * cropped and read twice, under "ell" and then "ell+eng", and the first reading replaces it only
 * if both agree and the text is valid for that kind of word. The signature reader then works on
 * the words that result. The trigger tests script no answers, so they expect the words back
 * unchanged and tell a trigger by the number of recorded calls.
 */
#include "ocr/privacy_layout_fields_words.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/analysis_control.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;
using privacy_layout_fields::LayoutCropReader;
using privacy_layout_fields::recover_layout_words;

TsvRow row(const std::string& text, int left = 0, int top = 0, int width = 10, int height = 10) {
  return fixtures::tsv_word(text, left, top, width, height);
}

// A reader that records each call (crop size and language) and answers by
// language.
struct FakeReader {
  // Keyed by the exact language string; a language with no entry answers with no rows, because
  // operator[] inserts an empty vector.
  std::map<std::string, std::vector<TsvRow>> answers;
  std::vector<std::string> calls;
  // The callable holds a pointer to this object, so the FakeReader must outlive it.
  LayoutCropReader reader() {
    return [this](const Image& crop, std::string_view lang) {
      // Size and language share one string, such as "68x28 ell", so a single comparison checks the
      // crop, the language and the order of calls.
      calls.push_back(std::to_string(crop.width()) + "x" + std::to_string(crop.height()) + " " +
                      std::string(lang));
      return answers[std::string(lang)];
    };
  }
  // The signature-word re-read at the end: records its modes and answers
  // `signature_text`.
  std::string signature_text;
  std::vector<int> signature_calls;
  signature_person_fields::CropTextReader signature() {
    return [this](const Image&, PageSegMode psm) {
      signature_calls.push_back(static_cast<int>(psm));
      return signature_text;
    };
  }
};

// The fakes ignore the pixels; only the size matters, as it bounds the crops at 400 across and 300
// down.
const Image kPage(400, 300, Image::Format::Rgb, 255);

TEST(LayoutWordRereads, TaxAcronymTriggers) {
  struct Case {
    const char* text;
    bool trigger;
  };
  const Case cases[] = {
      {"Δ.Ο.Υ.:", false}, {"δ.ο.υ.:", false},  {"A.O.Y.:", true},       {"4.0.Y.:", true},
      {"a.o.y.:", true},  {"A.O.Y.=", true},   {"A.O.Y.\uFF1A", true},  {"A.O.Y:", true},
      {"Δ.Ο.Y.:", true},  {"A.O.Y.-", false},  {"A.O.Y.\u2013", false}, {"A.O.Y.::", false},
      {"AO.Y.:", false},  {"A. O.Y.:", false}, {"\u0391.O.Y.:", false},
  };
  for (const Case& c : cases) {
    FakeReader fake;
    const std::vector<OcrWord> words{ocr_word(c.text, 100, 50, 60, 20)};
    EXPECT_EQ(recover_layout_words(kPage, words, fake.reader(), fake.signature()), words);
    // Two calls mean one word read once in each language; the second is made even though the first
    // came back empty.
    EXPECT_EQ(fake.calls.size(), c.trigger ? 2u : 0u) << c.text;
  }
}

// Two signer headings and one value cell whose first word is `first`.
std::vector<OcrWord> signer_page(const std::string& first, const std::string& second = "") {
  // The value cell starts below the first heading, in a block of its own. Its first word is at
  // index 4, which later tests rely on when they edit the expected words.
  std::vector<OcrWord> words{
      ocr_word("Ο", 20, 20, 12, 20, {1, 1, 1}), ocr_word("Εντολέας", 40, 20, 100, 20, {1, 1, 1}),
      ocr_word("Ο", 260, 20, 12, 20, {1, 1, 2}), ocr_word("Ανάδοχος", 280, 20, 100, 20, {1, 1, 2}),
      ocr_word(first, 20, 80, 120, 20, {2, 1, 1})};
  if (!second.empty()) words.push_back(ocr_word(second, 145, 80, 50, 20, {2, 1, 1}));
  return words;
}

TEST(LayoutWordRereads, SignerWordTriggers) {
  struct Case {
    const char* first;
    const char* second;
    std::size_t calls;
  };
  // The words read again have 4 to 12 Greek letters, a capital first and the rest all small or all
  // capital. A figure, a Latin letter, a full stop or a capital amid small letters is enough to
  // prevent it.
  const Case cases[] = {
      {"Χαράλαμπος", "", 2},
      {"ΧΑΡΑΛΑΜΠΟΣ", "", 2},
      {"Αβγδ", "", 2},
      {"Αβγδεζηθικλμ", "", 2},   // 12 letters
      {"Αβγ", "", 0},            // 3
      {"Αβγδεζηθικλμν", "", 0},  // 13
      {"χαράλαμπος", "", 0},
      {"Χαρ/μπος", "", 0},  // a signer value
      {"Χαρ1λαμπος", "", 0},
      {"ΧαρLαμπος", "", 0},
      {"Χαρ.λαμπος", "", 0},
      {"ΧαρΆλαμπος", "", 0},
      {"Αικ/νη", "Σταθάκη", 0},  // only a cell's first word is read again
      {"Χαράλαμπος", "Σταθάκη", 2},
  };
  for (const Case& c : cases) {
    FakeReader fake;
    const std::vector<OcrWord> words = signer_page(c.first, c.second);
    EXPECT_EQ(recover_layout_words(kPage, words, fake.reader(), fake.signature()), words);
    EXPECT_EQ(fake.calls.size(), c.calls) << c.first;
  }
}

TEST(LayoutWordRereads, AWordOfSeveralCandidatesIsReadOnce) {
  // Three headings: the cell under the middle one lies in two columns.
  const std::vector<OcrWord> words{ocr_word("Ο Εντολέας", 20, 20, 100, 20, {1, 1, 1}),
                                   ocr_word("Ο Ανάδοχος", 220, 20, 100, 20, {1, 1, 2}),
                                   ocr_word("Ο Εργοδότης", 420, 20, 100, 20, {1, 1, 3}),
                                   ocr_word("Χαράλαμπος", 220, 80, 100, 20, {2, 1, 1})};
  FakeReader fake;
  EXPECT_EQ(recover_layout_words(kPage, words, fake.reader(), fake.signature()), words);
  // One call per language; reading the word once for each column would make four.
  EXPECT_EQ(fake.calls.size(), 2u);
}

TEST(LayoutWordRereads, CropsPadTheWordWithinTheImage) {
  struct Case {
    OcrWord word;
    int left, top, right, bottom;
  };
  // The pad is a fifth of the word's height but at least 3, with left and top rounded down and
  // right and bottom rounded up. For height 17 it is 3.4: left 96.6 gives 96, right 133.4 gives
  // 134, bottom 70.4 gives 71. The result is then clamped to the page.
  const Case cases[] = {
      {ocr_word("A.O.Y.:", 100, 50, 60, 20), 96, 46, 164, 74},  // pad 4
      {ocr_word("A.O.Y.:", 100, 50, 30, 10), 97, 47, 133, 63},  // pad 3, not 2
      {ocr_word("A.O.Y.:", 100, 50, 30, 17), 96, 46, 134, 71},  // pad 3.4
      {ocr_word("A.O.Y.:", 2, 1, 30, 10), 0, 0, 35, 14},        // the image's corner
      {ocr_word("A.O.Y.:", 380, 290, 19, 9), 377, 287, 400, 300},
  };
  for (const Case& c : cases) {
    FakeReader fake;
    // Both languages must give the same valid acronym here, or the word would stay as it was and
    // its box would not show the crop's origin.
    fake.answers["ell"] = {row("Δ.Ο.Υ.:", 0, 0, 7, 8)};
    fake.answers["ell+eng"] = fake.answers["ell"];
    const std::vector<OcrWord> out =
        recover_layout_words(kPage, std::vector<OcrWord>{c.word}, fake.reader(), fake.signature());
    const std::string size =
        std::to_string(c.right - c.left) + "x" + std::to_string(c.bottom - c.top);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{size + " ell", size + " ell+eng"}));
    // The new word lies at the crop's origin plus the engine's offsets.
    EXPECT_EQ(out, (std::vector<OcrWord>{ocr_word("Δ.Ο.Υ.:", c.left, c.top, 7, 8)}));
  }
}

TEST(LayoutWordRereads, TwoAgreeingValidReadingsReplaceTheWord) {
  using Rows = std::vector<TsvRow>;
  struct Case {
    const char* what;
    Rows ell, both;
    std::vector<std::string> texts;  // the middle word's replacement
  };
  // Readings are compared word by word after trimming and dropping blank rows, so the same
  // characters split differently do not agree. Boxes play no part in the comparison, and agreement
  // on an invalid text changes nothing.
  const Case cases[] = {
      {"one word", {row("Δ.Ο.Υ.:", 5, 2)}, {row("Δ.Ο.Υ.:", 9, 9)}, {"Δ.Ο.Υ.:"}},
      {"two words", {row("Δ.Ο.Υ."), row(":")}, {row("Δ.Ο.Υ."), row(":")}, {"Δ.Ο.Υ.", ":"}},
      {"blank rows skipped", {row(" "), row(" Δ.Ο.Υ.: ")}, {row("Δ.Ο.Υ.:")}, {"Δ.Ο.Υ.:"}},
      {"one character differs", {row("Δ.Ο.Υ.:")}, {row("Δ.Ο.Υ.=")}, {"A.O.Y.:"}},
      {"letter case differs", {row("Δ.Ο.Υ.:")}, {row("δ.ο.υ.:")}, {"A.O.Y.:"}},
      {"split differently", {row("Δ.Ο.Υ.:")}, {row("Δ.Ο.Υ."), row(":")}, {"A.O.Y.:"}},
      {"empty second", {row("Δ.Ο.Υ.:")}, {}, {"A.O.Y.:"}},
      {"empty first", {}, {}, {"A.O.Y.:"}},
      {"invalid first", {row("A.O.Y.:")}, {row("A.O.Y.:")}, {"A.O.Y.:"}},
  };
  for (const Case& c : cases) {
    FakeReader fake;
    fake.answers["ell"] = c.ell;
    fake.answers["ell+eng"] = c.both;
    // Neighbours on both sides show that the replacement goes in at the word's own position, even
    // when it is two words long.
    const std::vector<OcrWord> words{ocr_word("Πριν", 10, 50, 40, 20, {1, 1, 1}),
                                     ocr_word("A.O.Y.:", 100, 50, 60, 20, {3, 2, 1}),
                                     ocr_word("ΑΘΗΝΩΝ", 170, 50, 60, 20, {3, 2, 1})};
    const std::vector<OcrWord> out =
        recover_layout_words(kPage, words, fake.reader(), fake.signature());
    // Fatal on purpose, since the loop below indexes out by the expected count.
    ASSERT_EQ(out.size(), c.texts.size() + 2) << c.what;
    EXPECT_EQ(out.front(), words.front());
    EXPECT_EQ(out.back(), words.back());
    for (std::size_t k = 0; k < c.texts.size(); ++k) {
      const OcrWord& w = out[k + 1];
      EXPECT_EQ(w.text, c.texts[k]) << c.what;
      EXPECT_EQ(w.line_key, (LineKey{3, 2, 1}));
      EXPECT_FALSE(w.recovery.has_value());
    }
  }
  // The first reading's boxes: crop (96, 46) plus its offsets (5, 2).
  FakeReader fake;
  fake.answers["ell"] = {row("Δ.Ο.Υ.:", 5, 2, 50, 16)};
  // The offsets and size differ from the first reading's, so a box taken from this one would fail
  // the comparison.
  fake.answers["ell+eng"] = {row("Δ.Ο.Υ.:", 9, 9, 1, 1)};
  EXPECT_EQ(recover_layout_words(kPage, std::vector<OcrWord>{ocr_word("A.O.Y.:", 100, 50, 60, 20)},
                                 fake.reader(), fake.signature()),
            (std::vector<OcrWord>{ocr_word("Δ.Ο.Υ.:", 101, 48, 50, 16)}));
}

TEST(LayoutWordRereads, SignerReadingsMustBeSignerValues) {
  FakeReader fake;
  fake.answers["ell"] = {row("Χαρ/μπος", 4, 3, 100, 18)};
  fake.answers["ell+eng"] = fake.answers["ell"];
  const std::vector<OcrWord> words = signer_page("Χαράλαμπος", "Σταθάκη");
  std::vector<OcrWord> expected = words;
  // Crop left floor(20 - 4) = 16, top floor(80 - 4) = 76.
  expected[4] = ocr_word("Χαρ/μπος", 20, 79, 100, 18, {2, 1, 1});
  EXPECT_EQ(recover_layout_words(kPage, words, fake.reader(), fake.signature()), expected);

  // Both readings agree, but the full name is no signer value. The row's default 10 x 10 box would
  // give a replacement away even though the text is the same.
  fake.answers["ell"] = fake.answers["ell+eng"] = {row("Χαράλαμπος")};
  EXPECT_EQ(recover_layout_words(kPage, words, fake.reader(), fake.signature()), words);
}

TEST(LayoutWordRereads, SignatureWordsAreReadLast) {
  // «Γlος Σταθάκη»: no tax acronym, no capitalised signer word, but a
  // misread abbreviation with its surname, which the signature re-read
  // repairs on the words that the layout re-read returned.
  FakeReader fake;
  // The line break and form feed after the text must not reach the word.
  fake.signature_text = "Γ/ος\n\f";
  const std::vector<OcrWord> words = signer_page("Γlος", "Σταθάκη");
  std::vector<OcrWord> expected = words;
  // Only the text changes; the word keeps its box and line key.
  expected[4].text = "Γ/ος";
  EXPECT_EQ(recover_layout_words(kPage, words, fake.reader(), fake.signature()), expected);
  EXPECT_TRUE(fake.calls.empty());
  EXPECT_EQ(fake.signature_calls, (std::vector<int>{6, 7}));
}

TEST(LayoutWordRereads, NoTriggerNoEngine) {
  FakeReader fake;
  EXPECT_TRUE(
      recover_layout_words(kPage, std::vector<OcrWord>{}, fake.reader(), fake.signature()).empty());
  // The acronym lacks its closing colon, so it does not trigger.
  const std::vector<OcrWord> words{ocr_word("Κείμενο", 10, 10, 60, 20),
                                   ocr_word("A.O.Y.", 80, 10, 50, 20)};
  EXPECT_EQ(recover_layout_words(kPage, words, fake.reader(), fake.signature()), words);
  EXPECT_TRUE(fake.calls.empty());
}

TEST(LayoutWordRereads, CancellationStopsAtTheFirstPoll) {
  CancelEvent cancel;
  // Set before any call, so the first poll already finds it.
  cancel.set();
  const analysis_control_detail::SlotBinding bound(&cancel);
  FakeReader fake;
  EXPECT_THROW(
      recover_layout_words(kPage, std::vector<OcrWord>{ocr_word("A.O.Y.:", 100, 50, 60, 20)},
                           fake.reader(), fake.signature()),
      AnalysisCancelled);
  // An empty list throws too, so the poll comes before any early return for having no words.
  EXPECT_THROW(recover_layout_words(kPage, std::vector<OcrWord>{}, fake.reader(), fake.signature()),
               AnalysisCancelled);
  EXPECT_TRUE(fake.calls.empty());
}

}  // namespace
}  // namespace quorvel
