#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/analysis_control.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel {
namespace {

OcrWord W(std::string t, double left, double top, double width, double height,
          LineKey key = {1, 1, 1}) {
  return OcrWord{std::move(t), left, top, width, height, key, std::nullopt};
}

Image white(int w, int h) { return Image(w, h, Image::Format::Rgb, 255); }

// ---------------------------------------------------------------- recovery chain

TEST(OcrWordsChain, CancelledBeforeTheEngineStarts) {
  CancelEvent cancel;
  cancel.set();
  const analysis_control_detail::SlotBinding bound(&cancel);
  const Image img = white(10, 10);
  const std::size_t engines = thread_engine_count();
  EXPECT_THROW(ocr_words(img), AnalysisCancelled);
  EXPECT_EQ(thread_engine_count(), engines);  // no engine was even created
}

// ---------------------------------------------------------------- labelled re-read

// Stands in for the crop OCR: hands out prepared readings in call order and
// records the size of every crop it was given.
struct FakeCropReader {
  std::vector<std::vector<TsvRow>> readings;
  mutable std::vector<std::pair<int, int>> crop_sizes;
  CropReader reader() const {
    return [this](const Image& crop) {
      const std::size_t call = crop_sizes.size();
      crop_sizes.emplace_back(crop.width(), crop.height());
      return call < readings.size() ? readings[call] : std::vector<TsvRow>{};
    };
  }
};

// The crop origin the re-read uses for a line: the union box less the margin
// max(4, height // 2), clamped at 0.
std::pair<int, int> crop_origin(const std::vector<OcrWord>& line) {
  const Box b = union_box(line, 0);
  const double margin = std::max(4.0, std::floor((b.y1 - b.y0) / 2));
  return {static_cast<int>(std::max(0.0, b.x0 - margin)),
          static_cast<int>(std::max(0.0, b.y0 - margin))};
}

// Crop rows that read `words` (given in page pixels) at `scale`.
std::vector<TsvRow> reading_of(const std::vector<OcrWord>& words, std::pair<int, int> origin,
                               int scale = 1) {
  std::vector<TsvRow> rows{{1, 1, 0, 0, 0, 0, 0, 0, 100, 100, -1, ""}};
  int n = 0;
  for (const OcrWord& w : words) {
    // The words of these fixtures are whole pixels, as the engine reads them.
    rows.push_back(TsvRow{5, 1, 1, 1, 1, ++n, static_cast<int>((w.left - origin.first) * scale),
                          static_cast<int>((w.top - origin.second) * scale),
                          static_cast<int>(w.width * scale), static_cast<int>(w.height * scale), 90,
                          w.text});
  }
  return rows;
}

// Words laid out left to right on one row, 10 pixels apart.
std::vector<OcrWord> row_of(const std::vector<std::string>& words, double left, double top,
                            LineKey key, double height = 30) {
  std::vector<OcrWord> out;
  for (const auto& t : words) {
    const double width = static_cast<double>(text::to_u32(t).size()) * 15;
    out.push_back(W(t, left, top, width, height, key));
    left += width + 10;
  }
  return out;
}

std::vector<OcrWord> concat(std::vector<OcrWord> a, const std::vector<OcrWord>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::string> kValidIban = {"GR16", "0110", "1250", "0000", "0001", "2300", "695"};
const std::vector<std::string> kDamagedIban = {"GR16", "0110", "1250", "0000",
                                               "0001", "2300", "696"};

// ---------------------------------------------------------------- phones after their label

TEST(LabeledReread, PhoneFiguresReadAsLettersAreReadAgainAfterTheLabel) {
  const Image img = white(1000, 300);
  const auto label = row_of({"Κινητό"}, 100, 100, {1, 1, 1});
  const auto value = row_of({"θθάς", "812", "037"}, 100 + 90 + 10, 100, {1, 1, 1});
  const auto words = concat(label, value);
  FakeCropReader fake;
  // The crop starts right after the label: the reading holds the number.
  const std::pair<int, int> origin{190, crop_origin(value).second};
  fake.readings = {reading_of(row_of({"6945", "812", "037"}, 200, 100, {9, 9, 9}), origin)};
  const std::vector<OcrWord> out = recover_labeled_ocr(img, words, fake.reader());
  ASSERT_EQ(fake.crop_sizes.size(), 1u);
  std::string read;
  for (const OcrWord& w : out) read += w.text + " ";
  EXPECT_EQ(read, "Κινητό 6945 812 037 ");
}

TEST(LabeledReread, APhoneCutFromItsGluedLabelKeepsTheLabelWhenReadAgain) {
  // "Κινητόθθάς" cut at the join: the value part carries the label's box,
  // and the reading that takes its place carries it on for the paint.
  const Image img = white(1000, 300);
  const auto label = row_of({"Κινητό"}, 100, 100, {1, 1, 1});
  auto value = row_of({"θθάς", "812", "037"}, 100 + 90, 100, {1, 1, 1});
  const Box label_box{100, 100, 190, 130};
  value.front().glued_label = label_box;
  FakeCropReader fake;
  const std::pair<int, int> origin{190, crop_origin(value).second};
  fake.readings = {reading_of(row_of({"6945", "812", "037"}, 190, 100, {9, 9, 9}), origin)};
  const std::vector<OcrWord> out = recover_labeled_ocr(img, concat(label, value), fake.reader());
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1].text, "6945");
  ASSERT_TRUE(out[1].glued_label);
  EXPECT_EQ(*out[1].glued_label, label_box);
  EXPECT_FALSE(out[0].glued_label);
  EXPECT_FALSE(out[2].glued_label);
}

