#include "lexicons/name_matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/doubled_look_alikes.h"

namespace quorvel {
namespace {

using text::u32;

NameTargets set_of(std::initializer_list<const char*> words) {
  NameTargets out;
  for (const char* w : words) out.insert(u32(w));
  return out;
}

TEST(NormalizeWord, FoldsNameWords) {
  struct Case {
    const char* text;
    bool preserve_accents;
    const char* normalized;
  } cases[] = {
      {"Παπαδόπουλος", false, "παπαδοπουλος"},
      {"ΠΑΠΑΔΌΠΟΥΛΟΣ", false, "παπαδοπουλος"},     // final capital sigma becomes ς
      {"ΣΟΦΊΑ", false, "σοφια"},                   // initial sigma stays σ
      {"\u00B5αρία", false, "μαρια"},              // micro sign read as mu
      {"Ἀθηνᾶ", false, "αθηνα"},                   // polytonic letters
      {"O'Brien", false, "obrien"},                // ASCII punctuation deleted
      {"ΠΑΠΑΣ-ΓΕΩΡΓΙΟΥ", false, "παπαςγεωργιου"},  // ς before the hyphen stays ς
      {"«Γιώργος»", false, "«γιωργος»"},           // guillemets are not ASCII
      {"“Γιώργος”", false, "“γιωργος”"},
      {"\"Γιώργος\"", false, "γιωργος"},
      {"(Γιώργος)", false, "γιωργος"},
      {"  Γιώργος\u00A0", false, "γιωργος"},
      {"Νίκος  Παππάς", false, "νικος  παππας"},  // inner white space stays
      {"...", false, ""},
      {" \t ", false, ""},
      {"", false, ""},
      {"José", false, "jose"},
      {"Γιώργος", true, "γιώργος"},
      {"Γιω\u0301ργος", true, "γιώργος"},  // composed again
      {"ΓΙΏΡΓΟΣ", true, "γιώργος"},
      {"Γιωργος", true, "γιωργος"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalize_word(u32(c.text), c.preserve_accents), u32(c.normalized)) << c.text;
    EXPECT_EQ(normalize_word(std::string_view(c.text), c.preserve_accents), c.normalized) << c.text;
  }
  EXPECT_NE(normalize_word(U"γιώργος", true), normalize_word(U"γιωργος", true));
  EXPECT_EQ(normalize_word(U"γιώργος"), normalize_word(U"γιωργος"));
}

TEST(IsGreekWord, OneGreekLetterIsEnough) {
  EXPECT_TRUE(is_greek_word(U"νικος"));
  EXPECT_TRUE(is_greek_word(U"nikoς"));
  EXPECT_TRUE(is_greek_word(U"\u0370"));
  EXPECT_TRUE(is_greek_word(U"\u03FF"));
  EXPECT_FALSE(is_greek_word(U"\u1F00"));  // Greek Extended lies outside the block
  EXPECT_FALSE(is_greek_word(U"nikos"));
  EXPECT_FALSE(is_greek_word(U""));
}

TEST(GenerateVariants, DeclinesGreekWords) {
  struct Case {
    const char* word;
    std::vector<const char*> variants;
  } cases[] = {
      {"ΔΡΌΜΟΣ", {"δρομος", "δρομου", "δρομο", "δρομε"}},
      {"δρόμου", {"δρομος", "δρομου", "δρομο", "δρομε"}},
      {"δρόμο", {"δρομος", "δρομου", "δρομο", "δρομε"}},
      {"δρόμε", {"δρομος", "δρομου", "δρομο", "δρομε"}},
      {"δρομοσ", {"δρομοσ"}},                         // plain σ fits no ending
      {"λύκος", {"λυκος", "λυκου", "λυκο", "λυκε"}},  // stem of exactly three
      {"ήρως", {"ηρως"}},                             // stem of two
      {"Ελένη", {"ελενη", "ελενης"}},
      {"Παππάς", {"παππας", "παππα"}},
      {"Μαρία", {"μαρια", "μαριας"}},
      {"Κλειώ", {"κλειω", "κλειως"}},
      {"Νικολαΐδης", {"νικολαιδης", "νικολαιδη"}},
      {"Tower", {"tower"}},
      {"TOWERS", {"towers"}},
      {"Kostasος", {"kostasος", "kostasου", "kostasο", "kostasε"}},  // mixed script is Greek
      {"Kostas", {"kostas"}},                                        // Latin endings are not Greek
      {"Παπαδόπουλος-Νικολάου",
       {"παπαδοπουλοςνικολαου", "παπαδοπουλοςνικολαος", "παπαδοπουλοςνικολαο",
        "παπαδοπουλοςνικολαε"}},
      {"", {}},
      {"--", {}},
  };
  for (const Case& c : cases) {
    NameTargets expected;
    for (const char* v : c.variants) expected.insert(u32(v));
    EXPECT_EQ(generate_variants(u32(c.word)), expected) << c.word;
  }
}

TEST(GenerateVariants, LongestQualifyingEndingWins) {
  auto match = name_matching_detail::find_declension_match(U"δρομου", 3);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->first, U"δρομ");
  EXPECT_EQ(match->second, &DECLENSION_GROUPS()[0]);
  EXPECT_FALSE(name_matching_detail::find_declension_match(U"δρομου", 5).has_value());
  EXPECT_TRUE(name_matching_detail::find_declension_match(U"δρομου", 4).has_value());
  // The ending alone leaves an empty stem, which a bound of zero allows.
  auto bare = name_matching_detail::find_declension_match(U"ος", 0);
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->first, U"");
  EXPECT_FALSE(name_matching_detail::find_declension_match(U"ος", 1).has_value());
}

