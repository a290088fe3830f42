// The person-span vocabulary and its lexicon sets, the role-heading tail,
// the native admission test and the preference of complete spans.
#include "names/name_spans.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/platform.h"
#include "base/text.h"
#include "lexicons/lexicons.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using name_spans::WordSet;
using text::u32;
using FT = FindingType;

// Despite the name it folds nothing: the words go in as written. Callers must spell them in folded
// form, in small letters, without accents and with σ at the end of a word, or the comparison
// fails.
WordSet folded(std::initializer_list<const char*> words) {
  WordSet out;
  for (const char* w : words) out.insert(u32(w));
  return out;
}

// ---------------------------------------------------------------- patterns

TEST(PersonSpanVocabulary, AtomAndRepresentativeMatchWholeWords) {
  // Thirty-one letters is the longest word the atom accepts. The pair of strings differs by one
  // letter and both start with a capital, so length alone decides between them.
  std::u32string thirty_two(32, U'α');
  thirty_two[0] = U'Α';
  std::u32string thirty_one = thirty_two.substr(0, 31);
  struct Case {
    std::u32string word;
    bool atom;
  };
  // An atom starts with a capital and has at least two letters. A hyphen or apostrophe may join
  // parts, but one-letter parts are refused on either side: "O'Neil" and "Ελένη-Μ" fail where
  // "Ab'cd" and "Αλφα-Βήτα" pass. Digits and full stops are refused too.
  const Case atoms[] = {
      {U"Αλφα", true},     {U"ΑΛΦΑ", true},    {U"Ελένη", true},    {U"Αλφα-Βήτα", true},
      {U"O'Neil", false},  {U"Ab", true},      {U"D'Alfa", false},  {U"Α", false},
      {U"αλφα", false},    {U"Ν.Αλφα", false}, {U"Ελένη-Μ", false}, {U"Αλφα-Βήτα-Γ", false},
      {U"Ab'cd", true},    {U"Ab’cd", true},   {U"Αλφα2", false},   {thirty_one, true},
      {thirty_two, false}, {U"Ϊδα", true},     {U"Άννα", true},     {U"Καραΐσκου", true},
      {U"ΚΑΡΑΪΣΚΟΥ", true},
  };
  for (const Case& c : atoms) {
    EXPECT_EQ(name_spans::ATOM().fullmatch(c.word).has_value(), c.atom) << text::to_utf8(c.word);
  }
  struct Rep {
    const char* word;
    bool match;
  };
  // The pattern expects folded words, so an accent or a trailing comma is enough to make it miss.
  // The plural forms in the table are not matched either.
  const Rep reps[] = {
      {"εκπροσωπειται", true},    {"εκπροσωπει", true},      {"εκπροσωπουμενοσ", true},
      {"εκπροσωπουμενη", true},   {"εκπροσωπουμενο", true},  {"εκπροσωπουμενου", true},
      {"εκπροσωπουμενησ", true},  {"εκπροσωποσ", true},      {"εκπροσωπου", true},
      {"εκπροσωπο", true},        {"representative", true},  {"represented", true},
      {"εκπροσωπουμενοι", false}, {"εκπροσωποι", false},     {"represents", false},
      {"representing", false},    {"εκπροσωπειται,", false}, {"εκπροσωπείται", false},
  };
  for (const Rep& r : reps) {
    EXPECT_EQ(name_spans::REPRESENTATIVE().fullmatch(u32(r.word)).has_value(), r.match) << r.word;
  }
  EXPECT_EQ(name_spans::HONORIFIC().size(), 12u);
  EXPECT_EQ(name_spans::FUNCTION_WORDS().size(), 15u);
}

TEST(PersonSpanVocabulary, LetterRunsAreLettersOfAnyScript) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;
  };
  // Digits, underscores and punctuation end a run and are dropped, so "O'Neil_12x" gives three
  // runs. One-letter runs are kept here; a length limit is up to the code that uses the runs.
  const Case cases[] = {
      {"Υπουργείο Οικονομικών", {"Υπουργείο", "Οικονομικών"}},
      {"Α.Α.Δ.Ε.", {"Α", "Α", "Δ", "Ε"}},
      {"e-ΕΦΚΑ", {"e", "ΕΦΚΑ"}},
      {"2ο Γυμνάσιο", {"ο", "Γυμνάσιο"}},
      {"O'Neil_12x", {"O", "Neil", "x"}},
      // A combining mark is no word character: a decomposed accent splits
      // the run, as the pattern did where the grammar was first written.
      {"Ele\u0301ni", {"Ele", "ni"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixtures::utf8(name_spans::letter_runs(u32(c.text))), c.runs) << c.text;
  }
}

