#include <gtest/gtest.h>

#include "base/text.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;
using pdf::Document;
using pdf::TextPage;
using text::u32;

// Values printed against their labels or units, without a space: a search
// for the value must find it, or the value would stay unpainted. A match
// inside a longer run of the same kind (letters in letters, digits in
// digits) is still not a whole word.
TEST(PdfEngineSearch, ValuesGluedToLettersAreWholeWords) {
  TempDir dir;
  fixtures::FixtureDoc fx;
  fixtures::PageSpec layout;
  layout.content = fx.text(72, 700, 12, "ΑΦΜ123456789 ΑΜΚΑ:01018012345") +
                   fx.text(72, 680, 12, "Τηλ2101234567κιν 6971234567") +
                   fx.text(72, 660, 12, "Παπαδόπουλος2 ΓιώργοςΠαπαδόπουλος");
  fx.add_page(layout);
  fx.save(dir / "glued.pdf");
  const TextPage tp = Document::open(dir / "glued.pdf").load_page(0).text_page();
  struct Case {
    const char* needle;
    std::size_t matches;
  } cases[] = {
      {"123456789", 1},  // digits after letters
      {"ΑΦΜ", 1},        // letters before digits
      {"01018012345", 1},
      {"2101234567", 1},  // letters on both sides
      {"Τηλ", 1},
      {"Παπαδόπουλος", 1},  // beside a digit; the glued name on line three is not whole
      {"Γιώργος", 0},       // letters continue into letters
      {"12345678", 0},      // digits continue into digits
      {"697123456", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tp.find_all(u32(c.needle)).size(), c.matches) << c.needle;
  }
}

}  // namespace
}  // namespace quorvel
