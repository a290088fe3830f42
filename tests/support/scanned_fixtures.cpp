/*
 * Draws Greek forms into a PDF while recording where each value and label lands in render pixels,
 * then turns those pages into imitation scans and moves the recorded boxes along with the image.
 * scanned_corpus_pdf makes the native corpus; scanned_copy_pdf and scanned_turned_pdf take it,
 * re-render its file and pass the pages through skew, optional blur and noise. Image and boxes are
 * skewed separately, so both must use the angle from skew_of and the same centre. Flaws depend on
 * the page number alone, which makes the results repeatable.
 */
#include "support/scanned_fixtures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string_view>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"

#include "base/text.h"
#include "ocr/page_turn.h"
#include "records/ocr_records.h"
#include "support/pdf_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel::fixtures {

namespace {

// Also the height from which add_page flips y, so the media box there must use the same value.
constexpr double kPageHeight = 842;
constexpr double kSize = 11;
constexpr double kLeft = 60;
// The longest form has 12 rows, so from a first baseline at 780 its last one stands at 780 - 11 *
// 28 = 472, well inside the page.
constexpr double kLineStep = 28;

// A row "label value" of one page; a row without a value is prose.
struct Row {
  // Views, not copies: the rows below point at string literals, which live as long as the program.
  std::string_view label;
  std::string_view value;
  // Read only for a row with a value, so the default means nothing on prose rows.
  FindingType type = FindingType::NAME;
  // The marked text starts at the label (a residence is marked with it).
  bool with_label = false;
};

// «Υπεύθυνη Δήλωση» as the form is laid out: the addressee, the declarant's
// particulars one per row, the declaration and its date.
const std::vector<Row>& declaration_rows() {
  static const std::vector<Row> rows = {
      {"ΥΠΕΥΘΥΝΗ ΔΗΛΩΣΗ", {}},
      {"ΠΡΟΣ: Δήμο Αθηναίων", {}},
      {"Όνομα:", "Γεώργιος", FindingType::NAME},
      {"Επώνυμο:", "Παπαδόπουλος", FindingType::NAME},
      {"Ημερομηνία γέννησης:", "12/03/1980", FindingType::BIRTH_DATE},
      {"Αριθμός Δελτίου Ταυτότητας:", "ΑΒ123456", FindingType::ADT},
      {"ΑΦΜ:", "094014201", FindingType::AFM},
      {"Τηλ:", "2101234567", FindingType::PHONE},
      {"Email:", "gpapad@example.gr", FindingType::EMAIL},
      {"IBAN:", "GR16 0110 1250 0000 0001 2300 695", FindingType::IBAN},
      {"Με ατομική μου ευθύνη δηλώνω ότι τα στοιχεία είναι αληθή.", {}},
      {"Ημερομηνία:", "05/06/2024", FindingType::DATE},
  };
  return rows;
}

// An employer's certificate: the company, its tax number, the employee and
// the employee's residence, contact, start date and salary account.
const std::vector<Row>& certificate_rows() {
  static const std::vector<Row> rows = {
      {"ΒΕΒΑΙΩΣΗ ΕΡΓΟΔΟΤΗ", {}},
      {"Η εταιρεία", "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", FindingType::COMPANY_NAME},
      {"ΑΦΜ Εργοδότη:", "098765430", FindingType::AFM},
      {"Ονοματεπώνυμο:", "Νικόλαος Γεωργίου", FindingType::NAME},
      {"κατοίκου", "Πειραιά", FindingType::ADDRESS, true},
      {"Τηλέφωνο:", "6912345678", FindingType::PHONE},
      {"Ημερομηνία πρόσληψης:", "01/02/2019", FindingType::DATE},
      {"IBAN:", "GR20 0172 0100 0001 2345 6789 012", FindingType::IBAN},
  };
  return rows;
}

// A lawyer's filing: the case number, the lawyer's bar registry number and
// the party's identifiers, street address, postcode and company.
const std::vector<Row>& filing_rows() {
  static const std::vector<Row> rows = {
      {"ΔΙΚΟΓΡΑΦΟ ΑΓΩΓΗΣ", {}},
      {"ΓΑΚ:", "4567/2023", FindingType::GAK_EAK},
      {"Πληρεξούσιος δικηγόρος ΑΜ/ΔΣΑ:", "12345", FindingType::REGISTRY_NUMBER},
      {"ΑΜΚΑ:", "12038012345", FindingType::AMKA},
      {"Αριθμός Διαβατηρίου:", "ΑΚ1234567", FindingType::PASSPORT},
      {"Κατοικία:", "Οδός Πανεπιστημίου 10", FindingType::ADDRESS},
      {"Ταχυδρομικός Κώδικας: Τ.Κ.", "10564", FindingType::POSTAL_CODE},
      {"Εναγόμενη εταιρεία", "ΒΗΤΑ ΣΥΜΒΟΥΛΟΙ Ε.Π.Ε.", FindingType::COMPANY_NAME},
  };
  return rows;
}

// Width in points at kSize, as the plain sum of the advances of the code points, without kerning.
// It places the values and sizes their boxes, so it must agree with how FixtureDoc::text advances.
double text_width(const DejaVuFont& font, std::string_view utf8) {
  double em = 0;
  for (char32_t c : text::to_u32(utf8)) em += font.advance_em(c);
  return em * kSize;
}

// Draws one row per baseline and records its boxes in the same pass, so that text and box come
// from the same numbers. Boxes go from points with y up to pixels with y down: y is taken from
// kPageHeight, then scaled by px.
void add_page(FixtureDoc& doc, const std::vector<Row>& rows, int page_number,
              ScannedCorpus& corpus) {
  const double px = DEFAULT_DPI / 72.0;
  std::string content;
  double y = 780;
  for (const Row& row : rows) {
    content += doc.text(kLeft, y, kSize, row.label);
    if (!row.value.empty()) {
      // The value follows its label after one space's advance, as if the row had been drawn as a
      // single run.
      const double value_x =
          kLeft + text_width(doc.font(), row.label) + text_width(doc.font(), " ");
      content += doc.text(value_x, y, kSize, row.value);
      const double x0 = row.with_label ? kLeft : value_x;
      const double x1 = value_x + text_width(doc.font(), row.value);
      // The taller edge has the smaller pixel y: with an ascent of 0.9 em, a baseline at 780 would
      // give 842 - (780 + 9.9) = 52.1 points from the top. The descent is added too, so it has to
      // be negative below the baseline.
      const double top = kPageHeight - (y + doc.font().ascent_em() * kSize);
      const double bottom = kPageHeight - (y + doc.font().descent_em() * kSize);
      std::string marked(row.value);
      // A value marked with its label gets one joint text and box, such as «κατοίκου Πειραιά»
      // starting at kLeft, and no entry among the labels. Otherwise the label is boxed on its own,
      // ending before the space.
      if (row.with_label) {
        marked = std::string(row.label) + " " + marked;
      } else {
        const double label_x1 = kLeft + text_width(doc.font(), row.label);
        corpus.labels.push_back({std::string(row.label),
                                 page_number,
                                 {kLeft * px, top * px, label_x1 * px, bottom * px}});
      }
      corpus.values.push_back(
          {row.type, marked, page_number, {x0 * px, top * px, x1 * px, bottom * px}});
    }
    y -= kLineStep;
  }
  PageSpec page;
  page.media_box = {0, 0, 595, kPageHeight};
  page.content = content;
  doc.add_page(page);
}

// A page's skew in degrees: its own angle within 0.8 of upright.
double skew_of(int page) { return (static_cast<double>((page * 7 + 3) % 17) - 8) / 10; }

// The point turned by `degrees` about the centre (cx, cy), y downwards.
std::pair<double, double> turned(double x, double y, double cx, double cy, double degrees) {
  // With y downwards a positive angle turns clockwise as seen: a point straight to the right of
  // the centre moves down.
  const double a = degrees * std::numbers::pi / 180;
  const double dx = x - cx;
  const double dy = y - cy;
  return {cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)};
}