TEST(PersonSpanVocabulary, CleanStripsItsMarksAtTheEndsOnly) {
  struct Case {
    const char* raw;
    const char* cleaned;
  };
  // The set of marks is narrow: guillemets, round brackets and plain double quotes go, while
  // square brackets, curly quotes and a no-break space stay. A word made of marks alone becomes
  // empty, so callers must cope with an empty result.
  const Case cases[] = {
      {"«Παπαδόπουλος»,", "Παπαδόπουλος"},
      {"(Ελένη)", "Ελένη"},
      {"Ο'Νιλ", "Ο'Νιλ"},
      {"Αλφα-Βήτα.", "Αλφα-Βήτα"},
      {"[Ελένη]", "[Ελένη]"},
      {"\"Ελένη\"", "Ελένη"},
      {"“Ελένη”", "“Ελένη”"},
      {"Ελ.ένη", "Ελ.ένη"},
      {".,;:!?", ""},
      {"\u00a0Ελένη", "\u00a0Ελένη"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::to_utf8(name_spans::clean(u32(c.raw))), c.cleaned) << c.raw;
  }
}

// ---------------------------------------------------------------- lexicon sets

// A resources folder of its own whose context lexicon the test writes.
class OwnContextLexicon : public ::testing::Test {
 protected:
  // The order matters: the folder must exist before the resource path points to it, and the sets
  // are reset last, so that one built from another lexicon by an earlier test cannot answer in its
  // place.
  void SetUp() override {
    folder_.emplace(fs::temp_directory_path(), "name-spans-test-");
    fs::create_directories(folder_->path() / "lexicons");
    set_resource_dir_for_tests(folder_->path());
    name_spans::reset_name_spans_for_tests();
  }
  // Puts the real resources back and drops the sets built from the test's lexicon before the
  // folder goes, so that later tests do not see its words.
  void TearDown() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    name_spans::reset_name_spans_for_tests();
    folder_.reset();
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next load. Writing does not refresh a lexicon document that has already been
  // loaded; the resource directory has to be set again for that.
  void write(const std::string& json) {
    std::ofstream(folder_->path() / "lexicons" / "pii_context.json", std::ios::trunc) << json;
  }

  // Optional so that the folder lives from SetUp to TearDown and can be released at a chosen
  // point, after the resource path has been moved away from it.
  std::optional<platform::TemporaryFolder> folder_;
};

// Aliases are split into letter runs, so "of", "ΔΟΥ" and the single letters of "Α.Α.Δ.Ε." fall
// short; "ααδε" comes from the alias written without stops. The capital "ΥΠΟΥΡΓΕΊΟ" folds to a
// member that is already there and adds nothing.
TEST_F(OwnContextLexicon, InstitutionalComponentsAreFoldedRunsOfFourOrMore) {
  write(R"({"schema_version": 1, "name_anti_context": [
    {"id": "a", "aliases": ["Υπουργείο Οικονομικών", "Ministry of Finance", "Α.Α.Δ.Ε."]},
    {"id": "b", "aliases": ["ΑΑΔΕ", "e-ΕΦΚΑ", "ΔΟΥ", "2ο Γυμνάσιο", "Maß", "ΥΠΟΥΡΓΕΊΟ"]}]})");
  // "Maß" has three letters before folding, four after: it is no member.
  EXPECT_EQ(
      name_spans::institutional_components(),
      folded({"υπουργειο", "οικονομικων", "ministry", "finance", "ααδε", "εφκα", "γυμνασιο"}));
}

