// The labels and words that Greek bank statements, cards and tax forms
// print, as cases for the roads that read them: a card number under its
// short labels, a transfer line whose preposition is no part of the person
// after it, a payee label, and tax offices as the published lists spell them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "records/detector.h"
#include "support/road_fixtures.h"

namespace quorvel::fixtures {

// One printed line and what a road must make of it: `found` of kind `type`
// (the value, or each of its words), and no finding of any kind that holds a
// word of `unpainted`.
struct LabelCase {
  std::string line;
  FindingType type;
  std::string found;
  std::vector<std::string> unpainted = {};
  // Printed on a scan only: the label in the Latin letters that OCR reads
  // for its Greek look-alikes.
  bool scan_only = false;
  // Found by the page detector over the line's OCR words; a person that no
  // label introduces is the business of a scanned page's name passes.
  bool page_detector = true;
};

inline const std::vector<LabelCase>& label_cases() {
  using FT = FindingType;
  static const std::vector<LabelCase> table = {
      {"Κάρτα: 4532 0151 1283 0366", FT::CARD_NUMBER, "4532 0151 1283 0366"},
      {"Πιστωτική Κάρτα 4532-0151-1283-0366", FT::CARD_NUMBER, "4532-0151-1283-0366"},
      {"Χρεωστική Κάρτα: 4539 1488 0343 6467", FT::CARD_NUMBER, "4539 1488 0343 6467"},
      {"Κάρτα πληρωμής: 4539148803436467", FT::CARD_NUMBER, "4539148803436467"},
      {"Αρ. κάρτας : 4532 0151 1283 0366", FT::CARD_NUMBER, "4532 0151 1283 0366"},
      {"Kapta: 4539 1488 0343 6467", FT::CARD_NUMBER, "4539 1488 0343 6467", {}, true},
      {"ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΘΕΟΔΩΡΟΣ ΧΑΤΖΗΔΑΚΗΣ", FT::NAME, "ΘΕΟΔΩΡΟΣ ΧΑΤΖΗΔΑΚΗΣ",
       {"ΠΡΟΣ", "ΜΕΤΑΦΟΡΑ"}, false, false},
      {"ΕΜΒΑΣΜΑ ΑΠΟ ΑΙΚΑΤΕΡΙΝΗ ΣΤΑΥΡΟΠΟΥΛΟΥ", FT::NAME, "ΑΙΚΑΤΕΡΙΝΗ ΣΤΑΥΡΟΠΟΥΛΟΥ",
       {"ΑΠΟ", "ΕΜΒΑΣΜΑ"}, false, false},
      {"Δικαιούχος Πληρωμής: ΓΕΩΡΓΙΟΣ ΠΑΠΑΔΟΠΟΥΛΟΣ", FT::NAME, "ΓΕΩΡΓΙΟΣ ΠΑΠΑΔΟΠΟΥΛΟΣ"},
      {"ΔΟΥ: ΙΘ' ΑΘΗΝΩΝ", FT::TAX_OFFICE, "ΙΘ' ΑΘΗΝΩΝ"},
      {"Δ.Ο.Υ.: ΚΑΣΤΕΛΙΟΥ ΚΙΣΣΑΜΟΥ", FT::TAX_OFFICE, "ΚΑΣΤΕΛΙΟΥ ΚΙΣΣΑΜΟΥ"},
      {"ΔΟΥ: ΙΩΝΙΑΣ ΜΑΓΝΗΣΙΑΣ", FT::TAX_OFFICE, "ΙΩΝΙΑΣ ΜΑΓΝΗΣΙΑΣ"},
  };
  return table;
}

inline std::vector<std::string> label_case_words(const std::string& s) {
  std::vector<std::string> out;
  for (const std::u32string& w : text::split(text::u32(s))) out.push_back(text::to_utf8(w));
  return out;
}

// The cases one a line, 40 points apart from the top of an A4 page.
inline std::vector<RoadPage> label_case_page(const std::vector<const LabelCase*>& cases) {
  std::vector<RoadPage> pages(1);
  double y = 780;
  for (const LabelCase* c : cases) {
    pages[0].lines.push_back({72, y, 11, {{c->line}}});
    y -= 40;
  }
  return pages;
}

inline void expect_label_case(const LabelCase& c, const std::vector<Finding>& findings) {
  SCOPED_TRACE(c.line);
  const auto bare = [](std::string s) {
    std::erase(s, ' ');
    return s;
  };
  const auto has = [&](const std::string& text) {
    return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
      return f.type == c.type && bare(f.text) == bare(text);
    });
  };
  const std::vector<std::string> words = label_case_words(c.found);
  std::string listed;
  for (const Finding& f : findings) listed += "\n  " + std::string(to_string(f.type)) + " " + f.text;
  EXPECT_TRUE(has(c.found) || (words.size() > 1 && std::all_of(words.begin(), words.end(), has)))
      << "not found; found:" << listed;
  for (const std::string& word : c.unpainted) {
    for (const Finding& f : findings) {
      const std::vector<std::string> parts = label_case_words(f.text);
      EXPECT_TRUE(std::find(parts.begin(), parts.end(), word) == parts.end())
          << word << " painted as " << to_string(f.type) << " \"" << f.text << "\"";
    }
  }
}

}  // namespace quorvel::fixtures