TEST(LabeledReread, PhoneWordsStayWhenTheyReadANumberOrTheCropReadsNone) {
  const Image img = white(1000, 300);
  FakeCropReader fake;
  // Read as figures already: no crop is read.
  const auto whole = row_of({"Κινητό", "6945", "812", "037"}, 100, 100, {1, 1, 1});
  EXPECT_EQ(recover_labeled_ocr(img, whole, fake.reader()), whole);
  EXPECT_TRUE(fake.crop_sizes.empty());
  // No phone label: the letters are no figures of a phone.
  const auto unlabelled = row_of({"Πελάτης", "θθάς", "812", "037"}, 100, 100, {1, 1, 1});
  EXPECT_EQ(recover_labeled_ocr(img, unlabelled, fake.reader()), unlabelled);
  EXPECT_TRUE(fake.crop_sizes.empty());
  // The crops read no phone number (twice, the second enlarged): the page's
  // words stay.
  const auto misread = row_of({"Κινητό", "θθάς", "812", "037"}, 100, 100, {1, 1, 1});
  EXPECT_EQ(recover_labeled_ocr(img, misread, fake.reader()), misread);
  EXPECT_EQ(fake.crop_sizes.size(), 2u);
}

// ---------------------------------------------------------------- IBAN across two lines

TEST(LabeledReread, BrokenIbanTakesTheCharactersItsReadingsAgreeOn) {
  const Image img = white(1600, 400);
  // "GR91 0110 1380 0001 3829 4016 670" at a paragraph's line end, read
  // "6Β91 ... 3823"; the crop readings give "GRI1" and "3829".
  const auto line = row_of({"λογαριασμό", "6Β91", "0110", "1380", "0001"}, 100, 100, {1, 1, 1});
  const auto next = row_of({"3823", "4016", "670", "της"}, 100, 140, {1, 1, 2});
  const std::vector<OcrWord> head(line.begin() + 1, line.end());
  const std::vector<OcrWord> tail(next.begin(), next.begin() + 3);
  const auto head_origin = crop_origin(head);
  const auto tail_origin = crop_origin(tail);
  FakeCropReader fake;
  fake.readings = {
      reading_of(row_of({"GRI1", "0110", "1380", "0001"}, head[0].left, 100, {9, 9, 9}),
                 head_origin),
      reading_of(row_of({"3829", "4016", "670"}, 100, 140, {9, 9, 9}), tail_origin)};
  const std::vector<OcrWord> out = recover_labeled_ocr(img, concat(line, next), fake.reader());
  std::string read;
  for (const OcrWord& w : out) read += w.text + " ";
  EXPECT_EQ(read, "λογαριασμό GR91 0110 1380 0001 3829 4016 670 της ");
  // The words keep their boxes.
  ASSERT_EQ(out.size(), line.size() + next.size());
  EXPECT_DOUBLE_EQ(out[1].left, line[1].left);
  EXPECT_DOUBLE_EQ(out[5].top, next[0].top);
}

