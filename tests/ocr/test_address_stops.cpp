// An e-mail address that OCR cut at a full stop: the dot dropped between two
// words, or read as a sign at the cut.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ocr/address_stops.h"
#include "support/ocr_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;

constexpr Rgb kGrey{140, 140, 140};  // a grey foot's ink as a scan reads it
constexpr std::uint8_t kLevel = 191;
constexpr LineKey kLine{1, 1, 1};

// The ink drawn in the blank between the two words, relative to its left
// edge (x) and to the line's baseline (y, up is negative).
struct Mark {
  double x0, y0, x1, y1;
};
constexpr Mark kDot{3, -3, 6, 0};         // a full stop on the baseline
constexpr Mark kHyphen{1, -8, 8, -6};     // a hyphen at the letters' middle
constexpr Mark kMiddleDot{3, -8, 6, -5};  // a separator's middle dot
constexpr Mark kStem{3, -15, 5, 0};       // a letter's stem the engine left out
constexpr Mark kComma{3, -3, 5, 2};       // a comma hung under the baseline
constexpr Mark kEdge{0, -12, 1, 0};       // a letter's blurred edge past its box
constexpr Mark kDotAtSide{0, -3, 3, 0};   // a full stop against the first word's box

// Two words of a scan's small print at 200 DPI (boxes as the engine gives
// them for a grey foot of 8 pt), the first `first_height` tall on the
// baseline, the second 21 tall with a descent, `gap` apart, with `mark` in
// the blank between them.
struct Pair {
  const char* first;
  const char* second;
  std::optional<Mark> mark = kDot;
  double gap = 9;
  double first_height = 16;
  LineKey second_line = kLine;
  bool rule_between = false;
  std::optional<Mark> edge = std::nullopt;  // more ink in the blank
};

struct Line {
  Image image;
  std::vector<OcrWord> words;
};

constexpr double kBaseline = 73;

Line line_of(const Pair& p) {
  Line line{fixtures::noisy_paper(700, 120, 250), {}};
  const double first_width = 8.0 * std::string(p.first).size();
  line.words.push_back(ocr_word("τηλ.", 10, 57, 35, 19, kLine));
  line.words.push_back(
      ocr_word(p.first, 60, kBaseline - p.first_height, first_width, p.first_height, kLine));
  const double gap_at = 60 + first_width;
  OcrWord second =
      ocr_word(p.second, gap_at + p.gap, 58, 8.0 * std::string(p.second).size(), 21, p.second_line);
  second.edge_before = p.rule_between;
  line.words.push_back(second);
  for (const std::optional<Mark>& m : {p.mark, p.edge}) {
    if (!m) continue;
    line.image.fill_rect(gap_at + m->x0, kBaseline + m->y0, gap_at + m->x1, kBaseline + m->y1,
                         kGrey);
  }
  return line;
}

