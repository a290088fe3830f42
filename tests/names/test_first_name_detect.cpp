/*
 * Checks the detector that finds Greek personal names from a vocabulary of given names, from
 * single word tests up to whole texts and OCR pages. Early tests pin the building blocks:
 * introducer sets, trimming, initials, surname checks and role context. Later ones feed complete
 * inputs to the text entry points, which give findings and code-point spans, and to the OCR entry
 * point, which gives findings with boxes. The larger tests are tables run in one loop, with
 * accepted inputs set beside near misses. Literals are UTF-8 and are converted through u32 or
 * words_of; OCR words come from ocr and ocr_line.
 */
#include "names/first_name_detect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "lexicons/lexicons.h"

namespace quorvel {
namespace {

using text::u32;

class FirstNameDetect : public ::testing::Test {
 protected:
  // GoogleTest calls SetUp on a fresh fixture before each test body, so the directory is in place
  // even when a filter runs a single test. The vocabulary getters used below, such as
  // get_first_name_targets, take no path, which is why it is set here and not passed along.
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
};

// Converts UTF-8 literals to the UTF-32 words that the word-level functions take. One element is
// one code point, so Μαρία has length 5 rather than its 10 bytes, and lengths and offsets in the
// tests count in that unit. Input order and empty words are kept, which matters to cases that
// address words by index. An empty list gives an empty vector.
std::vector<std::u32string> words_of(std::initializer_list<const char*> words) {
  std::vector<std::u32string> out;
  for (const char* w : words) out.push_back(u32(w));
  return out;
}

// ---------------------------------------------------------------- vocabulary

TEST_F(FirstNameDetect, TargetsEndInFinalSigmaAndAreBuiltOnceAcrossThreads) {
  // The eight slots exist before a thread starts, because each thread writes through a reference
  // into the vector. Distinct elements may be written at the same time without a lock, but growing
  // the vector inside the loop could move its storage under running threads.
  std::vector<const NameTargets*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < seen.size(); ++k) {
    // seen is captured by reference and k by value. The loop changes k while earlier threads may
    // not have read it yet, so a reference to k could send two threads to one slot or past the
    // end.
    threads.emplace_back([&seen, k] { seen[k] = &get_first_name_targets(); });
  }
  // Joining does two jobs: it makes the writes to seen visible here before they are compared, and
  // it keeps the std::thread destructors from calling std::terminate, which they do for a thread
  // that is still joinable.
  for (std::thread& t : threads) t.join();
  // Addresses are compared, not contents. Equal pointers mean that all the racing calls got one
  // shared object; a getter that built a set for each call or thread would return equal contents
  // at different addresses and fail here.
  for (const NameTargets* s : seen) EXPECT_EQ(s, seen.front());

  const NameTargets& targets = get_first_name_targets();
  // Equal sizes show that turning the source forms into targets loses nothing and adds nothing: if
  // two forms fell together in the set, it would be smaller than its source.
  EXPECT_EQ(targets.size(), greek_given_forms().size());
  // The keys carry no accents but keep the final sigma, so γιωργος is found with ς in last place
  // and missed with σ. Code that looks up a word directly has to bring it to that exact spelling,
  // or names in -ος silently stop matching. matches_first_name_target does this for its callers,
  // as the capitals below show.
  EXPECT_TRUE(targets.count(U"γιωργος"));
  EXPECT_FALSE(targets.count(U"γιωργοσ"));
  EXPECT_TRUE(targets.count(U"μαρια"));
  // A capital final sigma lower-cases to ς and so meets the target.
  EXPECT_TRUE(matches_first_name_target(U"ΓΙΩΡΓΟΣ", targets));
}

TEST_F(FirstNameDetect, IntroducerWordsAndPhrases) {
  // Both sets hold folded spellings: small letters, no accents, and abbreviations without their
  // periods, so όν.πατρ. is stored as ονπατρ. A word must be folded in the same way before it is
  // looked up here.
  const NameTargets& words = PATRONYM_INTRODUCERS();
  const NameTargets& phrases = PATRONYM_INTRODUCER_PHRASES();
  for (const char* w :
       {"ονπατρ", "ονμητρ", "καθου", "καθ\u2019ου", "δικηγορος", "εναγομενου", "του"}) {
    EXPECT_TRUE(words.count(u32(w))) << w;
  }
  for (const char* p :
       {"δικαστικος επιμελητης", "δικαστικου επιμελητη", "καθ ου", "καθ\u2019 ου"}) {
    EXPECT_TRUE(phrases.count(u32(p))) << p;
    // Words and phrases must not overlap. The place of the word that follows an introducer depends
    // on how many tokens the introducer takes, one or two, so a phrase has to be recognisable as a
    // phrase.
    EXPECT_FALSE(words.count(u32(p))) << p;
  }

  // Aliases of person rows only; split into words and phrases by U+0020.
  const auto lexicon = nlohmann::json::parse(R"({"context_triggers": [
      {"supports": "NAME", "aliases": ["Κύριος", "son of", "ο\u00a0κ."]},
      {"supports": "NAMES", "aliases": ["Ιδιοκτήτης"]},
      {"supports": "ADDRESS"}]})");
  // supports has to equal NAME exactly: the row marked NAMES adds nothing, and the ADDRESS row may
  // even lack aliases without an error. Three aliases remain, all from the first row. ASSERT stops
  // the test on another count, since the totals below are worked out from these three.
  const auto aliases = person_context_aliases(lexicon);
  ASSERT_EQ(aliases.size(), 3u);
  const IntroducerSets sets = build_introducers(aliases);
  // 31 is the number of built-in words, seen again below with an empty alias list, and this
  // lexicon adds two. The total also shows that neither alias was built in already, because a set
  // would not count it twice. A change to the built-in introducers has to update these numbers in
  // both places.
  EXPECT_EQ(sets.words.size(),
            31u + 2u);  // κυριος and "ο\u00a0κ" (a no-break space is no phrase break)
  EXPECT_EQ(sets.phrases.size(), 4u + 1u);
  EXPECT_TRUE(sets.words.count(U"κυριος"));
  EXPECT_TRUE(sets.phrases.count(U"son of"));
  EXPECT_FALSE(sets.words.count(U"ιδιοκτητης"));
  const auto no_aliases = build_introducers({});
  EXPECT_EQ(no_aliases.words.size(), 31u);
  EXPECT_EQ(no_aliases.phrases.size(), 4u);

  // A malformed lexicon has to fail loudly instead of yielding fewer introducers. The three inputs
  // lack, in turn, the context_triggers list, the supports key of a row, and the aliases of a NAME
  // row. The last differs from the ADDRESS row above, where the same absence is accepted.
  EXPECT_ANY_THROW(person_context_aliases(nlohmann::json::parse(R"({"strong_labels": []})")));
  EXPECT_ANY_THROW(
      person_context_aliases(nlohmann::json::parse(R"({"context_triggers": [{"aliases": []}]})")));
  EXPECT_ANY_THROW(person_context_aliases(
      nlohmann::json::parse(R"({"context_triggers": [{"supports": "NAME"}]})")));
}

// ---------------------------------------------------------------- word tests

TEST_F(FirstNameDetect, CleanAndGreekCharacters) {
  // Trimming works inward from both ends and leaves the middle alone, so the apostrophe in Ο'Νιλ
  // and the inner hyphen survive while the quotes, bracket and period around the words go. A word
  // made of punctuation alone becomes empty, so callers must cope with an empty result.
  EXPECT_EQ(clean_word(U"«Μαρία»,"), U"Μαρία");
  EXPECT_EQ(clean_word(U"“Ο'Νιλ”"), U"Ο'Νιλ");
  EXPECT_EQ(clean_word(U"(Μαρία-Ελένη)."), U"Μαρία-Ελένη");
  EXPECT_EQ(clean_word(U"«»,.;"), U"");
  EXPECT_EQ(clean_word(U" Μαρία "), U" Μαρία ");  // white space is not punctuation here
  // The count pins the punctuation list. Adding or removing a character changes what is cut from a
  // word's edges wherever clean_word is used, so this number should change only together with a
  // deliberate change of the list.
  EXPECT_EQ(NAME_PUNCT.size(), 38u);

  // One Greek letter is enough, whatever stands around it. The block ends at U+03FF, which still
  // counts; U+1F00 opens the next Greek block and does not, so a word written with polytonic
  // precomposed letters passes only through its other letters.
  EXPECT_TRUE(has_greek_char(U"abcά"));  // U+03AC is in the block
  EXPECT_TRUE(has_greek_char(U"\u03ff"));
  EXPECT_FALSE(has_greek_char(U"\u1f00"));  // Greek Extended is not
  EXPECT_FALSE(has_greek_char(U"Maria"));
}

