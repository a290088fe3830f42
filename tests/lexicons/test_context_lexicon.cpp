/*
 * Checks how the sections of a lexicon are turned into lookup tables and what those tables answer
 * for a label, a line or a name candidate. The first groups write small lexicons, so that a test
 * controls the rows it asks about, while the last group reads the packaged lexicon and holds it to
 * the ids, kinds and words that other components rely on. Aliases and looked-up text meet in the
 * form that normalize_label gives, so its cases carry the later ones. The tables are built on
 * first use and shared by the process, so the choice of lexicon must come before the first lookup.
 */
#include "lexicons/context_lexicon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/regex.h"
#include "base/text.h"
#include "lexicons/lexicons.h"
#include "lexicons/test_context_lexicon_fixture.h"
#include "names/en_ner_detect.h"

namespace quorvel {
namespace {

using namespace fixtures;

// ---------------------------------------------------------------- normalisation

TEST(NormalizeLabel, OneFormForEveryWayOfWritingALabel) {
  // Labels that should meet in a table need the same normal form. Accents go, a final sigma
  // becomes an ordinary one, and Latin letters that look Greek are replaced, so IBAN in either
  // script gives one key, while letters without a twin stay Latin, like the l of e-mail.
  // Parentheses go only when they enclose the whole text. A dotted acronym swallows the blank
  // after it, so "Α.Φ.Μ. Εργοδότη" and "ΑΦΜ Εργοδότη" keep different keys.
  struct Case {
    const char* value;
    const char* normal;
  } cases[] = {
      {"Α.Φ.Μ.", "αφμ"},
      {"Α. Φ. Μ.:", "αφμ"},
      {"(ΑΦΜ)", "αφμ"},
      {"Α Φ Μ", "αφμ"},
      {"Α.Φ.Μ", "αφμ"},
      {"((Α.Μ.Κ.Α.))", "αμκα"},
      {"A.M.K.A.", "αμκα"},
      {"Αρ. Ταυτότητας", "αρ ταυτοτητασ"},
      {"Αρ.Ταυτότητας", "αρταυτοτητασ"},
      {"Α.Φ.Μ. Εργοδότη", "αφμεργοδοτη"},
      {"ΑΦΜ Εργοδότη", "αφμ εργοδοτη"},
      {"(a) b", "(α) β"},
      {"()", ""},
      {"", ""},
      {"  :- ", ""},
      {"E\u2010mail", "ε-μαιl"},
      {"E\u2011mail", "ε-μαιl"},
      {"e-mail", "ε-μαιl"},
      {"IBAN", "ιβαν"},
      {"ΙΒΑΝ", "ιβαν"},
      {"Father\u2019s Name", "fατηεr's ναμε"},
      {"ΑΦΜ\u00a0:", "αφμ"},   // NFKC turns the no-break space into a space
      {"\uff21\uff26", "αf"},  // fullwidth A and F: NFKC, then look-alikes
      {"  Ονοματεπώνυμο  =", "ονοματεπωνυμο"},
      {"Δ.Ο.Υ.", "δου"},
      {"Γ.Ε.ΜΗ.", "γεμη"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_label(std::string(c.value)), c.normal) << c.value;
  }
}

// ---------------------------------------------------------------- label records

TEST_F(FixtureLexicon, RecordsFillTheirDefaultsAndKeepUnknownKeys) {
  // The five rows differ in kind and script because the defaults depend on both. The added key
  // must survive in fields even though no typed member exists for it.
  json custom = label("name", "NAME", {"Ονοματεπώνυμο"});
  custom["note"] = "kept";
  write({{"strong_labels",
          {label("x", "AFM", {"Α.Φ.Μ."}), custom, label("free", nullptr, {"Σημείωση"}),
           label("bi", "AMKA", {"Tax ID", "ΑΦΜ"}), label("en", "PHONE", {"Phone"})}}});
  const auto& records = trigger_records();
  ASSERT_EQ(records.size(), 5u);

  const LabelRecord& afm = *records[0];
  EXPECT_EQ(afm.strength, "strong");
  // No validator was given, so the id of the row stands in for it, and not its kind.
  EXPECT_EQ(afm.validator, "x");
  EXPECT_EQ(afm.fields.at("languages"), json({"el"}));
  // Of the rows written here only the AFM one is checked for a continuation; the name row and the
  // row without a kind get the two shorter forms of association.
  EXPECT_EQ(afm.association, (std::vector<std::string>{"inline", "next_line", "continuation"}));
  EXPECT_EQ(afm.confidence, "validated_field");
  EXPECT_FALSE(afm.inline_context);
  EXPECT_FALSE(afm.supporting_url);
  // The defaults are also written back into fields, so a reader of the raw values sees the same as
  // a reader of the typed members.
  EXPECT_EQ(afm.fields.at("validator"), "x");

  EXPECT_EQ(records[1]->association, (std::vector<std::string>{"inline", "next_line"}));
  EXPECT_EQ(records[1]->fields.at("note"), "kept");
  EXPECT_FALSE(records[2]->type.has_value());
  EXPECT_EQ(records[2]->association, (std::vector<std::string>{"inline", "next_line"}));
  // Languages follow from the scripts of the aliases. The Latin alias comes first in the row, yet
  // the list is in the fixed order el, en.
  EXPECT_EQ(records[3]->fields.at("languages"), json({"el", "en"}));
  EXPECT_EQ(records[4]->fields.at("languages"), json({"en"}));
}

TEST_F(FixtureLexicon, GivenValuesWinOverDefaults) {
  json row = label("gak", "GAK_EAK", {"ΓΑΚ"});
  // An empty list is a given value and must not be taken for a missing one, or the default
  // associations would come back.
  row["association"] = json::array();
  row["confidence"] = "review";
  row["languages"] = {"xx"};
  row["inline_context"] = 1;
  row["supporting_url"] = "";
  write({{"strong_labels", {row}}});
  const LabelRecord& r = *trigger_records().front();
  EXPECT_TRUE(r.association.empty());
  EXPECT_EQ(r.confidence, "review");
  EXPECT_EQ(r.fields.at("languages"), json({"xx"}));
  EXPECT_TRUE(r.inline_context);   // any true value
  EXPECT_FALSE(r.supporting_url);  // an empty text is not true
}

TEST_F(FixtureLexicon, BuildFailuresCarryTheirFixedMessage) {
  // Takes the row by value, so the sound row below stays unchanged and each case differs from it
  // in one key.
  const auto with = [](json row, const char* key, json value) {
    row[key] = std::move(value);
    return row;
  };
  const json afm = label("x", "AFM", {"ΑΦΜ"});
  // The text "no error" marks rows that must build. An explicit validator is accepted for a
  // fitting pair such as PASSPORT with passport_en. It is refused for AFM even when it is "x", the
  // very id that the default would have given, and it is refused for a row without a kind.
  struct Case {
    json rows;
    const char* message;
  } cases[] = {
      {{with(afm, "strength", "weak")}, "Unsupported strong-label policy"},
      {{with(afm, "strength", 1)}, "Unsupported strong-label policy"},
      {{with(afm, "association", {"inline", "below"})}, "Unsupported strong-label policy"},
      {{with(afm, "association", "inline")}, "Unsupported strong-label policy"},
      {{with(afm, "association", json::array())}, "no error"},
      {{with(label("p", "PASSPORT", {"Passport No"}), "validator", "passport_en")}, "no error"},
      {{with(label("l", "LABELED_IDENTIFIER", {"SSN"}), "validator", "ssn_en")}, "no error"},
      {{with(afm, "validator", "passport_en")}, "Unsupported typed validator override"},
      {{with(afm, "validator", "x")}, "Unsupported typed validator override"},
      {{with(label("n", nullptr, {"SSN"}), "validator", "ssn_en")},
       "Unsupported typed validator override"},
      // The first failing row ends the build.
      {{with(afm, "validator", "zip_en"), with(afm, "strength", "weak")},
       "Unsupported typed validator override"},
  };
  for (const auto& c : cases) {
    write({{"strong_labels", c.rows}});
    // Selects the lexicon just written before the next build. Without it a case could be judged by
    // tables that an earlier, successful case left behind.
    use(root_);
    EXPECT_EQ(message_of([] { trigger_records(); }), c.message) << c.rows.dump();
  }
}

TEST_F(FixtureLexicon, AFailedBuildKeepsNothing) {
  // The index is built from the records, so a bad record must fail both calls with the same
  // message, and asking again must not turn the failure into an empty table.
  json weak = label("a", "AFM", {"ΑΦΜ"});
  weak["strength"] = "weak";
  write({{"strong_labels", {weak}}});
  EXPECT_EQ(message_of([] { trigger_records(); }), "Unsupported strong-label policy");
  EXPECT_EQ(message_of([] { label_index(); }), "Unsupported strong-label policy");
  EXPECT_EQ(message_of([] { trigger_records(); }), "Unsupported strong-label policy");

  // Nothing of the failed build is kept: once the lexicon is sound, the next
  // call builds from it without any reset of the label tables.
  write({{"strong_labels", {label("a", "AFM", {"Α.Φ.Μ."}), label("a", "AFM", {"ΑΦΜ"})}}});
  set_resource_dir_for_tests(root_);
  const LabelIndex& index = label_index();
  ASSERT_EQ(index.count(U"αφμ"), 1u);
  // The same id on two rows is no conflict; the later row wins.
  EXPECT_EQ(index.at(U"αφμ"), trigger_records()[1]);
}

TEST_F(FixtureLexicon, ConflictingAliasesFailEveryTime) {
  // Both aliases come out as "αφμ" but belong to different ids. The equal kind does not help: a
  // key has to lead to one id. The second call checks that a half-filled index is not handed out
  // after the failure.
  write({{"strong_labels", {label("a", "AFM", {"Α.Φ.Μ."}), label("b", "AFM", {"ΑΦΜ"})}}});
  EXPECT_EQ(message_of([] { label_index(); }), "Conflicting PII label aliases");
  EXPECT_EQ(message_of([] { label_index(); }), "Conflicting PII label aliases");
  // The records themselves are sound and stay available.
  EXPECT_EQ(trigger_records().size(), 2u);
}

TEST_F(FixtureLexicon, MissingKeysAreNamed) {
  // A missing key is reported by the JSON library, whose message quotes the key, so the quotes are
  // part of the searched text. The last case gives null for the section and expects the section's
  // own name in the message.
  struct Case {
    json sections;
    const char* key;
  } cases[] = {
      {{{"strong_labels", {{{"type", "AFM"}, {"aliases", {"ΑΦΜ"}}}}}}, "'id'"},
      {{{"strong_labels", {{{"id", "x"}, {"aliases", {"ΑΦΜ"}}}}}}, "'type'"},
      {{{"strong_labels", {{{"id", "x"}, {"type", "AFM"}}}}}, "'aliases'"},
      {{{"strong_labels", nullptr}}, "'strong_labels'"},
  };
  for (const auto& c : cases) {
    write(c.sections);
    use(root_);
    // Written out instead of using EXPECT_THROW because the text of the exception is checked as
    // well. An exception of another type is not caught here and fails the test.
    try {
      trigger_records();
      ADD_FAILURE() << "no error for " << c.key;
    } catch (const json::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
    }
  }
}

TEST_F(FixtureLexicon, RecordsAreSharedNotCopied) {
  write({{"strong_labels",
          {label("afm", "AFM", {"ΑΦΜ", "Α.Φ.Μ.", "Tax ID"}), label("amka", "AMKA", {"ΑΜΚΑ"})}}});
  const auto& records = trigger_records();
  // Addresses are compared, not contents: callers may keep pointers to the tables, so a second
  // call must return the same object.
  EXPECT_EQ(&records, &trigger_records());
  const LabelIndex& index = label_index();
  EXPECT_EQ(&index, &label_index());
  EXPECT_EQ(index.size(), 3u);  // "ΑΦΜ" and "Α.Φ.Μ." share one key
  EXPECT_EQ(index.at(U"αφμ").get(), records[0].get());
  // The key is a mixture of scripts: t, a, x and i have Greek look-alikes, while the d of "Tax ID"
  // stays Latin.
  EXPECT_EQ(index.at(U"ταχ ιd").get(), records[0].get());
  EXPECT_EQ(index.at(U"αμκα").get(), records[1].get());
}

TEST_F(FixtureLexicon, TablesBuiltByManyThreadsAreOneTable) {
  write({{"strong_labels", {label("afm", "AFM", {"ΑΦΜ"})}},
         {"anti_triggers", {anti({"Σελίδα"}, {"IDENTIFIER"})}}});
  // Sized in advance, so that each thread writes to a slot of its own and no push moves the
  // elements. That is why the threads need no lock for their results.
  std::vector<const LabelIndex*> indexes(8, nullptr);
  std::vector<const AntiIndex*> antis(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < indexes.size(); ++t) {
    // Neither table is asked for before the threads start, so the first build falls among them.
    // The expectations wait until after the joins, on the main thread.
    threads.emplace_back([&indexes, &antis, t] {
      indexes[t] = &label_index();
      antis[t] = &anti_index();
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t t = 0; t < indexes.size(); ++t) {
    EXPECT_EQ(indexes[t], &label_index());
    EXPECT_EQ(antis[t], &anti_index());
  }
  EXPECT_EQ(label_index().size(), 1u);
}

TEST(MapLookalike, LatinLettersThatLookGreek) {
  // The two strings are read in step, so the letter at one position must be the twin of the other:
  // h at index 3 becomes η and p at index 9 becomes ρ. Letters added to one string need their
  // partner at the same place.
  const std::u32string latin = U"abehikmnoptyxz";
  const std::u32string greek = U"αβεηικμνορτυχζ";
  for (std::size_t i = 0; i < latin.size(); ++i) EXPECT_EQ(map_lookalike(latin[i]), greek[i]);
  // The remaining lower-case letters, capitals, digits, blanks and Greek letters come back as they
  // are. Capitals are not mapped even when they look Greek, so text has to be lower-cased first.
  for (char32_t c : std::u32string(U"cdfgjlqrsuvwAB1 α")) EXPECT_EQ(map_lookalike(c), c);
}

// ---------------------------------------------------------------- abbreviation spans

TEST(AbbreviationSpans, FindsLetterByLetterAcronymsAndPlainWords) {
  using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
  // Spans are half open and count characters, not bytes. In "α.φ.μ.: 123" the span is 0 to 5,
  // which leaves the last full stop outside. Blanks may separate single letters but not split a
  // word, so "αφ μ" is no match. Fuzzy search forgives one wrong letter, so α.φ.κ. passes and
  // α.χ.κ. does not. Capitals find nothing, because the text is expected in lower case.
  struct Case {
    const char* text;
    const char* keyword;
    bool fuzzy;
    Spans spans;
  } cases[] = {
      {"α.φ.μ.: 123", "αφμ", false, {{0, 5}}},
      {"α φ μ 123", "αφμ", false, {{0, 5}}},
      {"α. φ. μ.", "αφμ", false, {{0, 7}}},
      {"ο αφμ του", "αφμ", false, {{2, 5}}},
      {"α.φ.μ.α", "αφμ", false, {{0, 5}}},
      {"αφ.μ", "αφμ", false, {{0, 4}}},
      {"αφ μ", "αφμ", false, {}},
      {"αφμκ", "αφμ", false, {}},
      {"1αφμ", "αφμ", false, {}},
      {"Α.Φ.Μ.", "αφμ", false, {}},
      {"το μα", "τομ", false, {}},
      {"α.φ.κ.", "αφμ", false, {}},
      {"α.φ.κ.", "αφμ", true, {{0, 5}}},
      {"α.χ.κ.", "αφμ", true, {}},
      {"αφμ και α.φ.μ", "αφμ", false, {{0, 3}, {8, 13}}},
      // Overlapping candidates at successive word starts are all tried.
      {"α α β", "αβ", false, {{2, 5}}},
      {"α α β", "αβ", true, {{0, 3}, {2, 5}}},
      {"", "αφμ", false, {}},
  };
  for (const auto& c : cases) {
    // Both strings are converted to code points first; on UTF-8 bytes the Greek letters would
    // count double and the offsets would not fit.
    EXPECT_EQ(abbreviation_spans(u32(c.text), u32(c.keyword), c.fuzzy), c.spans)
        << c.text << " / " << c.keyword << (c.fuzzy ? " fuzzy" : "");
  }
}

TEST(AbbreviationSpans, StopsWhenTheVisitorSaysSo) {
  std::vector<std::size_t> starts;
  abbreviation_spans(U"αφμ αφμ αφμ", U"αφμ", false, [&starts](std::size_t s, std::size_t) {
    starts.push_back(s);
    // True after the first match and false after the second, so the search ends there. The third
    // word, at offset 8, must never reach the visitor.
    return starts.size() < 2;
  });
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 4}));
  // An empty keyword would fit everywhere, so it has to yield nothing.
  EXPECT_TRUE(abbreviation_spans(U"αφμ", U"", false).empty());
}

// ---------------------------------------------------------------- inline label patterns

TEST_F(FixtureLexicon, InlineLabelPatternsAreAccentTolerantAndLongestFirst) {
  // Four rows with different reasons to appear or not: two rows of the kind with inline_context,
  // one of the same kind without it, and one with it but of another kind. Only the aliases of the
  // first two may be in the pattern.
  json gak = label("gak", "GAK_EAK", {"ΓΑΚ", "Αριθμός Κατάθεσης"});
  gak["inline_context"] = true;
  json dotted = label("gak2", "GAK_EAK", {"Γ.Α.Κ.", "Α/Α"});
  dotted["inline_context"] = true;
  json prose_off = label("gak3", "GAK_EAK", {"Κατάθεση"});
  json other = label("afm", "AFM", {"ΑΦΜ"});
  other["inline_context"] = true;
  write({{"strong_labels", {gak, dotted, prose_off, other}}});

  // With no alias for the kind the result is a pattern that can never match. An empty pattern
  // would match everywhere instead.
  EXPECT_EQ(inline_label_pattern("PHONE"), U"(?!)");
  const std::u32string pattern = inline_label_pattern("GAK_EAK");
  // Alternatives are tried from left to right and the first fit wins, so the longer alias has to
  // stand before the shorter ones. Vowels become classes that accept the accented and the plain
  // letter, and a full stop after a single letter becomes optional.
  EXPECT_EQ(pattern, u32("(?:[αά]ρ[ιίϊΐ]θμ[οό]ς[ \\t]+Κ[αά]τ[αά]θ[εέ]σ[ηή]ς"
                         "|Γ[ \\t]*\\.?[ \\t]+[αά][ \\t]*\\.?[ \\t]+Κ[ \\t]*\\.?"
                         "|[αά][ \\t]*\\.?[ \\t]*/[ \\t]*[αά][ \\t]*\\.?"
                         "|Γ[ \\t.]*[αά][ \\t.]*Κ[ \\t]*\\.?)"));
  // Asked a second time, the function must give the same text again.
  EXPECT_EQ(inline_label_pattern("GAK_EAK"), pattern);

  // The anchors make the whole text count, so ΓΑΚΚ is refused although it begins with a label. The
  // vowel classes hold lower-case letters only, so capitals depend on the flag that ignores case.
  const Regex re(u32("^") + pattern + u32("$"), kIgnoreCase);
  struct Case {
    const char* text;
    bool matches;
  } cases[] = {
      {"ΓΑΚ", true},
      {"Γ.Α.Κ.", true},
      {"Γ.Α.Κ", true},
      {"γ α κ", true},
      {"Γ. Α. Κ.", true},
      {"Γάκ", true},
      {"αριθμός κατάθεσης", true},
      {"ΑΡΙΘΜΟΣ ΚΑΤΑΘΕΣΗΣ", true},
      {"Α/Α", true},
      {"Α / Α", true},
      {"ΑΦΜ", false},
      {"Κατάθεση", false},
      {"ΓΑΚΚ", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(re.search(u32(c.text)).has_value(), c.matches) << c.text;
  }
}

// ---------------------------------------------------------------- anti-triggers

TEST_F(FixtureLexicon, BlockedLineByLeadingAndExactAntiTriggers) {
  // The rows mix two modes: an alias that blocks any line starting with it, and exact_line, which
  // wants nothing else on the line. Two rows share the alias Τράπεζα with different kinds, so a
  // table that kept only one of them would fail a case below.
  write({{"anti_triggers",
          {anti({"Τόπος Γέννησης"}, {"NAME"}), anti({"Σελίδα"}, {"IDENTIFIER"}),
           anti({"Τράπεζα"}, {"NAME"}), anti({"Τράπεζα"}, {"COMPANY_NAME"}),
           anti({"Ο Δηλών"}, {"NAME"}, "exact_line"),
           anti({"Κωδικός"}, {"IDENTIFIER"}, "exact_line")}}});
  const std::string long_tail(200, 'x');
  // A list number of one or two digits followed by a full stop or parenthesis is skipped before
  // the alias is looked for, so "12)" passes, but "123." and a bare "3" do not. The alias has to
  // end at a word boundary and stand at the start, which rules out the line with letters stuck to
  // it and the one that opens with another label.
  struct Case {
    std::string line;
    const char* kind;
    bool blocked;
  } cases[] = {
      {"Τόπος Γέννησης: Αθήνα", "NAME", true},
      {"ΤΟΠΟΣ ΓΕΝΝΗΣΗΣ Αθήνα", "NAME", true},
      {"1. Τόπος Γέννησης: Αθήνα", "NAME", true},
      {"  12)Τόπος Γέννησης", "NAME", true},
      {"123. Τόπος Γέννησης", "NAME", false},
      {"3 Τόπος Γέννησης", "NAME", false},
      {"Τόπος Γεννήσεως", "NAME", false},
      {"Τόπος Γέννησηςxyz", "NAME", false},
      {"Όνομα: Τόπος Γέννησης", "NAME", false},
      {"Τόπος Γέννησης: Αθήνα", "ADDRESS", false},
      // IDENTIFIER stands for every kind but the three name-like ones.
      {"Σελίδα 3", "AFM", true},
      {"Σελίδα 3", "PHONE", true},
      {"Σελίδα 3", "IDENTIFIER", true},
      {"Σελίδα 3", "NAME", false},
      {"Σελίδα 3", "ADDRESS", false},
      {"Σελίδα 3", "COMPANY_NAME", false},
      // Two leading rows with one alias: the union of their kinds.
      {"Τράπεζα: Πειραιώς", "NAME", true},
      {"Τράπεζα: Πειραιώς", "COMPANY_NAME", true},
      // Exact-line rows block the whole line only, and only their own kinds.
      {"Ο Δηλών", "NAME", true},
      {"2. Ο Δηλών", "NAME", true},
      {"Ο Δηλών:", "NAME", true},
      {"Ο Δηλών Γεώργιος", "NAME", false},
      {"Κωδικός", "IDENTIFIER", true},
      {"Κωδικός", "AFM", false},
      {"Τόπος Γέννησης " + long_tail, "NAME", true},
      {"", "NAME", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(blocked_line(c.line, c.kind), c.blocked) << c.line << " / " << c.kind;
  }
}

TEST_F(FixtureLexicon, ExactLineAntiTriggersStopAt192Characters) {
  // A line that normalises to the exact alias but is longer than 192
  // characters once its list number is gone.
  const std::string padded_192 = "Ο" + std::string(186, ' ') + "Δηλών";  // 1 + 186 + 5
  // One blank more than the text above: 1 + 187 + 5 = 193 characters. Both normalise to the same
  // two words, so the length alone makes the difference.
  const std::string padded_193 = "Ο" + std::string(187, ' ') + "Δηλών";
  write(
      {{"anti_triggers", {anti({"Ο Δηλών"}, {"NAME"}, "exact_line"), anti({"Σελίδα"}, {"AFM"})}}});
  EXPECT_TRUE(blocked_line(padded_192, "NAME"));
  EXPECT_FALSE(blocked_line(padded_193, "NAME"));
  EXPECT_TRUE(blocked_line("1. " + padded_192, "NAME"));
  // The leading test still applies and sees the first 256 characters only.
  EXPECT_TRUE(blocked_line("Σελίδα " + std::string(300, 'x'), "AFM"));
}

TEST_F(FixtureLexicon, AntiLabelOnlyCountsLeadingRowsAndTheKindItself) {
  // This lookup is narrower than blocked_line: the line must hold nothing but the alias and
  // closing punctuation, a list number is not skipped, and the kind has to be in the row itself.
  // IDENTIFIER therefore does not stand for AFM here, while it does there.
  write({{"anti_triggers",
          {anti({"Τόπος Γέννησης"}, {"NAME"}), anti({"Σελίδα"}, {"IDENTIFIER"}),
           anti({"Ο Δηλών"}, {"NAME"}, "exact_line")}}});
  struct Case {
    const char* line;
    const char* kind;
    bool only;
  } cases[] = {
      {"Τόπος Γέννησης", "NAME", true},
      {"  Τόπος Γέννησης :=", "NAME", true},
      {"Τόπος Γέννησης：", "NAME", true},
      {"Τόπος Γέννησης: Αθήνα", "NAME", false},
      {"1. Τόπος Γέννησης", "NAME", false},
      {"Ο Δηλών", "NAME", false},
      {"Σελίδα", "IDENTIFIER", true},
      {"Σελίδα", "AFM", false},
      {"", "NAME", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(anti_label_only(std::string(c.line), c.kind), c.only) << c.line << " / " << c.kind;
  }
  // Three rows were written, but the exact_line one is kept out of this index, so two entries
  // remain, in the order of the lexicon.
  ASSERT_EQ(anti_index().size(), 2u);
  EXPECT_EQ(anti_index()[0].first, U"τοποσ γεννησησ");
  EXPECT_EQ(anti_index()[1].second, KindSet{"IDENTIFIER"});
}

TEST_F(FixtureLexicon, AntiTriggerFailuresRepeat) {
  // The row has no list of kinds, so building the index fails. The same exception on the second
  // call shows that the failed build left no empty table behind, which would have let every line
  // pass.
  write({{"anti_triggers", {{{"aliases", {"Σελίδα"}}}}}});
  EXPECT_THROW(blocked_line("Σελίδα 1"), json::out_of_range);
  EXPECT_THROW(blocked_line("Σελίδα 1"), json::out_of_range);
  write({{"anti_triggers", nullptr}});
  // The section is now gone rather than faulty, and the lexicon has to be selected anew for the
  // change to be seen.
  use(root_);
  EXPECT_THROW(anti_label_only("Σελίδα"), json::out_of_range);
}

// ---------------------------------------------------------------- name anti-context

TEST_F(FixtureLexicon, NameAntiContextMatchesWholeCandidatesOnly) {
  // The candidate is compared as a whole after normalisation, so a role followed by a surname is
  // still a possible name, and half of a role matches nothing. The last two rows differ in
  // capitals and accents only and therefore share a key.
  write({{"name_anti_context",
          {{{"id", "roles"}, {"aliases", {"Διευθύνων Σύμβουλος", "Α.Ε."}}},
           {{"id", "banks"}, {"aliases", {"Εθνική Τράπεζα"}}},
           {{"id", "later"}, {"aliases", {"ΕΘΝΙΚΗ ΤΡΑΠΕΖΑ"}}}}}});
  // The two words with their blank are 19 characters, and 141 more blanks make 160, the longest
  // candidate that is looked up. With one more the answer is empty, although the blanks would have
  // been stripped by the normalisation.
  const std::string exactly_160 = "Διευθύνων Σύμβουλος" + std::string(141, ' ');
  struct Case {
    std::string candidate;
    std::optional<std::string> id;
  } cases[] = {
      {"Διευθύνων Σύμβουλος", "roles"},
      {"ΔΙΕΥΘΥΝΩΝ ΣΥΜΒΟΥΛΟΣ", "roles"},
      {"(Διευθύνων  Σύμβουλος):", "roles"},
      {"Α Ε", "roles"},
      {"Διευθύνων Σύμβουλος Παπαδόπουλος", std::nullopt},
      {"Σύμβουλος", std::nullopt},
      {"Εθνική Τράπεζα", "later"},  // two rows share a key: the later one wins
      {exactly_160, "roles"},
      {exactly_160 + " ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(name_anti_context(c.candidate), c.id) << c.candidate;
  }
}

TEST_F(FixtureLexicon, NameAntiContextWithoutItsKey) {
  // A lexicon without this section is accepted and simply knows no such names, unlike
  // strong_labels and anti_triggers, whose absence raises an error.
  write({{"name_anti_context", nullptr}});
  EXPECT_EQ(name_anti_context("Διευθύνων Σύμβουλος"), std::nullopt);
}

TEST_F(FixtureLexicon, LongCandidatesNeedNoLexicon) {
  // The file cannot be parsed, so any lookup that loads it throws. A candidate of 161 characters
  // is answered before the lexicon is needed, while the short one shows that the file really is
  // broken, on the second call as well.
  write_text(root_, "not json");
  EXPECT_EQ(name_anti_context(std::string(161, 'x')), std::nullopt);
  EXPECT_ANY_THROW(name_anti_context("x"));
  EXPECT_ANY_THROW(name_anti_context("x"));
}

// ---------------------------------------------------------------- the packaged lexicon

class PackagedLexicon : public ::testing::Test {
 protected:
  // The directory is set before the tables are dropped, so that the next build reads the packaged
  // files. Without the reset, tables built from a small lexicon of an earlier test could still be
  // in use.
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    reset_context_lexicon_for_tests();
  }
};

TEST_F(PackagedLexicon, BuildsAndHoldsTheRowsOtherComponentsName) {
  const auto& records = trigger_records();
  ASSERT_FALSE(records.empty());
  EXPECT_NO_THROW(label_index());
  EXPECT_NO_THROW(anti_index());

  // A closed list: a row whose kind is misspelt, or new and not entered here, fails the test.
  const char* kinds[] = {"AFM",
                         "AMKA",
                         "ADT",
                         "PASSPORT",
                         "LICENSE_PLATE",
                         "POSTAL_CODE",
                         "EMAIL",
                         "PHONE",
                         "IBAN",
                         "IP_ADDRESS",
                         "DATE",
                         "BIRTH_DATE",
                         "NAME",
                         "ADDRESS",
                         "MONEY_AMOUNT",
                         "COMPANY_NAME",
                         "STAMP",
                         "GAK_EAK",
                         "REGISTRY_NUMBER",
                         "CARD_NUMBER",
                         "LABELED_IDENTIFIER",
                         "ALL_NUMBERS",
                         "TAX_OFFICE"};
  // An alias needs at least one word character or a slash; one made of other punctuation alone
  // could not mark a field.
  const Regex word("\\w|/");
  std::map<std::string, LabelRecordPtr> by_id;
  for (const LabelRecordPtr& r : records) {
    // emplace() reports false when the id is already there. The index itself accepts two rows with
    // one id, so this stricter rule for the packaged lexicon is checked only here.
    EXPECT_TRUE(by_id.emplace(r->id, r).second) << "duplicate id " << r->id;
    if (r->type) {
      EXPECT_NE(std::find(std::begin(kinds), std::end(kinds), *r->type), std::end(kinds)) << r->id;
    }
    ASSERT_FALSE(r->aliases.empty()) << r->id;
    for (const std::string& alias : r->aliases) {
      EXPECT_TRUE(word.search(u32(alias)).has_value()) << alias;
      // An alias that shrinks to nothing, as "()" does, would leave an empty key in the index.
      EXPECT_FALSE(normalize_label(alias).empty()) << alias;
    }
  }
  // The identifier rows that identifier association enables, with their kinds.
  const std::pair<const char*, const char*> enabled[] = {
      {"afm", "AFM"},
      {"identity_card", "ADT"},
      {"business_registry", "REGISTRY_NUMBER"},
      {"transaction_reference", "LABELED_IDENTIFIER"},
      {"amka", "AMKA"},
      {"case_identifier", "GAK_EAK"},
      {"iban", "IBAN"},
      {"phone", "PHONE"},
      {"passport", "PASSPORT"},
      {"passport_en", "PASSPORT"},
      {"registry", "REGISTRY_NUMBER"},
      {"registration_en", "REGISTRY_NUMBER"},
      {"account_number", "LABELED_IDENTIFIER"},
      {"account_number_en", "LABELED_IDENTIFIER"},
      {"reference_code", "LABELED_IDENTIFIER"},
      {"file_reference", "LABELED_IDENTIFIER"},
      {"file_reference_en", "LABELED_IDENTIFIER"},
  };
  // These ids are fixed names, so renaming a row or changing its kind in the lexicon breaks the
  // users of the id. The validator must equal the id, which means that the row takes the default
  // and no override.
  for (const auto& [id, kind] : enabled) {
    ASSERT_EQ(by_id.count(id), 1u) << id;
    EXPECT_EQ(by_id[id]->type, std::optional<std::string>(kind)) << id;
    EXPECT_EQ(by_id[id]->validator, id);
  }
  // The acronym searches key on the first alias of these two rows.
  EXPECT_EQ(normalize_label(by_id["afm"]->aliases.front()), "αφμ");
  // The order of the aliases in the lexicon matters for these rows: putting another spelling first
  // would change the key that is searched for.
  EXPECT_EQ(normalize_label(by_id["identity_card"]->aliases.front()), "αδτ");
  EXPECT_TRUE(by_id["case_identifier"]->inline_context);
  // At least one alias of this kind must be usable inside running text; otherwise the pattern
  // would be the one that never matches.
  EXPECT_NE(inline_label_pattern("GAK_EAK"), U"(?!)");

  EXPECT_EQ(name_anti_context("Διευθύνων Σύμβουλος"), "generic_governance_roles");
  EXPECT_EQ(name_anti_context("ΠΡΟΕΔΡΟΣ"), "generic_governance_roles");
  EXPECT_EQ(name_anti_context("Εθνική Τράπεζα"), "banks");
  EXPECT_EQ(name_anti_context("Γεώργιος Παπαδόπουλος"), std::nullopt);

  // Read as raw JSON because these sections have no table in this module. Only the shape that
  // readers depend on is checked, not the content.
  const nlohmann::json& doc = load_resource("pii_context");
  for (const char* key : {"non_name_values", "person_component_anti_heads", "context_triggers"}) {
    ASSERT_TRUE(doc.contains(key)) << key;
    EXPECT_TRUE(doc.at(key).is_array()) << key;
  }
  for (const json& row : doc.at("context_triggers")) {
    EXPECT_TRUE(row.contains("supports"));
    // The aliases are required only of the rows that support a name; other rows may do without
    // them.
    if (row.at("supports") == "NAME") {
      EXPECT_TRUE(row.at("aliases").is_array());
    }
  }
}

TEST_F(PackagedLexicon, HoldsEveryFieldThatOtherComponentsAskFor) {
  const auto& records = trigger_records();
  EXPECT_GT(records.size(), 100u);
  std::map<std::string, LabelRecordPtr> by_id;
  // Several rows may share one validator, so rows are grouped under it, while an id leads to a
  // single row.
  std::map<std::string, std::vector<LabelRecordPtr>> by_validator;
  for (const LabelRecordPtr& r : records) {
    by_id.emplace(r->id, r);
    by_validator[r->validator].push_back(r);
  }
  // The form-field pass splits an institution code into its two runs.
  ASSERT_EQ(by_id.count("institution_code"), 1u);
  EXPECT_EQ(by_id["institution_code"]->type, std::optional<std::string>("LABELED_IDENTIFIER"));
  EXPECT_EQ(by_id["institution_code"]->validator, "institution_code");
  // Every English value grammar has at least one row, of the kind it belongs to.
  const std::pair<const char*, const char*> grammars[] = {
      {"passport_en", "PASSPORT"},
      {"payment_card_en", "CARD_NUMBER"},
      {"registration_en", "REGISTRY_NUMBER"},
      {"zip_en", "POSTAL_CODE"},
      {"ssn_en", "LABELED_IDENTIFIER"},
      {"ein_en", "LABELED_IDENTIFIER"},
      {"tin_en", "LABELED_IDENTIFIER"},
      {"swift_bic_en", "LABELED_IDENTIFIER"},
      {"file_reference_en", "LABELED_IDENTIFIER"},
      {"account_number_en", "LABELED_IDENTIFIER"},
  };
  for (const auto& [validator, kind] : grammars) {
    // Indexing the map with an unknown validator creates an empty group, which this check then
    // reports before the loop below could pass without looking at anything.
    ASSERT_FALSE(by_validator[validator].empty()) << validator;
    for (const LabelRecordPtr& r : by_validator[validator]) {
      EXPECT_EQ(r->type, std::optional<std::string>(kind)) << r->id;
    }
  }
  // A labelled web address may stand beside its label; a note names no kind.
  ASSERT_EQ(by_id.count("website"), 1u);
  EXPECT_TRUE(by_id["website"]->supporting_url);
  // Every kind that a labelled field can be reported as has a label.
  for (const char* kind :
       {"AFM", "AMKA", "ADT", "PASSPORT", "LICENSE_PLATE", "POSTAL_CODE", "EMAIL", "PHONE", "IBAN",
        "IP_ADDRESS", "DATE", "BIRTH_DATE", "NAME", "ADDRESS", "COMPANY_NAME", "GAK_EAK",
        "REGISTRY_NUMBER", "CARD_NUMBER", "LABELED_IDENTIFIER"}) {
    // The kind is optional, and an empty one equals no text, so rows without a kind cannot satisfy
    // the search.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const LabelRecordPtr& r) {
      return r->type == kind;
    })) << kind;
  }
  // Tax offices come from the office lexicon only: their label row has no
  // kind, so that a bare «ΔΟΥ» before a blank opens no label inside an
  // office's full name.
  for (const LabelRecordPtr& r : records) {
    if (r->id == "tax_office") {
      EXPECT_FALSE(r->type.has_value());
    }
  }
  // The same label with and without a colon: before a bare blank a row without a kind opens no
  // label, but with the colon it does, so the office's own name stays whole in the first line.
  EXPECT_FALSE(strong_label_prefix(U"Δ.Ο.Υ. Καλαμαριάς").has_value());
  EXPECT_TRUE(strong_label_prefix(U"Δ.Ο.Υ.: Καλαμαριάς").has_value());
  // The role test of the person grammar asks for this entry by its id.
  EXPECT_EQ(name_anti_context("Μέλος Διοικητικού Συμβουλίου"), "generic_governance_roles");
}

TEST_F(PackagedLexicon, LabelsOfTheFormsNameTheirField) {
  // The value start counts characters from the beginning of the line. After a colon it is the next
  // position, blank included: the five characters of "Τ.Κ.:" give 5. Without a colon the blank is
  // passed over, so Πατρός with six letters gives 7. A dotted leader is passed with the blanks
  // around it: 5 + 1 + 10 + 1 = 17 for the given name.
  struct Case {
    const char* line;
    const char* id;  // nullptr: no label
    std::size_t value_start;
  } cases[] = {
      {"Αριθμός Διαβατηρίου / Passport No: AB1234567", "passport", 34},
      {"Αριθμός Λογαριασμού (IBAN): GR16 0110 1250", "iban", 27},
      {"Αρ. Λογαριασμού / Account No: 123-456", "account_number", 29},
      {"ΑΔΤ/Διαβατήριο: ΑΚ 123456", "identity_card", 15},
      {"Ονοματεπώνυμο/Επωνυμία: Γεώργιος Παπαδόπουλος", "full_name", 23},
      {"Πληροφορίες: Μ. Παπαδάκη", "contact_person", 12},
      {"ΕΝΑΓΟΥΣΑ: Μαρία Κωνσταντίνου", "litigant", 9},
      {"Καθ’ ου: Ιωάννης Νικολάου", "litigant", 8},
      {"Πατρός Ιωάννης", "father_name", 7},
      {"Οδός/Αριθμός: Πανεπιστημίου 10", "address", 13},
      {"Τ.Κ.: 10563", "postal_code", 5},
      {"Πόλη: Αθήνα", "city", 5},
      {"Αρ. Μητρώου ΓΕΜΗ 123456789000", "business_registry", 17},
      {"ΑΜ ΕΦΚΑ: 1234567", "registry", 8},
      {"Αριθμός Μητρώου Δικηγόρου: 12345", "professional_registry", 26},
      {"Αρ. Άδειας Οδήγησης: 123456789", "driving_licence", 20},
      {"Αριθμός Πλαισίου: WVWZZZ1JZXW000001", "vehicle_chassis", 17},
      {"ΜΑΡΚ: 400001234567890", "mydata_mark", 5},
      {"Αρ. Πινακίου: 12", "docket_number", 13},
      {"Κινητό: 6912345678", "phone", 7},
      {"ΚΑΔ: 62.01", "activity_code", 4},
      {"Κάρτα: 4532 0151 1283 0366", "payment_card", 6},
      {"Kapta: 4532 0151 1283 0366", "payment_card", 6},  // OCR's Latin look-alikes
      {"Πιστωτική Κάρτα 4532-0151-1283-0366", "payment_card", 16},
      {"Κάρτα Ανεργίας: 1234567", "unemployment_card", 15},
      // A dotted leader up to the value's tab stop, blanks around it or
      // none, its dots full stops or ellipses.
      {"Όνομα .......... ΦΙΛΙΠΠΟΣ", "given_name", 17},
      {"Όνομα μητέρας..........ΣΤΑΜΑΤΙΑ", "mother_name", 23},
      {"Επώνυμο\u2026\u2026 ΚΟΥΤΣΟΓΙΑΝΝΗΣ", "surname", 10},
      {"ΑΜΚΑ...14071208533", "amka", 7},
      // A heading that opens with a label word is no field, and a given
      // name that is also a word of the forms is no label.
      {"Πληροφορίες Επικοινωνίας", nullptr, 0},
      {"Δικαιούχος Επιδόματος Θέρμανσης", nullptr, 0},
      {"Δήμος Παπαδόπουλος", nullptr, 0},
  };
  for (const auto& c : cases) {
    const auto hit = strong_label_prefix(u32(c.line));
    if (c.id == nullptr) {
      // The text after the check is evaluated only when the check fails, so the empty result is
      // not dereferenced in the good case.
      EXPECT_FALSE(hit.has_value()) << c.line << " gave " << hit->record->id;
      continue;
    }
    // Must stop the test, because the next two lines read through the result.
    ASSERT_TRUE(hit.has_value()) << c.line;
    EXPECT_EQ(hit->record->id, c.id) << c.line;
    EXPECT_EQ(hit->value_start, c.value_start) << c.line;
  }
}

// Words that stop a name (negative labels, institution words, the non-name
// list, the heads that no name component takes) must never be names
// themselves, or a person who bears one is lost.
TEST_F(PackagedLexicon, NoWordThatStopsANameIsAGivenName) {
  const nlohmann::json& doc = load_resource("pii_context");
  // Matches runs of letters: the class leaves out everything that is not a word character, as well
  // as digits and the underscore. An alias is thereby split at full stops, slashes and blanks.
  const Regex letters("[^\\W\\d_]+");
  auto words = [&](const std::string& phrase) {
    std::vector<std::string> out;
    for (const auto& m : letters.finditer(u32(phrase))) out.push_back(text::to_utf8(m.group()));
    return out;
  };
  // Looks in both scripts, so a Latin word in the lists is held to the same rule as a Greek one.
  auto given = [](const std::string& w) { return known_given(w) || known_latin_given(w); };
  for (const json& row : doc.at("anti_triggers")) {
    for (const json& alias : row.at("aliases")) {
      const auto ws = words(alias.get<std::string>());
      // Guards front() below, which needs at least one word.
      ASSERT_FALSE(ws.empty()) << alias;
      // A leading alias vetoes every line whose label head starts with it.
      EXPECT_FALSE(given(ws.front())) << alias;
    }
  }
  for (const json& row : doc.at("name_anti_context")) {
    for (const json& alias : row.at("aliases")) {
      for (const std::string& w : words(alias.get<std::string>())) {
        // Here all the words of an alias are tested and not just the first, but those of up to
        // three letters are left out, so articles and pieces of abbreviations do not fail the
        // test.
        if (u32(w).size() >= 4) {
          EXPECT_FALSE(given(w)) << w << " in " << alias;
        }
      }
    }
  }
  for (const char* key : {"non_name_values", "person_component_anti_heads"}) {
    // Entries of these two lists are plain words and are looked up as they stand, without being
    // split.
    for (const json& word : doc.at(key)) {
      EXPECT_FALSE(given(word.get<std::string>())) << word;
    }
  }
  // A one-word label takes the rest of its line as a value, so it must not
  // be a given name in either script.
  const auto english = GivenNameRecognizer::from_file(fs::path(QUORVEL_RESOURCES_DIR) /
                                                      std::string(ENGLISH_GIVEN_NAMES_FILE));
  for (const LabelRecordPtr& r : trigger_records()) {
    for (const std::string& alias : r->aliases) {
      const auto ws = words(alias);
      // Longer labels may contain a given name, since the other words set them apart. A dotted
      // acronym such as "Α.Φ.Μ." splits into three runs of letters and is therefore not counted as
      // one word.
      if (ws.size() == 1) {
        EXPECT_FALSE(given(ws.front())) << r->id << ": " << alias;
        // The list of English given names is a separate file, so the name has to be absent from it
        // as well as from the two lists that the helper asks.
        EXPECT_FALSE(english->is_given_name(u32(ws.front()))) << r->id << ": " << alias;
      }
    }
  }
}

TEST_F(PackagedLexicon, AntiTriggersOfTheFormsBlockWhatTheySay) {
  // Most of the rows come in contrasts that a change to the lexicon must keep. The page footer
  // blocks a phone number but not a name, so numbers in it are dropped without losing a person. "Ο
  // Εκμισθωτής" blocks a name when it stands alone, but not when the person follows on the same
  // line. Labels that introduce real values, such as ΑΦΜ for a tax number, must not block their
  // own kind.
  struct Case {
    const char* line;
    const char* kind;
    bool blocked;
  } cases[] = {
      {"Τόπος Γέννησης: Αθήνα", "NAME", true},
      {"Εκδούσα Αρχή: Τ.Α. Καλλιθέας", "NAME", true},
      {"Τράπεζα: Εθνική Τράπεζα", "COMPANY_NAME", true},
      {"ΚΑΔ: 62.01", "IDENTIFIER", true},
      {"Κ.Α.Δ.: 620100", "LABELED_IDENTIFIER", true},
      {"Φορολογικό Έτος 2023", "AFM", true},
      {"Σελίδα 1 από 3", "PHONE", true},
      {"Ο Δηλών", "NAME", true},
      {"ΕΛΛΗΝΙΚΗ ΔΗΜΟΚΡΑΤΙΑ", "NAME", true},
      {"Ονοματεπώνυμο: Γεώργιος Παπαδόπουλος", "NAME", false},
      {"ΑΦΜ: 123456789", "AFM", false},
      {"Διεύθυνση: Πανεπιστημίου 10", "ADDRESS", false},
      // Negative labels never swallow a person: a given name that is also a
      // word, a subject line, a page footer.
      {"Δήμος Παπαδόπουλος", "NAME", false},
      {"Θέμα: Αίτηση του Γεωργίου Παπαδόπουλου", "NAME", false},
      {"Σελίδα 1 από 3", "NAME", false},
      {"Δικαστήριο: Μονομελές Πρωτοδικείο Αθηνών", "NAME", true},
      {"Κωδικός ΑΔΑΜ: 21PROC009876543", "LABELED_IDENTIFIER", true},
      {"Ο Εκμισθωτής", "NAME", true},
      // Αδάμ is a given name: a row that starts with it keeps its numbers.
      {"ΑΔΑΜ ΓΕΩΡΓΙΟΥ 123456789", "AFM", false},
      {"Ο Εκμισθωτής Γεώργιος Παπαδόπουλος", "NAME", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(blocked_line(std::string(c.line), c.kind), c.blocked) << c.line << " / " << c.kind;
  }
}

}  // namespace
}  // namespace quorvel