// The local part's piece joined to the rest of the address, the dot where
// it stands or the sign read for it.
TEST(AddressStops, APieceOfTheLocalPartCutAtItsStopIsJoined) {
  const struct {
    const char* what;
    Pair pair;
    const char* joined;  // nullptr: the words stay as read
  } cases[] = {
      {"a dot the engine dropped",
       {"loans", "chalkida@trapeza-aigaiou.gr"},
       "loans.chalkida@trapeza-aigaiou.gr"},
      {"an initial before a surname",
       {"m", "tzanakakis@kritinet.gr", kDot, 9, 10},
       "m.tzanakakis@kritinet.gr"},
      {"the rest cut after its @ too", {"loans", "chalkida@"}, "loans.chalkida@"},
      {"a comma read for the stop",
       {"loans,", "chalkida@bank.gr", std::nullopt, 2},
       "loans.chalkida@bank.gr"},
      {"a middle dot read for the stop",
       {"loans\u00b7", "chalkida@bank.gr", std::nullopt, 2},
       "loans.chalkida@bank.gr"},
      {"the stop read on the rest",
       {"loans", ".chalkida@bank.gr", std::nullopt, 2},
       "loans.chalkida@bank.gr"},
      {"a comma the engine dropped",
       {"loans", "chalkida@bank.gr", kComma},
       "loans.chalkida@bank.gr"},
      // The first word's last letter blurred a pixel past its box: its
      // edge runs the letters' height from the blank's side.
      {"a dot beside a letter's edge",
       {"ioannina", "epistrofes@aade.gr", kDot, 11, 11, kLine, false, kEdge},
       "ioannina.epistrofes@aade.gr"},
      {"a dot against the first word's box",
       {"loans", "chalkida@bank.gr", kDotAtSide},
       "loans.chalkida@bank.gr"},
      {"a letter's edge alone", {"loans", "chalkida@bank.gr", std::nullopt, 9, 16, kLine, false, kEdge},
       nullptr},
      // A word space before an address holds no ink: a sentence's word
      // ("at"), a label ("Email") stays a word of its own.
      {"a word space", {"at", "john.miller@example.com", std::nullopt}, nullptr},
      {"a label", {"Email", "info@bank.gr", std::nullopt}, nullptr},
      {"a label's colon", {"Email:", "info@bank.gr"}, nullptr},
      {"a hyphen's place", {"loans", "chalkida@bank.gr", kHyphen}, nullptr},
      {"a separator's middle dot", {"loans", "chalkida@bank.gr", kMiddleDot}, nullptr},
      {"a letter's stem", {"loans", "chalkida@bank.gr", kStem}, nullptr},
      {"a sentence's comma and a word space", {"Smith,", "john@bank.gr", std::nullopt, 8}, nullptr},
      {"a blank wider than the line is high", {"loans", "chalkida@bank.gr", kDot, 24}, nullptr},
      {"a Greek word", {"στο", "info@bank.gr"}, nullptr},
      {"figures alone", {"417", "info@bank.gr"}, nullptr},
      {"a word taller than the address", {"Loans", "info@bank.gr", kDot, 9, 28}, nullptr},
      {"the rest on another line", {"loans", "chalkida@bank.gr", kDot, 9, 16, {1, 1, 2}}, nullptr},
      {"a drawn rule between", {"loans", "chalkida@bank.gr", kDot, 9, 16, kLine, true}, nullptr},
      {"no address after it", {"loans", "chalkida.bank.gr"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Line line = line_of(c.pair);
    const std::vector<OcrWord> out = with_address_stops_joined(line.image, line.words, kLevel);
    if (c.joined == nullptr) {
      EXPECT_EQ(out, line.words);
      continue;
    }
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], line.words[0]);
    EXPECT_EQ(out[1].text, c.joined);
    const OcrWord& a = line.words[1];
    const OcrWord& b = line.words[2];
    EXPECT_EQ(out[1].left, a.left);
    EXPECT_EQ(out[1].top, std::min(a.top, b.top));
    EXPECT_EQ(out[1].left + out[1].width, b.left + b.width);
    EXPECT_EQ(out[1].top + out[1].height, std::max(a.top + a.height, b.top + b.height));
    EXPECT_EQ(out[1].line_key, a.line_key);
  }
}