TEST_F(FirstNameDetect, GivenNameFormsAndCompounds) {
  const NameTargets& targets = get_first_name_targets();
  struct Case {
    const char* word;
    bool expected;
  };
  // A hyphenated word counts when every part is a given name, with the ASCII hyphen, U+2010 and
  // U+2011 all taken as joiners. A surname as one part, or two hyphens in a row with nothing
  // between them, spoils the whole word. At the end of a word the hyphens differ: the ASCII one
  // drops out and leaves a plain name, while U+2010 stays and the word is refused. An empty word
  // is no name.
  const Case cases[] = {
      {"Μαρία", true},
      {"ΜΑΡΙΑ", true},
      {"Γιώργος", true},
      {"Μαρία-Ελένη", true},
      {"Μαρία\u2010Ελένη", true},
      {"Μαρία\u2011Ελένη", true},
      {"Μαρία-Ελένη-Σοφία", true},
      {"Μαρία-Παπαδοπούλου", false},
      {"Μαρία--Ελένη", false},
      {"Μαρία-", true},  // the ASCII hyphen is deleted: μαρια
      {"Μαρία\u2010", false},
      {"Παπαδόπουλος", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matches_first_name_target(u32(c.word), targets), c.expected) << c.word;
}

TEST_F(FirstNameDetect, Initials) {
  struct Case {
    const char* word;
    bool expected;
  };
  // An initial is one or two Greek letters with a single closing period, the first a capital and
  // the second in either case. Three letters, a doubled period, a comma or a digit are refused.
  // One refused case holds a Latin K that looks just like the accepted Greek Κ, so retyping it on
  // a Greek keyboard would turn the expectation round.
  const Case cases[] = {
      {"Κ.", true},  {"ΧΡ.", true},  {"Χρ.", true},   {"Κ", false},  {"K.", false},
      {"κ.", false}, {"Κ..", false}, {"Χρη.", false}, {"Κ,", false}, {"1.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_initial_token(u32(c.word)), c.expected) << c.word;
}

TEST_F(FirstNameDetect, PatronymCandidateIndex) {
  struct Case {
    std::vector<std::u32string> lower;
    std::size_t i;
    // No value stands for two situations that callers cannot tell apart from the result: no
    // introducer starts at i, or one does but nothing follows it.
    std::optional<std::size_t> expected;
  };
  // The answer is i plus the number of tokens in the introducer: του at 0 gives 1, the phrase
  // δικαστικός επιμελητής at 0 gives 2. Words arrive in small letters but still with accents and
  // periods, so the comparison folds them. An introducer at the end gives no value rather than an
  // index one past the list, also when i is 1 in a list of two. The article ο introduces nobody.
  const Case cases[] = {
      {words_of({"του", "γιώργου"}), 0, 1},
      {words_of({"του"}), 0, std::nullopt},       // the introducer ends the list
      {words_of({"καθ'", "ου", "μαρία"}), 0, 2},  // the phrase decides
      {words_of({"καθ'", "ου"}), 0, std::nullopt},
      {words_of({"δικηγόρος", "μαρία"}), 0, 1},
      {words_of({"δικηγορος", "μαρία"}), 0, 1},  // both sides folded
      {words_of({"όν.πατρ.", "νίκος"}), 0, 1},
      {words_of({"δικαστικός", "επιμελητής", "νίκος"}), 0, 2},
      {words_of({"ο", "νίκος"}), 0, std::nullopt},
      {words_of({"μαρία", "του"}), 1, std::nullopt},
  };
  for (const Case& c : cases) {
    // The message prints the word at i, so i has to be a valid index in every case added to the
    // table.
    EXPECT_EQ(patronym_candidate_index(c.lower, c.i), c.expected) << text::to_utf8(c.lower[c.i]);
  }
}

TEST_F(FirstNameDetect, SurnameTests) {
  const NameTargets& targets = get_first_name_targets();
  struct Case {
    const char* word;
    bool expected;
  };
  // After trimming, a candidate needs more than three letters, a leading capital, Greek letters
  // with no digit or inner period, and must be neither a given-name form nor a listed common word.
  // Passing says only that the word may be a surname: Οικονόμου passes here and is still refused
  // below, where a distinctive ending is asked for.
  const Case candidates[] = {
      {"Παπαδόπουλος", true},   {"«Οικονόμου»,", true},  // edge punctuation does not matter
      {"Ο'Νιλ", true},          {"Κου", false},          // three letters
      {"Smith", false},                                  // no Greek letter
      {"Παπα2ς", false},        {"παπαδόπουλος", false}, {"Μαρία", false},  // a given-name form
      {"Αθήνα", false},                                                     // a non-name word
      {"Παπα.δόπουλος", false},
  };
  for (const Case& c : candidates)
    EXPECT_EQ(is_surname_candidate(u32(c.word), targets), c.expected) << c.word;

  struct Pair {
    const char* previous;
    const char* candidate;
    bool expected;
  };
  // Here the previous word is the evidence, and the candidate has to add a distinctive ending. An
  // initial or a role word counts as evidence, with or without a colon after the role; an article
  // does not. The street abbreviation Οδ. has the shape of a two-letter initial such as Χρ. and
  // its case is refused as well, so the shape alone must not be taken as proof.
  const Pair context[] = {
      {"Κ.", "Παπαδόπουλος", true},
      {"δικηγόρος", "Κωνσταντινίδης", true},
      {"δικηγόρος:", "Κωνσταντινίδης", true},
      {"δικηγόρος", "Οικονόμου", false},  // no distinctive ending
      {"του", "Παπαδόπουλου", false},     // an article is not enough
      {"Οδ.", "Παπαδόπουλου", false},
      {"Λ.", "Κωνσταντινίδη", false},
      {"Κ.", "Μαρία", false},
  };
  for (const Pair& c : context) {
    EXPECT_EQ(context_surname(u32(c.previous), u32(c.candidate), targets), c.expected)
        << c.previous << " " << c.candidate;
  }

  struct Given {
    const char* surname;
    const char* given;
    bool expected;
  };
  // The given name's length sets the bar for the surname. Beside Μαρία a plain surname will do,
  // while beside the three-letter Ζωή it needs a distinctive ending, so Οικονόμου passes with the
  // first and fails with the second. A given-name form in the surname's place is refused, and so
  // are ΑΜΚΑ and ΙΒΑΝ, which are capital words of the kind that stand beside a name in a form.
  const Given pairs[] = {
      {"Οικονόμου", "Μαρία", true},
      {"Οικονόμου", "Ζωή", false},  // a short given name needs a distinctive ending
      {"Παπαδοπούλου,", "Ζωή", true},
      {"Μαρία", "Ελένη", false},
      {"ΣΚΑΝΔΑΛΗΣ", "ΜΑΡΙΝΟΣ", true},
      // The next field's label on a row of label and value pairs.
      {"ΑΜΚΑ", "ΜΑΡΙΝΟΣ", false},
      {"ΙΒΑΝ", "ΜΑΡΙΝΟΣ", false},
  };
  for (const Given& c : pairs) {
    // The call passes the surname first and the given name last, but the failure message prints
    // the given name first. Keep that in mind when tracing a failure back to the table.
    EXPECT_EQ(pair_surname(u32(c.surname), targets, u32(c.given)), c.expected)
        << c.given << " " << c.surname;
  }
}

// ---------------------------------------------------------------- role context

TEST_F(FirstNameDetect, RoleContextInText) {
  struct Case {
    const char* label;
    std::vector<std::u32string> words;
    // first and last are word indexes of the name, both inclusive, so equal values mark a name of
    // one word. The role is looked for in the words before first; with first at 0 there are none
    // and the result has to be empty.
    std::size_t first;
    std::size_t last;
    // Entry k is the white space between words k and k + 1, so there is one entry fewer than there
    // are words. An absent list means that no proof of spacing is offered, and the decision then
    // rests on the words alone: the case without proof is accepted.
    std::optional<std::vector<std::u32string>> gaps;
    bool bounded;
  };
  // Two conditions have to hold: a role directly before the name, and tight spacing from the role
  // to the end of the name. Up to three spaces pass, no-break ones included; four spaces or a tab
  // fail, also between the name's own words. The gap before the role is not looked at, as the tab
  // after Χ shows. A colon may follow the role, a comma or period may not. A list number glued to
  // the role may have two digits, as in 12)Μέλος, but not three.
  const Case cases[] = {
      {"name starts the line", words_of({"Μαρία", "Οικονόμου"}), 0, 1, words_of({" "}), false},
      {"article alone", words_of({"της", "Μαρίας"}), 1, 1, words_of({" "}), false},
      {"role, one space", words_of({"δικηγόρος", "Μαρία"}), 1, 1, words_of({" "}), true},
      {"role, three no-break spaces", words_of({"δικηγόρος", "Μαρία"}), 1, 1,
       words_of({"\u00a0 \u00a0"}), true},
      {"role, four spaces", words_of({"δικηγόρος", "Μαρία"}), 1, 1, words_of({"    "}), false},
      {"role, a tab", words_of({"δικηγόρος", "Μαρία"}), 1, 1, words_of({"\t"}), false},
      {"role and comma", words_of({"δικηγόρος,", "Μαρία"}), 1, 1, words_of({" "}), false},
      {"role and colon", words_of({"δικηγόρος:", "Μαρία"}), 1, 1, words_of({" "}), true},
      {"role and period", words_of({"δικηγόρος.", "Μαρία"}), 1, 1, words_of({" "}), false},
      {"two-word phrase", words_of({"δικαστικός", "επιμελητής", "Μαρία"}), 2, 2,
       words_of({" ", " "}), true},
      {"elided phrase", words_of({"καθ'", "ου", "Μαρίας"}), 2, 2, words_of({" ", " "}), true},
      {"numbered role", words_of({"1.", "δικηγόρος", "Μαρία"}), 2, 2, words_of({" ", " "}), true},
      {"role without proof", words_of({"δικηγόρος", "Μαρία"}), 1, 1, std::nullopt, true},
      {"wide gap inside the name", words_of({"δικηγόρος", "Μαρία", "Οικονόμου"}), 1, 2,
       words_of({" ", "    "}), false},
      {"tight name", words_of({"δικηγόρος", "Μαρία", "Οικονόμου"}), 1, 2, words_of({" ", " "}),
       true},
      {"one-word window only", words_of({"Χ", "δικηγόρος", "Μαρία"}), 2, 2, words_of({"\t", " "}),
       true},
      // Role labels of signatures and committees count through the role pattern.
      {"role label", words_of({"Μέλος", "Μαρία"}), 1, 1, words_of({" "}), true},
      {"role label and colon", words_of({"Πρόεδρος:", "Μαρία"}), 1, 1, words_of({" "}), true},
      {"two-word role label", words_of({"signed", "by", "Maria"}), 2, 2, words_of({" ", " "}),
       true},
      {"numbered role label", words_of({"2.", "Γραμματέας", "Μαρία"}), 2, 2, words_of({" ", " "}),
       true},
      {"number glued to the role label", words_of({"12)Μέλος", "Μαρία"}), 1, 1, words_of({" "}),
       true},
      {"three-digit number", words_of({"123.Μέλος", "Μαρία"}), 1, 1, words_of({" "}), false},
      {"role label inside a word", words_of({"Μέλοσυνη", "Μαρία"}), 1, 1, words_of({" "}), false},
  };
  for (const Case& c : cases) {
    RoleProof proof;
    // The span owns nothing: it points into the case's own vector, which outlives the call. boxes
    // stays unset, so this test judges by the gaps alone.
    if (c.gaps) proof.gaps = std::span<const std::u32string>(*c.gaps);
    const auto got = heuristic_context(c.words, c.first, c.last, proof);
    EXPECT_EQ(got.has_value(), c.bounded) << c.label;
    // EXPECT_EQ goes on after a failure, so got can be empty here even when a value was expected.
    // The guard keeps the dereference from being undefined behaviour.
    if (got) {
      EXPECT_EQ(*got, "bounded_person_role") << c.label;
    }
  }
}

TEST_F(FirstNameDetect, RoleContextInBoxes) {
  const std::vector<std::u32string> words = words_of({"δικηγόρος", "Μαρία"});
  struct Case {
    const char* label;
    LineBox name;
    bool bounded;
  };
  // Boxes are left, top, right, bottom. The role's box ends at x 100 and is 30 high, and the gap
  // may be three times the smaller height: a name starting at 190 leaves 90 = 3 x 30 and passes,
  // 191 fails. Boxes may overlap sideways by two units, so 98 passes and 97 does not. The two must
  // also share some height: a name whose top is 30, exactly where the role's box ends, is refused.
  const Case cases[] = {
      {"gap of three heights", {190, 0, 250, 30}, true},
      {"gap past three heights", {191, 0, 250, 30}, false},
      {"two units of overlap", {98, 0, 150, 30}, true},
      {"three units of overlap", {97, 0, 150, 30}, false},
      {"next line", {110, 40, 200, 70}, false},
      {"touching bands", {110, 30, 200, 60}, false},
      {"smaller height decides", {160, 10, 200, 30}, true},  // gap 60 = 3 x 20
      {"smaller height exceeded", {161, 10, 200, 30}, false},
  };
  for (const Case& c : cases) {
    const std::vector<LineBox> boxes = {{0, 0, 100, 30}, c.name};
    // Designated initializers have to follow the order in which the members are declared, so gaps
    // is named before boxes even though it is empty. With no gaps given, the boxes alone decide.
    const auto got = heuristic_context(
        words, 1, 1, {.gaps = std::nullopt, .boxes = std::span<const LineBox>(boxes)});
    EXPECT_EQ(got.has_value(), c.bounded) << c.label;
  }
  // Both proofs are asked for when both are given.
  const std::vector<LineBox> boxes = {{0, 0, 100, 30}, {110, 0, 150, 30}};
  // The boxes would pass by themselves, with a gap of 10 against a limit of 90, but four spaces
  // break the limit of three. One failing proof is enough to lose the role.
  const std::vector<std::u32string> wide = words_of({"    "});
  EXPECT_FALSE(heuristic_context(
      words, 1, 1,
      {.gaps = std::span<const std::u32string>(wide), .boxes = std::span<const LineBox>(boxes)}));
}

// ---------------------------------------------------------------- native text

struct Expected {
  std::string text;
  // True when the finding must carry an association context, that is, when a role stands right
  // before the name and the spacing proves it.
  bool bounded;
};

// One text with what both entry points must return for it. findings lists a repeated name once,
// while spans lists each place it stands, as a half-open range in code points. The two can differ
// in length either way: a name that occurs twice has two spans and one finding, and a name put
// together across a comma has a finding but no span, since no stretch of the text reads like it.
struct TextCase {
  const char* label;
  std::string text;
  std::vector<Expected> findings;
  std::vector<NameSpan> spans;
};

// The tags R1 to R10 in the labels name the rule a case is aimed at, and many refused cases differ
// from an accepted one in a single point: a comma, the letter case, a genitive or a line break.
// Results may overlap, and their order counts: for a name with a middle initial, the whole name at
// 0 to 23 comes before the shorter one at 8 to 23, found from the initial onward.
TEST_F(FirstNameDetect, NativeRules) {
  // Tabs in these texts are cell edges. Two words in capitals may pair across a tab when each
  // fills its own cell; title case may not. A role in the cell before still yields the surname,
  // but without a role context. A short given name in its own cell needs support from a name
  // column of three rows with the pairs at the same place: with two rows, or with its pair one
  // cell further left than the others, ΝΤΟΒΑ is left out.
  const TextCase cases[] = {
      {"R3 pair before a comma",
       "Ο Γιώργος Παπαδόπουλος, υπέγραψε.",
       {{"Γιώργος Παπαδόπουλος", false}},
       {{"Γιώργος Παπαδόπουλος", 2, 22}}},
      {"R1 initial and surname",
       "Κ. Παπαδόπουλος",
       {{"Κ. Παπαδόπουλος", false}},
       {{"Κ. Παπαδόπουλος", 0, 15}}},
      {"R1 surname after a role",
       "ο δικηγόρος Κωνσταντινίδης",
       {{"Κωνσταντινίδης", true}},
       {{"Κωνσταντινίδης", 12, 26}}},
      {"R1 vetoed by a digit", "δικηγόρος Παπαδόπουλος 12", {}, {}},
      {"R1 needs the ending", "δικηγόρος Οικονόμου", {}, {}},
      {"R2 standing given name", "δικηγόρος Μαρία", {{"Μαρία", true}}, {{"Μαρία", 10, 15}}},
      {"R2 after a dotted introducer",
       "Ον.Πατρ. Γιώργος",
       {{"Γιώργος", false}},
       {{"Γιώργος", 9, 16}}},
      {"R2 leaves a pair to R3",
       "δικηγόρος Μαρία Παπαδοπούλου",
       {{"Μαρία Παπαδοπούλου", true}},
       {{"Μαρία Παπαδοπούλου", 10, 28}}},
      {"R4 middle initial",
       "Γιώργος Κ. Παπαδόπουλος",
       {{"Γιώργος Κ. Παπαδόπουλος", false}, {"Κ. Παπαδόπουλος", false}},
       {{"Γιώργος Κ. Παπαδόπουλος", 0, 23}, {"Κ. Παπαδόπουλος", 8, 23}}},
      {"R5 surname first",
       "Παπαδόπουλος Γιώργος",
       {{"Παπαδόπουλος Γιώργος", false}},
       {{"Παπαδόπουλος Γιώργος", 0, 20}}},
      {"R5 across a comma has no span",
       "Παπαδόπουλος, Γιώργος",
       {{"Παπαδόπουλος Γιώργος", false}},
       {}},
      {"R3 refused after a comma", "Γιώργος, Παπαδόπουλος", {}, {}},
      {"R3 short given name needs the ending", "Ζωή Οικονόμου", {}, {}},
      {"R3 short given name with the ending",
       "Ζωή Παπαδοπούλου",
       {{"Ζωή Παπαδοπούλου", false}},
       {{"Ζωή Παπαδοπούλου", 0, 16}}},
      {"R6 capitals, final sigma",
       "ΓΙΩΡΓΟΣ ΝΙΚΟΣ",
       {{"ΓΙΩΡΓΟΣ ΝΙΚΟΣ", false}},
       {{"ΓΙΩΡΓΟΣ ΝΙΚΟΣ", 0, 13}}},
      {"R6 first word too short", "ΖΩΗ ΜΑΡΙΑ", {}, {}},
      // A month's name is no given name in a span of months or a date.
      {"months of a period", "δανείου · Εξάμηνο Ιουλίου - Δεκεμβρίου 2025", {}, {}},
      {"months of a period in capitals", "ΕΞΑΜΗΝΟ ΙΟΥΛΙΟΥ - ΔΕΚΕΜΒΡΙΟΥ 2025", {}, {}},
      {"a month and its year", "Μισθοδοσία Ιουλίου 2025", {}, {}},
      {"a month after its day", "Αθήνα, 14 Ιουλίου", {}, {}},
      {"a month opening a row of amounts", "Αύγουστος 1.480,00 -205,28 1.186,51", {}, {}},
      // Nor is a day of the week beside a date, an hour or another day.
      {"a day of a timetable", "Δευτέρα - Παρασκευή Παπαδάκη", {}, {}},
      {"a day of a list", "Τρίτη, Παρασκευή Παπαδάκη", {}, {}},
      {"a day after ημέρα", "σήμερα, ημέρα Κυριακή Παπαδάκη", {}, {}},
      {"a day's form as a given name", "Η Παρασκευή Παπαδάκη υπέγραψε",
       {{"Παρασκευή Παπαδάκη", false}}, {{"Παρασκευή Παπαδάκη", 2, 20}}},
      {"a town after a given name's genitive", "ΦΑΡΜΑΚΕΙΟ ΝΙΚΟΛΑΟΥ ΚΟΡΔΕΛΙΟ +23,64", {}, {}},
      {"a town's name of two words", "563 34 ΕΛΕΥΘΕΡΙΟ ΚΟΡΔΕΛΙΟ", {}, {}},
      {"a month's form as a given name", "Ο Ιούλιος Παπαδόπουλος υπέγραψε",
       {{"Ιούλιος Παπαδόπουλος", false}}, {{"Ιούλιος Παπαδόπουλος", 2, 22}}},
      // A weekday's name is no given name before a date or a day and its month.
      {"a weekday before a date", "Άφιξη\nΠαρασκευή 12/06/2026, από 15:00", {}, {}},
      {"a weekday before a day and its month", "Επιστροφή την Κυριακή 14 Ιουνίου", {}, {}},
      {"a weekday's form as a given name", "Η Παρασκευή Παπαδάκη υπέγραψε",
       {{"Παρασκευή Παπαδάκη", false}}, {{"Παρασκευή Παπαδάκη", 2, 20}}},
      {"R3b a given name's genitive as the surname",
       "Ο συνδρομητής Κωνσταντίνος Αλεξίου, οδός Κορίνθου 153",
       {{"Κωνσταντίνος Αλεξίου", false}},
       {{"Κωνσταντίνος Αλεξίου", 14, 34}}},
      {"R3b refused after a genitive", "Κωνσταντίνου Αλεξίου", {}, {}},
      {"R3b refused in another case", "Κωνσταντίνος ΑΛΕΞΙΟΥ", {}, {}},
      {"R3b refused after a comma", "Κωνσταντίνος, Αλεξίου", {}, {}},
      {"R3c a given name's genitive in -η as the surname",
       "Αγλαΐα Ζήση, Λάρισα",
       {{"Αγλαΐα Ζήση", false}},
       {{"Αγλαΐα Ζήση", 0, 11}}},
      {"R3c a genitive in -α as the surname, in capitals",
       "ΣΤΑΥΡΟΥΛΑ ΛΕΩΝΙΔΑ",
       {{"ΣΤΑΥΡΟΥΛΑ ΛΕΩΝΙΔΑ", false}},
       {{"ΣΤΑΥΡΟΥΛΑ ΛΕΩΝΙΔΑ", 0, 17}}},
      {"R3c refused when the second is a name itself", "Ελένη Αντιγόνη", {}, {}},
      {"R3c refused after a genitive", "Αγλαΐας Ζήση", {}, {}},
      {"R3c refused in another case", "Αγλαΐα ΖΗΣΗ", {}, {}},
      {"R3c refused after a comma", "Αγλαΐα, Ζήση", {}, {}},
      {"R2 a father's name with a genitive in -ους",
       "του Χαραλάμπους και της Ελένης",
       {{"Χαραλάμπους", false}, {"Ελένης", false}},
       {{"Χαραλάμπους", 4, 15}, {"Ελένης", 24, 30}}},
      {"R5b a given name's genitive as the surname, first",
       "Αθανασίου Βασίλειος",
       {{"Αθανασίου Βασίλειος", false}},
       {{"Αθανασίου Βασίλειος", 0, 19}}},
      {"R5b a genitive in -η as the surname",
       "Πολυχρόνη Αντιγόνη",
       {{"Πολυχρόνη Αντιγόνη", false}},
       {{"Πολυχρόνη Αντιγόνη", 0, 18}}},
      {"R5b an irregular genitive as the surname",
       "Ζαχαρίου Δανάη",
       {{"Ζαχαρίου Δανάη", false}},
       {{"Ζαχαρίου Δανάη", 0, 14}}},
      {"R5b refused after a comma", "Αθανασίου, Βασίλειος", {}, {}},
      {"R5b refused in another case", "Αθανασίου ΒΑΣΙΛΕΙΟΣ", {}, {}},
      {"R5b refused when the first is a name itself", "Ελένη Αντιγόνη", {}, {}},
      {"R5b refused before another form than the name's own", "Αθανασίου Βασιλείου", {}, {}},
      {"no pairing across lines", "Γιώργος\nΠαπαδόπουλος", {}, {}},
      // A tab is a cell's edge: the name's words stand in one cell, its
      // role word may stand in the cell before.
      {"no pairing across a cell's edge", "Γιώργος\tΠαπαδόπουλος", {}, {}},
      {"surname and given name in capitals, each a cell of its own",
       "ΠΕΤΡΟΠΟΥΛΟΥ\tΕΥΤΥΧΙΑ\t730054349",
       {{"ΠΕΤΡΟΠΟΥΛΟΥ ΕΥΤΥΧΙΑ", false}},
       {{"ΠΕΤΡΟΠΟΥΛΟΥ ΕΥΤΥΧΙΑ", 0, 19}}},
      {"a given name's genitive as the surname, each a cell of its own",
       "9\tΖΑΦΕΙΡΙΟΥ\tΧΑΡΑΛΑΜΠΟΣ",
       {{"ΖΑΦΕΙΡΙΟΥ ΧΑΡΑΛΑΜΠΟΣ", false}},
       {{"ΖΑΦΕΙΡΙΟΥ ΧΑΡΑΛΑΜΠΟΣ", 2, 22}}},
      {"no pair of cells in title case", "Παπαδόπουλος\tΓιώργος", {}, {}},
      {"no pair of cells when the surname's cell holds more", "ΟΔΟΣ ΠΕΤΡΟΠΟΥΛΟΥ\tΕΥΤΥΧΙΑ", {}, {}},
      {"no pair of cells when the given name's cell holds more",
       "ΠΕΤΡΟΠΟΥΛΟΥ\tΕΥΤΥΧΙΑ 2025",
       {},
       {}},
      {"no pair of two given names' cells", "ΜΑΡΙΑ\tΕΛΕΝΗ", {}, {}},
      {"a pair in its cell, a given-name form in the next",
       "ΜΑΡΙΑ ΚΩΝΣΤΑΝΤΙΝΟΥ\tΑΘΗΝΑ",
       {{"ΜΑΡΙΑ ΚΩΝΣΤΑΝΤΙΝΟΥ", false}},
       {{"ΜΑΡΙΑ ΚΩΝΣΤΑΝΤΙΝΟΥ", 0, 18}}},
      {"R1 surname in the cell after its role",
       "ο δικηγόρος\tΚωνσταντινίδης",
       {{"Κωνσταντινίδης", false}},
       {{"Κωνσταντινίδης", 12, 26}}},
      {"a common word as the surname's cell beside a given name's cell",
       "106583842\tΔΗΜΟΥ\tΕΛΕΝΗ\tGR65 0171",
       {{"ΔΗΜΟΥ ΕΛΕΝΗ", false}},
       {{"ΔΗΜΟΥ ΕΛΕΝΗ", 10, 21}}},
      {"a plain surname's cell beside a short given name, with no name column",
       "732110071\tΝΤΟΒΑ\tΖΩΗ\t12067375399",
       {},
       {}},
      {"a short given name's cell in a name column of three rows",
       "1\tΒΛΑΧΟΣ\tΠΑΝΑΓΙΩΤΗΣ\n2\tΝΤΟΒΑ\tΖΩΗ\n3\tΚΟΝΤΟΥ\tΑΙΚΑΤΕΡΙΝΗ",
       {{"ΒΛΑΧΟΣ ΠΑΝΑΓΙΩΤΗΣ", false}, {"ΝΤΟΒΑ ΖΩΗ", false}, {"ΚΟΝΤΟΥ ΑΙΚΑΤΕΡΙΝΗ", false}},
       {{"ΒΛΑΧΟΣ ΠΑΝΑΓΙΩΤΗΣ", 2, 19}, {"ΝΤΟΒΑ ΖΩΗ", 22, 31}, {"ΚΟΝΤΟΥ ΑΙΚΑΤΕΡΙΝΗ", 34, 51}}},
      {"two rows make no name column",
       "1\tΒΛΑΧΟΣ\tΠΑΝΑΓΙΩΤΗΣ\n2\tΝΤΟΒΑ\tΖΩΗ",
       {{"ΒΛΑΧΟΣ ΠΑΝΑΓΙΩΤΗΣ", false}},
       {{"ΒΛΑΧΟΣ ΠΑΝΑΓΙΩΤΗΣ", 2, 19}}},
      {"the column's pairs stand at another place of the row",
       "1\t2\tΒΛΑΧΟΣ\tΠΑΝΑΓΙΩΤΗΣ\n1\t2\tΚΟΝΤΟΥ\tΑΙΚΑΤΕΡΙΝΗ\n1\tΝΤΟΒΑ\tΖΩΗ\t2",
       {{"ΒΛΑΧΟΣ ΠΑΝΑΓΙΩΤΗΣ", false}, {"ΚΟΝΤΟΥ ΑΙΚΑΤΕΡΙΝΗ", false}},
       {{"ΒΛΑΧΟΣ ΠΑΝΑΓΙΩΤΗΣ", 4, 21}, {"ΚΟΝΤΟΥ ΑΙΚΑΤΕΡΙΝΗ", 26, 43}}},
      {"the given name's cell before a common word's cell",
       "5\tΛΑΜΠΡΙΝΗ\tΚΑΛΑΜΑΡΑ\tΜΛ-0834",
       {{"ΛΑΜΠΡΙΝΗ ΚΑΛΑΜΑΡΑ", false}},
       {{"ΛΑΜΠΡΙΝΗ ΚΑΛΑΜΑΡΑ", 2, 19}}},
      {"nor before a cell that holds more", "ΛΑΜΠΡΙΝΗ\tΚΑΛΑΜΑΡΑ 12", {}, {}},
      {"nor before a transfer word's cell", "ΛΑΜΠΡΙΝΗ\tΚΑΤΑΘΕΣΗ", {}, {}},
      {"a common word's cell in title case", "1\tΔήμου\tΕλένη", {}, {}},
      {"a common word's cell beside a cell that holds more", "ΔΗΜΟΥ\tΕΛΕΝΗ 12", {}, {}},
      {"a payment word's cell beside a given name's cell", "2\tΕΝΟΙΚΙΟ\tΜΑΡΙΑ", {}, {}},
      {"a heading's cell beside a given name's cell", "ΕΠΩΝΥΜΟ\tΜΑΡΙΑ", {}, {}},
      {"R8 after a role label and its colon, a surname without an ending",
       "Υπεύθυνη προσωπικού: Ζωή Καραθανάση, τηλ. 24210 28 417",
       {{"Ζωή Καραθανάση", false}},
       {{"Ζωή Καραθανάση", 21, 35}}},
      {"R8 a one-word role label",
       "Ταμίας: Ελένη Ρήγα",
       {{"Ελένη Ρήγα", false}},
       {{"Ελένη Ρήγα", 8, 18}}},
      {"R8 a form's label of four words naming a kin, a surname that is a given name's form",
       "Όνομα και Επώνυμο Μητέρας: Αγλαΐα Ζήση",
       {{"Αγλαΐα Ζήση", false}},
       {{"Αγλαΐα Ζήση", 27, 38}}},
      {"R8 the kin's label alone opening its line", "Μητέρας: Αγλαΐα Ζήση",
       {{"Αγλαΐα Ζήση", false}},
       {{"Αγλαΐα Ζήση", 9, 20}}},
      {"R8 a label of five words is too far", "Το όνομα και το επώνυμο Μητέρας: Ζωή Καραθανάση",
       {}, {}},
      {"R8 no role in the label", "Διεύθυνση: Ζωή Καραθανάση", {}, {}},
      {"R8 a role word far before the label", "Ο υπεύθυνος, είπε σήμερα: Ζωή Καραθανάση", {}, {}},
      {"R8 after a party's role, a surname that is a given name's form",
       "ο εκμισθωτής Ευστράτιος Μαργαρίτης",
       {{"Ευστράτιος Μαργαρίτης", true}},
       {{"Ευστράτιος Μαργαρίτης", 13, 34}}},
      {"R8 a role word is no surname: the given name stands alone",
       "η μισθώτρια Αγγελική Μισθώτρια",
       {{"Αγγελική", true}},
       {{"Αγγελική", 12, 20}}},
      {"R9 a party after its article, the father's name after it",
       "Α) Ο Ευστράτιος Μαργαρίτης του Νικολάου, κάτοικος",
       {{"Ευστράτιος Μαργαρίτης", false}, {"Νικολάου", false}},
       {{"Ευστράτιος Μαργαρίτης", 5, 26}, {"Νικολάου", 31, 39}}},
      {"R9 the article opening the line",
       "Η Αγγελική Ρήγα του Δημητρίου και της Σταυρούλας",
       {{"Αγγελική Ρήγα", false}, {"Δημητρίου", false}, {"Σταυρούλας", false}},
       {{"Αγγελική Ρήγα", 2, 15}, {"Δημητρίου", 20, 29}, {"Σταυρούλας", 38, 48}}},
      {"R9 no father's name after the pair", "Ο Ευστράτιος Μαργαρίτης ήρθε.", {}, {}},
      {"R9 an article inside the clause",
       "και ο Ευστράτιος Μαργαρίτης του Νικολάου",
       {{"Νικολάου", false}},
       {{"Νικολάου", 32, 40}}},
      {"a given name in capitals takes no surname in small letters",
       "ΟΡΕΣΤΗΣ Πωλήτρια, ΣΟΦΙΑ Παπαδοπούλου",
       {},
       {}},
      {"a role word is never a surname", "Μαρία Λογίστρια", {}, {}},
      {"a specialty is never a surname", "Παρασκευή Νοσηλεύτρια, Σταματία Αναισθησιολόγος", {}, {}},
      {"one finding, two spans",
       "Γιώργος Παπαδόπουλος και Γιώργος Παπαδόπουλος",
       {{"Γιώργος Παπαδόπουλος", false}},
       {{"Γιώργος Παπαδόπουλος", 0, 20}, {"Γιώργος Παπαδόπουλος", 25, 45}}},
      {"R10 a signature line of a given name and a surname of a given name's form",
       "Με εκτίμηση,\nΚωνσταντίνος Ρήγας\nΤμήμα Εισπράξεων",
       {{"Κωνσταντίνος Ρήγας", false}},
       {{"Κωνσταντίνος Ρήγας", 13, 31}}},
      {"R10 only as the line's two words", "Κωνσταντίνος Ρήγας και Ελένη", {}, {}},
      {"R10 never a woman's two given names", "Ελένη Αντιγόνη", {}, {}},
      {"R10 never across a comma", "Κωνσταντίνος, Ρήγας", {}, {}},
      {"a bill's customer label is no surname before the given name",
       "Πελάτης Ευαγγελία Δημητρακοπούλου",
       {{"Ευαγγελία Δημητρακοπούλου", false}},
       {{"Ευαγγελία Δημητρακοπούλου", 8, 33}}},
      {"a clinic's patient label is no surname before the given name",
       "ΑΣΘΕΝΗΣ ΠΗΝΕΛΟΠΗ ΚΑΤΣΑΡΟΥ",
       {{"ΠΗΝΕΛΟΠΗ ΚΑΤΣΑΡΟΥ", false}},
       {{"ΠΗΝΕΛΟΠΗ ΚΑΤΣΑΡΟΥ", 8, 25}}},
      {"a contract's words for its first and second party are no surname",
       "Αφενός Θεμιστοκλής Ζαχαρόπουλος, έμπορος, και αφετέρου Ευδοκία Κωνσταντακοπούλου",
       {{"Θεμιστοκλής Ζαχαρόπουλος", false}, {"Ευδοκία Κωνσταντακοπούλου", false}},
       {{"Θεμιστοκλής Ζαχαρόπουλος", 7, 31}, {"Ευδοκία Κωνσταντακοπούλου", 55, 80}}},
      {"a saint's name in a clinic's name in capitals", "ΙΑΤΡΙΚΟ ΚΕΝΤΡΟ ΑΓΙΑΣ ΠΑΡΑΣΚΕΥΗΣ", {}, {}},
      {"a given name's form in a company's name before its legal form",
       "ΑΣΠΙΣ ΖΩΗΣ ΑΣΦΑΛΙΣΤΙΚΗ Α.Ε.", {}, {}},
      {"also before a legal form of two words", "ΑΣΠΙΣ ΖΩΗΣ ΜΟΝΟΠΡΟΣΩΠΗ Ι.Κ.Ε.", {}, {}},
      {"a name before a comma and a company after it is kept",
       "Ελένη Αντωνιάδου, ΑΛΦΑ ΒΗΤΑ Α.Ε.",
       {{"Ελένη Αντωνιάδου", false}},
       {{"Ελένη Αντωνιάδου", 0, 16}}},
      {"a person's name after a street named for a saint",
       "Αγίου Νικολάου 7, Μαρία Παπαδοπούλου",
       {{"Μαρία Παπαδοπούλου", false}},
       {{"Μαρία Παπαδοπούλου", 18, 36}}},
      {"empty text", "", {}, {}},
      {"blank lines", "\n  \r\n\t\n", {}, {}},
  };
  for (const TextCase& c : cases) {
    const std::u32string text = u32(c.text);
    const std::vector<Finding> findings = find_first_name_pairs_in_text(text, 3);
    // ASSERT leaves the whole test at the first case with a wrong count, because the loop below
    // indexes both lists with the same k. Cases after it are then not run, so mend the first
    // reported label before judging the others.
    ASSERT_EQ(findings.size(), c.findings.size()) << c.label;
    for (std::size_t k = 0; k < findings.size(); ++k) {
      EXPECT_EQ(findings[k].text, c.findings[k].text) << c.label;
      // Type, source and page are the same throughout, with page 3 chosen by the call above and
      // handed back unchanged. Plain text has no geometry, so the box must be absent. Text and
      // role context are what vary from case to case.
      EXPECT_EQ(findings[k].type, FindingType::NAME);
      EXPECT_EQ(findings[k].source, "name_heuristic");
      EXPECT_EQ(findings[k].page_number, 3);
      EXPECT_EQ(findings[k].association_context.has_value(), c.findings[k].bounded) << c.label;
      EXPECT_FALSE(findings[k].bbox.has_value());
    }
    // The text is scanned a second time, for spans. The comparison covers order, name and both
    // offsets: in the first case two characters precede the name and its words take 7 + 1 + 12
    // places, which gives 2 to 22.
    EXPECT_EQ(find_first_name_spans_in_text(text, 3), c.spans) << c.label;
  }
}

// Read with wrapped lines, a given name that ends its line pairs with a
// lone word on the next line, or in running text with the title-case
// surname that opens it: the one span holds the line break.
TEST_F(FirstNameDetect, NamesThatMayWrapInACellOrInRunningText) {
  // A second line is accepted in two ways. In a cell it must hold one word in the letter case of
  // the given name, which is why ΑΕ after the surname spoils the pair. In running text a
  // title-case surname may open the line and be followed by more words. In both, the given name
  // must be the last thing on its line: a comma or period after it closes the clause and nothing
  // pairs.
  struct Case {
    const char* what;
    const char* text;
    const char* name;  // nullptr: no name across the lines
  } cases[] = {
      {"a surname alone below", "ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΙΩΑΝΝΗΣ \nΠΑΠΑΝΙΚΟΛΑΟΥ\n1.383,34", "ΙΩΑΝΝΗΣ ΠΑΠΑΝΙΚΟΛΑΟΥ"},
      {"a line break of two characters", "ΕΜΒΑΣΜΑ ΑΠΟ ΣΟΦΙΑ \r\nΧΑΤΖΗΔΑΚΗ\r\n", "ΣΟΦΙΑ ΧΑΤΖΗΔΑΚΗ"},
      {"a second given-name form in capitals", "ΠΛΗΡΩΜΗ ΣΕ ΠΕΤΡΟΣ \nΔΗΜΗΤΡΙΟΥ", "ΠΕΤΡΟΣ ΔΗΜΗΤΡΙΟΥ"},
      {"small letters", "Γιώργος\nΠαπαδόπουλος", "Γιώργος Παπαδόπουλος"},
      {"two words below", "ΠΛΗΡΩΜΗ ΣΕ ΙΩΑΝΝΗΣ\nΠΑΠΑΝΙΚΟΛΑΟΥ ΑΕ", nullptr},
      {"another case below", "ΠΛΗΡΩΜΗ ΣΕ ΙΩΑΝΝΗΣ\nΠαπανικολάου", nullptr},
      {"a clause ends the line", "ΠΛΗΡΩΜΗ ΣΕ ΙΩΑΝΝΗΣ,\nΠΑΠΑΝΙΚΟΛΑΟΥ", nullptr},
      {"no given name ends the line", "ΠΛΗΡΩΜΗ ΛΟΓΑΡΙΑΣΜΟΥ\nΡΕΥΜΑΤΟΣ", nullptr},
      {"English prose goes on after the surname",
       "the lease signed by Ευάγγελος\nΣταματόπουλος on behalf of the owners",
       "Ευάγγελος Σταματόπουλος"},
      {"Greek prose, a comma after the surname",
       "από τον μισθωτή Χαράλαμπο\nΑναστασόπουλο, σύμφωνα με τις αποδείξεις",
       "Χαράλαμπο Αναστασόπουλο"},
      {"prose: a small word opens the next line", "signed by Ευάγγελος\nκαι η σύζυγός του", nullptr},
      {"prose: a sentence ends after the given name", "signed by Ευάγγελος.\nΣταματόπουλος said",
       nullptr},
      {"prose: the next line is a label the name rules are closed to",
       "ο ενοικιαστής Γιώργος\nΔιεύθυνση: Σταδίου 5", nullptr},
  };
  for (const Case& c : cases) {
    const std::u32string text = u32(c.text);
    std::vector<std::string> across;
    for (const NameEvidence& e : find_first_name_evidence_in_text(text, 0, true)) {
      // start and stop are half-open offsets into text, so their difference is the length. The
      // view borrows from text, which is a named variable so that it lives to the end of the loop
      // body.
      const std::u32string_view span = std::u32string_view(text).substr(e.start, e.stop - e.start);
      // Names that lie within one line are passed over, so the table speaks only of what crosses a
      // break. The span has to be searched, not the finding's text: the text joins the two words
      // with one space, while the span covers everything between them, in one case a space, CR and
      // LF.
      if (span.find(U'\n') == std::u32string_view::npos) continue;
      across.push_back(e.finding.text);
      EXPECT_EQ(e.finding.source, "name_heuristic") << c.what;
      // No role context reaches over a line break.
      EXPECT_FALSE(e.finding.association_context.has_value()) << c.what;
    }
    // Comparing whole lists also catches a second, unwanted name across the break. A null name in
    // the table becomes an expected empty list.
    EXPECT_EQ(across, c.name ? std::vector<std::string>{c.name} : std::vector<std::string>{})
        << c.what;
    // Read line by line, nothing pairs across the lines.
    for (const NameEvidence& e : find_first_name_evidence_in_text(text, 0)) {
      // The call leaves out the last argument, so the scan goes line by line. Names within a line
      // may still come up, which is why the check looks at each span for a break instead of asking
      // for no results.
      EXPECT_EQ(std::u32string_view(text).substr(e.start, e.stop - e.start).find(U'\n'),
                std::u32string_view::npos)
          << c.what;
    }
  }
}

// Read with wrapped lines, a parent's given name opens the line below the
// word that introduces it: "του"/"της" after a name that ends the line, or a
// parent's label. The finding is the one word on the next line.
TEST_F(FirstNameDetect, ParentsNameBelowItsIntroducer) {
  // του or της at the end of a line does not reach the next line by itself: a name has to stand
  // before it, and a common word in that place is refused. A comma after the article closes the
  // clause, the next line has to open with a given name, and the accusative τον introduces no
  // parent.
  struct Case {
    const char* what;
    const char* text;
    const char* name;  // nullptr: nothing found on the second line
  } cases[] = {
      {"a father's name after a surname and \"του\"",
       "την κατοικία από τον Λεωνίδα Σαρρή του\nΠαύλου, ΑΦΜ 954848022, με μίσθωμα", "Παύλου"},
      {"a mother's name after \"της\"", "η Μαρία Ιωάννου της\nΕλένης, κάτοικος Λάρισας",
       "Ελένης"},
      {"a father's label", "Επώνυμο: Κολοβός Όν.Πατρ.\nΑριστείδης", "Αριστείδης"},
      {"\"του\" after a common word", "μισθώνω την κατοικία του\nΠαύλου, στην Αθήνα", nullptr},
      {"\"του\" ends a clause", "ο Λεωνίδας Σαρρής του,\nΠαύλου", nullptr},
      {"no given name below", "ο Λεωνίδας Σαρρής του\nνόμου 1599/1986", nullptr},
      {"an accusative article is no parent's", "από τον Λεωνίδα Σαρρή τον\nΠαύλο", nullptr},
  };
  for (const Case& c : cases) {
    const std::u32string text = u32(c.text);
    // Offset of the first character after the break. Every text in the table has a line break;
    // without one, find would return npos, adding 1 would wrap to 0, and the whole text would
    // count as the second line.
    const std::size_t second = text.find(U'\n') + 1;
    std::vector<std::string> below;
    for (const NameEvidence& e : find_first_name_evidence_in_text(text, 0, true)) {
      // Names on the first line may be found as well, and they are no concern of this table.
      if (e.start < second) continue;
      below.push_back(e.finding.text);
      const std::u32string_view span = std::u32string_view(text).substr(e.start, e.stop - e.start);
      // The finding is a single word, so its span must read exactly like its text, with neither
      // the introducer nor the break taken in. text::to_utf8 still reaches the namespace although
      // a local variable is called text, because the lookup of a name before :: ignores variables.
      EXPECT_EQ(text::to_utf8(std::u32string(span)), e.finding.text) << c.what;
    }
    EXPECT_EQ(below, c.name ? std::vector<std::string>{c.name} : std::vector<std::string>{})
        << c.what;
    // Read line by line, the introducer does not reach the next line.
    for (const NameEvidence& e : find_first_name_evidence_in_text(text, 0)) {
      // The first line may still give names of its own, so the check is that no finding equals the
      // parent's name, not that nothing is found.
      EXPECT_NE(e.finding.text, c.name ? std::string(c.name) : std::string()) << c.what;
    }
  }
}

TEST_F(FirstNameDetect, NativeEvidenceCarriesTheFinding) {
  // δικηγόρος fills the first nine places and the space is at index 9, so the name starts at 10
  // and its five letters end before 15. The evidence carries the complete finding, so role context
  // and confidence arrive together with the offsets and need no second scan.
  const auto evidence = find_first_name_evidence_in_text(U"δικηγόρος Μαρία", 1);
  ASSERT_EQ(evidence.size(), 1u);
  EXPECT_EQ(evidence[0].finding.text, "Μαρία");
  EXPECT_EQ(evidence[0].finding.association_context,
            std::optional<std::string>("bounded_person_role"));
  EXPECT_EQ(evidence[0].finding.confidence(), Confidence::HIGH);
  EXPECT_EQ(evidence[0].start, 10u);
  EXPECT_EQ(evidence[0].stop, 15u);

  // Span callback first, then the evidence callback, once per distinct span.
  std::vector<std::string> calls;
  // The two names overlap, and the recorded order shows that the callbacks alternate span by span
  // instead of running as two passes. A caller may therefore tie an evidence call to the span call
  // just before it. The return value is dropped because the calls are what is tested, and calls is
  // read after the function has returned.
  find_first_name_pairs_in_text(
      U"Γιώργος Κ. Παπαδόπουλος", 0,
      [&calls](const std::string& v, std::size_t, std::size_t) { calls.push_back("span " + v); },
      [&calls](const Finding& f, std::size_t, std::size_t) {
        calls.push_back("evidence " + f.text);
      });
  // The longer name comes first and the one contained in it second, the same order in which the
  // rules table above expects these two findings.
  const std::vector<std::string> expected = {"span Γιώργος Κ. Παπαδόπουλος",
                                             "evidence Γιώργος Κ. Παπαδόπουλος",
                                             "span Κ. Παπαδόπουλος", "evidence Κ. Παπαδόπουλος"};
  EXPECT_EQ(calls, expected);
}

TEST_F(FirstNameDetect, NativeLinesAndOffsets) {
  struct Case {
    const char* label;
    // A hex escape such as \x1e goes on for as long as hex digits follow. It ends correctly in
    // these literals because a Greek letter comes next; a Latin letter from A to F in that place
    // would be swallowed into the escape.
    std::string text;
    std::vector<NameSpan> spans;
  };
  // Offsets count in the original text, so the kind of line ending matters: 12 characters and two
  // CR LF pairs put the name at 16, while five characters and a single CR, form feed, U+2028 or
  // 0x1E put it at 6. A negative label closes its own line and, when it stands alone, the next
  // line too, but no further: the last case finds its name at 9 + 1 + 20 + 1 = 31.
  const Case cases[] = {
      {"CR LF counts two",
       "πρώτη γραμμή\r\n\r\nΓιώργος Παπαδόπουλος",
       {{"Γιώργος Παπαδόπουλος", 16, 36}}},
      {"lone CR", "πρώτη\rΓιώργος Παπαδόπουλος", {{"Γιώργος Παπαδόπουλος", 6, 26}}},
      {"form feed", "πρώτη\fΓιώργος Παπαδόπουλος", {{"Γιώργος Παπαδόπουλος", 6, 26}}},
      {"line separator", "πρώτη\u2028Γιώργος Παπαδόπουλος", {{"Γιώργος Παπαδόπουλος", 6, 26}}},
      {"record separator 0x1E", "πρώτη\x1eΓιώργος Παπαδόπουλος", {{"Γιώργος Παπαδόπουλος", 6, 26}}},
      {"0x1F is white space, not a line end",
       "Γιώργος\x1fΠαπαδόπουλος",
       {{"Γιώργος Παπαδόπουλος", 0, 20}}},
      {"no-break space between the words",
       "Γιώργος\u00a0Παπαδόπουλος",
       {{"Γιώργος Παπαδόπουλος", 0, 20}}},
      {"negative label blocks its line", "Επάγγελμα: Γιώργος Παπαδόπουλος", {}},
      {"negative label alone blocks the next line", "Επάγγελμα\nΓιώργος Παπαδόπουλος", {}},
      {"a blank line ends the effect",
       "Επάγγελμα\n\nΓιώργος Παπαδόπουλος",
       {{"Γιώργος Παπαδόπουλος", 11, 31}}},
      {"the effect lasts one line",
       "Επάγγελμα\nΓιώργος Παπαδόπουλος\nΜαρία Οικονόμου",
       {{"Μαρία Οικονόμου", 31, 46}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(find_first_name_spans_in_text(u32(c.text), 0), c.spans) << c.label;
}

// ---------------------------------------------------------------- OCR words

OcrWord ocr(const char* text, int left, int top, int width, int line, int height = 30) {
  // Builds one recognised word with its box as left, top, width and height, unlike the corner
  // boxes the tests expect back. The first two parts of the line key are fixed, so two words share
  // a line exactly when their line arguments are equal. top is independent of line, and a test
  // that wants a word on a new line has to change both.
  OcrWord w;
  w.text = text;
  w.left = left;
  w.top = top;
  w.width = width;
  w.height = height;
  w.line_key = {1, 1, line};
  return w;
}

struct OcrExpected {
  std::string text;
  // Corners, with a margin of 5 on every side and no clamping at the page's edge. A word at left
  // 100 and top 100, 80 wide and 30 high, gives 95, 95, 185, 135; one at 0, 0 starts at -5, -5.
  Box box;
  bool bounded;
};

// Unlike the text rules, a pair gives one finding per word, each with its own box, and in a pair
// right after a role both words carry the context. Trimming changes the text but not the box: the
// surname read with a comma keeps the full width of 150. Two names fused into one word are the
// exception: they give one finding, with a space put between them, over the box of the whole word.
TEST_F(FirstNameDetect, OcrRules) {
  struct Case {
    const char* label;
    std::vector<OcrWord> words;
    std::vector<OcrExpected> expected;
  };
  // Distances take the place of white space. A role ending at 100 and a name starting at 190 are
  // 90 apart, three heights of 30; at 191 the name is still found but loses its context. ΜΑΝ ends
  // at 280 and ΩΛΑΚΗ starts at 282, so they join into one surname boxed from 215 to 387, while a
  // start at 300 leaves two words and no name. The line key counts too: a digit stops O1 on its
  // own line but not from the next.
  const Case cases[] = {
      {"O3 pair, one finding per word",
       {ocr("Γιώργος", 100, 100, 80, 1), ocr("Παπαδόπουλος,", 190, 100, 150, 1)},
       {{"Γιώργος", {95, 95, 185, 135}, false}, {"Παπαδόπουλος", {185, 95, 345, 135}, false}}},
      {"no name of the months of a period",
       {ocr("Εξάμηνο", 100, 100, 80, 1), ocr("Ιουλίου", 190, 100, 80, 1), ocr("-", 280, 100, 10, 1),
        ocr("Δεκεμβρίου", 300, 100, 110, 1), ocr("2025", 420, 100, 50, 1)},
       {}},
      {"O3 never across lines",
       {ocr("Γιώργος", 100, 100, 80, 1), ocr("Παπαδόπουλος", 100, 140, 150, 2)},
       {}},
      {"O10 a signature line of two words alone",
       {ocr("Κωνσταντίνος", 100, 100, 140, 1), ocr("Ρήγας", 250, 100, 60, 1),
        ocr("Τμήμα", 100, 140, 60, 2), ocr("Εισπράξεων", 170, 140, 120, 2)},
       {{"Κωνσταντίνος", {95, 95, 245, 135}, false}, {"Ρήγας", {245, 95, 315, 135}, false}}},
      {"O10 not with a third word on the line",
       {ocr("Κωνσταντίνος", 100, 100, 140, 1), ocr("Ρήγας", 250, 100, 60, 1),
        ocr("Τμήμα", 320, 100, 60, 1)},
       {}},
      {"O4 initial keeps its period",
       {ocr("Γιώργος", 100, 100, 80, 1), ocr("Κ.", 190, 100, 20, 1),
        ocr("Παπαδόπουλος", 220, 100, 150, 1)},
       {{"Γιώργος", {95, 95, 185, 135}, false},
        {"Κ.", {185, 95, 215, 135}, false},
        {"Παπαδόπουλος", {215, 95, 375, 135}, false}}},
      {"role proved by boxes",
       {ocr("δικηγόρος", 0, 0, 100, 1), ocr("Μαρία", 190, 0, 60, 1),
        ocr("Παπαδοπούλου", 260, 0, 150, 1)},
       {{"Μαρία", {185, -5, 255, 35}, true}, {"Παπαδοπούλου", {255, -5, 415, 35}, true}}},
      {"role too far away",
       {ocr("δικηγόρος", 0, 0, 100, 1), ocr("Μαρία", 191, 0, 60, 1),
        ocr("Παπαδοπούλου", 261, 0, 150, 1)},
       {{"Μαρία", {186, -5, 256, 35}, false}, {"Παπαδοπούλου", {256, -5, 416, 35}, false}}},
      {"O1 vetoed by a digit on the line",
       {ocr("δικηγόρος", 0, 0, 100, 1), ocr("Παπαδόπουλος", 110, 0, 150, 1),
        ocr("12", 270, 0, 20, 1)},
       {}},
      {"O1 with the digit on the next line",
       {ocr("δικηγόρος", 0, 0, 100, 1), ocr("Παπαδόπουλος", 110, 0, 150, 1),
        ocr("12", 0, 40, 20, 2)},
       {{"Παπαδόπουλος", {105, -5, 265, 35}, true}}},
      {"O1 initial and surname as two findings",
       {ocr("Κ.", 0, 0, 20, 1), ocr("Κωνσταντινίδης", 30, 0, 150, 1)},
       {{"Κ.", {-5, -5, 25, 35}, false},
        {"Κωνσταντινίδης", {25, -5, 185, 35}, false}}},  // the period breaks the window
      {"O1 after a role: the initial takes the role, the surname its own window",
       {ocr("δικηγόρος", 0, 0, 100, 1), ocr("Κ.", 110, 0, 20, 1),
        ocr("Κωνσταντινίδης", 140, 0, 150, 1)},
       {{"Κ.", {105, -5, 135, 35}, true}, {"Κωνσταντινίδης", {135, -5, 295, 35}, false}}},
      {"a line broken by a word of another line keeps its role context",
       {ocr("δικηγόρος", 0, 0, 100, 1), ocr("12", 0, 40, 20, 2), ocr("Μαρία", 110, 0, 60, 1),
        ocr("Παπαδοπούλου", 180, 0, 150, 1)},
       {{"Μαρία", {105, -5, 175, 35}, true}, {"Παπαδοπούλου", {175, -5, 335, 35}, true}}},
      {"O2 introducer ends its line",
       {ocr("δικηγόρος", 0, 0, 100, 1), ocr("Μαρία", 0, 40, 60, 2)},
       {}},
      {"O2 standing given name",
       {ocr("δικηγόρος", 0, 0, 100, 1), ocr("Μαρία", 110, 0, 60, 1)},
       {{"Μαρία", {105, -5, 175, 35}, true}}},
      {"O5 surname first",
       {ocr("Οικονόμου", 0, 0, 100, 1), ocr("Μαρία", 110, 0, 60, 1)},
       {{"Οικονόμου", {-5, -5, 105, 35}, false}, {"Μαρία", {105, -5, 175, 35}, false}}},
      {"O6 capitals",
       {ocr("ΓΙΩΡΓΟΣ", 0, 0, 100, 1), ocr("ΝΙΚΟΣ", 110, 0, 60, 1)},
       {{"ΓΙΩΡΓΟΣ", {-5, -5, 105, 35}, false}, {"ΝΙΚΟΣ", {105, -5, 175, 35}, false}}},
      {"same pair on two lines",
       {ocr("Μαρία", 0, 0, 60, 1), ocr("Οικονόμου", 70, 0, 100, 1), ocr("Μαρία", 0, 40, 60, 2),
        ocr("Οικονόμου", 70, 40, 100, 2)},
       {{"Μαρία", {-5, -5, 65, 35}, false},
        {"Οικονόμου", {65, -5, 175, 35}, false},
        {"Μαρία", {-5, 35, 65, 75}, false},
        {"Οικονόμου", {65, 35, 175, 75}, false}}},
      {"blocked line",
       {ocr("Επάγγελμα:", 0, 0, 100, 1), ocr("Μαρία", 110, 0, 60, 1),
        ocr("Οικονόμου", 180, 0, 100, 1)},
       {}},
      {"a surname and a given name read as one word: one finding over the word",
       {ocr("ΠΛΗΡΩΜΗ", 0, 0, 100, 1), ocr("ΤΣΑΚΙΡΗΑΓΓΕΛΙΚΗ", 110, 0, 200, 1)},
       {{"ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ", {105, -5, 315, 35}, false}}},
      {"the same boxed over its given name alone, the surname's ink read as another line",
       {ocr("TZAKIPH", 200, 0, 126, 2), ocr("ΕΜΒΑΣΜΑ", 0, 0, 126, 1), ocr("ΑΠΟ", 136, 0, 54, 1),
        ocr("ΤΣΑΚΙΡΗΑΓΓΕΛΙΚΗ", 330, 0, 144, 1)},
       {{"ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ", {195, -5, 479, 35}, false}}},
      {"a word run together where no name is awaited",
       {ocr("ΔΗΜΟΣ", 0, 0, 100, 1), ocr("ΚΑΛΑΜΑΡΙΑΣ", 110, 0, 200, 1)},
       {}},
      {"there, a surname with its ending",
       {ocr("ΔΗΜΟΣ", 0, 0, 100, 1), ocr("ΣΤΑΥΡΟΠΟΥΛΟΥΑΝΝΑ", 110, 0, 200, 1)},
       {{"ΣΤΑΥΡΟΠΟΥΛΟΥ ΑΝΝΑ", {105, -5, 315, 35}, false}}},
      {"after a label's colon",
       {ocr("Πελάτης:", 0, 0, 100, 1), ocr("ΤΣΑΚΙΡΗΑΓΓΕΛΙΚΗ", 110, 0, 200, 1)},
       {{"ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ", {105, -5, 315, 35}, false}}},
      {"a party after its article read in a Latin look-alike",
       {ocr("B)", 0, 0, 20, 1), ocr("H", 30, 0, 15, 1), ocr("Αγγελική", 55, 0, 80, 1),
        ocr("Ρήγα", 145, 0, 45, 1), ocr("του", 200, 0, 30, 1), ocr("Δημητρίου", 240, 0, 90, 1)},
       {{"Αγγελική", {50, -5, 140, 35}, false},
        {"Ρήγα", {140, -5, 195, 35}, false},
        {"Δημητρίου", {235, -5, 335, 35}, false}}},
      {"a payment word before a given name and its surname",
       {ocr("ΕΝΟΙΚΙΟ", 0, 0, 100, 1), ocr("ΝΙΚΟΛΑΟΣ", 110, 0, 100, 1),
        ocr("ΖΑΦΕΙΡΙΟΥ", 220, 0, 110, 1), ocr("-246,58", 400, 0, 80, 1)},
       {{"ΝΙΚΟΛΑΟΣ", {105, -5, 215, 35}, false}, {"ΖΑΦΕΙΡΙΟΥ", {215, -5, 335, 35}, false}}},
      {"a given name in capitals and the job in the next cell",
       {ocr("ΠΑΠΑΔΗΜΑ", 0, 0, 100, 1), ocr("ΣΟΦΙΑ", 110, 0, 60, 1),
        ocr("Οδηγός", 300, 0, 70, 1)},
       {{"ΠΑΠΑΔΗΜΑ", {-5, -5, 105, 35}, false}, {"ΣΟΦΙΑ", {105, -5, 175, 35}, false}}},
      {"a role label and its colon before a name",
       {ocr("Υπεύθυνη", 0, 0, 100, 1), ocr("προσωπικού:", 110, 0, 120, 1),
        ocr("Ζωή", 240, 0, 40, 1), ocr("Καραθανάση,", 290, 0, 120, 1)},
       {{"Ζωή", {235, -5, 285, 35}, false}, {"Καραθανάση", {285, -5, 415, 35}, false}}},
      {"a surname cut in two where a cell's rule crosses it: the two parts as one word",
       {ocr("Πελάτης", 0, 0, 100, 1), ocr("ΕΙΡΗΝΗ", 110, 0, 100, 1), ocr("ΜΑΝ", 220, 0, 60, 1),
        ocr("ΩΛΑΚΗ", 282, 0, 100, 1)},
       {{"ΕΙΡΗΝΗ", {105, -5, 215, 35}, false}, {"ΜΑΝΩΛΑΚΗ", {215, -5, 387, 35}, false}}},
      {"the parts a word space apart, or joined without a surname's ending: no name",
       {ocr("Πελάτης", 0, 0, 100, 1), ocr("ΕΙΡΗΝΗ", 110, 0, 100, 1), ocr("ΜΑΝ", 220, 0, 60, 1),
        ocr("ΩΛΑΚΗ", 300, 0, 100, 1), ocr("ΕΛΕΝΗ", 0, 40, 100, 2), ocr("ΝΑΙ", 110, 40, 60, 2),
        ocr("ΚΑΛΟ", 172, 40, 80, 2)},
       {}},
      {"a word read whole beside a pair is left to the pair",
       {ocr("Μαρία", 0, 0, 60, 1), ocr("Οικονόμου", 70, 0, 100, 1)},
       {{"Μαρία", {-5, -5, 65, 35}, false}, {"Οικονόμου", {65, -5, 175, 35}, false}}},
      {"a label's cell and a given name's form opening the value's cell: no name",
       {ocr("Έδρα", 0, 0, 60, 1), ocr("Ειρήνης", 500, 0, 100, 1), ocr("47,", 610, 0, 40, 1)},
       {}},
      {"a kind's cell and the street's cell behind a rule's stroke: no name",
       {ocr("Μονοκατοικία", 0, 0, 160, 1), ocr("|Ανδρέα", 168, 0, 90, 1), ocr("9", 268, 0, 15, 1)},
       {}},
      {"a form's label read a letter off before its colon is no surname",
       {ocr("Όνομα:", 0, 0, 80, 1), ocr("Ελένη", 90, 0, 70, 1), ocr("Επόνυμο:", 170, 0, 110, 1),
        ocr("Μπαλτά", 290, 0, 90, 1)},
       {}},
      {"a given name and another name's genitive after a label read garbled: one name",
       {ocr("Marinas", 0, 0, 90, 1), ocr("Αγλαΐα", 260, 0, 82, 1), ocr("Ζήση", 350, 0, 61, 1)},
       {{"Αγλαΐα", {255, -5, 347, 35}, false}, {"Ζήση", {345, -5, 416, 35}, false}}},
      {"a given name in the nominative in the cell after a label read in Latin letters: alone",
       {ocr("Natpwvupo", 0, 0, 176, 1), ocr("Μανούσος", 500, 0, 110, 1)},
       {{"Μανούσος", {495, -5, 615, 35}, false}}},
      {"surname and given-name cells in capitals apart: still one name",
       {ocr("ΠΕΤΡΟΠΟΥΛΟΥ", 0, 0, 160, 1), ocr("ΕΥΤΥΧΙΑ", 400, 0, 110, 1)},
       {{"ΠΕΤΡΟΠΟΥΛΟΥ", {-5, -5, 165, 35}, false}, {"ΕΥΤΥΧΙΑ", {395, -5, 515, 35}, false}}},
      {"a known town in the next cell after a given name in capitals is the place",
       {ocr("ΠΑΠΑΔΟΠΟΥΛΟΥ", 0, 0, 120, 1), ocr("ΜΥΡΤΩ", 130, 0, 90, 1),
        ocr("ΑΘΗΝΑ", 400, 0, 90, 1)},
       {{"ΠΑΠΑΔΟΠΟΥΛΟΥ", {-5, -5, 125, 35}, false}, {"ΜΥΡΤΩ", {125, -5, 225, 35}, false}}},
      {"also after a given name read in Latin look-alikes",
       {ocr("MYPTQ", 0, 0, 90, 1), ocr("ΑΘΗΝΑ", 400, 0, 90, 1)},
       {{"ΜΥΡΤΩ", {-5, -5, 95, 35}, false}}},
      {"a known town as a list's given name beside its surname's cell: one name",
       {ocr("ΝΙΚΟΛΑΟΥ", 0, 0, 120, 1), ocr("ΑΘΗΝΑ", 400, 0, 90, 1)},
       {{"ΝΙΚΟΛΑΟΥ", {-5, -5, 125, 35}, false}, {"ΑΘΗΝΑ", {395, -5, 495, 35}, false}}},
      {"two given names in one cell, a town's spelling the second: one name",
       {ocr("ΜΥΡΤΩ", 0, 0, 90, 1), ocr("ΑΘΗΝΑ", 100, 0, 90, 1)},
       {{"ΜΥΡΤΩ", {-5, -5, 95, 35}, false}, {"ΑΘΗΝΑ", {95, -5, 195, 35}, false}}},
      {"a saint's title and name read in capitals: no name",
       {ocr("ΚΕΝΤΡΟ", 0, 0, 100, 1), ocr("ΑΓΙΑΣ", 110, 0, 80, 1),
        ocr("ΠΑΡΑΣΚΕΥΗΣ", 200, 0, 150, 1)},
       {}},
      {"a company's words before its legal form read: no name",
       {ocr("ΑΣΠΙΣ", 0, 0, 80, 1), ocr("ΖΩΗΣ", 90, 0, 70, 1), ocr("ΑΣΦΑΛΙΣΤΙΚΗ", 170, 0, 160, 1),
        ocr("Α.Ε.", 340, 0, 50, 1)},
       {}},
      {"the name after a saint's street on the same line is kept",
       {ocr("Αγίας", 0, 0, 60, 1), ocr("Σοφίας", 70, 0, 70, 1), ocr("8,", 150, 0, 20, 1),
        ocr("Ελένη", 180, 0, 60, 1), ocr("Παπαδοπούλου", 250, 0, 150, 1)},
       {{"Ελένη", {175, -5, 245, 35}, false}, {"Παπαδοπούλου", {245, -5, 405, 35}, false}}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    const auto found = find_first_name_ocr_pairs(c.words, 4);
    // The loop below indexes both lists, so a wrong count ends the test here. Findings are
    // expected in the order of the table, with a repeated pair on a second line listed again,
    // since its boxes differ.
    ASSERT_EQ(found.size(), c.expected.size()) << c.label;
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].finding.text, c.expected[k].text) << c.label;
      EXPECT_EQ(found[k].box, c.expected[k].box) << c.label << " " << c.expected[k].text;
      EXPECT_EQ(found[k].finding.association_context.has_value(), c.expected[k].bounded)
          << c.label << " " << c.expected[k].text;
      EXPECT_EQ(found[k].finding.page_number, 4);
      EXPECT_EQ(found[k].finding.source, "name_heuristic");
      // Even a surname joined from two parts comes back as one box enclosing both, so the list of
      // partial boxes stays empty in all these cases.
      EXPECT_TRUE(found[k].box_parts.empty());
    }
  }
}

TEST_F(FirstNameDetect, GluedSurnameAndGivenName) {
  struct Case {
    const char* what;
    const char* word;
    std::optional<std::pair<std::string, std::string>> parts;
  };
  // The split needs one part that is a given name and one that can be a surname, each of four
  // letters or more and in the same letter case. ΑΝΝΑ just meets the length, while ΠΑΠΑΝΝΑ would
  // leave ΠΑΠ with three. The parts come back in written order, with no mark of which is the given
  // name. A surname that merely begins or ends with the letters of a given name has to stay whole,
  // or one surname would be reported as two names.
  const Case cases[] = {
      {"surname first", "ΤΣΑΚΙΡΗΑΓΓΕΛΙΚΗ", std::pair<std::string, std::string>{"ΤΣΑΚΙΡΗ", "ΑΓΓΕΛΙΚΗ"}},
      {"given name first", "ΑΓΓΕΛΙΚΗΤΣΑΚΙΡΗ", std::pair<std::string, std::string>{"ΑΓΓΕΛΙΚΗ", "ΤΣΑΚΙΡΗ"}},
      {"a short given name", "ΣΤΑΥΡΟΠΟΥΛΟΥΑΝΝΑ",
       std::pair<std::string, std::string>{"ΣΤΑΥΡΟΠΟΥΛΟΥ", "ΑΝΝΑ"}},
      {"title case", "ΤσακίρηΑγγελική", std::pair<std::string, std::string>{"Τσακίρη", "Αγγελική"}},
      {"the parts in two cases", "ΤΣΑΚΙΡΗΑγγελική", std::nullopt},
      {"a given name alone", "ΚΩΝΣΤΑΝΤΙΝΟΣ", std::nullopt},
      {"two given names are no surname and given name", "ΜΑΡΙΑΕΛΕΝΗ", std::nullopt},
      {"a common word", "ΜΕΤΑΦΟΡΑΣ", std::nullopt},
      {"a given name glued to a common word", "ΑΓΓΕΛΙΚΗΠΛΗΡΩΜΗ", std::nullopt},
      {"a part shorter than four letters", "ΠΑΠΑΝΝΑ", std::nullopt},
      {"figures in the word", "ΤΣΑΚΙΡΗ1ΑΓΓΕΛΙΚΗ", std::nullopt},
      {"a Latin word", "SMITHANGELA", std::nullopt},
      {"a surname that opens with a given name", "ΓΕΩΡΓΟΠΟΥΛΟΣ", std::nullopt},
      {"a surname that ends in a given name's form", "ΜΑΝΩΛΑΚΗ", std::nullopt},
      {"a surname that ends in a given name's genitive", "ΠΑΠΑΝΙΚΟΛΑΟΥ", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parts = glued_name_parts(u32(c.word), get_first_name_targets());
    ASSERT_EQ(parts.has_value(), c.parts.has_value()) << c.what;
    // Both sides are known to be empty at this point, because the ASSERT above would have left the
    // test on a mismatch. Going on would dereference an empty optional.
    if (!parts) continue;
    EXPECT_EQ(text::to_utf8(parts->first), c.parts->first) << c.what;
    EXPECT_EQ(text::to_utf8(parts->second), c.parts->second) << c.what;
  }
}

// A row of a statement's table as OCR reads it (date, description,
// amount; words 30 high) whose name wraps in the description's cell: the
// given name and the one word below the cell's first word are both listed,
// each as it was read.
TEST_F(FirstNameDetect, OcrNamesThatWrapInTheirCell) {
  // Builds the first line of a row: the date at 200, then the description from 630 to 945, where
  // the given name ends. after is one more word, and its left edge decides what it means: 1360
  // puts it in the amount column, 955 puts it 10 beyond the name and so inside the same cell. A
  // null pointer leaves it out.
  const auto row = [](const char* given, const char* after, int after_left) {
    std::vector<OcrWord> w = {ocr("01/11/2025", 200, 460, 130, 1), ocr("ΕΜΒΑΣΜΑ", 630, 460, 130, 1),
                              ocr("ΑΠΟ", 770, 460, 55, 1), ocr(given, 835, 460, 110, 1)};
    if (after) w.push_back(ocr(after, after_left, 460, 100, 1));
    return w;
  };
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<std::string> names;
  };
  // Takes the vector by value and returns it, so calls can be nested to add several words, and no
  // case changes the words of another. Words are appended in the order given, which puts the
  // second line after the first.
  const auto with = [](std::vector<OcrWord> w, OcrWord more) {
    w.push_back(std::move(more));
    return w;
  };
  // The wrapped word has to start near the cell's first word, at 632 against 630 and not at the
  // date's 200. It also has to be close: the first line ends at 490, so a top of 497 leaves 7 and
  // one of 540 leaves 50, which is too far. It must be alone on its line, and the given name must
  // be the last word in its cell. A stroke one unit wide does not count as a word, but a second
  // real word does.
  const Case cases[] = {
      {"the surname under the cell's first word",
       with(row("ΙΩΑΝΝΗΣ", "1.715,64", 1360), ocr("ΟΙΚΟΝΟΜΟΥ", 632, 497, 160, 2)),
       {"ΙΩΑΝΝΗΣ", "ΟΙΚΟΝΟΜΟΥ"}},
      {"Latin look-alikes, listed as read",
       with(row("ANNA", nullptr, 0), ocr("ΣΤΑΥΡΟΠΟΥΛΟΥ", 626, 497, 215, 2)),
       {"ANNA", "ΣΤΑΥΡΟΠΟΥΛΟΥ"}},
      {"a second given-name form in capitals, listed under the form its look-alikes read",
       with(row("ΠΕΤΡΟΣ", "1.479,31", 1360), ocr("AHMHTPIOY", 625, 497, 150, 2)),
       {"ΠΕΤΡΟΣ", "ΔΗΜΗΤΡΙΟΥ"}},
      {"a word after the name in its cell",
       with(row("ΙΩΑΝΝΗΣ", "ΑΕ", 955), ocr("ΟΙΚΟΝΟΜΟΥ", 632, 497, 160, 2)),
       {}},
      {"under another column", with(row("ΙΩΑΝΝΗΣ", nullptr, 0), ocr("ΟΙΚΟΝΟΜΟΥ", 200, 497, 160, 2)),
       {}},
      {"too far below", with(row("ΙΩΑΝΝΗΣ", nullptr, 0), ocr("ΟΙΚΟΝΟΜΟΥ", 632, 540, 160, 2)), {}},
      {"two words below",
       with(with(row("ΙΩΑΝΝΗΣ", nullptr, 0), ocr("ΟΙΚΟΝΟΜΟΥ", 632, 497, 160, 2)),
            ocr("ΑΕ", 800, 497, 40, 2)),
       {}},
      {"a stroke of the cell's rule read before the surname",
       with(with(row("ΙΩΑΝΝΗΣ", nullptr, 0), ocr("|", 620, 497, 1, 2)),
            ocr("ΟΙΚΟΝΟΜΟΥ", 632, 497, 160, 2)),
       {"ΙΩΑΝΝΗΣ", "ΟΙΚΟΝΟΜΟΥ"}},
      {"a stroke and a word below",
       with(with(with(row("ΙΩΑΝΝΗΣ", nullptr, 0), ocr("|", 620, 497, 1, 2)),
                 ocr("ΟΙΚΟΝΟΜΟΥ", 632, 497, 160, 2)),
            ocr("ΑΕ", 800, 497, 40, 2)),
       {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const OcrFinding& f : find_first_name_ocr_pairs(c.words, 0)) names.push_back(f.finding.text);
    EXPECT_EQ(names, c.names) << c.what;
  }
}

// The words of one OCR line, laid out left to right 30 pixels high: each
// word 14 pixels a letter and 8 after it, "|" a cell's gap of 120.
std::vector<OcrWord> ocr_line(const std::string& text, int line = 1) {
  // In ΣΟΦΙΑ | ΤΑΜΕΙΟ the first word starts at 10 and is 5 x 14 = 70 wide, the next position is
  // 88, and the bar moves it on to 208. The cells are then 128 apart, well past three heights of
  // 30, while words within a cell are 8 apart.
  std::vector<OcrWord> out;
  int x = 10;
  // text is both the parameter and a namespace. In text::split the name before :: is looked up
  // among namespaces and types, so the parameter does not hide the namespace. The words come out
  // as UTF-32, which makes size() a count of letters for the width below.
  for (const std::u32string& w : text::split(text::to_u32(text))) {
    if (w == U"|") {
      x += 120;
      continue;
    }
    const int width = 14 * static_cast<int>(w.size());
    const std::string word = text::to_utf8(w);
    // The line number sets the key and the top together. Lines are 40 units apart and words 30
    // high, so neighbouring lines leave 10 between them and do not overlap.
    out.push_back(ocr(word.c_str(), x, 40 * line, width, line));
    x += width + 8;
  }
  return out;
}

TEST_F(FirstNameDetect, OcrWordsOfARoleRelationOrShopAreNoName) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> names;
  };
  // Several cases differ in one word of context. With Κατάστημα in front, a town and a street give
  // nothing; without it the same words are taken for names. A shop's words before a town's cell
  // give nothing, a person's words there still do. A relation, voice or desk in the third cell
  // must not be drawn into the name beside it. The capitals Δ and Λ may be read as Α, so a town is
  // recognised in that spelling too, while a surname misread in the same way stays a name.
  const Case cases[] = {
      {"a household's relation column",
       {"ΚΑΡΑΓΙΑΝΝΗΣ | ΝΕΣΤΟΡΑΣ | Σύζυγος", "ΚΑΡΑΓΙΑΝΝΗΣ | ΦΙΛΙΠΠΟΣ | Τέκνο",
        "ΒΟΥΛΓΑΡΙΔΟΥ | ΣΟΦΙΑ | Υπόχρεη"},
       {"ΚΑΡΑΓΙΑΝΝΗΣ", "ΝΕΣΤΟΡΑΣ", "ΚΑΡΑΓΙΑΝΝΗΣ", "ΦΙΛΙΠΠΟΣ", "ΒΟΥΛΓΑΡΙΔΟΥ", "ΣΟΦΙΑ"}},
      {"a choir's voice column",
       {"ΔΗΜΟΠΟΥΛΟΣ | ΛΕΩΝΙΔΑΣ | Σοπράνο", "ΓΑΛΑΝΟΥ | ΩΡΑΙΟΖΗΛΗ | Τενόρος",
        "ΑΛΕΞΙΟΥ | ΑΝΘΗ | Βαθύφωνος"},
       {"ΔΗΜΟΠΟΥΛΟΣ", "ΛΕΩΝΙΔΑΣ", "ΓΑΛΑΝΟΥ", "ΩΡΑΙΟΖΗΛΗ", "ΑΛΕΞΙΟΥ", "ΑΝΘΗ"}},
      {"a staff list's desk column", {"ΑΝΤΩΝΙΟΥ | ΣΟΦΙΑ | ΤΑΜΕΙΟ"}, {"ΑΝΤΩΝΙΟΥ", "ΣΟΦΙΑ"}},
      {"a board's office before the name",
       {"από τον Διευθύνοντα Σύμβουλο Μιχαήλ Σταυρουλάκη"},
       {"Μιχαήλ", "Σταυρουλάκη"}},
      {"a branch's town before a street", {"Κατάστημα Βόλου, Ιάσονος 44"}, {}},
      {"the same words without the branch word", {"Βόλου, Ιάσονος 44"}, {"Βόλου", "Ιάσονος"}},
      {"a shop's name before its town's cell", {"ΚΑΤΑΣΤΗΜΑ ΕΝΔΥΣΗΣ ΜΥΡΤΩ | ΑΘΗΝΑ"}, {}},
      {"a person's name before a town's cell", {"ΠΑΠΑΔΟΠΟΥΛΟΥ ΜΑΡΙΑ | ΑΘΗΝΑ"},
       {"ΠΑΠΑΔΟΠΟΥΛΟΥ", "ΜΑΡΙΑ"}},
      // A town in a neuter form is no part of a name, also as OCR reads the
      // Δ and Λ of its capitals.
      {"a shop and its place", {"ΦΑΡΜΑΚΕΙΟ ΝΙΚΟΛΑΟΥ ΚΟΡΔΕΛΙΟ | +23,64"}, {}},
      {"a shop and its place read with Α's", {"ΦΑΡΜΑΚΕΙΟ ΝΙΚΟΛΑΟΥ ΚΟΡΑΕΑΙΟ | +23,64"}, {}},
      {"a town's name of two words", {"563 34 ΕΛΕΥΘΕΡΙΟ ΚΟΡΑΕΑΙΟ"}, {}},
      {"a surname read with Α's that is no town", {"ΝΙΚΟΛΑΟΣ ΚΑΡΑΝΙΚΟΑΑΣ"},
       {"ΝΙΚΟΛΑΟΣ", "ΚΑΡΑΝΙΚΟΑΑΣ"}},
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words;
    int n = 0;
    for (const std::string& l : c.lines) {
      // n is raised before the call, so lines count from 1 and each string gets its own line key
      // and its own place down the page. The words can be moved because the vector they come from
      // is a temporary that ends with this inner loop.
      for (OcrWord& w : ocr_line(l, ++n)) words.push_back(std::move(w));
    }
    std::vector<std::string> names;
    for (const OcrFinding& f : find_first_name_ocr_pairs(words, 0)) names.push_back(f.finding.text);
    // The order of the findings is not under test here, so both lists are sorted before they are
    // compared. Repeats still count: a surname that stands in two rows has to be found twice.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = c.names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << c.what;
  }
}

TEST_F(FirstNameDetect, OcrLabelLineBlocksTheLineBelow) {
  const std::vector<OcrWord> words = {ocr("Επάγγελμα", 0, 0, 100, 1), ocr("Μαρία", 0, 40, 60, 2),
                                      ocr("Οικονόμου", 70, 40, 100, 2)};
  EXPECT_TRUE(find_first_name_ocr_pairs(words).empty());
  // Far below the label line, the value row is no longer under it.
  const std::vector<OcrWord> far = {ocr("Επάγγελμα", 0, 0, 100, 1), ocr("Μαρία", 0, 80, 60, 2),
                                    ocr("Οικονόμου", 70, 80, 100, 2)};
  EXPECT_EQ(find_first_name_ocr_pairs(far).size(), 2u);
}

// A word OCR read in Latin look-alikes is judged as the Greek word it looks
// like on a Greek line, when that reading is a name word or a word of the
// rules' vocabulary; it is reported as it was read.
TEST_F(FirstNameDetect, LookAlikeWordsAreJudgedAsTheGreekWordTheyLookLike) {
  // A word judged in Greek letters is one of its readings; "*" asks only
  // that (which of several readings a surname takes is the rules' no
  // concern), any other text asks for that word.
  struct Case {
    const char* what;
    std::vector<std::u32string> run;
    // One entry for each word of run, at the same position. A word that the function leaves alone
    // must come back unchanged, so most entries simply repeat the input.
    std::vector<std::u32string> judged;
  };
  // A reading is held back on a Latin line and where no other Greek word stands. On a Greek line a
  // given name may be read by itself, but a surname needs a given name beside it, and when that
  // one is in look-alikes too, the surname also needs its ending. Latin and Greek capitals look
  // the same in these strings but are different code points, so typing in the wrong script turns a
  // case into another one.
  const Case cases[] = {
      {"an e-mail address does not make a Greek line Latin",
       words_of({"7", "ΣΑΚΕΛΛΑΡΙΟΥ", "MAPIAENA", "Aoyiotpia", "m.sakellariou@magnesia-trade.gr"}),
       words_of({"7", "ΣΑΚΕΛΛΑΡΙΟΥ", "ΜΑΡΙΛΕΝΑ", "Aoyiotpia", "m.sakellariou@magnesia-trade.gr"})},
      {"Λ read as Greek Α, beside a surname in capitals",
       words_of({"7", "ΣΑΚΕΛΛΑΡΙΟΥ", "ΜΑΡΙΑΕΝΑ", "Λογίστρια"}),
       words_of({"7", "ΣΑΚΕΛΛΑΡΙΟΥ", "ΜΑΡΙΛΕΝΑ", "Λογίστρια"})},
      {"Λ read as Greek Α, with no surname beside it",
       words_of({"7", "ΜΑΡΙΑΕΝΑ", "Λογίστρια"}), words_of({"7", "ΜΑΡΙΑΕΝΑ", "Λογίστρια"})},
      {"a given name", words_of({"ΠΛΗΡΩΜΗ", "ΣΕ", "AIKATEPINH", "ΓΙΑΝΝΟΠΟΥΛΟΥ"}),
       words_of({"ΠΛΗΡΩΜΗ", "ΣΕ", "ΑΙΚΑΤΕΡΙΝΗ", "ΓΙΑΝΝΟΠΟΥΛΟΥ"})},
      {"a surname beside a Greek given name, Λ read as A and Γ as T",
       words_of({"ΕΜΒΑΣΜΑ", "ΑΠΟ", "ΣΠΥΡΙΔΩΝ", "AATOY", "2.030,00"}),
       words_of({"ΕΜΒΑΣΜΑ", "ΑΠΟ", "ΣΠΥΡΙΔΩΝ", "*", "2.030,00"})},
      {"Π read as II and TI: the reading with the surname ending, the comma kept",
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "ΔΕΣΠΟΙΝΑ", "AAMIIPOTIOYAOY,"}),
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "ΔΕΣΠΟΙΝΑ", "*"})},
      {"the transfer word, Σ read as X",
       words_of({"EMBAXMA", "ΑΠΟ", "ΚΩΝΣΤΑΝΤΙΝΟΣ", "ΔΗΜΟΥ"}),
       words_of({"ΕΜΒΑΣΜΑ", "ΑΠΟ", "ΚΩΝΣΤΑΝΤΙΝΟΣ", "ΔΗΜΟΥ"})},
      {"a preposition, Π read as TI", words_of({"ATIO", "ΚΩΝΣΤΑΝΤΙΝΟΣ", "ΔΗΜΟΥ"}),
       words_of({"ΑΠΟ", "ΚΩΝΣΤΑΝΤΙΝΟΣ", "ΔΗΜΟΥ"})},
      {"both in look-alikes: the surname needs its ending",
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "AIKATEPINH", "AATOY"}),
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "ΑΙΚΑΤΕΡΙΝΗ", "AATOY"})},
      {"both in look-alikes, the ending there",
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "AIKATEPINH", "IIAIIAAOIIOYAOY"}),
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "ΑΙΚΑΤΕΡΙΝΗ", "*"})},
      {"Π read as N: a surname beside a given name, with its ending",
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "ΗΛΙΑΣ", "ZTAYPONOYAOZ"}),
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "ΗΛΙΑΣ", "*"})},
      {"Π read as N, both words in look-alikes (as the page read of a Calc statement gives them)",
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "ANNA", "ZTAYPONOYAOY"}),
       words_of({"ΜΕΤΑΦΟΡΑ", "ΠΡΟΣ", "ΑΝΝΑ", "*"})},
      {"Π read as N: a given name", words_of({"ΠΛΗΡΩΜΗ", "ΣΕ", "NAPAΣKEYH", "ΛΑΜΠΡΑΚΗ"}),
       words_of({"ΠΛΗΡΩΜΗ", "ΣΕ", "ΠΑΡΑΣΚΕΥΗ", "ΛΑΜΠΡΑΚΗ"})},
      {"N stays Ν where that reading is the name", words_of({"ΠΡΟΣ", "ANNA", "ΣΤΑΥΡΟΠΟΥΛΟΥ"}),
       words_of({"ΠΡΟΣ", "ΑΝΝΑ", "ΣΤΑΥΡΟΠΟΥΛΟΥ"})},
      {"Π read as N: no given name beside it", words_of({"ΑΓΟΡΑ", "ΑΠΟ", "ZTAYPONOYAOZ"}),
       words_of({"ΑΓΟΡΑ", "ΑΠΟ", "ZTAYPONOYAOZ"})},
      {"Π read as N: a Latin line stays Latin", words_of({"Payment", "to", "ΗΛΙΑΣ", "ZTAYPONOYAOZ", "Ltd"}),
       words_of({"Payment", "to", "ΗΛΙΑΣ", "ZTAYPONOYAOZ", "Ltd"})},
      {"a common word that a reading gives stays as read (ΑΓΟΡΑ)",
       words_of({"ΣΠΥΡΙΔΩΝ", "ATOPA", "ΑΠΟ", "ΦΑΡΜΑΚΕΙΟ"}),
       words_of({"ΣΠΥΡΙΔΩΝ", "ATOPA", "ΑΠΟ", "ΦΑΡΜΑΚΕΙΟ"})},
      {"no given name beside it", words_of({"ΑΓΟΡΑ", "ΑΠΟ", "AATOY"}),
       words_of({"ΑΓΟΡΑ", "ΑΠΟ", "AATOY"})},
      {"a Latin line stays Latin", words_of({"Transfer", "to", "ΣΠΥΡΙΔΩΝ", "AATOY", "Ltd"}),
       words_of({"Transfer", "to", "ΣΠΥΡΙΔΩΝ", "AATOY", "Ltd"})},
      {"no other Greek word", words_of({"AIKATEPINH", "AATOY"}),
       words_of({"AIKATEPINH", "AATOY"})},
  };
  for (const Case& c : cases) {
    const std::vector<std::u32string> judged = greek_read_words(c.run, get_first_name_targets());
    // The result must line up with run word for word, even where a reading changes the length of a
    // word. ASSERT guards the indexing below, which uses one k for three lists.
    ASSERT_EQ(judged.size(), c.run.size()) << c.what;
    for (std::size_t k = 0; k < judged.size(); ++k) {
      if (c.judged[k] != U"*") {
        EXPECT_EQ(judged[k], c.judged[k]) << c.what << " word " << k;
        continue;
      }
      const std::u32string core = clean_word(judged[k]);
      // A star accepts any reading that the two generators offer for the trimmed word: the plain
      // look-alike readings, and those that take N as Π. Both lists are joined because the starred
      // words include some whose Π was read as N.
      std::vector<std::u32string> readings = greek_look_alike_readings(clean_word(c.run[k]));
      for (std::u32string& r : greek_readings_with_n_as_pi(clean_word(c.run[k]))) {
        readings.push_back(std::move(r));
      }
      EXPECT_NE(std::find(readings.begin(), readings.end(), core), readings.end())
          << c.what << " word " << k;
      // The old length minus the old core plus the new core leaves exactly the edge punctuation.
      // AAMIIPOTIOYAOY with its comma has 15 characters and a core of 14; a reading that takes II
      // and TI each as one Π has 12 letters, so 13 is the right length for it.
      EXPECT_EQ(judged[k].size(), c.run[k].size() - clean_word(c.run[k]).size() + core.size())
          << c.what << ": the edge punctuation stays";
    }
  }
  // The reading with the surname ending is the one taken.
  const auto lamp = greek_read_words(words_of({"ΠΡΟΣ", "ΔΕΣΠΟΙΝΑ", "AAMIIPOTIOYAOY"}),
                                     get_first_name_targets());
  // Index 2 is the surname, after the preposition and the given name. The table lets any reading
  // of it pass under a star, so this is where the choice between the readings is pinned.
  EXPECT_TRUE(lamp[2].ends_with(U"ΟΠΟΥΛΟΥ"));
  // So with Π read as N: the N of the ending's ΠΟΥΛ is read Π.
  const auto stavr = greek_read_words(words_of({"ΠΡΟΣ", "ΗΛΙΑΣ", "ZTAYPONOYAOZ"}),
                                      get_first_name_targets());
  // This searches for ΟΠΟΥ instead of testing the end of the word: it asks that the N became Π and
  // leaves open how the letters after it were read.
  EXPECT_NE(stavr[2].find(U"ΟΠΟΥ"), std::u32string::npos) << text::to_utf8(stavr[2]);
  // The letter N is judged word by word: the table above keeps it as Ν in the given name ANNA,
  // while in the surname beside it, in the same run, it has to become Π.
  const auto anna = greek_read_words(words_of({"ΠΡΟΣ", "ANNA", "ZTAYPONOYAOY"}),
                                     get_first_name_targets());
  EXPECT_TRUE(anna[2].ends_with(U"ΟΠΟΥΛΟΥ")) << text::to_utf8(anna[2]);
}

