// Generated documents for end-to-end roads: lines of pieces, each piece a
// value a person would mark (a small index) or context, drawn so that a copy
// can leave out the pieces of one index; and the pixel checks of a written
// copy against them.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "export/vezizeor.h"
#include "records/detector.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

// The printed text that no one would mark: labels, headings, prose.
inline constexpr int kContext = 100;

// A piece of a printed line: one of the values a person would mark (a small
// index), or context.
struct Piece {
  std::string text;
  int value = kContext;
};

// A line's x that starts it where the previous line's first value begins.
inline constexpr double kUnderValue = -1;

// One printed line at (x, y) from the page box's bottom-left corner; its
// pieces follow one another on the baseline as one run of text would.
struct Line {
  double x = 72;
  double y = 0;
  double size = 11;
  std::vector<Piece> pieces;
};

struct RoadPage {
  std::array<double, 4> media_box{0, 0, 595, 842};
  std::optional<std::array<double, 4>> crop_box;
  int rotate = 0;
  // Drawn turned in a landscape box that /Rotate 90 shows upright.
  bool landscape = false;
  std::vector<Line> lines;
  // Straight rules (x0, y0, x1, y1 from the page box's bottom-left corner,
  // as lines are placed; 0.8 pt wide), drawn
  // whatever piece a copy leaves out.
  std::vector<std::array<double, 4>> rules;
};

// The content stream operators that stroke the page's rules.
std::string rules_content(const RoadPage& page);

// The categories a user ticks in the main window for a Greek document, money
// amounts and payment cards among them.
DetectionOptions main_window_options();

// A piece where road_pdf draws it: the start of its baseline in page space
// (before any landscape turn), and its size.
struct PlacedPiece {
  const Piece* piece = nullptr;
  double x = 0;
  double y = 0;
  double size = 0;
};

// The pieces of `page` in drawing order, where road_pdf draws them with
// `font`'s advances.
std::vector<PlacedPiece> placed_pieces(const RoadPage& page, const DejaVuFont& font);

// The page's boxes and rotation as road_pdf writes them, without content
// and before any landscape turn.
PageSpec road_page_frame(const RoadPage& page);

// The document's bytes in DejaVu Sans; the pieces of index `omit` are left
// undrawn (their glyphs still go into the font, so the two files differ in
// those glyphs' ink alone).
std::string road_pdf(const std::vector<RoadPage>& pages, int omit = -1);

// The bytes of a document drawn from road pages (any way of drawing them)
// with the pieces of index `omit` left out, -1 for none.
using RoadDrawing = std::function<std::string(int omit)>;

// The pages on which index `value` is printed.
std::set<int> pages_of(const std::vector<RoadPage>& pages, int value);

// No text at all can be read from the written copy.
void expect_no_text(const std::filesystem::path& output);

// Every glyph pixel of every value 0 .. `value_count` - 1 of `pages` (drawn
// as `pdf`) but those of `skipped` is dark in `output`, and a value leaves no
// ink on a page that does not print it. Copies without each value are
// written into `dir`.
void expect_values_dark(const std::vector<RoadPage>& pages, const std::filesystem::path& pdf,
                        const std::filesystem::path& output, int value_count,
                        const std::filesystem::path& dir, const std::set<int>& skipped = {});
// The same for a document that `draw` gives (`pdf` holds draw(-1)), the
// copies without each value drawn by it; a value of `readable` must instead
// keep some ink pixel light in `output` on each page that prints it.
void expect_values_dark(const std::vector<RoadPage>& pages, const RoadDrawing& draw,
                        const std::filesystem::path& pdf, const std::filesystem::path& output,
                        int value_count, const std::filesystem::path& dir,
                        const std::set<int>& skipped = {}, const std::set<int>& readable = {});

// Per value 0 .. `value_count` - 1 of `pages` (drawn by `draw`, `pdf` holding
// draw(-1)): how many of its ink pixels stay light (readable) in `output`,
// over every page that prints it. Copies without each value go into `dir`.
std::vector<std::size_t> light_value_ink(const std::vector<RoadPage>& pages,
                                         const RoadDrawing& draw, const std::filesystem::path& pdf,
                                         const std::filesystem::path& output, int value_count,
                                         const std::filesystem::path& dir);

// No painted box of `outcomes` covers the core of a context glyph of `pages`.
void expect_context_readable(const std::vector<RoadPage>& pages, const std::filesystem::path& pdf,
                             const std::vector<PaintOutcome>& outcomes,
                             const std::filesystem::path& dir);

}  // namespace quorvel::fixtures