// The call is made twice because a first failure that left an empty set behind would make the
// second call succeed with no words in it.
TEST_F(OwnContextLexicon, FailuresReachTheCallerAndAreRetried) {
  // No lexicon file at all: the load fails, and nothing is kept; the
  // grammar's atom test passes the failure on.
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_ANY_THROW(name_spans::institutional_components());
  // Two capitalised words on one line, 4 apart, so that the grammar has a candidate pair and gets
  // as far as asking for the institution words.
  const std::vector<name_spans::Token> tokens = {{U"Ελένη", TokenBox{0, 0, 30, 10}, 0, {}},
                                                 {U"Αλφα", TokenBox{34, 0, 58, 10}, 0, {}}};
  EXPECT_ANY_THROW(name_spans::contextual_person_spans(
      tokens, std::make_shared<const std::vector<name_spans::FindingPtr>>()));
  // A lexicon without the list fails with the lookup error.
  write(R"({"schema_version": 1})");
  EXPECT_ANY_THROW(name_spans::institutional_components());
  // The mended lexicon is read once the loaded document is forgotten.
  write(R"({"schema_version": 1, "name_anti_context": [{"id": "a", "aliases": ["Αρχή"]}]})");
  // The folder is the same as before; the call is made because it drops the loaded document. The
  // word sets need no reset here, since the failed calls above kept none.
  set_resource_dir_for_tests(folder_->path());
  const WordSet& first = name_spans::institutional_components();
  EXPECT_EQ(first, folded({"αρχη"}));
  // Comparing addresses shows that the second call returns the stored set and does not build an
  // equal one.
  EXPECT_EQ(&name_spans::institutional_components(), &first);
}

TEST(PersonSpanVocabulary, FirstCallsFromManyThreadsGiveOneSet) {
  std::vector<const WordSet*> institutions(8), roles(8);
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < 8; ++k) {
    // Each thread writes to its own slot of vectors sized beforehand, so no lock is needed in the
    // test. The loop counter is captured by value, because it changes while the threads run.
    threads.emplace_back([&, k] {
      institutions[k] = &name_spans::institutional_components();
      roles[k] = &name_spans::review_person_roles();
    });
  }
  for (std::thread& t : threads) t.join();
  // Equal pointers, not just equal contents: callers hold references to these sets, so a second
  // set built in a race would leave them with different objects.
  for (std::size_t k = 1; k < 8; ++k) {
    EXPECT_EQ(institutions[k], institutions[0]);
    EXPECT_EQ(roles[k], roles[0]);
  }
  EXPECT_FALSE(institutions[0]->empty());
}

TEST(PersonSpanVocabulary, ReviewRolesHoldRolesNotArticles) {
  // The words refused here are articles and prepositions. As a role, such a word would admit
  // nearly any Greek text in the admission test below, which must answer false for "του την τη".
  const WordSet& roles = name_spans::review_person_roles();
  for (const char* w : {"ο", "η", "του", "τησ", "τον", "την", "τη", "απο", "δια", "υπο"})
    EXPECT_FALSE(roles.count(u32(w))) << w;
  for (const char* w : {"δικηγοροσ", "μαρτυρασ", "συμβολαιογραφοσ"})
    EXPECT_TRUE(roles.count(u32(w))) << w;
}

// An institution word can never be part of a local name, so no member may
// be a given name in either script, or a person who bears it is lost.
TEST(PersonSpanVocabulary, NoInstitutionWordIsAGivenName) {
  // The membership check comes first because the loop below would pass without testing anything if
  // the set were empty.
  const WordSet& words = name_spans::institutional_components();
  EXPECT_TRUE(words.count(U"υπουργειο"));
  for (const std::u32string& w : words) {
    EXPECT_FALSE(known_given(w)) << text::to_utf8(w);
    EXPECT_FALSE(known_latin_given(w)) << text::to_utf8(w);
  }
}

// ---------------------------------------------------------------- role-heading tail

