// Mixed-script person links and the replay of found name parts on OCR words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/lexicons.h"
#include "names/pdf_ocr_pipeline_names.h"

namespace quorvel {
namespace {

OcrWord at(std::string text, int left, int top = 200, int width = 50, int height = 20,
           LineKey line = {1, 1, 1}) {
  return OcrWord{std::move(text), left, top, width, height, line, std::nullopt};
}

// Words on one line, 50 wide, 10 pixels apart.
std::vector<OcrWord> row(const std::vector<std::string>& texts, LineKey line = {1, 1, 1},
                         int top = 200) {
  std::vector<OcrWord> out;
  for (std::size_t i = 0; i < texts.size(); ++i)
    out.push_back(at(texts[i], 100 + 60 * static_cast<int>(i), top, 50, 20, line));
  return out;
}

OcrFinding over(FindingType type, const OcrWord& w, std::string source = "regex",
                std::optional<std::string> context = std::nullopt, int page = 0) {
  OcrFinding f{Finding(type, w.text, page, std::move(source)),
               union_box(std::span<const OcrWord>(&w, 1)),
               {},
               {},
               {},
               {},
               false};
  f.finding.association_context = std::move(context);
  return f;
}

class MixedPersonLinks : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

TEST_F(MixedPersonLinks, AdmissionsAndRefusals) {
  ASSERT_TRUE(known_given(std::string_view("Γιώργος")));
  ASSERT_FALSE(known_given(std::string_view("Παπαδόπουλος")));
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::size_t candidate;
    std::size_t anchor;
    bool admitted;
    WordIndexSet structured = {};
    std::vector<OcrFinding> discoveries = {};
  };
  const auto pair = [](std::string anchor, std::string candidate, int gap = 10, int dy = 0,
                       int h_candidate = 20) {
    return std::vector<OcrWord>{at(anchor, 100),
                                at(candidate, 150 + gap, 200 + dy, 50, h_candidate)};
  };
  const std::vector<OcrWord> plain = pair("Παπαδόπουλος", "Smith");
  const std::vector<Case> cases = {
      {"no person context", plain, 1, 0, false},
      {"known given name", pair("Γιώργος", "Smith"), 1, 0, true},
      {"structured context", plain, 1, 0, true, {1}},
      {"NAME label opens the line", row({"Ονοματεπώνυμο:", "Παπαδόπουλος", "Smith"}), 2, 1, true},
      {"role right before the pair", row({"Δικαστικός", "επιμελητής", "Παπαδόπουλος", "Smith"}), 3,
       2, true},
      {"ADDRESS label opens the line", row({"Διεύθυνση:", "Γιώργος", "Smith"}), 2, 1, false},
      {"COMPANY_NAME label opens the line", row({"Επωνυμία:", "Γιώργος", "Smith"}), 2, 1, false},
      {"candidate owned by an address",
       pair("Γιώργος", "Smith"),
       1,
       0,
       false,
       {},
       {over(FindingType::ADDRESS, at("Smith", 160))}},
      {"anchor owned by a company",
       pair("Γιώργος", "Smith"),
       1,
       0,
       false,
       {},
       {over(FindingType::COMPANY_NAME, at("Γιώργος", 100))}},
      {"invisible address owns nothing",
       pair("Γιώργος", "Smith"),
       1,
       0,
       true,
       {},
       [] {
         OcrFinding f = over(FindingType::ADDRESS, at("Smith", 160));
         f.finding.visibility = Visibility::NON_RENDERING;
         return std::vector<OcrFinding>{f};
       }()},
      {"gap 1.5 h", pair("Γιώργος", "Smith", 30), 1, 0, true},
      {"gap 1.5 h + 1", pair("Γιώργος", "Smith", 31), 1, 0, false},
      {"gap 0", pair("Γιώργος", "Smith", 0), 1, 0, true},
      {"gap -1", pair("Γιώργος", "Smith", -1), 1, 0, false},
      {"overlap h / 2", pair("Γιώργος", "Smith", 10, 10), 1, 0, true},
      {"overlap h / 2 - 1", pair("Γιώργος", "Smith", 10, 11), 1, 0, false},
      {"tall candidate judged by the short anchor", pair("Γιώργος", "Smith", 30, 0, 60), 1, 0,
       true},
      {"left word ends with a comma", pair("Γιώργος,", "Smith"), 1, 0, false},
      {"left word ends with a full stop", pair("Γιώργος.", "Smith"), 1, 0, false},
      {"candidate's own comma is stripped", pair("Γιώργος", "Smith,"), 1, 0, true},
      {"candidate in capitals", pair("Γιώργος", "SMITH"), 1, 0, false},
      {"Greek candidate in capitals", pair("Γιώργος", "ΣΜΙΘ"), 1, 0, false},
      {"one letter", pair("Γιώργος", "S"), 1, 0, false},
      {"first part of 31 letters", pair("Γιώργος", "S" + std::string(30, 'm')), 1, 0, false},
      {"first part of 30 letters", pair("Γιώργος", "S" + std::string(29, 'm')), 1, 0, true},
      {"hyphenated second part", pair("Γιώργος", "Smith-Jones"), 1, 0, true},
      {"apostrophe-joined second part", pair("Γιώργος", "Smith’Jo"), 1, 0, true},
      {"second part of one letter", pair("Γιώργος", "Smith-J"), 1, 0, false},
      {"ΐ outside the shape", pair("Γιώργος", "Smithΐ"), 1, 0, false},
      {"Ϊ outside the shape", pair("Γιώργος", "SmithΪ"), 1, 0, false},
      {"Ϋ outside the shape", pair("Γιώργος", "SmithΫ"), 1, 0, false},
      {"final sigma inside the shape", pair("Γιώργος", "Smithς"), 1, 0, true},
      {"EN_BLOCKLIST, accents kept", pair("Γιώργος", "Εκπροσώπηση"), 1, 0, false},
      {"not in EN_BLOCKLIST without its accent", pair("Γιώργος", "Εκπροσωπηση"), 1, 0, true},
      {"English non-name word", pair("Γιώργος", "Court"), 1, 0, false},
      {"Greek non-name word", pair("Γιώργος", "Αίτηση"), 1, 0, false},
      {"mixed-script neighbour", pair("Γιώpγος", "Smith"), 1, 0, false},
      {"digits neighbour", pair("1234", "Smith"), 1, 0, false},
      {"blocklisted neighbour", pair("Αίτηση", "Smith"), 1, 0, false},
      {"anchor on another line",
       {at("Γιώργος", 100, 200, 50, 20, {1, 1, 2}), at("Smith", 160)},
       1,
       0,
       false},
      {"right anchor", {at("Smith", 100), at("Γιώργος", 160)}, 0, 1, true},
      {"zero width", {at("Γιώργος", 100), at("Smith", 160, 200, 0, 20)}, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WordIndexSet got =
        mixed_person_links(c.words, {c.candidate}, WordIndexSet{c.anchor}, c.discoveries,
                           {.structured_context = c.structured});
    EXPECT_EQ(got.count(c.candidate) == 1, c.admitted);
  }
}

TEST_F(MixedPersonLinks, EitherLinkAdmitsAndAnchorsMapOrSet) {
  // The left link fails on the anchor's comma; the right one holds on the
  // NAME label that opens the line.
  const std::vector<OcrWord> words = row({"Ονοματεπώνυμο:", "Γιώργος,", "Smith", "Παπαδόπουλος"});
  EXPECT_EQ(mixed_person_links(words, {2}, WordIndexSet{1, 3}), (WordIndexSet{2}));
  EXPECT_TRUE(mixed_person_links(words, {2}, WordIndexSet{1}).empty());

  // Two candidates, each beside its own anchor.
  const std::vector<OcrWord> two = {at("Γιώργος", 100), at("Smith", 160), at("Jones", 400),
                                    at("Γιώργος", 460)};
  EXPECT_EQ(mixed_person_links(two, {1, 2}, WordIndexSet{0, 3}), (WordIndexSet{1, 2}));
  EXPECT_EQ(mixed_person_links(two, {1, 2}, AnchorMap{{1, {0, 3}}}), (WordIndexSet{1}));
  EXPECT_EQ(mixed_person_links(two, {1, 2}, AnchorMap{{1, {3}}, {2, {0}}}), WordIndexSet{});
  EXPECT_TRUE(mixed_person_links(two, {}, WordIndexSet{0}).empty());
  EXPECT_TRUE(mixed_person_links(two, {1}, WordIndexSet{}).empty());
  EXPECT_TRUE(mixed_person_links(two, {1}, AnchorMap{}).empty());
}

TEST_F(MixedPersonLinks, ContextIndexGivesTheSameSetAndStaysUnchanged) {
  std::vector<OcrWord> words = row({"Διεύθυνση:", "Γιώργος", "Smith"});
  for (const OcrWord& w : row({"Γιώργος", "Jones", "Παπαδόπουλος", "Brown"}, {1, 2, 1}, 260))
    words.push_back(w);
  const std::vector<OcrFinding> discoveries = {over(FindingType::COMPANY_NAME, words[6])};
  const WordIndexSet candidates = {2, 4, 6};
  const WordIndexSet anchors = {1, 3, 5};
  const WordIndexSet plain = mixed_person_links(words, candidates, anchors, discoveries);
  EXPECT_EQ(plain, (WordIndexSet{4}));
  const ContextIndex index = build_context_index(words, discoveries);
  const std::set<LineKey> blocked_before = index.blocked;
  EXPECT_EQ(mixed_person_links(words, candidates, anchors, {},
                               {.structured_context = {}, .context_index = &index}),
            plain);
  EXPECT_EQ(index.blocked, blocked_before);  // the ADDRESS row was added to a copy
  EXPECT_FALSE(index.blocked.count({1, 1, 1}));
  // The tables themselves.
  EXPECT_EQ(index.conflicts, (WordIndexSet{6}));
  EXPECT_EQ(index.rows.at({1, 2, 1}), (std::vector<std::size_t>{3, 4, 5, 6}));
  EXPECT_EQ(index.positions[5], 2u);
  EXPECT_EQ(index.row_data.at({1, 1, 1}).second.at(1), (LineBox{160, 200, 210, 220}));
  // A line blocked in the caller's tables refuses its candidates.
  ContextIndex blocked = index;
  blocked.blocked.insert({1, 2, 1});
  EXPECT_TRUE(mixed_person_links(words, candidates, anchors, {},
                                 {.structured_context = {}, .context_index = &blocked})
                  .empty());
}

}  // namespace
}  // namespace quorvel
