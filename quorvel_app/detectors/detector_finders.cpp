/*
 * Pulls plain string values out of a text, using label lookups, field grammars and direct regular
 * expression scans. The label-driven functions hand a pattern to find_labeled, and some then
 * filter the result by a check digit or by the words it holds. Where several sources can report
 * the same stretch of text, as with e-mails, postcodes and addresses, the functions settle the
 * overlap before returning. The order of the sources fixes the order of the results, so moving a
 * loop changes the output. The functions share no mutable state; the only statics are lookup data
 * built on first use.
 */
#include "detectors/detector_finders.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/context_fields.h"
#include "detectors/detector_labeled.h"
#include "detectors/detector_patterns.h"
#include "detectors/international.h"
#include "detectors/letter_addresses.h"
#include "lexicons/context_lexicon.h"

namespace quorvel {

namespace {

// Both AFM finders run this same search and differ only in `valid`, so a labelled run lands in
// exactly one of the two results. Changing the pattern or the check moves values between them but
// loses none.
FoundValues labelled_afm(std::u32string_view text, bool valid) {
  FoundValues out;
  for (std::u32string& v : find_labeled(text, AFM_PATTERN())) {
    if (valid_afm(v) == valid) out.push_back(std::move(v));
  }
  return out;
}

}  // namespace

FoundValues find_emails(std::u32string_view text) {
  const std::vector<Match> broken = EMAIL_ACROSS_BREAK_RE().finditer(text);
  // A copy, because `broken` must stay as it was for the overlap test below while `found` grows
  // and is sorted.
  std::vector<Match> found = broken;
  for (Match& m : EMAIL_RE().finditer(text)) {
    // The piece of a broken e-mail that opens the next line is no e-mail.
    const bool piece = std::any_of(broken.begin(), broken.end(), [&](const Match& b) {
      // Ends are exclusive, so touching matches do not overlap. With a broken e-mail at 10 to 30,
      // a match at 22 to 30 is dropped (10 < 30 and 22 < 30), while one that starts at 30 is kept.
      return b.start() < m.end() && m.start() < b.end();
    });
    if (!piece) found.push_back(std::move(m));
  }
  // The two scans were appended one after the other; sorting by start brings back text order.
  std::stable_sort(found.begin(), found.end(),
                   [](const Match& a, const Match& b) { return a.start() < b.start(); });
  FoundValues out;
  for (const Match& m : found) out.push_back(m.group());
  return out;
}

FoundValues find_afm(std::u32string_view text) { return labelled_afm(text, true); }

FoundValues find_failed_afm(std::u32string_view text) { return labelled_afm(text, false); }

FoundValues find_amka(std::u32string_view text) { return find_labeled(text, AMKA_PATTERN()); }

FoundValues find_postal_codes(std::u32string_view text) {
  return find_labeled(text, POSTAL_CODE_PATTERN());
}

FoundValues find_postal_codes_after_address(std::u32string_view text) {
  FoundValues out;
  // Holds offsets rather than values: the same postcode written elsewhere in the text is still
  // reported, and only a second reading of the same place is skipped.
  std::vector<std::ptrdiff_t> starts;
  for (const Match& m : context_fields::ADDRESS_CONTEXT_RE().finditer(text)) {
    out.push_back(m.group("value"));
    starts.push_back(m.start("value"));
  }
  for (const Match& m : context_fields::sender_address_matches(text)) {
    out.push_back(m.group("value"));
    starts.push_back(m.start("value"));
  }
  // A postcode before a known town, where no address gave it.
  for (const Match& m : context_fields::postcode_town_matches(text)) {
    if (std::find(starts.begin(), starts.end(), m.start("value")) != starts.end()) continue;
    out.push_back(m.group("value"));
  }
  for (const context_fields::LetterAddress& a : context_fields::letter_address_matches(text)) {
    // An empty range means that the address came without a postcode, and it adds nothing.
    if (a.postcode_end > a.postcode_start) {
      out.emplace_back(text.substr(a.postcode_start, a.postcode_end - a.postcode_start));
    }
  }
  return out;
}

FoundValues find_adt(std::u32string_view text) { return find_labeled(text, ADT_PATTERN()); }

FoundValues find_card_numbers(std::u32string_view text) {
  FoundValues out = find_labeled(text, CARD_PATTERN());
  // The label alone is not enough here: a number that fails the card check is dropped, and unlike
  // a failed AFM no other finder in this file returns it.
  std::erase_if(out, [](const std::u32string& v) { return !international::valid_payment_card(v); });
  return out;
}

FoundValues find_passports(std::u32string_view text) {
  return find_labeled(text, PASSPORT_PATTERN());
}

FoundValues find_birth_dates(std::u32string_view text) {
  return find_labeled(text, BIRTH_DATE_PATTERN());
}

FoundValues find_gak_eak(std::u32string_view text) {
  FoundValues out;
  for (const Match& m : context_fields::case_matches(text)) out.push_back(m.group("value"));
  return distinct(out);
}

bool company_heading(std::u32string_view value) {
  // Words that make up the titles of statements, lists and certificates,
  // folded; the months in the genitive of a period ("ΝΟΕΜΒΡΙΟΥ").
  static const std::unordered_set<std::u32string> kTitleWords = [] {
    std::unordered_set<std::u32string> out;
    for (std::u32string_view w :
         {U"κατάσταση",   U"καταστάσεις",   U"κινήσεων",      U"κινήσεις",    U"λογαριασμού",
          U"λογαριασμών", U"πληρωμής",      U"πληρωμών",      U"αποδοχών",    U"μισθοδοσίας",
          U"αναλυτική",   U"συγκεντρωτική", U"μηνιαία",       U"ετήσια",      U"περιόδου",
          U"κατάλογος",   U"πίνακας",       U"δικαιούχων",    U"εργαζομένων", U"προσωπικού",
          U"βεβαίωση",    U"εκκαθάριση",    U"εκκαθαριστικό", U"σημείωμα",    U"αντίγραφο",
          U"ιανουαρίου",  U"φεβρουαρίου",   U"μαρτίου",       U"απριλίου",    U"μαΐου",
          U"ιουνίου",     U"ιουλίου",       U"αυγούστου",     U"σεπτεμβρίου", U"οκτωβρίου",
          U"νοεμβρίου",   U"δεκεμβρίου"}) {
      // Stored through the same normalize_word that the lookup below applies. The two must stay in
      // step, or words would silently stop matching.
      out.insert(normalize_word(w));
    }
    return out;
  }();
  static const Regex legal_form(COMPANY_SUFFIX());
  const std::vector<std::u32string> words = text::split(value);
  // A single title word is not taken for a heading. This also covers an empty value, for which
  // all_of would otherwise return true.
  if (words.size() < 2) return false;
  return std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
    // One legal form or one word outside the list is enough to keep the value as a possible
    // company: "ΚΑΤΑΣΤΑΣΗ ΑΙΓΑΙΟΥ" is no heading, since its second word is not in the set.
    if (legal_form.fullmatch(w)) return false;
    return kTitleWords.contains(normalize_word(w));
  });
}