TEST(LabeledReread, BrokenIbanStaysWhereTheReadingsDecideNone) {
  const Image img = white(1600, 400);
  const auto line = row_of({"λογαριασμό", "6Β91", "0110", "1380", "0001"}, 100, 100, {1, 1, 1});
  const auto next = row_of({"3823", "4016", "670", "της"}, 100, 140, {1, 1, 2});
  const auto words = concat(line, next);
  FakeCropReader fake;  // the crops read nothing
  EXPECT_EQ(recover_labeled_ocr(img, words, fake.reader()), words);
  EXPECT_FALSE(fake.crop_sizes.empty());
  // The page's reading holds the IBAN once its look-alike zero is read as
  // one: no crop is read, and the words stay as read.
  FakeCropReader held;
  const auto zero = concat(row_of({"λογαριασμό", "GRO3", "0110", "2450", "0000"}, 100, 100, {1, 1, 1}),
                           row_of({"2459", "6318", "227", "της"}, 100, 140, {1, 1, 2}));
  EXPECT_EQ(recover_labeled_ocr(img, zero, held.reader()), zero);
  EXPECT_TRUE(held.crop_sizes.empty());
  // Figures of another paragraph below are no piece of it.
  FakeCropReader none;
  const auto apart = concat(line, row_of({"3823", "4016", "670", "της"}, 100, 140, {1, 2, 1}));
  EXPECT_EQ(recover_labeled_ocr(img, apart, none.reader()), apart);
  EXPECT_TRUE(none.crop_sizes.empty());
}

TEST(LabeledReread, UnlabelledPageIsUntouchedAndImageUnread) {
  const Image img = white(800, 300);
  FakeCropReader fake;
  const auto words = concat(row_of({"ΑΦΜ:", "123456789"}, 20, 20, {1, 1, 1}),
                            row_of({"GR16", "0110", "1250"}, 20, 80, {1, 1, 2}));
  EXPECT_EQ(recover_labeled_ocr(img, words, fake.reader()), words);
  EXPECT_TRUE(fake.crop_sizes.empty());
  EXPECT_TRUE(recover_labeled_ocr(img, {}, fake.reader()).empty());
}

TEST(LabeledReread, ValidIbanNeedsNoCrop) {
  const Image img = white(800, 300);
  FakeCropReader fake;
  std::vector<std::string> line{"IBAN"};
  line.insert(line.end(), kValidIban.begin(), kValidIban.end());
  const auto words = row_of(line, 20, 20, {1, 1, 1});
  EXPECT_EQ(recover_labeled_ocr(img, words, fake.reader()), words);
  EXPECT_TRUE(fake.crop_sizes.empty());
}

TEST(LabeledReread, IbanValueOnTheNextLineIsReplaced) {
  const Image img = white(1000, 300);
  const auto label = row_of({"ΙΒΑΝ:"}, 100, 100, {1, 1, 1});  // Greek capitals
  const auto damaged = row_of(kDamagedIban, 100, 140, {1, 1, 2});
  const auto after = row_of({"Τράπεζα"}, 100, 250, {1, 1, 3});
  const auto words = concat(concat(label, damaged), after);

  // The re-read of the value line reads the valid value and joins its first
  // two groups into one word, so the line loses a word.
  std::vector<OcrWord> reread = row_of(kValidIban, 100, 140, {1, 1, 2});
  reread[0].text = "GR160110";
  reread[0].width = reread[1].left + reread[1].width - reread[0].left;
  reread.erase(reread.begin() + 1);

  FakeCropReader fake;
  fake.readings = {reading_of(label, crop_origin(label)), reading_of(reread, crop_origin(damaged))};
  const auto result = recover_labeled_ocr(img, words, fake.reader());
  ASSERT_EQ(fake.crop_sizes.size(), 2u);  // each candidate on its own crop
  EXPECT_EQ(result, concat(concat(label, reread), after));

  // The same value line in another paragraph is not a candidate.
  const auto other_paragraph = row_of(kDamagedIban, 100, 140, {1, 2, 1});
  FakeCropReader fake2;
  fake2.readings = {reading_of(label, crop_origin(label)),
                    reading_of(reread, crop_origin(damaged))};
  const auto untouched = concat(label, other_paragraph);
  EXPECT_EQ(recover_labeled_ocr(img, untouched, fake2.reader()), untouched);
  EXPECT_EQ(fake2.crop_sizes.size(), 1u);  // the label line only

  // Too far below (gap over 1.25 x the label's height): not a candidate.
  const auto far_value = row_of(kDamagedIban, 100, 140 + 40, {1, 1, 2});
  FakeCropReader fake3;
  fake3.readings = {reading_of(label, crop_origin(label))};
  EXPECT_EQ(recover_labeled_ocr(img, concat(label, far_value), fake3.reader()),
            concat(label, far_value));
  EXPECT_EQ(fake3.crop_sizes.size(), 1u);
}

