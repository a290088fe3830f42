// Which OCR words found names and fields own, and the filter that lets
// completed company and address spans keep their words.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "names/pdf_ocr_pipeline_names.h"

namespace quorvel {
namespace {

// Every word gets the same line key, so the tests turn on the rectangles and not on the line a
// word was read in.
OcrWord word(std::string text, double left, double top, double width = 40, double height = 20) {
  return OcrWord{std::move(text), left, top, width, height, {1, 1, 1}, std::nullopt};
}

// The box and the parts use the same units as the words. The context and the source are open to
// the caller because the filter tells mixed findings and replays apart by them.
OcrFinding discovery(FindingType type, std::string text, Box box, std::vector<Box> parts = {},
                     std::optional<std::string> context = {}, std::string source = "regex") {
  Finding f(type, std::move(text), 0, std::move(source));
  f.association_context = std::move(context);
  return OcrFinding{f, box, std::move(parts), {}, {}, {}, false};
}

using Set = std::set<std::size_t>;

// Names claim words in one set, addresses and companies in the other. A word is claimed when its
// area and the rectangle share more than an edge.
TEST(OcrNameOwners, OwnershipByStrictOverlap) {
  const std::vector<OcrWord> words = {
      word("a", 100, 100),            // 0: the reference word, 100..140 x 100..120
      word("b", 140, 100),            // 1: starts where a rectangle ending at 140 ends
      word("c", 100, 120),            // 2: starts where a rectangle ending at 120 ends
      word("tall", 300, 40, 40, 90),  // 3: starts far above, reaches into the row
      word("flat", 100, 110, 40, 0),  // 4: zero height
      word("d", 100, 200),            // 5: on a second row
      word("e", 100, 160),            // 6: between two parts
  };
  struct Case {
    const char* label;
    std::vector<OcrFinding> discoveries;
    Set names;
    Set conflicts;
  };
  // In the first case the rectangle 100..140 x 100..120 meets word 1 at x = 140 and word 2 at y =
  // 120, so neither is owned. Word 4 lies inside it at y = 110 but has no height, so it has no
  // area to share. The tall word spans y 40 to 130, so a rectangle at 120..125 reaches it although
  // its top is far above. The company box of 500 x 500 covers all the words, yet its two parts
  // pick just 0 and 5.
  const Case cases[] = {
      {"edges that touch own nothing",
       {discovery(FindingType::NAME, "x", {100, 100, 140, 120})},
       {0},
       {}},
      {"a tall word is reached from below",
       {discovery(FindingType::ADDRESS, "x", {300, 120, 340, 125})},
       {},
       {3}},
      {"a finding judged by its parts",
       {discovery(FindingType::COMPANY_NAME, "x", {0, 0, 500, 500},
                  {{100, 100, 120, 110}, {100, 200, 120, 210}})},
       {},
       {0, 5}},
      {"hidden and mixed findings own nothing",
       {[] {
          // The same rectangle owns word 0 when visible, so the visibility alone makes the
          // difference here.
          OcrFinding d = discovery(FindingType::NAME, "x", {100, 100, 140, 120});
          d.finding.visibility = Visibility::NON_RENDERING;
          return d;
        }(),
        discovery(FindingType::NAME, "x", {100, 100, 140, 120}, {},
                  "ocr_mixed_person_span:local_complete")},
       {},
       {}},
      {"one word in both sets; other kinds own nothing",
       {discovery(FindingType::NAME, "x", {100, 100, 140, 120}, {}, "other"),
        discovery(FindingType::ADDRESS, "x", {100, 100, 140, 120}),
        discovery(FindingType::DATE, "x", {100, 200, 140, 220})},
       {0},
       {0}},
      {"an inverted rectangle owns nothing",
       {discovery(FindingType::NAME, "x", {140, 120, 100, 100})},
       {},
       {}},
  };
  for (const Case& c : cases) {
    const NameOwners got = ocr_name_owners(words, c.discoveries);
    EXPECT_EQ(got.names, c.names) << c.label;
    EXPECT_EQ(got.conflicts, c.conflicts) << c.label;
  }
  // With no words there is nothing to own, even for a finding that owned word 0 above.
  EXPECT_TRUE(ocr_name_owners({}, cases[0].discoveries).names.empty());
}

TEST(FilterMixedNameConflicts, CompanyWordsStayWithTheCompany) {
  // "ΑΛΦΑ" lies under a company span; "Μαρία" and "Νίκος" do not.
  const std::vector<OcrWord> words = {word("ΑΛΦΑ", 100, 100), word("Α.Ε.", 150, 100),
                                      word("Μαρία", 300, 100), word("Νίκος", 400, 100)};
  const Box alpha = union_box(std::span(words).subspan(0, 1));
  const Box maria = union_box(std::span(words).subspan(2, 1));
  // The span covers x 95 to 195, so it holds the words at 100..140 and 150..190 and ends well
  // before the word at 300.
  const OcrFinding company = discovery(FindingType::COMPANY_NAME, "ΑΛΦΑ Α.Ε.", {95, 95, 195, 125});
  const auto mixed = [](std::string text, Box box, std::string source = "name_span_review") {
    return discovery(FindingType::NAME, std::move(text), box, {}, "ocr_mixed_person_span:local_x",
                     std::move(source));
  };
  const auto replay = [&](std::string text) {
    // The box at x 500 lies on none of the words. A replay therefore cannot be dropped for its own
    // place, and its fate shows how the filter treats the other mixed findings of its text.
    return mixed(std::move(text), {500, 100, 540, 120}, "name_evidence_replay");
  };
  const auto texts = [](const std::vector<OcrFinding>& v) {
    std::vector<std::string> out;
    for (const OcrFinding& d : v) out.push_back(d.finding.text);
    return out;
  };
  using Texts = std::vector<std::string>;

  // Without a mixed finding the list is the input, company words or not.
  const std::vector<OcrFinding> plain = {company, discovery(FindingType::NAME, "ΑΛΦΑ", alpha)};
  // Compares whole findings and not just texts, so the early way out must return the input
  // unchanged and in order.
  EXPECT_EQ(filter_mixed_name_conflicts(words, plain), plain);

  struct Case {
    const char* label;
    std::vector<OcrFinding> discoveries;
    Texts kept;
  };
  // The hidden company stays in the output itself but no longer takes the mixed name off its word.
  OcrFinding hidden = company;
  hidden.finding.visibility = Visibility::NON_RENDERING;
  // A mixed finding is dropped when it sits on a single word that a company owns, and a replay is
  // dropped when no mixed finding of its text is left. Texts are compared without regard to case
  // but with their accents: beside a living Μαρία the replay ΜΑΡΊΑ stays and Μαρια goes. In the
  // case with two mixed findings, the one at {0, 0, 10, 10} survives and carries the replay with
  // it. Kept findings stay in input order.
  const Case cases[] = {
      {"a one-word mixed finding on a company word goes, with its replays",
       {company, mixed("ΑΛΦΑ", alpha), replay("ΑΛΦΑ"), mixed("Μαρία", maria)},
       {"ΑΛΦΑ Α.Ε.", "Μαρία"}},
      {"a hidden company owns nothing", {hidden, mixed("ΑΛΦΑ", alpha)}, {"ΑΛΦΑ Α.Ε.", "ΑΛΦΑ"}},
      {"a mixed finding over two words stays",
       {company, mixed("ΑΛΦΑ Α.Ε.", {95, 95, 195, 125})},
       {"ΑΛΦΑ Α.Ε.", "ΑΛΦΑ Α.Ε."}},
      {"a word next to the company, touching it only at an edge",
       {discovery(FindingType::COMPANY_NAME, "ΑΛΦΑ", {50, 100, 100, 120}), mixed("ΑΛΦΑ", alpha)},
       {"ΑΛΦΑ", "ΑΛΦΑ"}},
      {"replays live while a mixed finding of their text does",
       {mixed("Μαρία", maria), replay("Μαρία"), replay("Μαρια"), replay("ΜΑΡΊΑ"), replay("Νίκος")},
       {"Μαρία", "Μαρία", "ΜΑΡΊΑ"}},
      {"a second mixed finding of the text keeps the replays",
       {company, mixed("ΑΛΦΑ", alpha), mixed("ΑΛΦΑ", {0, 0, 10, 10}), replay("ΑΛΦΑ")},
       {"ΑΛΦΑ Α.Ε.", "ΑΛΦΑ", "ΑΛΦΑ"}},
      {"a plain name on a company word stays",
       {company, discovery(FindingType::NAME, "ΑΛΦΑ", alpha), mixed("Μαρία", maria)},
       {"ΑΛΦΑ Α.Ε.", "ΑΛΦΑ", "Μαρία"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(texts(filter_mixed_name_conflicts(words, c.discoveries)), c.kept) << c.label;
}

}  // namespace
}  // namespace quorvel