FoundValues find_company_context_names(std::u32string_view text) {
  FoundValues out = find_labeled(text, COMPANY_CONTEXT_PATTERN());
  // After a context word ("της επιχείρησης:"), a table's header row
  // ("Επώνυμο Όνομα ΑΦΜ ΑΜΚΑ Ημέρες") reads as capitalised words: words among
  // which stands a column heading of the lexicon name no company; nor does
  // the document's heading on the context word's line.
  std::erase_if(out, [](const std::u32string& v) {
    const std::vector<std::u32string> words = text::split(v);
    // The two tests differ in strength: a heading needs all its words in the title list, whereas a
    // single column label among the words rejects the whole value.
    return company_heading(v) || std::any_of(words.begin(), words.end(),
                                             [](const std::u32string& w) { return near_label(w); });
  });
  return out;
}

namespace {

FoundValues addresses(std::u32string_view text, bool sender_blocks) {
  FoundValues full;
  for (const Match& m : context_fields::ADDRESS_RE().finditer(text)) {
    full.push_back(normalize_finding_whitespace(m.group()));
  }
  for (const auto& [m, review] : context_fields::postal_field_matches(text)) {
    (void)review;
    // Added as captured, without the whitespace replacement that the other full addresses get.
    full.push_back(m.group("value"));
  }
  // A sender block's street and number: with the postcode and town when they
  // share its line, alone when they open the next.
  if (sender_blocks) {
    for (const Match& m : context_fields::sender_address_matches(text)) {
      // The match may run over a line break to reach the postcode and town. In that case only the
      // street group is kept, so the value does not join two lines.
      const bool one_line = m.group().find(U'\n') == std::u32string::npos;
      full.push_back(normalize_finding_whitespace(one_line ? m.group() : m.group("street")));
    }
    // A street that its town or its letter block anchors: the street and
    // number alone.
    for (const context_fields::LetterAddress& a : context_fields::letter_address_matches(text)) {
      full.push_back(normalize_finding_whitespace(text.substr(a.start, a.end - a.start)));
    }
  }
  FoundValues out;
  for (std::u32string& v : find_labeled(text, ADDRESS_PATTERN())) {
    bool inside = false;
    for (const std::u32string& f : full) {
      // Compares text, not position: a labelled "Ερμού 12" is dropped when "Ερμού 12, Αθήνα" is
      // among the full addresses, even if the two stand in different places.
      if (f.find(v) != std::u32string::npos) {
        inside = true;
        break;
      }
    }
    if (!inside) out.push_back(std::move(v));
  }
  // Moved only now, since the containment test above reads these strings.
  for (std::u32string& f : full) out.push_back(std::move(f));
  return distinct(out);
}

}  // namespace

