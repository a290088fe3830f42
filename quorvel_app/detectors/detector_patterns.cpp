#include "detectors/detector_patterns.h"

#include "base/greek_letters.h"
#include "base/text.h"
#include "detectors/context_fields.h"

namespace quorvel {

// ---------------------------------------------------------------- contact

// Matches «a.b+c@mail-x.example.gr.»; not «user@localhost».
const Regex& EMAIL_RE() {
  static const Regex re(R"re([A-Za-z0-9_.+-]+@[A-Za-z0-9-]+\.[A-Za-z0-9-.]+)re");
  return re;
}

// Matches «ntokou-\nkaramanli@mail.gr» and «a@mail-\nbox.gr»; not «a-\nb.gr»
// nor «Τηλ. -\ninfo@mail.gr» (a dash alone is no part of an address).
const Regex& EMAIL_ACROSS_BREAK_RE() {
  // The hyphen that ends the line, and the next line's indent.
  const std::string cut = R"re(-[^\S\n]*\n[^\S\n]*)re";
  const std::string local = "[A-Za-z0-9_.+-]";
  const std::string label = "[A-Za-z0-9-]";
  const std::string rest = "[A-Za-z0-9-.]";
  static const Regex re(
      "(?<!" + local + ")(?:" +
      // in the local part
      local + "*[A-Za-z0-9_]" + cut + local + "+@" + label + "+\\." + rest + "+|" + local +
      "+@(?:" +
      // in the domain's first label
      label + "*[A-Za-z0-9]" + cut + label + "*\\." + rest + "+|" +
      // after its first dot
      label + "+\\." + rest + "*[A-Za-z0-9]" + cut + rest + "+))");
  return re;
}

// Matches «+30-210 123 4567», «0030 6912345678», «210 6854 213», a landline
// grouped as its town's five-figure code (ending in 0) and five
// («27210 84613») or two and three («26510 77 320»); not «16912345678», nor
// five and five that no town code opens («21041 27795»), nor the figures
// of a code that letters and a hyphen open («ΕΚ-2025-118374»).
const Regex& PHONE_RE() {
  static const Regex re(
      R"re((?<!\w)(?<![^\W\d_]-)(?:(?:\+|00)30[ -]?)?(?:(?:69\d|2\d{2})(?:\d{7}|[ -]\d{7}|\d[ -]\d{6}|\d[ -]\d{3}[ -]\d{3}|[ -]\d{3}[ -]\d{4}|[ -]\d{4}[ -]\d{3}|\d{4}[ -]\d{3})|2\d{3}0[ -](?:\d{5}|\d{2}[ -]\d{3}))(?!\d))re");
  return re;
}

// Matches «192.168.1.1»; not «192.168.001.1».
const Regex& IP_ADDRESS_RE() {
  static const Regex re(
      R"re(\b(?:(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\.){3}(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\b)re");
  return re;
}

// Matches «ΙΚΑ-1234»; not «abc 1234».
const Regex& LICENSE_PLATE_RE() {
  static const Regex re(R"re(\b[A-ZΑ-Ω]{3}(?:[^\S\t]|-)?\d{4}(?:-\d{4})?\b)re");
  return re;
}

// ---------------------------------------------------------------- bank, dates

// Matches «GR16 0110 1250»; not «GR16 0110».
const Regex& IBAN_RE() {
  static const Regex re(
      R"re(\b[A-Za-z]{2}\d{2}(?:[ ]?[A-Za-z0-9]{4}){2,7}(?:[ ]?[A-Za-z0-9]{1,3})?\b)re");
  return re;
}

const std::vector<std::string>& GREEK_MONTH_FORMS() {
  static const std::vector<std::string> forms = {
      "Ιανουαρίου", "Ιανουάριος", "Φεβρουαρίου", "Φεβρουάριος", "Μαρτίου",     "Μάρτιος",
      "Απριλίου",   "Απρίλιος",   "Μαΐου",       "Μάιος",       "Ιουνίου",     "Ιούνιος",
      "Ιουλίου",    "Ιούλιος",    "Αυγούστου",   "Αύγουστος",   "Σεπτεμβρίου", "Σεπτέμβριος",
      "Οκτωβρίου",  "Οκτώβριος",  "Νοεμβρίου",   "Νοέμβριος",   "Δεκεμβρίου",  "Δεκέμβριος"};
  return forms;
}

// Invoices and forms shorten a month to its first three letters (four for
// "Σεπτ"), in any case, accented or not, with or without a full stop.
const std::string& GREEK_MONTH_SHORT() {
  static const std::string s =
      "(?i:ιαν|φεβ|μαρ|απρ|μα[ιϊΐ]|ιο[υύ]ν|ιο[υύ]λ|α[υύ]γ|σεπτ?|οκτ|νο[εέ]|δεκ)\\.?";
  return s;
}

const std::string& GREEK_MONTH_SPELLED() {
  static const std::string s = [] {
    std::string out = "(?:";
    for (const std::string& form : GREEK_MONTH_FORMS()) {
      if (out.size() > 3) out += '|';
      out += form;
    }
    return out + "|" + GREEK_MONTH_SHORT() + ")";
  }();
  return s;
}

// Matches «1 . 2 . 2020», «5ης Μαΐου 2021», «12 Νοε 2025» and, year first,
// «2023-01-05»; not «14\tΙουλίου 2025» nor «2023-13-05». \u00a0 is the no-break space. The
// pattern is also read lowered (the birth grammar folds it), so it names no
// class by an upper-case escape.
const Regex& DATE_RE() {
  static const Regex re(
      std::string(
          R"re(\b(?:(?:0?[1-9]|[12]\d|3[01])[ \u00a0]*[./-][ \u00a0]*(?:0?[1-9]|1[0-2])[ \u00a0]*[./-][ \u00a0]*(?:(?:19|20)\d{2}|\d{2})|(?:19|20)\d{2}[./-](?:0?[1-9]|1[0-2])[./-](?:0?[1-9]|[12]\d|3[01])|(?:0?[1-9]|[12]\d|3[01])(?:ης|ος|ου|η)?(?:(?!\t)\s)+)re") +
      GREEK_MONTH_SPELLED() + R"re((?:(?!\t)\s)+(?:19|20)\d{2})\b)re");
  return re;
}

const Regex& OCR_GLUED_DATE_RE() {
  static const Regex re(
      R"re((?<![^\W\d_]{2})(?<=[^\W\d_])(?:(?:0?[1-9]|[12]\d|3[01])[./-](?:0?[1-9]|1[0-2])[./-](?:(?:19|20)\d{2}|\d{2})|(?:19|20)\d{2}[./-](?:0?[1-9]|1[0-2])[./-](?:0?[1-9]|[12]\d|3[01]))\b)re");
  return re;
}

// ---------------------------------------------------------------- companies

const std::string& COMPANY_SUFFIX_CORE() {
  static const std::string s =
      R"re((?:Α\.?Ε\.?|Ε\.?Π\.?Ε\.?|Ο\.?Ε\.?|Ε\.?Ε\.?|Ι\.?Κ\.?Ε\.?|LLC|LTD|INC|GMBH|PLC|S\.?A\.?|ΑΝΩΝΥΜΗ\s+ΕΤΑΙΡΕΙΑ|ΑΝΩΝΥΜΟΣ\s+ΕΤΑΙΡΕΙΑ|ΔΙΚΗΓΟΡΙΚΗ\s+ΕΤΑΙΡΕΙΑ|ΔΙΚΗΓΟΡΙΚΗ\s+ΕΤΑΙΡΙΑ|ΕΤΑΙΡΕΙΑ|ΕΤΑΙΡΙΑ|Α\.?Μ\.?Κ\.?Ε\.?|Κ\.?Ο\.?Ι\.?Ν\.?Σ\.?Ε\.?Π\.?|Ν\.?Π\.?Ι\.?Δ\.?|Ν\.?Π\.?Δ\.?|Α\.?Τ\.?Ε\.?))re";
  return s;
}

const std::string& COMPANY_SUFFIX() {
  static const std::string s = R"re((?:ΜΟΝΟΠΡΟΣΩΠΗ\s+)?)re" + COMPANY_SUFFIX_CORE();
  return s;
}

const std::string& COMPANY_NOT_LETTER() {
  static const std::string s = "(?![" + greek::letters() + "A-Za-z])";
  return s;
}

const std::string& COMPANY_WORD() {
  static const std::string s = "[" + greek::capitals() + "A-Z][" +
                               greek::letters() + R"re(A-Za-z\-&]*)re";
  return s;
}

const std::string& COMPANY_ARTICLE() {
  static const std::string s = "(?:Η|Ο|Το|Οι|Τα|Της|Του|Των|Τον|Την)";
  return s;
}

const std::string& COMPANY_FIRST_WORD() {
  static const std::string s = "(?!" + COMPANY_ARTICLE() + R"re(\b))re" + COMPANY_WORD();
  return s;
}

const std::string& COMPANY_CONNECTOR() {
  static const std::string s = "(?:&|[Κκ][Αα][Ιι])";
  return s;
}

const std::string& COMPANY_NAME_SEQ() {
  static const std::string s = COMPANY_FIRST_WORD() + R"re((?:\s+(?:)re" + COMPANY_CONNECTOR() +
                               "|" + COMPANY_WORD() + ")){0,4}";
  return s;
}

// Matches «ΑΛΦΑ ΚΑΙ ΣΙΑ Ο.Ε.»; not «Acme Inc».
const Regex& COMPANY_NAME_SUFFIX_AFTER_RE() {
  static const Regex re(R"re(\b)re" + COMPANY_NAME_SEQ() + R"re(\s+)re" + COMPANY_SUFFIX() +
                        COMPANY_NOT_LETTER());
  return re;
}

// Matches «Ι.Κ.Ε. ΑΛΦΑ»; not «ΑΕΡΟΠΟΡΙΚΗ ΑΛΦΑ» (the suffix must stand alone).
const Regex& COMPANY_NAME_SUFFIX_BEFORE_RE() {
  static const Regex re(R"re(\b)re" + COMPANY_SUFFIX() + R"re(\s+)re" + COMPANY_NAME_SEQ() +
                        COMPANY_NOT_LETTER());
  return re;
}

// Matches «Delta Trust Bank» after «Bank: »; not «Delta Air».
const Regex& COMMERCIAL_STRUCTURE_RE() {
  static const Regex re(
      R"re((?:\b)re" + COMPANY_NAME_SEQ() +
      R"re([ \t]+(?:Airlines|AIRLINES|Airways|AIRWAYS)|(?:(?<=(?i:Bank): )|(?<=(?i:Bank name): )))re" +
      COMPANY_NAME_SEQ() + R"re([ \t]+(?i:Bank)))re" + COMPANY_NOT_LETTER());
  return re;
}

const std::string& COMPANY_CONTEXT_WORD() {
  static const std::string s = "[" + greek::capitals() + "A-Z][" +
                               greek::letters() + R"re(A-Za-z\-&]{3,})re";
  return s;
}

const std::string& COMPANY_CONTEXT_NAME_SEQ() {
  static const std::string s =
      COMPANY_CONTEXT_WORD() + R"re((?:\s+)re" + COMPANY_CONTEXT_WORD() + "){1,5}";
  return s;
}

// Matches «Δέλτα Εψιλον»; not «ΑΒΓ Δέλτα» (three letters are too short).
const Regex& COMPANY_CONTEXT_VALUE_RE() {
  static const Regex re(COMPANY_CONTEXT_NAME_SEQ());
  return re;
}

// ---------------------------------------------------------------- registries

const std::string& REGISTRY_LABEL() {
  static const std::string s =
      R"re((?:Α\.?Μ\.?[ /]?Δ\.?Σ\.?Α\.?|Α\.?Μ\.?\s?Τ\.?Ε\.?Ε\.?|Α\.?Μ\.?\s?Ο\.?Ε\.?Ε\.?|Α\.?Μ\.?\s?Δ\.?Σ\.?|Α\.?Μ\.?\s?Ι\.?Α\.?|Γ\.?Ε\.?Μ\.?Η\.?|Α\.?Μ\.?Κ\.?|Αριθμ(?:ός|ού)\s+Μητρώου|Αρ\.?\s?Μητρώου|Α\.?Μ\.?))re";
  return s;
}

// Matches «α.μ. δσα: 1234567»; not «Α.Μ.: 12345678».
const Regex& REGISTRY_NUMBER_RE() {
  static const Regex re(R"re(\b)re" + REGISTRY_LABEL() + R"re([:\s]*(?<!\d)(\d{4,7})(?!\d))re",
                        kIgnoreCase);
  return re;
}

// ---------------------------------------------------------------- digit runs

const Regex& NINE_DIGITS_RE() {
  static const Regex re(R"re((?<!\d)\d{9}(?!\d))re");
  return re;
}

const Regex& ELEVEN_DIGITS_RE() {
  static const Regex re(R"re((?<!\d)\d{11}(?!\d))re");
  return re;
}

const Regex& FIVE_DIGITS_RE() {
  static const Regex re(R"re((?<!\d)\d{5}(?!\d))re");
  return re;
}

// ---------------------------------------------------------------- documents

// Matches «AB123456 Τ.Α. Αθηνών»; not «ΑΒΓΔ 123456».
const Regex& ADT_VALUE_RE() {
  const std::string& L = greek::letters();
  const std::string& C = greek::capitals();
  static const Regex re(
      R"re((?<!\w)[A-Za-z)re" + L + R"re(]{1,3}[^\S\t]?\d{5,8}(?!\w)(?:[^\S\t]+[A-Z)re" + C + R"re(]\.?[A-Z)re" + C +
      R"re(]\.?[^\S\t]+[A-Za-z)re" + L + R"re(][A-Za-z0-9)re" + L + R"re(]+)?)re");
  return re;
}

// Matches «4916 3380 2471 5525», «4532015112830366»; not «0172 4630 0054 6305»
// inside «GR89 0172 4630 0054 6305 2718 915».
const Regex& CARD_VALUE_RE() {
  static const Regex re(
      R"re((?<![\w.,])(?<!\d[ -])(?:\d{4}(?:([ -])\d{4})(?:\1\d{4}){2}(?:\1\d{1,3})?|\d{13,19}))re"
      R"re((?!\w)(?![ -]\d)(?![.,]\d))re");
  return re;
}

// Matches «ab1234567»; not «AB12345678».
const Regex& PASSPORT_VALUE_RE() {
  static const Regex re(R"re(\b[A-Za-zΑ-Ω]{2}[^\S\t]?\d{7}\b)re");
  return re;
}

const Regex& PASSPORT_FIELD_RE() {
  static const Regex re("[A-Z]{1,2}[0-9]{6,8}");
  return re;
}

// ---------------------------------------------------------------- cases, places

// Matches «123 / 20»; not «12345678».
const Regex& CASE_NUMBER_VALUE_RE() {
  static const Regex re(R"re((?<!\d)\d{1,7}(?:[^\S\t]?/[^\S\t]?\d{2,4})?(?!\d))re");
  return re;
}

// A house number: up to four figures, never the head of a longer number nor
// of a dotted group, with one letter after it at most («25Α», «25A» as OCR
// reads it); figures that open a word are none («2κλινος», read «2kAtvoc»
// or, its letter read as a sign, «2«λινος»), though a comma, a full stop or
// a bracket may close the number against the next word. Nor are the units
// of an amount before its decimal comma and two cents («Χανιά 280,00 €», a
// table's town and rent read on one line).
namespace {
const std::string& house_number() {
  static const std::string s = [] {
    const std::string word = "(?:[^\\s\\d,.;:\u00b7)\\]/\\-\u2013]?[" + greek::letters() + "A-Za-z])";
    return "\\d{1,4}(?!\\.?\\d)(?!,\\d{2}(?!\\d))(?:[α-ωΑ-ΩA-Z](?!" + word + "))?(?!" + word + ")";
  }();
  return s;
}
}  // namespace

// Matches «οδό Αγίου Νικολάου Β αριθμός 3»; not «οδός πανεπιστημίου 25».
// A house number is a whole number: never the first digits of a longer one
// nor the first group of a dotted one (an IP address, a date).
// A form's boxes read as one line, each label in a cell of its own before
// its value's («Οδός:», the street, «Αριθ:», the number), are one address
// across the cells' edges: the number's label says what the cell after the
// street holds. Without that label a cell's edge ends the value.
const Regex& ADDRESS_VALUE_RE() {
  static const Regex re([] {
    const std::string& L = greek::letters();
    const std::string& C = greek::capitals();
    const std::string street = "(?:\\d{1,2}\\S{0,2}[^\\S\\t]+)?[" + C + "][" + L + "\\-]+(?:[^\\S\\t]+[" + L +
                               "][" + L + "\\-]*){0,3}";
    const std::string number = house_number();
    const std::string number_word = "[Αα]ρ(?:ιθ(?:μ(?:ός|ού))?)?\\.?";
    return "(?<!\\w)[Οο]δ[οό][ύυς]?(?:[^\\S\\t]+" + street + "(?:[^\\S\\t]+" + number_word +
           ")?[^\\S\\t]+" + number + "|:?\\s+" + street + "\\s+" + number_word + ":?\\s+" + number + ")";
  }());
  return re;
}

// Matches «Πανεπιστημίου 25Α». Its words may stand a cell's edge apart: in
// a table the label cell's own word then opens the address, and the label
// is painted with it.
// Its house number is a whole number too: «ΙΡ 10.42.7.19» or «ΗΑ 102119»
// read under the label is no street. A contact's label is no word of it, and
// three or four figures with a group of three after it that opens no
// postcode are a phone's: the town and the mobile of the next column read
// on the label's line («Καρδίτσα Κινητό 6972 615 038») are none. Nor is a
// postcode's first group a house number: the next column's label before the
// postcode and the town («Τ.Κ. / Πόλη 454 45 Ιωάννινα») is no street.
const Regex& DIR_ADDRESS_VALUE_RE() {
  const std::string& L = greek::letters();
  static const Regex re([&] {
    const std::string word = "(?!" + context_fields::CONTACT_LABEL() + ")[" + L + "]";
    const std::string phone = R"re((?![0-9]{3,4}[^\S\n]+[0-9]{3}(?![^\S\n]?[0-9]{2}(?![0-9]))))re";
    const std::string postcode = R"re((?![1-8][0-9]{2}[^\S\n]+[0-9]{2}(?![0-9])))re";
    return word + "[" + L + R"re(\-]+(?:\s+)re" + word + "[" + L + R"re(\-]*){0,3}\s+)re" + phone +
           postcode + house_number();
  }());
  return re;
}

// Matches «Κατοίκου Νέας Σμύρνης»; not «κατοίκου αθηνών».
const Regex& RESIDENCE_VALUE_RE() {
  const std::string& L = greek::letters();
  const std::string& C = greek::capitals();
  static const Regex re(
      R"re([Κκ]ατοίκου[^\S\t]+[)re" + C + "][" + L + R"re(\-]+(?:[^\S\t]+[)re" + C + "][" + L +
      R"re(\-]*){0,1})re");
  return re;
}

// ---------------------------------------------------------------- names

// «Άλφα-Βήτα» gives two tokens.
const Regex& NAME_TOKEN_RE() {
  static const Regex re("[" + greek::letters() + "A-Za-z]+");
  return re;
}

// ---------------------------------------------------------------- accent folding

const std::unordered_map<char32_t, char32_t>& ACCENT_FOLD() {
  static const std::unordered_map<char32_t, char32_t> table = [] {
    const std::u32string from = U"άέήίόύώΐΰϊϋ";
    const std::u32string to = U"αεηιουωιυιυ";
    std::unordered_map<char32_t, char32_t> t;
    for (std::size_t i = 0; i < from.size(); ++i) t.emplace(from[i], to[i]);
    return t;
  }();
  return table;
}

std::u32string accent_fold(std::u32string_view s) {
  const auto& table = ACCENT_FOLD();
  std::u32string out(s);
  for (char32_t& c : out) {
    auto it = table.find(c);
    if (it != table.end()) c = it->second;
  }
  return out;
}

// ---------------------------------------------------------------- label-gated rules

bool LabeledPattern::operator==(const LabeledPattern& o) const {
  const bool same_re = value_re == o.value_re || (value_re != nullptr && o.value_re != nullptr &&
                                                  value_re->pattern() == o.value_re->pattern() &&
                                                  value_re->flags() == o.value_re->flags());
  return finding_type == o.finding_type && same_re && label_keywords == o.label_keywords &&
         label_must_precede == o.label_must_precede && ocr_value_normalise == o.ocr_value_normalise;
}

const std::vector<std::u32string>& COMPANY_CONTEXT_KEYWORDS() {
  static const std::vector<std::u32string> k = {
      U"επιχείρησης", U"εταιρείας",    U"εταιρίας",       U"γραφείου",   U"εργοδότης",
      U"εργοδότου",   U"εργοδότρια",   U"εκπρόσωπος της", U"εκπροσώπου", U"διαχειριστής",
      U"ομόρρυθμος",  U"ετερόρρυθμος", U"κοινοπραξία",    U"σύλλογος",   U"σωματείο",
      U"ίδρυμα",      U"οργανισμός",   U"συνεταιρισμός",  U"νοσοκομείο", U"τράπεζα",
      U"ασφαλιστική", U"κλινική",
  };
  return k;
}

const std::vector<std::u32string>& GAK_EAK_LABEL_KEYWORDS() {
  static const std::vector<std::u32string> k = {
      U"γακ",    U"εακ",     U"αριθμός κατάθεσης", U"αρκατ", U"αρ κατ", U"αριθμός απόφασης",
      U"αραπόφ", U"αρ απόφ", U"αριθμός πινακίου",
  };
  return k;
}

const LabeledPattern& COMPANY_CONTEXT_PATTERN() {
  static const LabeledPattern p{FindingType::COMPANY_NAME, &COMPANY_CONTEXT_VALUE_RE(),
                                COMPANY_CONTEXT_KEYWORDS(), true, false};
  return p;
}

const LabeledPattern& AFM_PATTERN() {
  static const LabeledPattern p{FindingType::AFM, &NINE_DIGITS_RE(), {U"αφμ"}};
  return p;
}

const LabeledPattern& AMKA_PATTERN() {
  static const LabeledPattern p{FindingType::AMKA, &ELEVEN_DIGITS_RE(), {U"αμκα"}};
  return p;
}

const LabeledPattern& POSTAL_CODE_PATTERN() {
  static const LabeledPattern p{FindingType::POSTAL_CODE, &FIVE_DIGITS_RE(), {U"τ.κ", U"τκ"}};
  return p;
}

// The identity card by its initials, also as "Δ.Α.Τ." (δελτίο αστυνομικής
// ταυτότητας) where a blank or a colon ends them, so that no "ύδατος" is a
// label, or by its name in any case ("Αστυνομική Ταυτότητα", "του δελτίου
// ταυτότητας").
const LabeledPattern& ADT_PATTERN() {
  static const LabeledPattern p{
      FindingType::ADT, &ADT_VALUE_RE(), {U"αδτ", U"δατ ", U"δατ:", U"ταυτότητ"}, true, true};
  return p;
}

const LabeledPattern& ADT_NAMED_PATTERN() {
  static const LabeledPattern p{
      FindingType::ADT, &ADT_VALUE_RE(), {U"ταυτότητ", U"δατ ", U"δατ:"}, true, true};
  return p;
}

const LabeledPattern& CARD_PATTERN() {
  static const LabeledPattern p{
      FindingType::CARD_NUMBER, &CARD_VALUE_RE(), {U"κάρτ", U"card"}, true, false};
  return p;
}

const LabeledPattern& PASSPORT_PATTERN() {
  static const LabeledPattern p{
      FindingType::PASSPORT, &PASSPORT_VALUE_RE(), {U"διαβατηρι", U"passport"}, true, true};
  return p;
}

const LabeledPattern& BIRTH_DATE_PATTERN() {
  static const LabeledPattern p{
      FindingType::BIRTH_DATE, &DATE_RE(), {U"γενν", U"dob", U"date of birth"}};
  return p;
}

const LabeledPattern& GAK_EAK_PATTERN() {
  static const LabeledPattern p{FindingType::GAK_EAK, &CASE_NUMBER_VALUE_RE(),
                                GAK_EAK_LABEL_KEYWORDS(), true, false};
  return p;
}

const LabeledPattern& ADDRESS_PATTERN() {
  static const LabeledPattern p{FindingType::ADDRESS,
                                &ADDRESS_VALUE_RE(),
                                {U"οδός", U"οδού", U"οδό", U"επί της οδού"},
                                true,
                                false};
  return p;
}

const LabeledPattern& DIR_ADDRESS_PATTERN() {
  static const LabeledPattern p{
      FindingType::ADDRESS, &DIR_ADDRESS_VALUE_RE(), {U"διεύθυνσ"}, true, false};
  return p;
}

const LabeledPattern& RESIDENCE_PATTERN() {
  static const LabeledPattern p{
      FindingType::ADDRESS, &RESIDENCE_VALUE_RE(), {U"κατοίκου"}, true, false};
  return p;
}

// ---------------------------------------------------------------- structured fields

const std::string& FIELD_START() {
  static const std::string s = R"re(^[ \t]*(?:[0-9]{1,2}[.)][ \t]*)?)re";
  return s;
}

const std::string& FIELD_GAP() {
  static const std::string s = R"re([ \t]*(?:\r?\n[ \t]*)?)re";
  return s;
}

const std::string& NAME_FIELD_LABEL() {
  static const std::string s =
      R"re((?:[ΟΌ]νομα(?:[ \t]*\(-τα\))?|Επ[ίι]θετο|Επ[ώω]νυμο|Ονοματεπ[ώω]νυμο|Name|First[ \t]+name|Given[ \t]+names?|Surname|Family[ \t]+name|Last[ \t]+name|Full[ \t]+name))re";
  return s;
}

// ’ is U+2019 right single quotation mark.
const std::string& NAME_FIELD_WORD() {
  static const std::string s =
      "[A-ZÀ-ÖØ-Þ" + greek::capitals() + "][A-Za-zÀ-ÖØ-öø-ÿ" + greek::letters() +
      "]*(?:[-'’][A-Za-zÀ-ÖØ-öø-ÿ" + greek::letters() + "]+)*";
  return s;
}

const std::string& FULL_REGISTRY_LABEL() {
  static const std::string s =
      R"re((?:Αριθμ(?:[όο][ςσ]|ο[ύυ])[ \t]+Μητρ[ώω]ου|Αρ\.[ \t]*Μητρ[ώω]ου))re";
  return s;
}

// Matches «1) Αριθμός Μητρώου: 12345678» as a whole line.
const Regex& STRUCTURED_REGISTRY_RE() {
  static const Regex re(FIELD_START() + FULL_REGISTRY_LABEL() + R"re((?:[ \t]*:|[ \t]+))re" +
                            FIELD_GAP() + R"re((?P<value>[0-9]{8,20})[ \t]*\r?$)re",
                        kIgnoreCase | kMultiline);
  return re;
}

const std::string& CARD_FIELD_LABEL() {
  static const std::string s =
      R"re((?:Κωδικ[όο][ςσ][ \t]+)?Αριθμ[όο][ςσ][ \t]+(?:της[ \t]+)?κ[άα]ρτας)re";
  return s;
}

// Matches «Κωδικός Αριθμός της κάρτας 12345678»; not «123) Αριθμός κάρτας: 12345678».
const Regex& STRUCTURED_CARD_RE() {
  static const Regex re(FIELD_START() + CARD_FIELD_LABEL() + R"re((?:[ \t]*:|[ \t]+))re" +
                            FIELD_GAP() + R"re((?P<value>[0-9]{8,20})[ \t]*\r?$)re",
                        kIgnoreCase | kMultiline);
  return re;
}

}  // namespace quorvel
