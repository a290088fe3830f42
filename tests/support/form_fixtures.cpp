/*
 * Turns tables of Greek form lines into one-page PDFs and reads a page back as field tokens and
 * identifier records. The builders that take a FormPage hand their table to form_pdf, which walks
 * the pieces of a line from left to right and draws those the page's choice admits. Positions do
 * not depend on that choice, so copies with and without values line up. signer_block_pdf places
 * its four texts directly, and read_form needs only the path of a saved file.
 */
#include "support/form_fixtures.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "detectors/native_structured_fields.h"
#include "support/detector_support.h"
#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

namespace {

// A positive `at` overrides `gap`; with neither set, a piece starts where the advance of the one
// before it ended. Text that is not marked `value` counts as a label, even a whole clause.
struct FormPiece {
  std::string_view text;
  bool value = false;
  double gap = 0;  // points left blank before the piece
  double at = 0;   // when positive, the piece starts this far from the box's left
};

struct FormLine {
  double x = 0;
  double y = 0;
  std::vector<FormPiece> pieces;
};

// The two tax numbers differ in the last digit alone. Weighting the first eight digits by 256, 128
// and so on down to 2 gives 1464, which leaves 1 modulo 11, so 094014201 passes the check and
// 094014202 does not.
const std::vector<FormLine>& employer_lines() {
  static const std::vector<FormLine> lines = {
      {72, 760, {{"ΑΦΜ: "}, {"094014201", true}}},
      {72, 740, {{"ΑΜΚΑ: "}, {"12345678901", true}}},
      {72, 720, {{"IBAN: "}, {"GR16 0110 1250 0000 0001 2300 695", true}}},
      {72, 700, {{"Τηλ. "}, {"(210) 1234567", true}}},
      {300, 680, {{"Αριθμός Μητρώου Εργοδότη"}}},
      {300, 668, {{"12345678", true}}},
      {72, 640, {{"ΑΦΜ Εργοδότη: "}, {"094014202", true}}},
      {72, 620, {{"ΚΑΔ ΑΦΜ 123456789"}}},
      {72, 600, {{"Πληρωμή με αριθμό "}, {"0123456789", true}, {" του λογαριασμού"}}},
  };
  return lines;
}

const std::vector<FormLine>& tax_office_lines() {
  static const std::vector<FormLine> lines = {
      {72, 760, {{"Δ.Ο.Υ.: "}, {"Α\u0384 ΑΘΗΝΩΝ", true}}},
      {72, 730, {{"Δ.Ο.Υ.: "}, {"Νέας", true}}},
      {72, 718, {{"Ιωνίας", true}}},
      {72,
       690,
       {{"Η δήλωση υποβάλλεται στη "}, {"Δ.Ο.Υ. Καλαμαριάς", true}, {", εντός της προθεσμίας."}}},
  };
  return lines;
}

// A gap of 48 is counted from the label's measured end and so moves with the font's widths. The
// address is fixed at 150 instead, flush with its second line, which starts at x 150.
const std::vector<FormLine>& typed_lines() {
  static const std::vector<FormLine> lines = {
      {72, 760, {{"Προμηθευτής: "}, {"ΒΗΤΑ ΕΜΠΟΡΙΚΗ Ο.Ε.", true}}},
      {72, 730, {{"Επωνυμία: "}, {"ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", true}}},
      {72, 700, {{"Ονοματεπώνυμο"}, {"Μαρία Οικονόμου", true, 48}}},
      {72, 670, {{"Διεύθυνση:"}, {"Οδός Πατησίων 25", true, 0, 150}}},
      {150, 658, {{"Κυψέλη", true}}},
      {72, 630, {{"Δ.Ο.Υ.: "}, {"Α\u0384 ΑΘΗΝΩΝ", true}}},
      {100, 560, {{"Ο Εντολέας"}}},
      {350, 560, {{"Ο Ανάδοχος"}}},
      {100, 520, {{"Χαρ/μπος Λαμπρόπουλος", true}}},
      {350, 520, {{"Αικ/νη Σταθάκη", true}}},
  };
  return lines;
}

// The wrapped IBAN breaks after 16 of its 27 characters, so neither line holds a complete number
// on its own.
const std::vector<FormLine>& colon_lines() {
  static const std::vector<FormLine> lines = {
      {72, 760, {{"Ονοματεπώνυμο:"}, {"Γεώργιος Νικολάου", true, 0, 200}}},
      {200, 748, {{"Κ.", true}}},
      {72, 720, {{"ΑΦΜ: "}, {"094014201", true}}},
      {72, 700, {{"ΑΜΚΑ:"}}},
      {72, 688, {{"12345678901", true}}},
      {72, 660, {{"IBAN: "}, {"GR16 0110 1250 0000", true}}},
      {72, 648, {{"0001 2300 695", true}}},
      {72, 620, {{"Αριθμός Λογαριασμού:"}}},
      {72, 608, {{"GR16 0110 1250 0000 0001 2300 696", true}}},
      {72, 580, {{"Ονοματεπώνυμο"}, {"Μαρία Οικονόμου", true, 48}}},
  };
  return lines;
}

// Used both to draw and to measure; two different sizes would make later pieces drift from the
// text before them.
constexpr double kSize = 10;

std::filesystem::path form_pdf(const std::filesystem::path& path, const FormPage& page,
                               const std::vector<FormLine>& lines) {
  FixtureDoc doc;
  PageSpec spec;
  spec.media_box = page.media_box;
  spec.rotate = page.rotate;
  for (const FormLine& line : lines) {
    double x = page.media_box[0] + line.x;
    const double y = page.media_box[1] + line.y;
    for (const FormPiece& piece : line.pieces) {
      x = piece.at > 0 ? page.media_box[0] + piece.at : x + piece.gap;
      // Runs for unwanted pieces too, because this call is what enters their glyphs into the font.
      const std::string drawn = doc.text(x, y, kSize, piece.text);
      // With `labels` the inner comparison is false, which equals `value` on label pieces only;
      // with `values` it is true and picks the others.
      const bool wanted =
          page.drawn == FormPieces::all || (page.drawn == FormPieces::values) == piece.value;
      if (wanted) spec.content += drawn;
      // Advances past left-out pieces as well, which keeps the following ones in place.
      for (char32_t c : text::to_u32(piece.text)) x += doc.font().advance_em(c) * kSize;
    }
  }
  doc.add_page(page.landscape ? landscape_turned(std::move(spec)) : std::move(spec));
  doc.save(path);
  return path;
}

}  // namespace