TEST(ExpandNamePhrase, SkipsShortPartsAndKeepsTheRest) {
  EXPECT_EQ(expand_name_phrase(U"Δ. Παπαδόπουλος"),
            set_of({"παπαδοπουλος", "παπαδοπουλου", "παπαδοπουλο", "παπαδοπουλε"}));
  EXPECT_EQ(expand_name_phrase(U"Ana de la Tower"), set_of({"tower"}));
  EXPECT_EQ(expand_name_phrase(U"Ανα ντε"), NameTargets{});
  EXPECT_EQ(expand_name_phrase(U"   "), NameTargets{});
  EXPECT_EQ(expand_name_phrase(U"Ανα Μπ Ε", 2), set_of({"ανα", "μπ"}));
  EXPECT_EQ(expand_name_phrase(U"Άννα"), set_of({"αννα", "αννας"}));
  EXPECT_EQ(build_targets(std::vector<std::string>{"Ελένη", "John Smith"}),
            set_of({"ελενη", "ελενης", "john", "smith"}));
  EXPECT_EQ(build_targets(std::vector<std::u32string>{}), NameTargets{});
}

TEST(ExpandNamePhrase, DashedWordsAlsoGiveTheirPieces) {
  // Page tokens split at dashes, so a typed double surname must also match
  // each half; the joined form stays a target for text that keeps the dash.
  NameTargets hyphened = expand_name_phrase(U"Κου-Νικολάου");
  EXPECT_TRUE(hyphened.count(U"κουνικολαου"));
  EXPECT_TRUE(hyphened.count(U"νικολαου"));
  EXPECT_TRUE(hyphened.count(U"νικολαος"));  // the pieces decline too
  EXPECT_FALSE(hyphened.count(U"κου"));      // a piece shorter than a name part gives nothing
  NameTargets dashed = expand_name_phrase(U"Λάμπρου–Ιωάννου");  // en dash
  EXPECT_TRUE(dashed.count(U"λαμπρου"));
  EXPECT_TRUE(dashed.count(U"ιωαννου"));
  EXPECT_EQ(expand_name_phrase(U"-Άννα-"), set_of({"αννα", "αννας"}));
}

