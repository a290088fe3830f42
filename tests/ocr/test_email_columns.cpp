// The cells of an e-mail column that a scan's page reading garbles past the
// address pattern: taken under an e-mail heading beside the column's whole
// addresses, never an ordinary word, a web address or a cell elsewhere.
#include "ocr/email_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/ocr_fixtures.h"

namespace quorvel::email_columns {
namespace {

using text::u32;

constexpr auto& W = fixtures::ocr_word;

// An address printed in small Latin letters, read in Greek look-alikes with
// its "@" and its domain's stop read as other signs.
constexpr const char* kGarbled = "Ιονίεγρι.ςαννιαοι(ΘΠοίπ]άΙΙ,οΟοΠη";

TEST(EmailColumns, AWordWithAnAddresssMakeUp) {
  const struct {
    const char* word;
    bool address;
  } cases[] = {
      {kGarbled, true},
      {"|νασιλ.ηαπας(Θηαυ.γρ", true},  // the cell's rule read before it
      {"nikos.pΘmail", true},          // a Greek letter where the "@" stood
      {"Καλαμαριά", false},            // letters alone: an ordinary word
      {"Αγίου-Νικολάου", false},       // a hyphen is no address's sign
      {"Δ/νση.Σχολείου", false},       // a slash
      {"ωωω.σχολειο.γρ", false},       // a web address in look-alikes
      {"http.site.gr", false},
      {"κ.λ.π.", false},               // too short: an abbreviation
      {"6947.218.530", false},         // figures, no letter first
      {"Α1.2345678", false},           // more figures than letters
      {"Καλαμαριά.", false},           // the sign at its end only
  };
  for (const auto& c : cases) EXPECT_EQ(address_make_up(u32(c.word)), c.address) << c.word;
}

TEST(EmailColumns, AMisreadAddressIsListedWithItsLookAlikesFolded) {
  EXPECT_EQ(text::to_utf8(listed_address(u32(kGarbled))), "Iovieγpi.ςavviaoi(ΘΠoiπ]aII,oOoΠη");
  EXPECT_EQ(text::to_utf8(listed_address(u32("|ηικοσ.ρ(Θμαιι.γρ]"))), "ηikoo.p(Θμaii.γp");
}

// A contacts table: a name, a phone and an e-mail cell per row, 25 pixels
// apart, under its heading row; the e-mail heading centred over its column.
std::vector<OcrWord> contacts(const char* heading, const std::vector<const char*>& cells) {
  std::vector<OcrWord> words = {W("Ονοματεπώνυμο", 140, 760, 160, 19, {1, 1, 1}),
                                W("Τηλέφωνο", 500, 764, 98, 19, {1, 1, 1}),
                                W(heading, 820, 766, 61, 15, {1, 1, 1})};
  for (std::size_t r = 0; r < cells.size(); ++r) {
    const double top = 795 + 25.0 * static_cast<double>(r);
    const int line = static_cast<int>(r) + 2;
    words.push_back(W("Λεωνίδας", 142, top, 83, 19, {1, 1, line}));
    words.push_back(W("6984", 500, top, 43, 15, {1, 1, line}));
    words.push_back(W(cells[r], 700 + (r % 2), top, 240, 19, {1, 1, line}));
  }
  return words;
}

TEST(EmailColumns, TheMisreadCellsOfAnEmailColumn) {
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<std::size_t> taken;
  } cases[] = {
      {"the garbled cell between whole addresses",
       contacts("e-mail", {"|x.mouratidou@gmail.com", kGarbled, "|a.tsolakis@gmail.com"}),
       {8}},
      {"the heading with its colon, the garbled cell last",
       contacts("Email:", {"leon.par@gmail.com", "a.tsolakis@gmail.com", kGarbled}),
       {11}},
      {"one whole address is no column",
       contacts("e-mail", {"|x.mouratidou@gmail.com", kGarbled}),
       {}},
      {"a heading that names no e-mail",
       contacts("Σχόλια", {"|x.mouratidou@gmail.com", kGarbled, "|a.tsolakis@gmail.com"}),
       {}},
      {"an ordinary word and a web address in the column",
       contacts("e-mail", {"x.mouratidou@gmail.com", "Καμία", "a.tsolakis@gmail.com",
                           "ωωω.σχολειο.γρ"}),
       {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(misread_address_cells(c.words), c.taken) << c.what;
  }

  // A cell at another column's left edge, and one three pitches below the
  // column's last address, are not the column's.
  std::vector<OcrWord> words =
      contacts("e-mail", {"x.mouratidou@gmail.com", "a.tsolakis@gmail.com"});
  words.push_back(W(kGarbled, 500, 845, 240, 19, {1, 1, 4}));
  words.push_back(W(kGarbled, 700, 895, 240, 19, {1, 1, 6}));
  EXPECT_EQ(misread_address_cells(words), std::vector<std::size_t>{});
  // Two pitches below it still is.
  words.push_back(W(kGarbled, 700, 870, 240, 19, {1, 1, 5}));
  EXPECT_EQ(misread_address_cells(words), std::vector<std::size_t>{words.size() - 1});
}

}  // namespace
}  // namespace quorvel::email_columns