std::filesystem::path employer_form_pdf(const std::filesystem::path& path, const FormPage& page) {
  return form_pdf(path, page, employer_lines());
}

std::filesystem::path tax_office_form_pdf(const std::filesystem::path& path, const FormPage& page) {
  return form_pdf(path, page, tax_office_lines());
}

std::filesystem::path typed_form_pdf(const std::filesystem::path& path, const FormPage& page) {
  return form_pdf(path, page, typed_lines());
}

std::filesystem::path colon_form_pdf(const std::filesystem::path& path, const FormPage& page) {
  return form_pdf(path, page, colon_lines());
}

FormRead read_form(const std::filesystem::path& pdf) {
  const pdf::TextPage page = pdf::Document::open(pdf).load_page(0).text_page();
  const VisualRows rows = visual_rows(page, {.glyph_geometry = true});
  FormRead out{field_tokens(rows), rows.frame, {}};
  // Reads the tokens and frame already stored in `out`, so it has to follow the initialisation
  // above.
  out.records = associate_identifiers(out.tokens, options_with_all(true), {}, out.frame);
  return out;
}

std::filesystem::path signer_block_pdf(const std::filesystem::path& path,
                                       std::string_view left_name) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.content = doc.text(100, 700, 12, "Ο Εντολέας") + doc.text(400, 700, 12, "Ο Ανάδοχος") +
                 doc.text(100, 650, 12, std::string(left_name)) +
                 doc.text(400, 650, 12, "Αικ/νη Σταθάκη");
  doc.add_page(page);
  doc.save(path);
  return path;
}

}  // namespace quorvel::fixtures
