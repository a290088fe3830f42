/*
 * Builds one-page documents with known values, exports each with every value confirmed, and makes
 * altered copies in which one painted value can be read again. The export is made once per
 * document and page kind and kept, and later calls work from its source, copy and paint outcomes.
 * To put a value back, both files are rendered at one resolution, source pixels are carried into
 * the copy's image at the painted boxes, and the pages are written out as images. Values are tied
 * to paint outcomes by their text, not by index.
 */
#include "support/restored_value_fixtures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "export/confirmed_export.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "support/road_fixtures.h"

namespace quorvel::fixtures {

namespace {

using FT = FindingType;

// Adds value `type`/`text` to the document's list and returns its piece.
Piece value_piece(CorpusDocument& d, FT type, std::string text) {
  // Read before the push, so it is the position the new value takes and the number its piece
  // carries.
  const int index = static_cast<int>(d.values.size());
  d.values.push_back({type, text, 0});
  return {std::move(text), index};
}

CorpusDocument certificate() {
  CorpusDocument d{CorpusKind::earnings_certificate, std::vector<RoadPage>(1), {}};
  RoadPage& page = d.pages[0];
  const Piece company = value_piece(d, FT::COMPANY_NAME, "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε.");
  const Piece afm = value_piece(d, FT::AFM, "479532899");
  const Piece name = value_piece(d, FT::NAME, "Ευάγγελος Τσακίρης");
  const Piece phone = value_piece(d, FT::PHONE, "6934567812");
  const Piece amka = value_piece(d, FT::AMKA, "01018512345");
  page.lines = {
      {72, 780, 14, {{"ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΜΙΣΘΩΤΩΝ"}}},
      {72, 750, 11, {{"Εργοδότης: "}, company}},
      // A table ruled between its rows and columns, the label in one cell
      // and its value in the next.
      {72, 705, 11, {{"Α.Φ.Μ."}}},
      {166, 705, 11, {afm}},
      {72, 683, 11, {{"Ονοματεπώνυμο"}}},
      {166, 683, 11, {name}},
      {72, 640, 11, {{"Τηλέφωνο: "}, phone}},
      {72, 610, 11, {{"Α.Μ.Κ.Α."}}},
      // A cell with no padding: its rules run along the digits' left side
      // and their tops.
      {200, 610, 11, {amka}},
  };
  // Three lines each way make a grid of two rows and two columns: labels at x 72 fall between 66
  // and 160, values at x 166 between 160 and 330.
  for (const double y : {720.0, 698.0, 676.0}) page.rules.push_back({66, y, 330, y});
  for (const double x : {66.0, 160.0, 330.0}) page.rules.push_back({x, 676, x, 720});
  // The digits start at x 200 on baseline 610, so this rule stands 0.1 point to their left and the
  // next one runs 8.3 points above the baseline.
  page.rules.push_back({199.9, 605, 199.9, 622});
  page.rules.push_back({195, 618.3, 290, 618.3});
  return d;
}

CorpusDocument lease_and_movements() {
  CorpusDocument d{CorpusKind::lease, std::vector<RoadPage>(1), {}};
  RoadPage& page = d.pages[0];
  const Piece landlord = value_piece(d, FT::NAME, "Κωνσταντίνος Αλεξίου");
  const Piece tenant = value_piece(d, FT::NAME, "Ιωάννης Ραφαηλίδης");
  const Piece party = value_piece(d, FT::NAME, "Δημήτριος Χατζής");
  const Piece amount = value_piece(d, FT::MONEY_AMOUNT, "1.245,60");
  const Piece second = value_piece(d, FT::MONEY_AMOUNT, "86,40");
  const Piece holder = value_piece(d, FT::NAME, "Σταύρος");
  page.lines = {
      {72, 780, 14, {{"ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ"}}},
      {72, 750, 11, {{"Τα συμβαλλόμενα μέρη υπογράφουν το παρόν σε δύο αντίτυπα."}}},
      {100, 720, 11, {{"Ο ΕΚΜΙΣΘΩΤΗΣ"}}},
      {350, 720, 11, {{"Ο ΜΙΣΘΩΤΗΣ"}}},
      {100, 700, 11, {landlord}},
      {350, 700, 11, {tenant}},
      {72, 650, 12, {{"ΚΙΝΗΣΕΙΣ ΛΟΓΑΡΙΑΣΜΟΥ"}}},
      {330, 650, 11, {{"Όνομα δικαιούχου: "}, holder}},
      {72, 630, 11, {{"Ημερομηνία"}}},
      {170, 630, 11, {{"Περιγραφή"}}},
      {430, 630, 11, {{"Ποσό (€)"}}},
      {72, 610, 11, {{"02/05/2024"}}},
      {170, 610, 11, {{"Μεταφορά προς "}, party}},
      {430, 610, 11, {amount}},
      {72, 590, 11, {{"07/05/2024"}}},
      {170, 590, 11, {{"Πληρωμή λογαριασμού ρεύματος"}}},
      {430, 590, 11, {second}},
  };
  return d;
}

// A turned page is still written as native, since its turn comes from the rotate value set in
// restored_document.
CorpusVariant variant_of(RestoredPage page) {
  switch (page) {
    case RestoredPage::scanned:
      return CorpusVariant::scanned;
    case RestoredPage::sandwich:
      return CorpusVariant::sandwich;
    case RestoredPage::text_layer:
    case RestoredPage::turned:
      break;
  }
  return CorpusVariant::native;
}

// The pixel range [lo, hi] of a painted box edge pair, one pixel wider on
// each side, inside [0, size).
std::pair<int, int> span_of(double lo, double hi, int size) {
  // With size 1000, edges 10.2 and 20.7 give 9 and 22: rounded outwards first, then widened by one
  // pixel and cut to the image.
  const int a = std::max(0, static_cast<int>(std::floor(lo)) - 1);
  const int b = std::min(size - 1, static_cast<int>(std::ceil(hi)) + 1);
  return {a, b};
}

}  // namespace

std::string_view to_string(RestoredPage page) {
  switch (page) {
    case RestoredPage::text_layer:
      return "text_layer";
    case RestoredPage::turned:
      return "turned";
    case RestoredPage::scanned:
      return "scanned";
    case RestoredPage::sandwich:
      return "sandwich";
  }
  return "";
}

CorpusDocument restored_document(RestoredDocument document, RestoredPage page) {
  CorpusDocument d =
      document == RestoredDocument::certificate ? certificate() : lease_and_movements();
  if (page == RestoredPage::turned) d.pages[0].rotate = 90;
  return d;
}

std::vector<Finding> RestoredExport::painted() const {
  std::vector<Finding> out;
  for (const PaintOutcome& o : summary.outcomes) {
    if (o.status == PaintStatus::painted) out.push_back(o.finding);
  }
  return out;
}

const RestoredExport& restored_export(RestoredDocument document, RestoredPage page) {
  static std::mutex mutex;
  static std::map<std::pair<RestoredDocument, RestoredPage>, std::unique_ptr<RestoredExport>>
      exports;
  // Held until the export is finished, so a second caller for the same pair waits and then gets
  // the stored one instead of building it again.
  const std::lock_guard lock(mutex);
  // The slot stays empty until the export has succeeded; if a step throws, the next call starts
  // afresh. Entries are never erased, so the returned reference stays valid while the static map
  // lives.
  std::unique_ptr<RestoredExport>& slot = exports[{document, page}];
  if (slot) return *slot;
  auto made = std::make_unique<RestoredExport>();
  made->document_kind = document;
  made->page = page;
  made->document = restored_document(document, page);
  made->source = made->dir / "document.pdf";
  made->copy = made->dir / "document_vezizeed.pdf";
  // The source must be on disk before the export below opens it by path.
  write_file(made->source, corpus_pdf(made->document, variant_of(page)));
  // Each value confirmed as the analysis hands it on: with the box of its
  // glyphs on the page as shown.
  std::vector<Finding> confirmed;
  for (const CorpusValue& v : made->document.values) {
    confirmed.push_back(located_value(made->document, v, v.text));
  }
  made->summary = confirmed_export::vezize_confirmed_findings(made->source, made->copy, confirmed,
                                                              main_window_options());
  slot = std::move(made);
  return *slot;
}

std::vector<BBox> painted_value_boxes(const RestoredExport& exported, int value) {
  // An index outside the document's values throws std::out_of_range here.
  const CorpusValue& wanted = exported.document.values.at(static_cast<std::size_t>(value));
  std::vector<BBox> boxes;
  for (const PaintOutcome& o : exported.summary.outcomes) {
    if (o.status != PaintStatus::painted || o.finding.text != wanted.text) continue;
    const double to_points = 72.0 / o.paint_dpi;
    for (const Box& b : o.painted_boxes) {
      // Box edges are pixel indices with the last one included, hence the + 1: at 300 dpi, pixels
      // 300 to 599 span 72 to 144 points.
      boxes.push_back({b.x0 * to_points, b.y0 * to_points, (b.x1 + 1) * to_points,
                       (b.y1 + 1) * to_points});
    }
  }
  return boxes;
}

std::filesystem::path restore_value(const RestoredExport& exported, int value, int ink,
                                    const std::string& name) {
  return put_back_value(exported, value, PutBack::pixels, ink, name);
}

std::filesystem::path put_back_value(const RestoredExport& exported, int value, PutBack how,
                                     int level, const std::string& name) {
  const CorpusValue& wanted = exported.document.values.at(static_cast<std::size_t>(value));
  const pdf::Document source = pdf::Document::open(exported.source);
  const pdf::Document copy = pdf::Document::open(exported.copy);
  const pdf::Page copy_page = copy.load_page(wanted.page);
  const Image source_image = source.load_page(wanted.page).render(DEFAULT_DPI);
  Image patched = copy_page.render(DEFAULT_DPI);
  // One pair of pixel coordinates addresses both images from here on, so their sizes must be
  // equal.
  if (source_image.width() != patched.width() || source_image.height() != patched.height()) {
    throw std::runtime_error("source and copy renders differ in size");
  }
  // Writes outside the image are dropped and values are cut to 0..255, so the cases below need not
  // check the bounds of what they write.
  const auto set = [&](int x, int y, int c, int v) {
    if (x < 0 || y < 0 || x >= patched.width() || y >= patched.height()) return;
    patched.at(x, y, c) = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
  };
  // Whether column x holds ink of the source on rows [top, bottom].
  const auto inked = [&](int x, int top, int bottom) {
    // Looks at the source, not the copy, so paint over neighbouring values is not taken for ink;
    // one dark pixel in the column is enough.
    for (int y = top; y <= bottom; ++y) {
      if (luma(source_image.rgb(x, y)) < 160) return true;
    }
    return false;
  };
  bool pasted = false;
  for (const PaintOutcome& o : exported.summary.outcomes) {
    if (o.status != PaintStatus::painted || o.finding.text != wanted.text) continue;
    // Boxes are in pixels at the paint's dpi, which may differ from the dpi of the renders here.
    const double scale = static_cast<double>(DEFAULT_DPI) / o.paint_dpi;
    for (const Box& b : o.painted_boxes) {
      const auto [left, right] = span_of(b.x0 * scale, b.x1 * scale, patched.width());
      const auto [top, bottom] = span_of(b.y0 * scale, b.y1 * scale, patched.height());
      // The paint's own edges, for the frame kept.
      const int x0 = static_cast<int>(std::lround(b.x0 * scale));
      // These edges are rounded without the extra pixel of span_of, so at scale 1 a box starting
      // at 50 has its frame at 50 while the pasted range starts at 49.
      const int x1 = static_cast<int>(std::lround(b.x1 * scale));
      const int y0 = static_cast<int>(std::lround(b.y0 * scale));
      const int y1 = static_cast<int>(std::lround(b.y1 * scale));
      // Glued: the value moved left until one pixel parts it from the ink
      // before it on its rows (its label).
      int shift_left = 0;
      if (how == PutBack::glued) {
        // The search starts just outside the range, so the value's own ink inside it is not found.
        int x = left - 1;
        while (x > 0 && !inked(x, top, bottom)) --x;
        // With left 100 and ink in column 90 the shift is 8: column 100 lands on 92 and 91 stays
        // blank. Ink in column 99 gives -1, a move one pixel right. If the search reaches column
        // 0, the value stays where it is.
        shift_left = x > 0 ? left - x - 2 : 0;
        // The whole range is whitened before any pixel is pasted, because the glued case keeps the
        // darker of two values and the black paint would otherwise win.
        for (int y = top; y <= bottom; ++y) {
          for (int xx = left; xx <= right; ++xx) {
            for (int c = 0; c < 3; ++c) set(xx, y, c, 255);
          }
        }
      }
      // The full height of the range: rows 40 to 60 give 21, so row 40 lands on 61, the first row
      // below.
      const int shift_down = how == PutBack::line_lower ? bottom - top + 1 : 0;
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
          // For columns 100 to 180 the last one pasted is 140.
          if (how == PutBack::half && x > left + (right - left) / 2) continue;
          for (int c = 0; c < 3; ++c) {
            const int s = source_image.at(x, y, c);
            switch (how) {
              // At level 102, a source value of 0 becomes 102 and 55 becomes 255 - 200 * 153 / 255
              // = 135.
              case PutBack::pixels:
              case PutBack::half:
                // Black ink drawn at `level`, white kept white.
                set(x, y, c, level == 0 ? s : 255 - (255 - s) * (255 - level) / 255);
                break;
              case PutBack::frame: {
                const bool edge = ((x == x0 || x == x1) && y >= y0 && y <= y1) ||
                                  ((y == y0 || y == y1) && x >= x0 && x <= x1);
                set(x, y, c, edge ? 0 : s);
                break;
              }
              // The darker value wins: white paper turns to the grey level, while ink darker than
              // that level keeps its own value.
              case PutBack::grey_fill:
                set(x, y, c, std::min(s, level));
                break;
              case PutBack::line_lower: {
                // The source's ink laid over what the copy shows there.
                const int below = std::min(y + shift_down, patched.height() - 1);
                set(x, below, c, std::min<int>(s, patched.at(x, below, c)));
                break;
              }
              case PutBack::glued: {
                const int to = std::max(0, x - shift_left);
                set(to, y, c, std::min<int>(s, patched.at(to, y, c)));
                break;
              }
            }
          }
        }
      }
      pasted = true;
    }
  }
  // Without this check an unpainted value would yield a copy with nothing put back, and a test
  // could not tell.
  if (!pasted) throw std::runtime_error("value was not painted: " + wanted.text);

  MemorySink sink;
  RasterPdfWriter writer(sink);
  // Pages other than the value's are rendered from the copy unchanged. Each keeps its size in
  // points, so positions on the page still match the copy's.
  for (int p = 0; p < copy.page_count(); ++p) {
    const pdf::Page page = copy.load_page(p);
    const Image image = p == wanted.page ? patched : page.render(DEFAULT_DPI);
    writer.add_page(encode_page_image(image), image.width(), image.height(), DEFAULT_DPI,
                    page.width(), page.height());
  }
  // Finishing comes before the sink's bytes are taken, so that they hold the complete file.
  writer.finish();
  const std::filesystem::path out = exported.dir / name;
  write_file(out, sink.bytes);
  return out;
}

}  // namespace quorvel::fixtures