TEST_F(FirstNameDetect, LookAlikeWordsInTheRulesAndTheTransferParty) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<const char*> names;
  };
  // Text findings quote the source, so a look-alike name comes back in its Latin letters although
  // it was judged as Greek. R7 admits a surname that is also a common word, ΔΗΜΟΥ, before or after
  // the given name, but on narrow terms: a transfer word in front, one letter case for both words,
  // and no further word after them, though an amount may follow. A Latin initial is accepted
  // between a given name and a surname, and refused where no given name comes before it.
  const Case cases[] = {
      {"R3 with a look-alike given name", "11/03/2025 ΠΛΗΡΩΜΗ ΣΕ AIKATEPINH ΓΙΑΝΝΟΠΟΥΛΟΥ 96,20 €",
       {"AIKATEPINH ΓΙΑΝΝΟΠΟΥΛΟΥ"}},
      {"R3 with a look-alike surname", "19/03/2025 ΕΜΒΑΣΜΑ ΑΠΟ ΣΠΥΡΙΔΩΝ AATOY 2.030,00 €",
       {"ΣΠΥΡΙΔΩΝ AATOY"}},
      {"R7 a common surname after a transfer read in look-alikes",
       "23/09/2025 EMBAXMA ΑΠΟ ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΟΥ +604,30 €", {"ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΟΥ"}},
      {"R7 surname first", "ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΔΗΜΟΥ ΚΩΝΣΤΑΝΤΙΝΟΣ 12,00 €",
       {"ΔΗΜΟΥ ΚΩΝΣΤΑΝΤΙΝΟΣ"}},
      {"R7 without a preposition", "ΠΛΗΡΩΜΗ ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΟΥ", {"ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΟΥ"}},
      {"R7 needs the row to end there", "ΕΜΒΑΣΜΑ ΑΠΟ ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΟΥ ΑΘΗΝΑΙΩΝ", {}},
      {"R7 needs a transfer word", "ΑΓΟΡΑ ΑΠΟ ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΟΥ 12,00 €", {}},
      {"R7 needs the same case", "ΕΜΒΑΣΜΑ ΑΠΟ ΚΩΝΣΤΑΝΤΙΝΟΣ Δήμου", {}},
      {"R4 with a middle initial read in Latin", "ΧΑΡΑΛΑΜΠΟΣ I. ΒΟΥΡΔΟΥΜΠΑΣ, Δικηγόρος",
       {"ΧΑΡΑΛΑΜΠΟΣ I. ΒΟΥΡΔΟΥΜΠΑΣ"}},
      // As the Greek initial gives it: the whole name, and R1's surname
      // after an initial.
      {"R4 with a small middle initial read in Latin", "ο Γεώργιος K. Παπαδόπουλος υπέγραψε",
       {"Γεώργιος K. Παπαδόπουλος", "K. Παπαδόπουλος"}},
      {"R4 with the Greek initial", "ο Γεώργιος Κ. Παπαδόπουλος υπέγραψε",
       {"Γεώργιος Κ. Παπαδόπουλος", "Κ. Παπαδόπουλος"}},
      {"a Latin initial needs a given name before it", "η εταιρεία I. Παπαδόπουλος ΑΕ", {}},
      {"no reading on a Latin line", "Payment to AIKATEPINH Smith", {}},
      {"nor of an initial", "Signed by JOHN I. SMITH in London", {}},
      {"a label before a given name is no surname", "Κάτοχος: ΣΤΥΛΙΑΝΗ", {}},
      {"nor is a preposition joined with its article", "Στην Αθήνα σήμερα", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    // The converted text is a temporary which, before C++23, is gone once the range has been set
    // up, so the loop relies on findings that own their text.
    for (const Finding& f : find_first_name_pairs_in_text(u32(c.text), 0)) found.push_back(f.text);
    // The table holds character pointers, so the expected list is first built as strings;
    // comparing the pointers would compare addresses and not names.
    EXPECT_EQ(found, std::vector<std::string>(c.names.begin(), c.names.end())) << c.what;
  }
  // On OCR words the parts are listed word by word, a word read in Latin
  // look-alikes as the Greek word the rules took it for.
  const std::vector<OcrWord> row = {
      ocr("19/03/2025", 200, 460, 130, 1), ocr("ΕΜΒΑΣΜΑ", 360, 460, 130, 1),
      ocr("ΑΠΟ", 500, 460, 60, 1),         ocr("ΣΠΥΡΙΔΩΝ", 570, 460, 140, 1),
      ocr("AATOY", 720, 460, 90, 1),       ocr("2.030,00", 1300, 460, 120, 1)};
  std::vector<std::string> listed;
  for (const OcrFinding& f : find_first_name_ocr_pairs(row, 0)) listed.push_back(f.finding.text);
  // The second expected word is in Greek capitals, while the input has the same shapes in Latin
  // ones. The text entry point returns the Latin spelling for the same row, so results of the two
  // entry points cannot be matched string for string.
  EXPECT_EQ(listed, (std::vector<std::string>{"ΣΠΥΡΙΔΩΝ", "ΑΑΤΟΥ"}));
  // A middle initial read in Latin is listed with the name, as the Greek
  // initial it stands for.
  const std::vector<OcrWord> head = {
      ocr("ΧΑΡΑΛΑΜΠΟΣ", 200, 100, 260, 1), ocr("I.", 470, 100, 20, 1),
      ocr("ΒΟΥΡΔΟΥΜΠΑΣ", 500, 100, 280, 1), ocr("Δικηγόρος", 1100, 100, 200, 1)};
  // listed serves both rows. Without the reset, the names of the first row would stand at the head
  // of the second list.
  listed.clear();
  for (const OcrFinding& f : find_first_name_ocr_pairs(head, 0)) listed.push_back(f.finding.text);
  // The middle entry is a Greek iota with its period kept, although the input has a Latin I. The
  // profession is not listed: it starts at 1100, which is 320 beyond the end of the surname at
  // 780.
  EXPECT_EQ(listed, (std::vector<std::string>{"ΧΑΡΑΛΑΜΠΟΣ", "Ι.", "ΒΟΥΡΔΟΥΜΠΑΣ"}));
}

}  // namespace
// A card terminal's place or merchant, a title's genitives, an honorific and
// a shop's kind are no name, while a person's name beside such words is.
TEST_F(FirstNameDetect, TerminalPlacesTitleGenitivesAndHonorificsAreNoName) {
  // This test stands after the end of the unnamed namespace. The fixture, u32 and ocr_line
  // declared there stay visible in the rest of the translation unit, so nothing needs qualifying.
  struct Case {
    const char* what;
    const char* line;
    std::vector<std::string> names;
  };
  // What stands before the words decides how they are read. After ATM or POS a given name belongs
  // to a place or merchant, but the amount ends that effect, so a transfer later in the line still
  // yields its party. After ΑΠΟΔΕΙΞΗ two genitives are part of a title, while the same two words
  // alone are taken as a surname and a given name. An honorific is left out of the finding and
  // does not prevent it.
  const Case cases[] = {
      {"a withdrawal at a terminal named by its street",
       "09.10.25\tΑΝΑΛΗΨΗ ATM ΡΗΓΑ ΦΕΡΑΙΟΥ\t37,94\t2.267,09", {}},
      {"a purchase at a terminal named by its merchant", "ΑΓΟΡΑ POS ΧΡΗΣΤΟΣ ΜΑΣΟΥΤΗΣ 12,00", {}},
      {"the other party of a transfer after a withdrawal's amount",
       "ΑΝΑΛΗΨΗ ATM ΠΛΑΤΕΙΑΣ 50,00 ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΕΥΑΓΓΕΛΟΣ ΧΑΤΖΗΣ 12,00",
       {"ΕΥΑΓΓΕΛΟΣ ΧΑΤΖΗΣ"}},
      {"the street's name as a transfer's other party", "ΕΝΟΙΚΙΟ ΠΡΟΣ ΡΗΓΑΣ ΦΕΡΑΙΟΣ 306,32 €",
       {"ΡΗΓΑΣ ΦΕΡΑΙΟΣ"}},
      {"the given name as a signature's surname", "Κωνσταντίνος Ρήγας", {"Κωνσταντίνος Ρήγας"}},
      {"a title's two genitives", "ΤΑΧΥΜΕΤΑΦΟΡΙΚΗ ΑΡΓΩ\tΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ", {}},
      {"a person's name after a title's genitive", "ΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ ΠΑΠΑΔΑΚΗΣ",
       {"ΑΠΟΣΤΟΛΗΣ ΠΑΠΑΔΑΚΗΣ"}},
      {"a surname only surnames end as, right after a title's noun",
       "ΒΕΒΑΙΩΣΗ ΠΑΠΑΔΟΠΟΥΛΟΥ ΜΑΡΙΑΣ", {"ΠΑΠΑΔΟΠΟΥΛΟΥ ΜΑΡΙΑΣ"}},
      {"the same words as a list's surname and given name", "ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ",
       {"ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ"}},
      {"an honorific before the name", "Κυρία Χριστίνα Αλεξανδροπούλου",
       {"Χριστίνα Αλεξανδροπούλου"}},
      {"a café in a card statement's row", "16/10/2025\t17/10/2025\tΚΑΦΕ ΑΡΙΣΤΟΤΕΛΟΥΣ\t-114,94 €",
       {}},
      {"a person's surname before the same given name", "ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΡΙΣΤΟΤΕΛΗΣ",
       {"ΠΑΠΑΔΟΠΟΥΛΟΣ ΑΡΙΣΤΟΤΕΛΗΣ"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const Finding& f : find_first_name_pairs_in_text(u32(c.line), 0)) found.push_back(f.text);
    EXPECT_EQ(found, c.names) << c.what;
  }
  // OCR reads the same rows with the cells' edges between their words.
  struct OcrCase {
    const char* what;
    const char* line;
    std::vector<std::string> names;
  };
  // In these lines a bar is turned into a cell's gap by ocr_line and yields no word, so it cannot
  // be used as text. Names are expected word by word, where the table above has them joined.
  const OcrCase ocr_cases[] = {
      {"a withdrawal at a terminal named by its street",
       "09.10.25 ΑΝΑΛΗΨΗ ATM ΡΗΓΑ ΦΕΡΑΙΟΥ | 37,94 | 2.267,09", {}},
      {"a transfer's other party", "06.10.25 ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΣΠΥΡΙΔΟΥΛΑ ΜΑΚΡΗ | 138,62",
       {"ΣΠΥΡΙΔΟΥΛΑ", "ΜΑΚΡΗ"}},
      {"a merchant's kind before its town's cell", "19/11/2025 | ΑΕΡΟΠΟΡΙΚΑ ΕΙΣΙΤΗΡΙΑ | ΑΘΗΝΑ | 189,59",
       {}},
      {"a title's two genitives", "ΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ", {}},
  };
  for (const OcrCase& c : ocr_cases) {
    std::vector<std::string> names;
    for (const OcrFinding& f : find_first_name_ocr_pairs(ocr_line(c.line, 1), 0)) {
      names.push_back(f.finding.text);
    }
    // The order counts here, unlike in the test of several OCR lines, which sorts both lists: the
    // words of this single line have to be listed from left to right.
    EXPECT_EQ(names, c.names) << c.what;
  }
}

}  // namespace quorvel