// Returns the upright box around the four turned corners, so it grows a little with the angle. A
// box of 200 x 20 turned by 0.8 degrees becomes about 200.3 x 22.8.
std::array<double, 4> turned_box(const std::array<double, 4>& b, double cx, double cy,
                                 double degrees) {
  // Reversed extremes, so that the first corner replaces all four.
  std::array<double, 4> out{1e18, 1e18, -1e18, -1e18};
  for (const auto& [x, y] : {std::pair{b[0], b[1]}, std::pair{b[2], b[1]}, std::pair{b[0], b[3]},
                             std::pair{b[2], b[3]}}) {
    const auto [tx, ty] = turned(x, y, cx, cy, degrees);
    out = {std::min(out[0], tx), std::min(out[1], ty), std::max(out[2], tx), std::max(out[3], ty)};
  }
  return out;
}

// The grey image turned by `degrees` about its centre, bilinear, white
// outside.
Image skewed(const Image& grey, double degrees) {
  Image out(grey.width(), grey.height(), Image::Format::Grey, 255);
  const double cx = grey.width() / 2.0;
  const double cy = grey.height() / 2.0;
  // The angle is negated because the loop goes backwards: for each target pixel it finds the
  // source point that lands there. Going forwards from the source would leave holes between the
  // rounded targets.
  const double a = -degrees * std::numbers::pi / 180;
  const double cos_a = std::cos(a);
  const double sin_a = std::sin(a);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      // turned(x, y, cx, cy, -degrees), its angle's cosine and sine taken once.
      const double dx = x - cx;
      const double dy = y - cy;
      const double sx = cx + dx * cos_a - dy * sin_a;
      const double sy = cy + dx * sin_a + dy * cos_a;
      // floor rather than a bare cast, which would round -0.3 to 0 and let points just outside
      // pass as inside.
      const int x0 = static_cast<int>(std::floor(sx));
      const int y0 = static_cast<int>(std::floor(sy));
      // All four neighbours must exist, or the pixel stays white. Even at 0 degrees the last
      // column and the last row have no further neighbour and so come out white.
      if (x0 < 0 || y0 < 0 || x0 + 1 >= grey.width() || y0 + 1 >= grey.height()) continue;
      const double fx = sx - x0;
      const double fy = sy - y0;
      // The four weights sum to 1, so the result stays within 0 to 255 and needs no clamp. With fx
      // 0.25 and fy 0, it is three quarters of the left sample and one quarter of the right.
      const double v = grey.at(x0, y0) * (1 - fx) * (1 - fy) + grey.at(x0 + 1, y0) * fx * (1 - fy) +
                       grey.at(x0, y0 + 1) * (1 - fx) * fy + grey.at(x0 + 1, y0 + 1) * fx * fy;
      out.at(x, y) = static_cast<std::uint8_t>(std::lround(v));
    }
  }
  return out;
}

