// Mixed-script person links and the replay of found name parts on OCR words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/lexicons.h"
#include "names/pdf_ocr_pipeline_names.h"

namespace quorvel {
namespace {

// The default top of 200 and height of 20 place words on one band, so a test that gives only left
// positions gets full vertical overlap.
OcrWord at(std::string text, double left, double top = 200, double width = 50, double height = 20,
           LineKey line = {1, 1, 1}) {
  return OcrWord{std::move(text), left, top, width, height, line, std::nullopt};
}

// Words on one line, 50 wide, 10 pixels apart.
std::vector<OcrWord> row(const std::vector<std::string>& texts, LineKey line = {1, 1, 1},
                         int top = 200) {
  std::vector<OcrWord> out;
  // Lefts run 100, 160, 220 and widths are 50, which leaves gaps of 10. That is well within the 30
  // pixels allowed for words 20 high, so spacing does not decide a case built from a row.
  for (std::size_t i = 0; i < texts.size(); ++i)
    out.push_back(at(texts[i], 100 + 60 * static_cast<int>(i), top, 50, 20, line));
  return out;
}

// Makes a finding that owns exactly one word, with the default padding of union_box. The box comes
// from the word's geometry, so the word passed must sit where the word under test sits.
OcrFinding over(FindingType type, const OcrWord& w, std::string source = "regex",
                std::optional<std::string> context = std::nullopt, int page = 0) {
  OcrFinding f{Finding(type, w.text, page, std::move(source)),
               union_box(std::span<const OcrWord>(&w, 1)),
               {},
               {},
               {},
               {},
               false};
  // The context is assigned after construction because the constructor call takes only type, text,
  // page and source.
  f.finding.association_context = std::move(context);
  return f;
}

// The given-name, label, role and blocklist checks read the lexicons, so the resource directory
// must be set before the first lookup.
class MixedPersonLinks : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

TEST_F(MixedPersonLinks, AdmissionsAndRefusals) {
  // The two names differ in one respect that many rows rely on. "Γιώργος" gives person context by
  // itself, while "Παπαδόπουλος" does not, so rows with the surname are admitted only through a
  // label, a role or the structured set.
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
  // The anchor covers 100 to 150 across and 200 to 220 down. The gap is measured from its right
  // edge, so a gap of 10 puts the candidate at 160, where the address rows place their finding. A
  // negative gap makes the words overlap.
  const auto pair = [](std::string anchor, std::string candidate, int gap = 10, int dy = 0,
                       int h_candidate = 20) {
    return std::vector<OcrWord>{at(anchor, 100),
                                at(candidate, 150 + gap, 200 + dy, 50, h_candidate)};
  };
  const std::vector<OcrWord> plain = pair("Παπαδόπουλος", "Smith");
  // Limits scale with the smaller word height h, here 20: a gap from 0 to 30 passes and 31 fails.
  // Moving the candidate down by 10 leaves an overlap of 10, which is h / 2 and passes; moving it
  // by 11 leaves 9 and fails. The candidate 60 high shares 20 pixels with its anchor, which would
  // miss half of 60 but meets half of 20.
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
         // The visibility has to be changed after the finding is built, hence the lambda inside
         // the table. A finding that is not rendered owns no words, so the address does not refuse
         // this candidate.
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
      {"ΐ inside the shape", pair("Γιώργος", "Smithΐ"), 1, 0, true},
      {"Ϊ inside the shape", pair("Γιώργος", "SmithΪ"), 1, 0, true},
      {"Ϋ inside the shape", pair("Γιώργος", "SmithΫ"), 1, 0, true},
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
    // Each row offers one candidate and one anchor, so no other link can admit the candidate and
    // hide a failed rule.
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
  // One valid link is enough, from either side. "Παπαδόπουλος" is no known given name, so its link
  // takes the person context from the label at the start of the line.
  EXPECT_EQ(mixed_person_links(words, {2}, WordIndexSet{1, 3}), (WordIndexSet{2}));
  // With the right anchor removed the label is still there, yet nothing is admitted. Person
  // context does not replace a valid link between neighbours.
  EXPECT_TRUE(mixed_person_links(words, {2}, WordIndexSet{1}).empty());

  // Two candidates, each beside its own anchor.
  const std::vector<OcrWord> two = {at("Γιώργος", 100), at("Smith", 160), at("Jones", 400),
                                    at("Γιώργος", 460)};
  // A plain set offers its anchors to each candidate. Word 1 starts 10 pixels after word 0 and
  // word 2 ends 10 pixels before word 3, so both find a neighbour.
  EXPECT_EQ(mixed_person_links(two, {1, 2}, WordIndexSet{0, 3}), (WordIndexSet{1, 2}));
  // With a map, a candidate may use only the anchors listed under its own index. Candidate 2 has
  // no entry and is refused although word 3 stands beside it.
  EXPECT_EQ(mixed_person_links(two, {1, 2}, AnchorMap{{1, {0, 3}}}), (WordIndexSet{1}));
  // The anchors are crossed here: word 1 ends at 210 and word 3 starts at 460, and word 0 ends at
  // 150 while word 2 starts at 400. Both gaps are 250, far over the limit of 30.
  EXPECT_EQ(mixed_person_links(two, {1, 2}, AnchorMap{{1, {3}}, {2, {0}}}), WordIndexSet{});
  EXPECT_TRUE(mixed_person_links(two, {}, WordIndexSet{0}).empty());
  EXPECT_TRUE(mixed_person_links(two, {1}, WordIndexSet{}).empty());
  EXPECT_TRUE(mixed_person_links(two, {1}, AnchorMap{}).empty());
}

TEST_F(MixedPersonLinks, ContextIndexGivesTheSameSetAndStaysUnchanged) {
  // The first row takes indices 0 to 2 and the second 3 to 6. The expected sets and tables below
  // count on this order, so a word added in between shifts them.
  std::vector<OcrWord> words = row({"Διεύθυνση:", "Γιώργος", "Smith"});
  for (const OcrWord& w : row({"Γιώργος", "Jones", "Παπαδόπουλος", "Brown"}, {1, 2, 1}, 260))
    words.push_back(w);
  const std::vector<OcrFinding> discoveries = {over(FindingType::COMPANY_NAME, words[6])};
  const WordIndexSet candidates = {2, 4, 6};
  const WordIndexSet anchors = {1, 3, 5};
  const WordIndexSet plain = mixed_person_links(words, candidates, anchors, discoveries);
  // Each candidate meets a different rule. Word 2 stands on a line opened by an ADDRESS label,
  // word 6 is owned by the company finding, and word 4 stands beside a known given name and is
  // admitted.
  EXPECT_EQ(plain, (WordIndexSet{4}));
  const ContextIndex index = build_context_index(words, discoveries);
  // Copied before the call so that a change made through the index pointer would show up in the
  // comparison afterwards.
  const std::set<LineKey> blocked_before = index.blocked;
  // The discoveries are left empty on purpose: the index already carries their conflicts, so word
  // 6 stays refused without them.
  EXPECT_EQ(mixed_person_links(words, candidates, anchors, {}, {.context_index = &index}), plain);
  EXPECT_EQ(index.blocked, blocked_before);  // the ADDRESS row was added to a copy
  EXPECT_FALSE(index.blocked.count({1, 1, 1}));
  // The tables themselves.
  EXPECT_EQ(index.conflicts, (WordIndexSet{6}));
  EXPECT_EQ(index.rows.at({1, 2, 1}), (std::vector<std::size_t>{3, 4, 5, 6}));
  // Positions count within a row and start at zero. Word 5 is the third entry of the row 3, 4, 5,
  // 6, which gives 2.
  EXPECT_EQ(index.positions[5], 2u);
  // The row boxes carry no padding. The word at left 160 with width 50 gives 160 to 210, so gaps
  // and overlaps are measured on the true word edges.
  EXPECT_EQ(index.row_data.at({1, 1, 1}).second.at(1), (LineBox{160, 200, 210, 220}));
  // A line blocked in the caller's tables refuses its candidates.
  ContextIndex blocked = index;
  // Word 4 was the only one admitted and stands on this line, so blocking it leaves nothing.
  blocked.blocked.insert({1, 2, 1});
  EXPECT_TRUE(
      mixed_person_links(words, candidates, anchors, {}, {.context_index = &blocked}).empty());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// ---------------------------------------------------------------- replay

// A found NAME over several words: its box the union of their padded boxes.
OcrFinding name_over(const std::vector<OcrWord>& words, std::string source = "regex",
                     std::optional<std::string> context = std::nullopt, int page = 0) {
  std::string text;
  // The separator goes in only once some text is there, so the name has no leading space and its
  // parts can be split at single spaces.
  for (const OcrWord& w : words) text += (text.empty() ? "" : " ") + w.text;
  OcrFinding f{Finding(FindingType::NAME, text, page, std::move(source)),
               union_box(words),
               {},
               {},
               {},
               {},
               false};
  f.finding.association_context = std::move(context);
  return f;
}

// Copies the four coordinates without scaling, so a prior finding lands on the same pixels as the
// words.
BBox bbox_of(const Box& b) { return BBox{double(b.x0), double(b.y0), double(b.x1), double(b.y1)}; }

// Derives from the link fixture to reuse its resource set-up, because replay checks the same
// lexicons and also admits mixed-script parts through person links.
class ReplayOcrNameEvidence : public MixedPersonLinks {
 protected:
  // Line 1 "Γεώργιος Παπαδόπουλος" (found), line 2 "Ο <word> υπέγραψε".
  std::vector<OcrWord> page(const std::string& second = "Παπαδόπουλος") const {
    // The found name takes indices 0 and 1, and the word to be replayed is index 3, after "Ο". The
    // tests use these indices directly. The rows are 200 pixels apart, so the padded box of the
    // name cannot reach the second line.
    std::vector<OcrWord> words = row({"Γεώργιος", "Παπαδόπουλος"}, {1, 1, 1}, 100);
    for (const OcrWord& w : row({"Ο", second, "υπέγραψε"}, {1, 2, 1}, 300)) words.push_back(w);
    return words;
  }
  std::vector<OcrFinding> found(const std::vector<OcrWord>& words, std::string source = "regex",
                                std::optional<std::string> context = std::nullopt) const {
    // Joins the first two words into one finding, so a replay has to split the name into parts
    // before it can match a single word.
    return {name_over({words[0], words[1]}, std::move(source), std::move(context))};
  }
};

std::vector<std::string> texts_of(const std::vector<OcrFinding>& found) {
  std::vector<std::string> out;
  for (const OcrFinding& f : found) out.push_back(f.finding.text);
  return out;
}

TEST_F(ReplayOcrNameEvidence, TheSurnameAgainInProse) {
  const std::vector<OcrWord> words = page();
  std::vector<OcrFinding> discoveries = found(words);
  // The name is found on the first line, and only its surname occurs again. One replay is
  // therefore expected, with REVIEW confidence because it rests on a repeated part and not on a
  // full name.
  const std::vector<OcrFinding> got = replay_ocr_name_evidence(words, discoveries, {});
  ASSERT_EQ(got.size(), 1u);
  const OcrFinding& r = got[0];
  EXPECT_EQ(r.finding.text, "Παπαδόπουλος");
  EXPECT_EQ(r.finding.source, finding_source::name_evidence_replay);
  EXPECT_EQ(r.finding.association_context, std::string(OCR_EXACT_NAME_COMPONENT_CONTEXT));
  EXPECT_EQ(r.finding.confidence(), Confidence::REVIEW);
  EXPECT_EQ(r.box, union_box(std::span<const OcrWord>(&words[3], 1)));
  EXPECT_EQ(r.content_box_parts, (std::vector<Box>{union_box(std::span(&words[3], 1), 0)}));
  // Each replay covers its own word: a second call adds nothing.
  discoveries.insert(discoveries.end(), got.begin(), got.end());
  EXPECT_TRUE(replay_ocr_name_evidence(words, discoveries, {}).empty());
}

TEST_F(ReplayOcrNameEvidence, WordsAndPartsThatReplayOrNot) {
  struct Case {
    const char* what;
    std::string found_text;  // the found name on line 1 (two words)
    std::string second;      // the word on line 2
    bool replayed;
  };
  // Keys fold letter case but keep accents and endings, so capitals with the accent match while a
  // dropped accent or a genitive does not. A part needs four letters and no digit. Marks such as a
  // hyphen or a trailing comma drop out of the key, yet the finding reports the word as it was
  // read.
  const std::vector<Case> cases = {
      {"trailing comma kept", "Γεώργιος Παπαδόπουλος", "Παπαδόπουλος,", true},
      {"letter case differs", "Γεώργιος Παπαδόπουλος", "ΠΑΠΑΔΌΠΟΥΛΟΣ", true},
      {"accent missing", "Γεώργιος Παπαδόπουλος", "Παπαδοπουλος", false},
      {"another case form", "Γεώργιος Παπαδόπουλος", "Παπαδόπουλου", false},
      {"three letters", "Γεώργιος Ζωή", "Ζωή", false},
      {"four letters", "Γεώργιος Ηλία", "Ηλία", true},
      {"a digit", "Γεώργιος Παπα1", "Παπα1", false},
      {"hyphen dropped from the key", "Γεώργιος Νίκου-Ρήγα", "Νίκου-Ρήγα", true},
      {"blocklisted part", "Γεώργιος Αίτηση", "Αίτηση", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t space = c.found_text.find(' ');
    std::vector<OcrWord> words =
        row({c.found_text.substr(0, space), c.found_text.substr(space + 1)}, {1, 1, 1}, 100);
    for (const OcrWord& w : row({"Ο", c.second, "υπέγραψε"}, {1, 2, 1}, 300)) words.push_back(w);
    const auto got = replay_ocr_name_evidence(words, found(words), {});
    EXPECT_EQ(texts_of(got),
              c.replayed ? std::vector<std::string>{c.second} : std::vector<std::string>{});
  }
}

TEST_F(ReplayOcrNameEvidence, LinesSizesConflictsAndSeen) {
  // The word on a line that a bank label blocks, or without size.
  std::vector<OcrWord> words = page();
  words[2].text = "Τράπεζα:";
  EXPECT_TRUE(replay_ocr_name_evidence(words, found(words), {}).empty());
  // One zero dimension is enough to refuse the word, so width and height are tried separately.
  for (const auto& [w, h] : {std::pair{0, 20}, std::pair{50, 0}}) {
    words = page();
    words[3].width = w;
    words[3].height = h;
    EXPECT_TRUE(replay_ocr_name_evidence(words, found(words), {}).empty());
  }
  // An address over the word conflicts; one that only touches it does not.
  words = page();
  // This refers into the vector, so it may be read only until words is assigned again for the
  // duplicate case below.
  const OcrWord& target = words[3];
  std::vector<OcrFinding> discoveries = found(words);
  OcrFinding address = over(FindingType::ADDRESS, target);
  // The word covers 160 to 210 across, and the address starts at 209. One shared pixel column is
  // already a conflict. Starting at 210 the boxes only touch, and the replay is made.
  address.box = Box{target.left + 49, 280, 400, 340};
  discoveries.push_back(address);
  EXPECT_TRUE(replay_ocr_name_evidence(words, discoveries, {}).empty());
  discoveries.back().box.x0 = target.left + target.width;  // touching
  EXPECT_EQ(replay_ocr_name_evidence(words, discoveries, {}).size(), 1u);
  // The box now covers the whole word, but a finding that is not rendered does not conflict, so
  // the replay comes back.
  discoveries.back().finding.visibility = Visibility::NON_RENDERING;
  discoveries.back().box.x0 = target.left;
  EXPECT_EQ(replay_ocr_name_evidence(words, discoveries, {}).size(), 1u);
  // A prior company, fractional and converted from points, overlaps by half
  // a pixel.
  const Finding prior_company = [&] {
    Finding f(FindingType::COMPANY_NAME, "Εταιρεία", 0, "regex");
    // The left edge is 210 - 0.5 = 209.5. Rounding it up to 210 would make the boxes merely touch
    // and lose the conflict, so fractional edges must still count.
    f.bbox = BBox{target.left + target.width - 0.5, 280.25, 400.75, 340.5};
    return f;
  }();
  EXPECT_TRUE(replay_ocr_name_evidence(words, found(words),
                                       {.prior_findings = std::span(&prior_company, 1)})
                  .empty());
  // Two readings of one word at one box: one replay.
  words = page();
  // The copy has the same text, box and line as word 3. The first replay has to count as covering
  // the box at once, or the copy would yield a second finding.
  words.push_back(words[3]);
  EXPECT_EQ(replay_ocr_name_evidence(words, found(words), {}).size(), 1u);
}

TEST_F(ReplayOcrNameEvidence, OnlyTheSnapshotSeeds) {
  const std::vector<OcrWord> words = page();
  // Replays, local components and completed local spans cover but never seed.
  for (const auto& [source, context] :
       std::vector<std::pair<std::string, std::optional<std::string>>>{
           {std::string(finding_source::name_evidence_replay), std::nullopt},
           {std::string(finding_source::name_local_component_review), std::nullopt},
           {"regex", "ocr_mixed_person_span:local_complete"},
           {"regex", "ocr_mixed_person_span:local_complete;x"}}) {
    SCOPED_TRACE(source + " " + context.value_or(""));
    EXPECT_TRUE(replay_ocr_name_evidence(words, found(words, source, context), {}).empty());
  }
  // An invisible name neither seeds nor covers.
  std::vector<OcrFinding> hidden = found(words);
  // Only the visibility differs from the case that does replay, so the missing seed comes from
  // that alone.
  hidden[0].finding.visibility = Visibility::NON_RENDERING;
  EXPECT_TRUE(replay_ocr_name_evidence(words, hidden, {}).empty());
  // A prior finding of the same name covers its own words and seeds nothing,
  // whatever other records say (the found name is passed as prior only).
  Finding prior(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "regex");
  // The box covers the first line only, so the repeated surname is uncovered and would be replayed
  // if prior findings gave seeds.
  prior.bbox = bbox_of(union_box(std::span(words.data(), 2)));
  EXPECT_TRUE(
      replay_ocr_name_evidence(words, {}, {.prior_findings = std::span(&prior, 1)}).empty());
  // A prior finding covers: the seed's replay at its box is not made.
  Finding prior_at_line2 = prior;
  prior_at_line2.text = "Παπαδόπουλος";
  prior_at_line2.bbox = BBox{150.5, 290.25, 220.5, 330.75};
  EXPECT_TRUE(replay_ocr_name_evidence(words, found(words),
                                       {.prior_findings = std::span(&prior_at_line2, 1)})
                  .empty());
  // Discoveries of another page take no part: no seed, no cover, no conflict.
  std::vector<OcrFinding> other = found(words, "regex");
  // The options name page 0 by default, so moving the finding to page 1 takes away the only seed.
  other[0].finding.page_number = 1;
  EXPECT_TRUE(replay_ocr_name_evidence(words, other, {}).empty());
  std::vector<OcrFinding> mixed_pages = found(words);
  // The address lies right over the word to be replayed. It would conflict on the same page, as
  // shown earlier, but it belongs to page 1.
  mixed_pages.push_back(over(FindingType::ADDRESS, words[3], "regex", std::nullopt, 1));
  EXPECT_EQ(replay_ocr_name_evidence(words, mixed_pages, {}).size(), 1u);
  // With page 1 selected the name on page 0 no longer seeds, so there is nothing to replay.
  EXPECT_EQ(replay_ocr_name_evidence(words, mixed_pages, {.page_number = 1}).size(), 0u);
}

TEST_F(ReplayOcrNameEvidence, MixedScriptParts) {
  // Line 1: "Γιώργος Smith" found as a mixed-script person and "Ηλίας" found
  // plainly; line 2: "Γιώργος Smith Ηλίας" again; line 3: "Smith" alone.
  std::vector<OcrWord> words = row({"Γιώργος", "Smith", "Ηλίας"}, {1, 1, 1}, 100);
  for (const OcrWord& w : row({"Γιώργος", "Smith", "Ηλίας"}, {1, 2, 1}, 300)) words.push_back(w);
  words.push_back(at("Smith", 100, 500, 50, 20, {1, 3, 1}));
  std::vector<OcrFinding> discoveries = {
      over(FindingType::NAME, words[0]),
      over(FindingType::NAME, words[1], "ner", "ocr_mixed_person_span:mixed"),
      over(FindingType::NAME, words[2])};
  std::vector<OcrFinding> got = replay_ocr_name_evidence(words, discoveries, {});
  // Γιώργος and Ηλίας are replayed plainly; Smith only beside the replayed
  // Greek given name on line 2, not alone on line 3.
  ASSERT_EQ(texts_of(got), (std::vector<std::string>{"Γιώργος", "Smith", "Ηλίας"}));
  EXPECT_EQ(got[1].finding.association_context, std::string(MIXED_REPLAY_CONTEXT));
  EXPECT_EQ(got[1].box, union_box(std::span(&words[4], 1)));
  EXPECT_EQ(got[0].finding.association_context, std::string(OCR_EXACT_NAME_COMPONENT_CONTEXT));

  // mixed_only: the mixed part alone, and it needs anchors that are already
  // found: the line-2 Γιώργος is not, so nothing stays.
  EXPECT_TRUE(replay_ocr_name_evidence(words, discoveries, {.mixed_only = true}).empty());
  discoveries.push_back(over(FindingType::NAME, words[3]));
  got = replay_ocr_name_evidence(words, discoveries, {.mixed_only = true});
  EXPECT_EQ(texts_of(got), (std::vector<std::string>{"Smith"}));
  // Without a mixed-script person finding, mixed_only replays nothing.
  discoveries.erase(discoveries.begin() + 1);
  EXPECT_TRUE(replay_ocr_name_evidence(words, discoveries, {.mixed_only = true}).empty());

  // A part found both mixed and plain is a mixed target.
  std::vector<OcrFinding> both = {
      over(FindingType::NAME, words[0]),
      over(FindingType::NAME, words[1], "ner", "ocr_mixed_person_span:latin"),
      over(FindingType::NAME, words[1])};
  got = replay_ocr_name_evidence(words, both, {});
  EXPECT_EQ(texts_of(got), (std::vector<std::string>{"Γιώργος", "Smith"}));
  EXPECT_EQ(got[1].finding.association_context, std::string(MIXED_REPLAY_CONTEXT));
}

}  // namespace
}  // namespace quorvel