TEST(LabeledReread, IbanRereadThatFailsTheChecksumChangesNothing) {
  const Image img = white(1000, 300);
  std::vector<std::string> line{"IBAN:"};
  line.insert(line.end(), kDamagedIban.begin(), kDamagedIban.end());
  const auto words = row_of(line, 20, 20, {1, 1, 1});
  FakeCropReader fake;
  fake.readings = {reading_of(words, crop_origin(words))};  // the same damage again
  EXPECT_EQ(recover_labeled_ocr(img, words, fake.reader()), words);
  EXPECT_EQ(fake.crop_sizes.size(), 1u);
}

TEST(LabeledReread, RereadWithoutPageWordsBeneathChangesNothing) {
  const Image img = white(1500, 300);
  std::vector<std::string> line{"IBAN:"};
  line.insert(line.end(), kDamagedIban.begin(), kDamagedIban.end());
  const auto words = row_of(line, 20, 20, {1, 1, 1});
  // The valid reading lies far right of every page word's centre.
  std::vector<std::string> valid{"IBAN:"};
  valid.insert(valid.end(), kValidIban.begin(), kValidIban.end());
  auto shifted = row_of(valid, 20, 20, {1, 1, 1});
  for (auto& w : shifted) w.left += 700;
  FakeCropReader fake;
  fake.readings = {reading_of(shifted, crop_origin(words))};
  EXPECT_EQ(recover_labeled_ocr(img, words, fake.reader()), words);
}

TEST(LabeledReread, LineRereadTwiceKeepsTheFirstReplacement) {
  const Image img = white(1200, 300);
  const auto label = row_of({"IBAN:"}, 100, 100, {1, 1, 1});
  std::vector<std::string> second_line{"IBAN"};
  second_line.insert(second_line.end(), kDamagedIban.begin(), kDamagedIban.end());
  const auto value_line = row_of(second_line, 100, 140, {1, 1, 2});
  std::vector<std::string> valid{"IBAN"};
  valid.insert(valid.end(), kValidIban.begin(), kValidIban.end());
  const auto reread = row_of(valid, 100, 140, {1, 1, 2});
  FakeCropReader fake;
  fake.readings = {reading_of(label, crop_origin(label)),
                   reading_of(reread, crop_origin(value_line)),
                   reading_of(reread, crop_origin(value_line))};
  const auto result = recover_labeled_ocr(img, concat(label, value_line), fake.reader());
  EXPECT_EQ(fake.crop_sizes.size(), 3u);
  // The IBAN value words replaced once; the label word "IBAN" of the second
  // line is outside the value's span and stays.
  EXPECT_EQ(result, concat(label, reread));
}

struct CaseLine {
  std::vector<OcrWord> words;
  std::vector<OcrWord> acronym_and_value;  // the page words from TAK to the year
};

CaseLine case_line(const std::string& label1, const std::string& label2, const std::string& acronym,
                   const std::string& value) {
  const auto words = row_of({label1, label2, acronym, value}, 40, 60, {1, 1, 1});
  return {words, {words[2], words[3]}};
}