// Gaussian grey noise (Box-Muller over a fixed generator) and dark specks.
void add_noise(Image& grey, unsigned seed, double sigma) {
  std::mt19937 random(seed);
  // The added 0.5 keeps the value strictly between 0 and 1, since the logarithm of 0 below would
  // be infinite.
  const auto uniform = [&] { return (static_cast<double>(random()) + 0.5) / 4294967296.0; };
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) {
      // Two uniform draws give one normally distributed value of mean 0 and deviation 1, which
      // sigma then scales to grey levels.
      const double n =
          std::sqrt(-2 * std::log(uniform())) * std::cos(2 * std::numbers::pi * uniform());
      const double v = grey.at(x, y) + sigma * n;
      grey.at(x, y) = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
  }
  // Specks come after the noise, so they keep their exact grey of 40. Their count is fixed
  // whatever the image size.
  for (int i = 0; i < 300; ++i) {
    // The remainder by width - 1 leaves room for the one extra pixel a speck may take to the
    // right, and likewise below. The image therefore has to be at least 2 pixels wide and high.
    const int x = static_cast<int>(random() % static_cast<unsigned>(grey.width() - 1));
    const int y = static_cast<int>(random() % static_cast<unsigned>(grey.height() - 1));
    grey.fill_rect(x, y, x + static_cast<int>(random() % 2), y + static_cast<int>(random() % 2),
                   Rgb{40, 40, 40});
  }
}