TEST(RoleHeadingTail, OneEditInTheArticleOnly) {
  struct Case {
    std::vector<const char*> tail;
    bool plain;      // without support
    bool supported;  // with supported_pair
  };
  // In this table support only ever adds: no tail is accepted without it and refused with it.
  // "10υ" and "1" need it, while "τ0υ" is one edit from "του" and passes either way.
  const Case cases[] = {
      // The board tail in its compact form: case, brackets and stops do not count.
      {{"του", "Δ.Σ."}, true, true},
      {{"της", "ΔΣ"}, true, true},
      {{"ΤΟΥ", "Δ.Σ."}, true, true},
      {{"(του", "ΔΣ)"}, true, true},
      {{"του", "ΔΣ:"}, true, true},
      {{"of", "the", "Board"}, true, true},
      {{"OF", "BOARD"}, true, true},
      {{"of", "the", "board."}, true, true},
      {{"of", "the", "board", "of", "directors"}, false, false},
      // The article as written and two to five capitals: here the article's case counts.
      {{"της", "Γ.Σ."}, true, true},
      {{"ΤΟΥ", "ΕΔΣ"}, true, true},
      {{"Της", "Γ.Σ."}, false, false},
      {{"του", "Α"}, false, false},
      {{"του", "ΑΒΓΔΕΖ"}, false, false},
      {{"του", "ΔΣ,"}, false, false},
      // One edit, in the article only.
      {{"το", "ΔΣ"}, true, true},
      {{"τοου", "ΔΣ"}, true, true},
      {{"τον", "ΔΣ"}, true, true},
      {{"τις", "ΔΣ"}, true, true},
      {{"του-", "ΔΣ"}, true, true},
      {{"των", "ΔΣ"}, false, false},
      {{"τυο", "ΔΣ"}, false, false},
      {{"ΔΣ"}, false, false},
      {{"του", "Διοικητικού", "Συμβουλίου"}, false, false},
      // A digit in a short article (a letter misread) counts only for a supported pair.
      {{"τ0υ", "ΔΣ"}, true, true},
      {{"10υ", "ΔΣ"}, false, true},
      {{"1", "ΔΣ"}, false, true},
      {{"1ου0", "ΔΣ"}, false, false},
      {{}, false, false},
  };
  for (const Case& c : cases) {
    std::vector<std::u32string> tail;
    // The words are joined into a label because a failure message could not otherwise tell which
    // tail was tried.
    std::string label;
    for (const char* w : c.tail) {
      tail.push_back(u32(w));
      label += std::string(w) + " ";
    }
    EXPECT_EQ(name_spans::role_heading_tail(tail), c.plain) << label;
    EXPECT_EQ(name_spans::role_heading_tail(tail, true), c.supported) << label;
  }
}

// ---------------------------------------------------------------- admission test

TEST(PersonRelationPossible, AnchorWordsAndGivenNamePairs) {
  struct Case {
    const char* text;
    bool possible;
  };
  // This is a coarse test that lets text through and finds no name itself: "κ.λπ." passes because
  // it begins like an honorific. For a pair, digits, punctuation and line breaks between the words
  // are skipped, so "Ελένη, 12 Αλφα" counts. A given name needs a capitalised neighbour, on either
  // side.
  const Case cases[] = {
      {"", false},
      {"12, 14 -- 16.", false},
      {"η εταιρεία εκπροσωπείται νόμιμα", true},
      {"ΕΚΠΡΟΣΩΠΟΣ", true},
      {"was represented today", true},
      {"ο κ. λέει", true},
      {"η κα λέει", true},
      {"κ.λπ.", true},
      {"Mr Anyone", true},
      {"Mister Anyone", false},
      {"ο δικηγόρος είπε", true},
      {"του την τη", false},
      {"Ελένη Αλφα", true},
      {"ΕΛΕΝΗ ΑΛΦΑ", true},
      {"Ελένη, 12 Αλφα", true},
      {"σήμερα Ελένη\nΑλφα ήρθε", true},
      {"Ελένη και", false},
      {"Ελένη", false},
      {"Αλφα-Βήτα Ελένη", true},
      {"Αλφα Βήτα", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_spans::person_relation_possible(u32(c.text)), c.possible) << c.text;
  }
}

// ---------------------------------------------------------------- complete spans

Finding review_name(std::string text, BBox box, int page = 0,
                    std::optional<std::string> version = "v") {
  // The source "ner" makes this a REVIEW finding, the kind that a longer span may remove.
  Finding f(FT::NAME, std::move(text), page, "ner");
  f.bbox = box;
  f.source_version = std::move(version);
  return f;
}

// The source "name_span_review" is what marks a finding as a complete span; the box is also given
// as its one part.
Finding span(std::string text, BBox box, int page = 0, std::optional<std::string> version = "v") {
  Finding f(FT::NAME, std::move(text), page, "name_span_review");
  f.bbox = box;
  f.bbox_parts = {box};
  f.source_version = std::move(version);
  return f;
}