// The domain cut before its last part, the dot dropped or read; signs after
// the address stay after it.
TEST(AddressStops, TheLastPartOfTheDomainCutAtItsStopIsJoined) {
  const struct {
    const char* what;
    const char* first;
    const char* second;
    std::optional<Mark> mark;
    double gap;
    const char* joined;
  } cases[] = {
      {"a dot the engine dropped", "info@trapeza-aigaiou", "gr", kDot, 9,
       "info@trapeza-aigaiou.gr"},
      {"a full stop after the address", "info@trapeza-aigaiou", "gr.", kDot, 9,
       "info@trapeza-aigaiou.gr."},
      {"the stop read before the part", "info@bank", ".gr", std::nullopt, 2, "info@bank.gr"},
      {"the stop read after the label", "info@bank.", "gr", std::nullopt, 2, "info@bank.gr"},
      {"a word space", "info@bank.gr", "Tel", std::nullopt, 9, nullptr},
      {"a separator's middle dot", "info@bank.gr", "Tel", kMiddleDot, 9, nullptr},
      {"no domain before the cut", "info@", "gr", kDot, 9, nullptr},
      {"a Greek word after it", "info@bank.gr", "Τηλ", kDot, 9, nullptr},
      {"a sentence's comma after a whole address", "john.miller@example.com,", "or",
       std::nullopt, 2, nullptr},
      {"a sentence's word after a whole address", "john.miller@example.com", "or", kDot, 9,
       nullptr},
      {"a country's domain after a whole one", "info@mail.bank", "gr", kDot, 9,
       "info@mail.bank.gr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = fixtures::noisy_paper(700, 120, 250);
    const double first_width = 8.0 * std::string(c.first).size();
    const std::vector<OcrWord> words = {ocr_word(c.first, 60, 58, first_width, 21, kLine),
                                        ocr_word(c.second, 60 + first_width + c.gap, 62,
                                                 8.0 * std::string(c.second).size(), 17, kLine)};
    const double baseline = 74;
    if (c.mark) {
      image.fill_rect(60 + first_width + c.mark->x0, baseline + c.mark->y0,
                      60 + first_width + c.mark->x1, baseline + c.mark->y1, kGrey);
    }
    const std::vector<OcrWord> out = with_address_stops_joined(image, words, kLevel);
    if (c.joined == nullptr) {
      EXPECT_EQ(out, words);
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, c.joined);
    EXPECT_EQ(out[0].left + out[0].width, words[1].left + words[1].width);
  }
}

// An address cut twice (its local part and its domain) is read whole, and
// the symbols of the words become the joined word's, the dot's place
// between them.
// After a whole address, a comma the engine dropped hangs under the baseline
// the next word stands on: the sentence's, so the word stays apart; a dot
// there is the address's own.
TEST(AddressStops, ACommaDroppedAfterTheDomainIsNoStop) {
  for (const auto& [mark, joined] : {std::pair{kComma, false}, std::pair{kDot, true}}) {
    Image image = fixtures::noisy_paper(700, 120, 250);
    const double baseline = 74;
    const double first_width = 8.0 * std::string("info@mail.bank").size();
    const std::vector<OcrWord> words = {
        ocr_word("info@mail.bank", 60, 58, first_width, 21, kLine),
        ocr_word("gr", 60 + first_width + 9, 62, 16, baseline - 62, kLine)};
    image.fill_rect(60 + first_width + mark.x0, baseline + mark.y0, 60 + first_width + mark.x1,
                    baseline + mark.y1, kGrey);
    const std::vector<OcrWord> out = with_address_stops_joined(image, words, kLevel);
    EXPECT_EQ(out.size(), joined ? 1u : 2u) << (joined ? "dot" : "comma");
  }
}

TEST(AddressStops, AnAddressCutTwiceIsReadWholeWithItsSymbols) {
  Image image = fixtures::noisy_paper(700, 120, 250);
  const auto word = [](const char* t, double left, double top, double height) {
    OcrWord w = ocr_word(t, left, top, 8.0 * std::string(t).size(), height, kLine);
    for (std::size_t k = 0; k < std::string(t).size(); ++k) {
      w.glyphs.push_back(Box{left + 8.0 * k, top, left + 8.0 * k + 7, top + height});
    }
    return w;
  };
  const std::vector<OcrWord> words = {
      word("m", 60, 63, 10), word("tzanakakis@kritinet", 77, 58, 21), word("gr", 238, 62, 17)};
  image.fill_rect(70, 70, 73, 73, kGrey);
  image.fill_rect(231, 71, 234, 74, kGrey);
  const std::vector<OcrWord> out = with_address_stops_joined(image, words, kLevel);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text, "m.tzanakakis@kritinet.gr");
  ASSERT_EQ(out[0].glyphs.size(), out[0].text.size());
  EXPECT_EQ(out[0].glyphs[0], words[0].glyphs[0]);
  EXPECT_EQ(out[0].glyphs[1], (Box{68, 63, 77, 73}));
  EXPECT_EQ(out[0].glyphs.back(), words[2].glyphs.back());
}

}  // namespace
}  // namespace quorvel
