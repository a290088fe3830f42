// Fixtures for the vezizeion engine: a Greek identity page with a name, a tax
// number and an IBAN, findings located on a page's own glyphs, the pixels of
// a written output, and a private temporary folder for the export's scratch
// folders.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "records/detector.h"
#include "support/pdf_fixtures.h"

#include "support/test_files.h"

namespace quorvel::fixtures {

// The texts of identity_pdf.
inline constexpr std::string_view kPersonName = "Γεώργιος Παπαδόπουλος";
inline constexpr std::string_view kTaxNumber = "123456789";
inline constexpr std::string_view kIban = "GR1601101250000000012300695";

// One US Letter page of Greek text in DejaVu Sans, nothing drawn right of
// x 360 in the top 200 points:
//   PDF y 650  "ΒΕΒΑΙΩΣΗ ΣΤΟΙΧΕΙΩΝ ΔΙΚΑΙΟΥΧΟΥ" (16 pt)
//   PDF y 620  "Ονοματεπώνυμο: Γεώργιος Παπαδόπουλος"
//   PDF y 600  "ΑΦΜ: 123456789"
//   PDF y 580  "IBAN: GR1601101250000000012300695"
//   PDF y 560  "Υπογραφή: Γεώργιος Παπαδόπουλος" (the name a second time)
//   PDF y 500  "7" alone at x 72, 14 pt
//   PDF y 480  "Κωδικός 7α"
// and "ΚΡΥΦΟΣ" drawn at x -150 under a clip that lies wholly left of the page.
// A second page holds "Δεύτερη σελίδα του εγγράφου".
std::filesystem::path identity_pdf(const std::filesystem::path& path);

// `count` A4 pages of one line each: "ΑΦΜ: " and kTaxNumber on the first,
// "Σελίδα αριθμός N" on page N after it.
std::filesystem::path tax_number_pages_pdf(const std::filesystem::path& path, int count);

// The envelope of the tight glyph boxes of the `occurrence`-th whole-word
// match of `text` on the page (device space: points, top-left origin), or
// nothing when there is no such match.
std::optional<BBox> glyph_envelope(const pdf::Page& page, std::string_view text,
                                   int occurrence = 0);
// The same for the glyphs of `part` alone, a piece of `text` (its first
// place there; blanks are not glyphs): the box a location fault leaves.
std::optional<BBox> glyph_envelope(const pdf::Page& page, std::string_view text,
                                   std::string_view part, int occurrence = 0);

// Paints `render` (the page at DEFAULT_DPI) black over glyph_envelope of
// `text`, three pixels out on each side, as an export paints a value; false
// when the page holds no such text.
bool paint_over(Image& render, const pdf::Page& page, std::string_view text);

// A finding of `type` whose bbox is glyph_envelope of its text on the page.
Finding located_finding(const std::filesystem::path& pdf, int page_number, FindingType type,
                        std::string_view text, const std::optional<std::string>& version,
                        int occurrence = 0);

// The largest grey level inside `box` shrunk by `inset` pixels on each side
// (inclusive corners, rounded outward, as painted); 0 when nothing is left
// inside.
int brightest_inside(const Image& image, const Box& box, int inset);

// A pixel of a render.
struct Ink {
  int x = 0;
  int y = 0;
};

// The pixels of the glyphs that `without` leaves out of `with` (two renders
// of one size): darker than `darkest_kept` in the one and clearly lighter in
// the other.
std::vector<Ink> ink_of(const Image& with, const Image& without, int darkest_kept = 160);

// Whether the pixel lies inside `box` (inclusive corners, rounded outward, as
// painted).
bool inside(const Ink& px, const Box& box);

// The first pixel of `area` (whole pixels from its clamped top-left corner)
// darker than `darkest_kept` on `image` that no box of `painted` holds, or
// none when every ink pixel there is painted.
std::optional<Ink> unpainted_ink(const Image& image, const Box& area, std::span<const Box> painted,
                                 int darkest_kept = 160);

// Every page of the PDF rendered at `dpi`.
std::vector<Image> renders(const std::filesystem::path& pdf, int dpi);

// Every entry directly in `folder` whose name starts with `prefix`.
std::vector<std::filesystem::path> entries_with_prefix(const std::filesystem::path& folder,
                                                       std::string_view prefix);

// Points TMPDIR at a fresh folder of its own for the life of the object and
// restores it afterwards, so a test can see every scratch folder created in
// the system's temporary folder.
class PrivateTempDir {
 public:
  PrivateTempDir() { env_.set("TMPDIR", dir_.path().string()); }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;  // made under the previous TMPDIR, removed after it is restored
  EnvGuard env_;
};

}  // namespace quorvel::fixtures