FoundValues find_addresses(std::u32string_view text) { return addresses(text, true); }

FoundValues find_marked_addresses(std::u32string_view text) { return addresses(text, false); }

FoundValues find_residences(std::u32string_view text) {
  return find_labeled(text, RESIDENCE_PATTERN());
}

FoundValues find_dir_addresses(std::u32string_view text) {
  return find_labeled(text, DIR_ADDRESS_PATTERN());
}

FoundValues find_names(std::u32string_view text, const NameTargets& targets) {
  if (targets.empty()) return {};
  FoundValues out;
  for (const Match& m : NAME_TOKEN_RE().finditer(text)) {
    if (matches_target(m.group(), targets)) out.push_back(m.group());
  }
  return out;
}

FoundValues find_registry_numbers(std::u32string_view text) {
  FoundValues out;
  // Split first, so that a short label cannot pair with a number on another line; the structured
  // expression below sees the whole text and may cross lines.
  for (const std::u32string& line : text::splitlines(text)) {
    for (const Match& m : REGISTRY_NUMBER_RE().finditer(line)) out.push_back(m.group(1));
  }
  for (const Match& m : STRUCTURED_REGISTRY_RE().finditer(text)) out.push_back(m.group("value"));
  return out;
}

FoundValues find_company_names(std::u32string_view text) {
  FoundValues out;
  const Regex* expressions[] = {&COMPANY_NAME_SUFFIX_AFTER_RE(), &COMPANY_NAME_SUFFIX_BEFORE_RE(),
                                &COMMERCIAL_STRUCTURE_RE()};
  for (const std::u32string& line : text::splitlines(text)) {
    for (const Regex* re : expressions) {
      for (const Match& m : re->finditer(line)) out.push_back(m.group());
    }
  }
  // These names have already passed the heading and column label filter; the matches of the three
  // expressions above have not.
  for (std::u32string& v : find_company_context_names(text)) out.push_back(std::move(v));
  // One name can match several expressions and also follow a context word, hence the removal of
  // repeats.
  return distinct(out);
}

// Each CR LF pair shortens the result by one character, so offsets into it do not fit the source
// text: "a\r\n\tb" has five characters and becomes "a", two spaces and "b", four in all.
std::u32string normalize_finding_whitespace(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  // CR LF pairs first; a lone LF or CR is one space as well, and an LF CR
  // pair is two.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
      out.push_back(U' ');
      // Steps over the LF of the pair, which would otherwise add a second space.
      ++i;
    } else if (c == U'\r' || c == U'\n' || c == U'\t') {
      out.push_back(U' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace quorvel