TEST(MatchesTarget, MatchesWholeNormalisedWords) {
  NameTargets targets =
      build_targets(std::vector<std::string>{"ΔΡΌΜΟΣ", "Tower", "Παπαδόπουλος-Νικολάου"});
  struct Case {
    const char* token;
    bool matches;
  } cases[] = {
      {"δρόμος", true},    {"ΔΡΟΜΟΥ", true},
      {"Δρόμο", true},     {"δρομε", true},
      {"δρόμοι", false},   {"δρόμ", false},
      {"Tower", true},     {"TOWER", true},
      {"tower.", true},    {"Towers", false},
      {"«Tower»", false},  {"(Tower)", true},
      {"\"Tower\"", true}, {"Παπαδόπουλος", true},
      {"Νικολάου", true},  {"Παπαδοπούλου", true},
      {"Παπαδ", false},    {"ΠΑΠΑΔΟΠΟΥΛΟΣ-ΝΙΚΟΛΑΟΥ", true},
      {"", false},         {"  ", false},
      {"...", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matches_target(u32(c.token), targets), c.matches) << c.token;
  NameTargets blank_holder = {U""};
  EXPECT_FALSE(matches_target(U"", blank_holder));
  EXPECT_FALSE(matches_target(U"!!", blank_holder));
  EXPECT_FALSE(matches_target(U" ", blank_holder));
}

TEST(MatchesTarget, AccentPreservingSetsKeepAccentsApart) {
  NameTargets observed = {normalize_word(U"Γιώργος", true)};
  EXPECT_TRUE(matches_target(U"ΓΙΏΡΓΟΣ", observed, true));
  EXPECT_FALSE(matches_target(U"Γιωργος", observed, true));
  EXPECT_FALSE(matches_target(U"Γιώργος", observed));  // default strips the accent
}

// The readings of words that OCR gave in Latin look-alikes of Greek
// letters, as read on our scans.
TEST(GreekLookAlikeReadings, ReadsEachLatinLetterAsTheGreekLettersItStandsFor) {
  const auto has = [](const std::vector<std::u32string>& readings, const char* word) {
    return std::find(readings.begin(), readings.end(), u32(word)) != readings.end();
  };
  struct Case {
    const char* read;
    const char* first;  // the plain reading
    const char* also;   // a further reading ("" for none asked)
  } cases[] = {
      {"AIKATEPINH", "ΑΙΚΑΤΕΡΙΝΗ", ""},
      {"AATOY", "ΑΑΤΟΥ", "ΛΑΓΟΥ"},                  // Λ as A, Γ as T
      {"AAMIIPOTIOYAOY", "ΑΑΜΙΙΡΟΤΙΟΥΑΟΥ", "ΛΑΜΠΡΟΠΟΥΛΟΥ"},  // Π as II and as TI
      {"EMBAXMA", "ΕΜΒΑΧΜΑ", "ΕΜΒΑΣΜΑ"},            // Σ as X
      {"AOPAPIAZMOY", "ΑΟΡΑΡΙΑΖΜΟΥ", "ΛΟΓΑΡΙΑΣΜΟΥ"},  // Γ as P, Σ as Z
      {"ATIO.", "ΑΤΙΟ.", "ΑΠΟ."},                   // punctuation stays
      {"Kapta", "Καρτα", ""},                        // small letters too
      {"ΛAMΠPOΣ", "ΛΑΜΠΡΟΣ", ""},                    // Greek letters stay
  };
  for (const Case& c : cases) {
    const std::vector<std::u32string> readings = greek_look_alike_readings(u32(c.read));
    ASSERT_FALSE(readings.empty()) << c.read;
    EXPECT_EQ(readings.front(), u32(c.first)) << c.read;
    if (*c.also) EXPECT_TRUE(has(readings, c.also)) << c.read;
    EXPECT_LE(readings.size(), MAX_LOOK_ALIKE_READINGS) << c.read;
    const std::set<std::u32string> distinct(readings.begin(), readings.end());
    EXPECT_EQ(distinct.size(), readings.size()) << c.read;
  }
  // No Latin letter, a letter with no Greek look-alike, a digit: nothing.
  for (const char* word : {"ΛΑΓΟΥ", "Maria", "DESPOINA", "GR16", "", "12"}) {
    EXPECT_TRUE(greek_look_alike_readings(u32(word)).empty()) << word;
  }
  // A long word of ambiguous letters has too many readings to be read.
  EXPECT_TRUE(greek_look_alike_readings(u32("AAAAAAAAAPPPT")).empty());
}

// A capital N may stand for Π besides Ν: those readings come apart from the
// plain ones, none of them among those.
TEST(GreekLookAlikeReadings, NReadAsPiComesApart) {
  struct Case {
    const char* read;
    const char* also;  // a reading of N as Π ("" when none is asked)
    bool some;
  } cases[] = {
      {"ZTAYPONOYAOZ", "ΣΤΑΥΡΟΠΟΥΛΟΣ", true},
      {"NAPAΣKEYH", "ΠΑΡΑΣΚΕΥΗ", true},
      {"ANNA", "ΑΠΝΑ", true},
      {"AATOY", "", false},           // no N
      {"Nick", "", false},             // no reading at all (c)
      {"NNNNNNNNNAAAA", "", false},    // too many
  };
  for (const Case& c : cases) {
    const std::vector<std::u32string> plain = greek_look_alike_readings(u32(c.read));
    const std::vector<std::u32string> more = greek_readings_with_n_as_pi(u32(c.read));
    EXPECT_EQ(!more.empty(), c.some) << c.read;
    if (*c.also) {
      EXPECT_NE(std::find(more.begin(), more.end(), u32(c.also)), more.end()) << c.read;
      EXPECT_EQ(std::find(plain.begin(), plain.end(), u32(c.also)), plain.end()) << c.read;
    }
    for (const std::u32string& r : more) {
      EXPECT_EQ(std::find(plain.begin(), plain.end(), r), plain.end()) << c.read;
      EXPECT_NE(r.find(U'Π'), std::u32string::npos) << c.read;
    }
    EXPECT_LE(plain.size() + more.size(), MAX_LOOK_ALIKE_READINGS) << c.read;
  }
}

// A word read in Latin letters where a name is written, as our scans read
// the names of list cells: capitals by their look-alikes, small letters by
// the letters OCR gives for the small Greek ones.
TEST(GreekNameReadings, ReadsNamesInCapitalsAndInSmallLetters) {
  struct Case {
    const char* read;
    const char* first;  // the likeliest reading
    const char* also;   // the printed name among the readings ("" when only the first is asked)
  } cases[] = {
      {"BAZIAIKH", "ΒΑΖΙΑΙΚΗ", "ΒΑΣΙΛΙΚΗ"},     // capitals: Σ as Z, Λ as A
      {"MNEKIAPH", "ΜΝΕΚΙΑΡΗ", "ΜΠΕΚΙΑΡΗ"},     // and N as Π, after the others
      {"AEQNIAAZ", "ΑΕΩΝΙΑΑΖ", "ΛΕΩΝΙΔΑΣ"},     // Ω as Q, and Δ as A, after the others
      {"AHMHTPHZ", "ΑΗΜΗΤΡΗΖ", "ΔΗΜΗΤΡΗΣ"},
      {"KAAAMAPA", "ΚΑΑΑΜΑΡΑ", "ΚΑΛΑΜΑΡΑ"},     // five A: Λ still among the readings
      {"Mnovpavtac", "Μπουραντας", ""},          // n as π inside, v as υ after o, final c
      {"ZepBdc", "Ζερβός", ""},                  // an inner capital as its small letter, d as ό
      {"Toakipn", "Τοακιρη", "Τσακιρη"},         // a final n as η, o also σ
      {"XptotaKns", "Χρτοτακης", "Χριστακης"},   // n before a final s as η, t also ι
      {"NoAvxpdvn", "Νολνχρόνη", "Πολυχρόνη"},   // an opening N also Π, v also υ
      {"KawaAn", "Καωαλη", "Καψαλη"},            // w also ψ
      {"ZoAwyOU", "Ζολωγου", ""},                // capitals after the first in a small word
      {"Στεφανίδoυ", "Στεφανίδου", ""},          // Greek letters stay
      {"Ev6oxia", "Ενδοχια", "Ευδοκια"},         // a figure for δ, x also κ
      {"Aeбoxia", "Αεδοχια", "Λεδοκια"},         // a Cyrillic б for δ
      {"Mapi0vn", "Μαριονη", ""},               // a zero for ο
      {"ZTAYP0Y", "ΖΤΑΥΡΟΥ", "ΣΤΑΥΡΟΥ"},         // in capitals, for Ο
      {"Kapnoq", "Καρπος", ""},                 // a final q for the ς whose tail it reads
  };
  for (const Case& c : cases) {
    const std::vector<std::u32string> readings = greek_name_readings(u32(c.read));
    ASSERT_FALSE(readings.empty()) << c.read;
    EXPECT_EQ(readings.front(), u32(c.first)) << c.read;
    if (*c.also) {
      EXPECT_NE(std::find(readings.begin(), readings.end(), u32(c.also)), readings.end()) << c.read;
    }
    EXPECT_LE(readings.size(), MAX_LOOK_ALIKE_READINGS) << c.read;
    const std::set<std::u32string> distinct(readings.begin(), readings.end());
    EXPECT_EQ(distinct.size(), readings.size()) << c.read;
  }
  // No Latin letter, a letter no Greek letter is read as (r, f, g, q
  // inside the word, the capital U first), a digit or a sign inside: nothing.
  // A figure at a word's end or beside another figure, or one that stands
  // for no letter, is no letter's.
  for (const char* word : {"ΛΑΓΟΥ", "Maria", "info", "GR16", "MA-0417", "kWh", "EUR", "Zappric", "",
                           "s.lampraki@mailbox.gr", "Ev6", "0ia", "x60a", "ab12cd", "A0", "K06A",
                           "Aqaia"}) {
    EXPECT_TRUE(greek_name_readings(u32(word)).empty()) << word;
  }
  // A long word of ambiguous small letters: its likeliest reading alone.
  EXPECT_EQ(greek_name_readings(u32("AvayvwotdnovaAos")),
            std::vector<std::u32string>{u32("Αναγνωοτόπουαλος")});
}

// A street's name read in Latin letters: as a name's, and a small f also as
// β and a small m as π before μ, as OCR reads the street of an address.
TEST(GreekStreetReadings, ReadsAStreetsOtherLetters) {
  struct Case {
    const char* read;
    const char* first;  // the likeliest reading
    const char* also;   // the printed street among the readings ("" when only the first is asked)
  } cases[] = {
      {"Tafpdmov", "Ταβρόπου", ""},               // f as β, d as ό, m as π, v as υ after o
      {"Imnoxpatovc", "Ιπποχρατους", "Ιπποκρατους"},  // m and n both π, x also κ
      {"Aimou", "Αιπου", "Αιμου"},                // m also μ
      {"Ikapov", "Ικαρου", ""},                   // the name's readings where no f or m is
      {"TCavakakn", "Τζανακακη", ""},             // an inner capital C as ζ
      {"EAev8epiou", "Ελευθεριου", "Ελενθεριου"},  // 8 as θ, v as υ after e before it
      {"Kevtpov", "Κεντρου", "Κευτρου"},           // v as ν after e before a τ
      {"Ev6okiac", "Ευδοκιας", "Ενδοκιας"},        // before a δ read as 6
  };
  for (const Case& c : cases) {
    const std::vector<std::u32string> readings = greek_street_readings(u32(c.read));
    ASSERT_FALSE(readings.empty()) << c.read;
    EXPECT_EQ(readings.front(), u32(c.first)) << c.read;
    if (*c.also) {
      EXPECT_NE(std::find(readings.begin(), readings.end(), u32(c.also)), readings.end()) << c.read;
    }
    EXPECT_LE(readings.size(), MAX_LOOK_ALIKE_READINGS) << c.read;
  }
  // A name's reading keeps m as μ and f as no letter.
  EXPECT_TRUE(greek_name_readings(u32("Tafpdmov")).empty());
  EXPECT_EQ(greek_name_readings(u32("Imnoxpatovc")).front(), u32("Ιμποχρατους"));
  EXPECT_EQ(greek_name_readings(u32("Ikapov")), greek_street_readings(u32("Ikapov")));
  // A name's reading takes no C, no 8, and keeps v as ν first after an e.
  EXPECT_TRUE(greek_name_readings(u32("TCavakakn")).empty());
  EXPECT_TRUE(greek_name_readings(u32("EAev8epiou")).empty());
  EXPECT_EQ(greek_name_readings(u32("Ev6okiac")).front(), u32("Ενδοκιας"));
  // A letter no Greek letter is read as (r, g, j, q), no Latin letter, a
  // figure or a sign inside: nothing.
  for (const char* word : {"Maria", "Ring", "ΛΑΓΟΥ", "GR16", "MA-0417", "", "ab12cd"}) {
    EXPECT_TRUE(greek_street_readings(u32(word)).empty()) << word;
  }
}

// One pair of Latin letters read for one Greek letter: the readings with
// that pair as the letter, none that the word's own readings give.
TEST(GreekNameReadings, APairOfLettersReadForOneLetter) {
  struct Case {
    const char* read;
    const char* printed;  // the printed name among the readings
  } cases[] = {
      {"HaAtac", "Ηλιας"},        // small letters: the strokes of λ as "aA"
      {"ΗaAίας", "Ηλίας"},        // the pair the word's only Latin letters
      {"AAEQN", "ΛΕΩΝ"},          // capitals: "AA" as Λ
      {"IIetpoc", "Πετρος"},      // "II" as Π opening a word in small letters
      {"NNAPIA", "ΜΑΡΙΑ"},        // "NN" as Μ
      {"MNAPIA", "ΠΑΡΙΑ"},        // "MN" also as Π
  };
  for (const Case& c : cases) {
    const std::vector<std::u32string> doubled = greek_readings_with_doubled_letters(u32(c.read));
    EXPECT_NE(std::find(doubled.begin(), doubled.end(), u32(c.printed)), doubled.end()) << c.read;
    const std::vector<std::u32string> own = greek_name_readings(u32(c.read));
    for (const std::u32string& r : doubled) {
      EXPECT_EQ(std::find(own.begin(), own.end(), r), own.end()) << c.read;
    }
    EXPECT_LE(doubled.size(), MAX_LOOK_ALIKE_READINGS) << c.read;
  }
  // No pair of the table, no Latin letter, or a word no reading holds: nothing.
  for (const char* word : {"Mapia", "ΛΑΜΠΡΟΣ", "Maria", "GR16", "AA12", ""}) {
    EXPECT_TRUE(greek_readings_with_doubled_letters(u32(word)).empty()) << word;
  }
}

// The reading a surname so read is listed under.
TEST(GreekNameReadings, SurnameReading) {
  struct Case {
    const char* read;
    const char* listed;
  } cases[] = {
      {"MNAKONOYAOY", "ΜΠΑΚΟΠΟΥΛΟΥ"},  // every N as Π gives a surname's ending
      {"ZAPPH", "ΣΑΡΡΗ"},              // no ending: the first reading, Z as Σ
      // No ending: the first reading whose letter pairs a Greek name is
      // written with (no vowel doubled or before η, no opening ΜΝ).
      {"KAPAAH", "ΚΑΡΑΛΗ"},
      {"BAAXOY", "ΒΛΑΧΟΥ"},
      {"MNEKIAPH", "ΜΠΕΚΙΑΡΗ"},
      {"Apdoov", "Αρόσου"},
      {"XptotaKns", "Χρτοτακης"},      // small letters: an ending with the first reading
      {"Mnovpavtac", "Μπουραντας"},
      {"Zaxapiov", "Ζαχαριου"},        // no Z read as Σ in small letters
      // Of the readings with a surname's ending, the first whose letter
      // pairs a Greek name is written with: the opening A as Λ.
      {"AaZapi6ou", "Λαζαριδου"},
  };
  for (const Case& c : cases) {
    const std::vector<std::u32string> readings = greek_name_readings(u32(c.read));
    ASSERT_FALSE(readings.empty()) << c.read;
    EXPECT_EQ(greek_surname_reading(u32(c.read), readings), u32(c.listed)) << c.read;
  }
}

TEST(ExplicitOcrNameTargets, MatchesLookAlikeReadings) {
  ExplicitOcrNameTargets index(build_targets(std::vector<std::string>{"Κάρπος"}));
  struct Case {
    const char* token;
    const char* target;  // nullptr: no match
  } cases[] = {
      {"KAPΠOΣ", "καρπος"},                          // Latin K, A, P, O
      {"ΚAΡΠΟΣ", "καρπος"},                          // only the A Latin
      {"Kapπoς", "καρπος"},   {"Kάpπoς", "καρπος"},  // accents ignored
      {"«KAPΠOΣ»", "καρπος"}, {"(KAPΠOΣ)", "καρπος"},
      {"KAPΠOΣ.", "καρπος"},  {" “KAPΠOΣ”, ", "καρπος"},
      {"KAPΠOY", "καρπου"},   {"Kapπo", "καρπο"},
      {"ΚΑΡΠΟΣ", nullptr},                          // all Greek: the ordinary match handles it
      {"Καρπος", nullptr},    {"kapπoς", nullptr},  // lower-case first letter
      {"KAPΠOΣ1", nullptr},                         // a digit
      {"-KAPΠOΣ", nullptr},                         // hyphens are not trimmed
      {"KAPΠOΣ-", nullptr},   {"KAPΠOS", nullptr},  // Σ has no look-alike
      {"", nullptr},          {"«»", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::u32string> got = index.match(u32(c.token));
    if (c.target == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.token;
    } else {
      ASSERT_TRUE(got.has_value()) << c.token;
      EXPECT_EQ(*got, u32(c.target)) << c.token;
    }
  }
}

TEST(ExplicitOcrNameTargets, EdgePunctuationIsExactlyItsSet) {
  EXPECT_EQ(OCR_TARGET_EDGE_PUNCTUATION, U".,;:!?()[]{}\"'\u00AB\u00BB\u201C\u201D");
  ExplicitOcrNameTargets index(build_targets(std::vector<std::string>{"Κάρπος"}));
  for (char32_t c : OCR_TARGET_EDGE_PUNCTUATION) {
    const std::u32string token = std::u32string(1, c) + U"KAPΠOΣ" + std::u32string(2, c);
    EXPECT_TRUE(index.match(token).has_value()) << int(c);
  }
  // Marks outside the set stay and spoil the word.
  for (char32_t c : {U'\u2019', U'\u2018', U'-', U'/', U'\u00B7'}) {
    EXPECT_FALSE(index.match(U"KAPΠOΣ" + std::u32string(1, c)).has_value()) << int(c);
  }
}

TEST(ExplicitOcrNameTargets, MicroSignAndUntranslatedLetters) {
  ExplicitOcrNameTargets index(set_of({"μαρκος", "ηλιας", "ζαβος", "κομης"}));
  EXPECT_EQ(index.match(U"Ko\u00B5ης"),
            std::optional<std::u32string>(U"κομης"));  // micro sign as mu
  EXPECT_EQ(index.match(U"Komης"), std::nullopt);      // small μ has no look-alike
  EXPECT_EQ(index.match(U"Koμhς"), std::nullopt);      // nor small η
  EXPECT_EQ(index.match(U"MAPKOΣ"), std::optional<std::u32string>(U"μαρκος"));
  EXPECT_EQ(index.match(U"Mapkoς"), std::optional<std::u32string>(U"μαρκος"));
  EXPECT_EQ(index.match(U"Mapkos"), std::nullopt);                            // final ς read as s
  EXPECT_EQ(index.match(U"Hλiaς"), std::optional<std::u32string>(U"ηλιας"));  // capital Η is H
  EXPECT_EQ(index.match(U"HΛIAΣ"), std::optional<std::u32string>(U"ηλιας"));
  EXPECT_EQ(index.match(U"Zaβoς"), std::optional<std::u32string>(U"ζαβος"));
  EXPECT_EQ(index.match(U"Zabos"), std::nullopt);  // β read as b
}

TEST(ExplicitOcrNameTargets, SigmaAndOmicronShareTheCapitalisedKey) {
  // Differ only where one has σ and the other ο after the first letter.
  ExplicitOcrNameTargets index(set_of({"κοστα", "κσστα"}));
  EXPECT_EQ(index.match(U"Koota"), std::nullopt);  // Κοστα and Κσστα look alike
  EXPECT_EQ(index.match(U"Kοστα"), std::nullopt);
  // In capitals Σ keeps its shape, so the two stay apart.
  EXPECT_EQ(index.match(U"KOΣTA"), std::optional<std::u32string>(U"κοστα"));
  EXPECT_EQ(index.match(U"KΣΣTA"), std::optional<std::u32string>(U"κσστα"));
  EXPECT_EQ(index.match(U"KOOTA"), std::nullopt);
}

TEST(ExplicitOcrNameTargets, IndexesOnlyLongAllGreekTargets) {
  ExplicitOcrNameTargets index(set_of({"καρ", "καρπ1", "καρ πος", "kαρπος", "ΚΑΡΠΟΣ"}));
  EXPECT_EQ(index.match(U"KAP"), std::nullopt);
  EXPECT_EQ(index.match(U"KAPΠ1"), std::nullopt);
  EXPECT_EQ(index.match(U"KAPΠOΣ"), std::optional<std::u32string>(U"καρπος"));  // normalised first
  ExplicitOcrNameTargets empty{NameTargets{}};
  EXPECT_EQ(empty.match(U"KAPΠOΣ"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