TEST(LabeledReread, CaseNumberNeedsTwoAgreeingReadings) {
  const Image img = white(1200, 200);
  const auto line = case_line("Αριθμός", "Κατάθεσης:", "TAK", "1234/2020");
  const auto origin = crop_origin(line.words);

  // Scale 1 reads "TAK. 1234/2020" (with a dot), scale 2 "FAK 1234 / 2020".
  auto first = line.acronym_and_value;
  first[0].text = "TAK.";
  std::vector<OcrWord> second = row_of({"FAK", "1234", "/", "2020"}, first[0].left, 60, {1, 1, 1});

  FakeCropReader agree;
  agree.readings = {reading_of(first, origin), reading_of(second, origin, 2)};
  const auto result = recover_labeled_ocr(img, line.words, agree.reader());
  ASSERT_EQ(agree.crop_sizes.size(), 2u);
  EXPECT_EQ(agree.crop_sizes[1].first, 2 * agree.crop_sizes[0].first);
  EXPECT_EQ(agree.crop_sizes[1].second, 2 * agree.crop_sizes[0].second);
  ASSERT_EQ(result.size(), 4u);
  EXPECT_EQ(result[0], line.words[0]);
  EXPECT_EQ(result[1], line.words[1]);
  EXPECT_EQ(result[2].text, "ΓΑΚ");  // the trailing dot goes with the word
  EXPECT_EQ(result[2].left, first[0].left);
  EXPECT_EQ(result[2].width, first[0].width);
  EXPECT_EQ(result[3], first[1]);

  struct Disagreement {
    const char* name;
    std::vector<std::string> scale2;
  };
  const Disagreement cases[] = {
      {"other digits", {"TAK", "1284/2020"}},
      {"no case number", {"TAK", "12a4/2020"}},
      {"eight digits", {"TAK", "12345678/2020"}},
      {"five-digit year", {"TAK", "1234/20201"}},
  };
  for (const auto& c : cases) {
    FakeCropReader fake;
    fake.readings = {reading_of(first, origin),
                     reading_of(row_of(c.scale2, first[0].left, 60, {1, 1, 1}), origin, 2)};
    EXPECT_EQ(recover_labeled_ocr(img, line.words, fake.reader()), line.words) << c.name;
    EXPECT_EQ(fake.crop_sizes.size(), 2u) << c.name;  // both readings always run
  }
}

TEST(LabeledReread, WhichLinesQualifyAsDamagedCaseNumbers) {
  const Image img = white(1200, 300);
  struct Case {
    const char* label1;
    const char* label2;
    const char* acronym;
    bool reread;
  };
  const Case cases[] = {
      {"ΑΡΙΘΜΟΣ", "ΚΑΤΑΘΕΣΗΣ", "TAK", true},
      {"Αριθμός", "Κατάθεσης", "FAK", true},
      {"Αριθ\xc2\xb5ός", "Κατάθεσης", "TAK", true},  // micro sign for mu
      {"Αριθμός", "Κατάθεσης", "ΓΑΚ", false},        // not damaged
      {"Αριθμός", "Κατάθεσης", "GAK", false},
      {"Αριθμός", "Κατάθεσης", "ΤΑΚ", false},  // Greek capital tau
      {"Αριθμός", "Πρωτοκόλλου", "TAK", false},
  };
  for (const auto& c : cases) {
    const auto line = case_line(c.label1, c.label2, c.acronym, "1234/2020");
    FakeCropReader fake;
    recover_labeled_ocr(img, line.words, fake.reader());
    EXPECT_EQ(fake.crop_sizes.size(), c.reread ? 2u : 0u) << c.label1 << " " << c.acronym;
  }
  // The label on another line than the acronym does not qualify.
  const auto label = row_of({"Αριθμός", "Κατάθεσης"}, 40, 20, {1, 1, 1});
  const auto value = row_of({"TAK", "1234/2020"}, 40, 70, {1, 1, 2});
  FakeCropReader fake;
  recover_labeled_ocr(img, concat(label, value), fake.reader());
  EXPECT_TRUE(fake.crop_sizes.empty());
}

TEST(LabeledReread, CancellationAroundCropReads) {
  const Image img = white(800, 200);
  std::vector<std::string> line{"IBAN:"};
  line.insert(line.end(), kDamagedIban.begin(), kDamagedIban.end());
  const auto words = row_of(line, 20, 20, {1, 1, 1});
  CancelEvent cancel;
  const analysis_control_detail::SlotBinding bound(&cancel);
  // Set while the crop is read: the call ends right after the read.
  int calls = 0;
  const CropReader reader = [&](const Image&) {
    ++calls;
    cancel.set();
    return std::vector<TsvRow>{};
  };
  EXPECT_THROW(recover_labeled_ocr(img, words, reader), AnalysisCancelled);
  EXPECT_EQ(calls, 1);
  // Already set: no crop is read at all.
  EXPECT_THROW(recover_labeled_ocr(img, words, reader), AnalysisCancelled);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quorvel