// The grey image under a 3 x 3 binomial kernel (1-2-1 in each direction),
// the edge samples repeated.
Image blurred(const Image& grey) {
  const int w = grey.width();
  const int h = grey.height();
  // One direction of the kernel. It reads the input and writes to a copy, because blurring in
  // place would feed already blurred samples into the next ones.
  const auto pass = [](const Image& in, int dx, int dy) {
    Image out = in;
    for (int y = 0; y < in.height(); ++y) {
      for (int x = 0; x < in.width(); ++x) {
        const int x0 = std::max(0, x - dx);
        const int y0 = std::max(0, y - dy);
        const int x1 = std::min(in.width() - 1, x + dx);
        const int y1 = std::min(in.height() - 1, y + dy);
        const int sum = in.at(x0, y0) + 2 * in.at(x, y) + in.at(x1, y1);
        // Adding 2 rounds to the nearest level: samples 10, 20 and 31 sum to 81 and give 20, and
        // three samples of 255 give 1022 / 4 = 255, so nothing overflows.
        out.at(x, y) = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
    return out;
  };
  if (w < 2 || h < 2) return grey;
  return pass(pass(grey, 1, 0), 0, 1);
}

// Page 0 gets -0.5 degrees and seed 1000, page 1 gets 0.2 and 1001, page 2 gets -0.8 and 1002.
// Sigma keeps its default.
ScanFlaws page_flaws(int page) {
  return {skew_of(page), false, 1000u + static_cast<unsigned>(page)};
}

// The render as the scanner reads it before the image is coded: grey,
// skewed, blurred when asked, with its noise.
Image scanner_grey(const Image& render, const ScanFlaws& flaws) {
  // The order matters: noise goes on last, since the interpolation of the skew and the blur would
  // both smooth its grain away.
  Image grey = skewed(render.to_grey(), flaws.skew_degrees);
  if (flaws.blur) grey = blurred(grey);
  add_noise(grey, flaws.noise_seed, flaws.noise_sigma);
  return grey;
}

Image scanner_grey(const Image& render, int page) { return scanner_grey(render, page_flaws(page)); }

}  // namespace

// The size is kept beside the bytes because the image dictionary must state it and the boxes are
// turned about its centre.
ScannerImage scanner_image(const Image& render, const ScanFlaws& flaws) {
  const Image grey = scanner_grey(render, flaws);
  return {encode_jpeg(grey, 70), grey.width(), grey.height()};
}

Image scanner_samples(const Image& render, const ScanFlaws& flaws) {
  return scanner_grey(render, flaws);
}

ScannerImage scanner_image(const Image& render, int page) {
  return scanner_image(render, page_flaws(page));
}

// The JPEG bytes go in as they are, under DCTDecode. DeviceGray matches their single channel, so a
// colour JPEG does not fit here.
int add_scanner_image(FixtureDoc& doc, const ScannerImage& image) {
  return doc.raw().add_stream("/Type /XObject /Subtype /Image /Width " +
                                  std::to_string(image.width) + " /Height " +
                                  std::to_string(image.height) +
                                  " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
                              image.jpeg);
}

ScannedCorpus scanned_copy_pdf(const ScannedCorpus& native, const std::filesystem::path& path) {
  const auto source = pdf::Document::open(native.pdf);
  FixtureDoc doc;
  ScannedCorpus out{path, {}, {}};
  for (int p = 0; p < source.page_count(); ++p) {
    const ScannerImage scan = scanner_image(render_page_to_image(source.load_page(p)), p);
    const double degrees = skew_of(p);
    const int image = add_scanner_image(doc, scan);
    PageSpec page;
    // An image fills the unit square, so the matrix stretches it over the whole page of 595 x 842
    // points.
    page.content = "q 595 0 0 842 0 0 cm /Im0 Do Q\n";
    page.media_box = {0, 0, 595, kPageHeight};
    page.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
    if (p == 0) {
      // Box origin and image move by the same 100 points, so the picture sits on the page as
      // before and the pixel boxes need no shift.
      page.media_box = {100, 100, 695, 100 + kPageHeight};
      page.content = "q 595 0 0 842 100 100 cm /Im0 Do Q\n";
    } else if (p == 1) {
      // Has to follow the filling of content, box and resources, as it makes the turned page out
      // of the finished one.
      page = landscape_turned(page);
    }
    doc.add_page(page);
    const double cx = scan.width / 2.0;
    const double cy = scan.height / 2.0;
    // Copied by value, so the native corpus stays as it was and can be scanned again.
    for (MarkedValue v : native.values) {
      if (v.page != p) continue;
      v.pixel_box = turned_box(v.pixel_box, cx, cy, degrees);
      out.values.push_back(v);
    }
    for (DrawnLabel l : native.labels) {
      if (l.page != p) continue;
      l.pixel_box = turned_box(l.pixel_box, cx, cy, degrees);
      out.labels.push_back(l);
    }
  }
  doc.save(path);
  return out;
}

ScannedCorpus scanned_corpus_pdf(const std::filesystem::path& path, int pages) {
  FixtureDoc doc;
  ScannedCorpus corpus{path, {}, {}};
  for (int p = 0; p < pages; ++p) {
    const std::vector<Row>* const kinds[] = {&declaration_rows(), &certificate_rows(),
                                             &filing_rows()};
    add_page(doc, *kinds[p % 3], p, corpus);
  }
  doc.save(path);
  return corpus;
}

ScannedCorpus scanned_turned_pdf(const ScannedCorpus& native, int page, int quarters,
                                 const std::filesystem::path& path) {
  const auto source = pdf::Document::open(native.pdf);
  // Skewed and given noise upright, then turned, so for the same page the samples match those
  // scanned_copy_pdf makes before its JPEG coding, only turned.
  const Image stored =
      turned_clockwise(scanner_grey(render_page_to_image(source.load_page(page)), page), quarters);
  std::string samples;
  // Takes exactly width() bytes from each row, since the stream has no filter and must hold width
  // x height samples without gaps.
  for (int y = 0; y < stored.height(); ++y) {
    samples.append(reinterpret_cast<const char*>(stored.row(y)),
                   static_cast<std::size_t>(stored.width()));
  }
  FixtureDoc doc;
  const int image = doc.raw().add_stream(
      "/Type /XObject /Subtype /Image /Width " + std::to_string(stored.width()) + " /Height " +
          std::to_string(stored.height()) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
      samples);
  // The page is the image's size at DEFAULT_DPI, so its render is the image
  // at one sample a pixel.
  const double w = stored.width() * 72.0 / DEFAULT_DPI;
  const double h = stored.height() * 72.0 / DEFAULT_DPI;
  PageSpec spec;
  spec.media_box = {0, 0, w, h};
  spec.content = "q " + std::to_string(w) + " 0 0 " + std::to_string(h) + " 0 0 cm /Im0 Do Q\n";
  spec.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
  doc.add_page(spec);
  doc.save(path);

  const RenderTurn turn(quarters, stored.width(), stored.height());
  const double cx = turn.upright_width() / 2.0;
  const double cy = turn.upright_height() / 2.0;
  const auto on_render = [&](const std::array<double, 4>& box) {
    // Follows the image's own order: first the skew about the centre of the upright image, then
    // the quarter turns. Swapping them would use the wrong centre whenever width and height
    // differ.
    const std::array<double, 4> skewed_box = turned_box(box, cx, cy, skew_of(page));
    const Box b = turn.to_render(Box{skewed_box[0], skewed_box[1], skewed_box[2], skewed_box[3]});
    return std::array<double, 4>{b.x0, b.y0, b.x1, b.y1};
  };
  ScannedCorpus out{path, {}, {}};
  for (MarkedValue v : native.values) {
    if (v.page != page) continue;
    // The new document has a single page, so the entries kept are renumbered to 0.
    v.page = 0;
    v.pixel_box = on_render(v.pixel_box);
    out.values.push_back(v);
  }
  for (DrawnLabel l : native.labels) {
    if (l.page != page) continue;
    l.page = 0;
    l.pixel_box = on_render(l.pixel_box);
    out.labels.push_back(l);
  }
  return out;
}

}  // namespace quorvel::fixtures