TEST(PreferComplete, DropsReviewComponentsThatALongerSpanCovers) {
  const BBox row = {100, 120, 300, 140};
  const BBox first_word = {100, 120, 180, 140};
  const BBox second_word = {190, 120, 300, 140};
  // Confidence follows from the source, so changing the source is what turns this copy into a HIGH
  // finding. The text and box stay those of the removable component.
  Finding high = review_name("Ελένη", first_word);
  high.source = "regex";
  Finding hidden = span("Ελένη Αλφα", row);
  hidden.visibility = Visibility::NON_RENDERING;
  struct Case {
    const char* what;
    std::vector<Finding> findings;
    std::vector<std::size_t> kept;
  };
  // To be removed, a component must be a REVIEW name with the same page and version, lie inside
  // the span's box and consist of fewer whole words. "Ελ" is not the word "Ελα", and a right edge
  // of 300.5 already lies outside 300. Spans obey the same rule among themselves, so of three
  // nested ones the longest stays.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"no complete span",
       {review_name("Ελένη", first_word), review_name("Αλφα", second_word)},
       {0, 1}},
      {"the first word of a two-word span",
       {review_name("Ελένη", first_word), span("Ελένη Αλφα", row)},
       {1}},
      {"the same component when HIGH", {high, span("Ελένη Αλφα", row)}, {0, 1}},
      {"two letters of the span's first word",
       {review_name("Ελ", first_word), span("Ελα Αλφα", row)},
       {0, 1}},
      {"a span that falls short of the component",
       {review_name("Αλφα", {190, 120, 300.5, 140}), span("Ελένη Αλφα", row)},
       {0, 1}},
      {"another source version",
       {review_name("Ελένη", first_word, 0, "w"), span("Ελένη Αλφα", row)},
       {0, 1}},
      {"no version on one side",
       {review_name("Ελένη", first_word, 0, std::nullopt), span("Ελένη Αλφα", row)},
       {0, 1}},
      {"another page", {review_name("Ελένη", first_word, 1), span("Ελένη Αλφα", row)}, {0, 1}},
      {"a span that does not render", {review_name("Ελένη", first_word), hidden}, {0, 1}},
      {"a hidden span and a visible one",
       {review_name("Ελένη", first_word), hidden, span("Ελένη Αλφα", row)},
       {1, 2}},
      {"three spans from one token",
       {span("Ελένη", first_word), span("Ελένη Αλφα", {100, 120, 250, 140}),
        span("Ελένη Αλφα Βήτα", row)},
       {2}},
      {"a component equal in text",
       {review_name("Ελένη Αλφα", first_word), span("Ελένη Αλφα", row)},
       {0, 1}},
  };
  for (const Case& c : cases) {
    // The expected list is built from indices into the input, so the comparison also checks that
    // the findings kept are unchanged and in their old order.
    const std::vector<Finding> got = name_spans::prefer_complete(c.findings);
    std::vector<Finding> expected;
    for (std::size_t k : c.kept) expected.push_back(c.findings[k]);
    EXPECT_EQ(got, expected) << c.what;
  }
}

TEST(PreferComplete, BandsAreSixtyFourPointsAndLookedUpByTheComponentsTop) {
  // A span from y 120 to 140 is registered under bands 1 and 2: a component
  // whose top is at 130 finds it through band 2.
  const Finding c = span("Ελένη Αλφα", {100, 120, 300, 140});
  // In numbers, 120 / 64 is 1.9 and 140 / 64 is 2.2, hence bands 1 and 2; the component's top
  // gives 130 / 64 = 2.03, band 2. If a span were filed under its top band alone, this component
  // would be missed.
  const Finding f = review_name("Ελένη", {100, 130, 180, 140});
  EXPECT_TRUE(name_spans::prefer_complete(std::vector<Finding>{f, c}) == std::vector<Finding>{c});
  // Negative coordinates fall in negative bands and still meet.
  const Finding above = span("Ελένη Αλφα", {100, -140, 300, -120});
  // Rounded down, the span's edges at -140 and -120 give bands -3 and -2, and the component's top
  // at -130 gives -3.
  const Finding inside = review_name("Ελένη", {100, -130, 180, -120});
  EXPECT_EQ(name_spans::prefer_complete(std::vector<Finding>{inside, above}),
            std::vector<Finding>{above});
  // An equal copy of a span is another finding: the shorter equal span
  // never removes it, and the longer one removes both copies.
  const Finding shorter = span("Ελένη", {100, 120, 180, 140});
  EXPECT_EQ(name_spans::prefer_complete(std::vector<Finding>{shorter, shorter, c}),
            std::vector<Finding>{c});
  EXPECT_EQ(name_spans::prefer_complete(std::vector<Finding>{shorter, shorter}),
            (std::vector<Finding>{shorter, shorter}));
}

}  // namespace
}  // namespace quorvel
