// Reading a page upright, driven by a scripted engine: which reads and
// detections run for which page, which read is kept, and how the evidence of
// the upright copy comes back into the render's pixels.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/analysis_control.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "support/ocr_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel {
namespace {

// A word row of the engine's table, on line (1, 1, 1).
TsvRow word_row(std::string text, int conf, int left, int top, int width, int height) {
  return TsvRow{5, 1, 1, 1, 1, 1, left, top, width, height, conf, std::move(text)};
}

// Upright strokes over (x0, y0)-(x1, y1), inclusive: two dark columns of
// pixels in every four, as glyphs leave ink in every cell of the measure
// without filling one.
void draw_strokes(Image& page, int x0, int y0, int x1, int y1) {
  for (int x = x0; x <= x1; ++x) {
    if (x % 4 >= 2) page.fill_rect(x, y0, x, y1, Rgb{0, 0, 0});
  }
}

// A landscape page, 400 x 200, with one line of ink at (40, 60)-(360, 100),
// above the middle, as the scanner kept it turned clockwise by `quarters`.
Image page_with_line(int quarters) {
  Image page(400, 200, Image::Format::Rgb, 255);
  draw_strokes(page, 40, 60, 359, 99);
  return fixtures::turned_clockwise(page, quarters);
}

// An engine that reads the line well only when it is given the page the way
// it was printed (wider than tall, ink on the line) and `readable`, else as
// fragments of which one reaches confidence `fragment_conf`, and the
// detection's answer as scripted. It counts its runs.
struct ScriptedEngine {
  explicit ScriptedEngine(std::optional<DetectedOrientation> answer, bool readable = true,
                          int fragment_conf = 71)
      : detected(answer), readable(readable), fragment_conf(fragment_conf) {}
  std::optional<DetectedOrientation> detected;
  bool readable = true;
  int fragment_conf = 71;
  int reads = 0;
  int detections = 0;
  std::vector<std::pair<int, int>> read_sizes;

  PageEngine engine() {
    return PageEngine{[this](const Image& image, std::string_view lang) {
                        EXPECT_EQ(lang, "ell+eng");
                        ++reads;
                        read_sizes.emplace_back(image.width(), image.height());
                        std::vector<TsvRow> rows;
                        if (readable && image.width() > image.height() &&
                            image.at(50, 70) == 0) {
                          rows.push_back(word_row("Γεώργιος", 93, 38, 58, 160, 44));
                          rows.push_back(word_row("Παπαδόπουλος", 90, 200, 58, 162, 44));
                        } else if (image.width() > 0) {
                          rows.push_back(word_row("~;", 12, 80, 40, 30, 300));
                          rows.push_back(word_row("I", fragment_conf, 90, 40, 6, 20));
                        }
                        return rows;
                      },
                      [this](const Image&) {
                        ++detections;
                        return detected;
                      }};
  }
};

TEST(UprightRead, ReadsAndDetectsOnlyWhatThePageNeeds) {
  struct Case {
    const char* name;
    int stored_turns;  // how the page was kept
    std::optional<DetectedOrientation> detected;
    int reads, detections;
    int kept_turns;
    bool readable = true;
    int fragment_conf = 71;
  };
  const Case cases[] = {
      {"upright page: one read", 0, DetectedOrientation{90, 12}, 1, 0, 0},
      {"sideways, detected", 1, DetectedOrientation{90, 12}, 2, 1, 1},
      {"upside down, detected", 2, DetectedOrientation{180, 11}, 2, 1, 2},
      {"other way, detected", 3, DetectedOrientation{270, 14}, 2, 1, 3},
      {"detection says upright", 1, DetectedOrientation{0, 12}, 1, 1, 0},
      // A wrong turn costs its read, and the first read stays.
      {"detection wrong", 1, DetectedOrientation{180, 12}, 2, 1, 0},
      // Unsure, or finding nothing (a line or two): its guess is read first,
      // then the other turns in order, until one reads well.
      {"detection unsure, right guess", 1, DetectedOrientation{90, 0.7}, 2, 1, 1},
      {"detection unsure, wrong guess", 1, DetectedOrientation{270, 0.5}, 3, 1, 1},
      {"detection unsure, says upright", 2, DetectedOrientation{0, 0.5}, 3, 1, 2},
      {"detection finds nothing", 3, std::nullopt, 4, 1, 3},
      {"no turn reads well: the first read stays", 1, std::nullopt, 4, 1, 0, false},
      // Nothing confident in the poor read: no text to turn.
      {"no confident character", 1, std::nullopt, 1, 1, 0, true, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedEngine scripted(c.detected, c.readable, c.fragment_conf);
    const Image render = page_with_line(c.stored_turns);
    const UprightRead read = read_upright(render, "ell+eng", std::nullopt, scripted.engine());
    EXPECT_EQ(scripted.reads, c.reads);
    EXPECT_EQ(scripted.detections, c.detections);
    EXPECT_EQ(read.turn.quarter_turns(), c.kept_turns);
    EXPECT_EQ(read.turned.has_value(), c.kept_turns != 0);
    if (c.kept_turns == c.stored_turns) {
      ASSERT_EQ(read.rows.size(), 2u);
      EXPECT_EQ(read.rows[0].text, "Γεώργιος");
      EXPECT_EQ(read.image(render).width(), 400);
    }
  }
}

TEST(UprightRead, KnownTurnReadsOnceWithoutDetection) {
  for (int turns = 0; turns < 4; ++turns) {
    SCOPED_TRACE(turns);
    ScriptedEngine scripted(DetectedOrientation{0, 15});
    const Image render = page_with_line(turns);
    const UprightRead read = read_upright(render, "ell+eng", turns, scripted.engine());
    EXPECT_EQ(scripted.reads, 1);
    EXPECT_EQ(scripted.detections, 0);
    EXPECT_EQ(scripted.read_sizes, (std::vector<std::pair<int, int>>{{400, 200}}));
    EXPECT_EQ(read.turn.quarter_turns(), turns);
    ASSERT_EQ(read.rows.size(), 2u);
  }
  ScriptedEngine scripted(std::nullopt);
  EXPECT_THROW(read_upright(page_with_line(0), "ell+eng", 4, scripted.engine()),
               std::invalid_argument);
  EXPECT_EQ(scripted.reads, 0);
}

TEST(UprightRead, BlankPageIsReadOnce) {
  ScriptedEngine scripted(DetectedOrientation{90, 12});
  const Image blank(400, 200, Image::Format::Rgb, 255);
  const UprightRead read = read_upright(blank, "ell+eng", std::nullopt, scripted.engine());
  EXPECT_EQ(scripted.reads, 1);
  EXPECT_EQ(scripted.detections, 0);
  EXPECT_TRUE(read.turn.is_identity());
}

TEST(UprightRead, CancelledAfterThePoorReadStopsBeforeDetection) {
  CancelEvent cancel;
  const analysis_control_detail::SlotBinding bound(&cancel);
  ScriptedEngine scripted(DetectedOrientation{90, 12});
  PageEngine engine = scripted.engine();
  const auto read = engine.read;
  engine.read = [&](const Image& image, std::string_view lang) {
    cancel.set();
    return read(image, lang);
  };
  EXPECT_THROW(read_upright(page_with_line(1), "ell+eng", std::nullopt, engine), AnalysisCancelled);
  EXPECT_EQ(scripted.detections, 0);
}

TEST(ReadMeasure, CountsConfidentCharactersAndTheInkUnderThem) {
  // Ink 320 x 40 pixels: 80 x 10 cells of 4 pixels.
  const Image page = page_with_line(0);
  struct Case {
    const char* name;
    std::vector<TsvRow> rows;
    std::size_t chars, covered;
  };
  const Case cases[] = {
      {"one word over all the ink", {word_row("ΑΦΜ", 95, 40, 60, 320, 40)}, 3, 800},
      {"a word over its left half", {word_row("ΑΦΜ:", 60, 40, 60, 160, 40)}, 4, 400},
      {"unsure words count nothing", {word_row("ΑΦΜ", 59, 40, 60, 320, 40)}, 0, 0},
      {"overlapping words count the ink once",
       {word_row("ab", 80, 40, 60, 200, 40), word_row("cd", 80, 120, 60, 240, 40)},
       4,
       800},
      {"white space is no character", {word_row("  ", 96, 40, 60, 320, 40)}, 0, 0},
      {"a word off the ink", {word_row("x", 90, 0, 0, 30, 30)}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadMeasure m = measure_read(page, c.rows);
    EXPECT_EQ(m.confident_chars, c.chars);
    EXPECT_EQ(m.ink_cells, 800u);
    EXPECT_EQ(m.covered_ink_cells, c.covered);
  }
}

TEST(ReadMeasure, SolidAreasAndRulesAreNoInk) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;  // a solid box, inclusive
    std::size_t ink;
  };
  const Case cases[] = {
      // 20 x 10 cells below the line's 80 x 10.
      {"a paint box", 300, 120, 379, 159, 800},
      // Its edges half over cells: those go with it.
      {"a paint box off the cells", 302, 122, 381, 161, 800},
      // Two cells across and 60 pixels long: no cell inside it, and no
      // rule; all of it counts.
      {"a short bar two cells thick", 300, 120, 359, 127, 830},
      // Longer than a rule's run across or down: a rule, no ink.
      {"a rule across", 300, 120, 379, 127, 800},
      {"a rule down", 300, 100, 301, 199, 800},
      // Over the line's last 5 x 10 cells: those and the line's next
      // column go with it.
      {"a box over the line's end", 340, 60, 379, 99, 740},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image page = page_with_line(0);
    page.fill_rect(c.x0, c.y0, c.x1, c.y1, Rgb{0, 0, 0});
    const std::vector<TsvRow> rows = {word_row("ΑΦΜ", 95, 40, 60, 320, 40)};
    const ReadMeasure m = measure_read(page, rows);
    EXPECT_EQ(m.ink_cells, c.ink);
    EXPECT_EQ(m.covered_ink_cells, std::min<std::size_t>(c.ink, 800));
  }
}

TEST(ReadMeasure, ScannerSpecksAreNoInk) {
  Image page(400, 200, Image::Format::Rgb, 255);
  fixtures::add_light_noise(page, 11);
  EXPECT_EQ(measure_read(page, {}).ink_cells, 0u);
  // A page of blots is all ink and, unread, a poor read.
  const Image blots = fixtures::noise_page(400, 200, 11);
  const ReadMeasure m = measure_read(blots, {});
  EXPECT_GT(m.ink_cells, 100u);
  EXPECT_TRUE(is_poor_read(m));
}

TEST(ReadMeasure, PoorBelowThreeFifthsOfTheInk) {
  struct Case {
    std::size_t ink, covered;
    bool poor;
  };
  const Case cases[] = {
      {1000, 990, false},
      {1000, 600, false},
      {1000, 599, true},
      {1000, 0, true},
      // Too little ink to judge by.
      {99, 0, false},
      {0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_poor_read(ReadMeasure{0, c.ink, c.covered}), c.poor) << c.ink << " " << c.covered;
  }
}

TEST(DetectedTurns, NamesAQuarterTurnOnlyWhenSure) {
  struct Case {
    DetectedOrientation detected;
    std::optional<int> turns;
  };
  const Case cases[] = {
      {{0, 12}, 0},
      {{90, 12}, 1},
      {{180, 2.0}, 2},
      {{270, 30}, 3},
      {{90, 1.99}, std::nullopt},
      {{270, 0.4}, std::nullopt},
      {{45, 12}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detected_quarter_turns(c.detected), c.turns)
        << c.detected.degrees << " " << c.detected.confidence;
  }
}

TEST(UprightEvidence, EveryBoxComesBackIntoTheRender) {
  // The evidence of the upright copy of a render 100 wide and 200 tall whose
  // text runs top to bottom.
  const RenderTurn turn(1, 100, 200);
  CellRecovery recovery;
  recovery.anchor_box = {10, 20, 40, 28};
  recovery.region_box = {0, 0, 50, 50};
  recovery.cell_box = {10, 20, 40, 28};
  OcrWord added = fixtures::ocr_word("12,50", 10, 20, 30, 8, {2, 1, 1});
  added.recovery = recovery;
  VisualCellEvidence visual;
  visual.recovery = recovery;
  visual.boxes = {{12, 21, 18, 27}};
  OcrEvidence upright({fixtures::ocr_word("ΑΦΜ", 0, 0, 30, 10, {1, 1, 1}), added}, {visual});
  upright.pending_cells.push_back({{1, 2, 3, 4}, "unresolved_cell_evidence"});

  const OcrEvidence mapped = evidence_to_render(upright, turn);
  EXPECT_EQ(mapped.turn.quarter_turns(), 1);
  ASSERT_EQ(mapped.size(), 2u);
  EXPECT_EQ(mapped[0], fixtures::ocr_word("ΑΦΜ", 90, 0, 10, 30, {1, 1, 1}));
  EXPECT_EQ(mapped[1], turn.to_render(added));
  ASSERT_EQ(mapped.visual_cells.size(), 1u);
  EXPECT_EQ(mapped.visual_cells[0].boxes, (std::vector<CellBox>{{73, 12, 79, 18}}));
  EXPECT_EQ(mapped.visual_cells[0].recovery.cell_box, (CellBox{72, 10, 80, 40}));
  ASSERT_EQ(mapped.pending_cells.size(), 1u);
  EXPECT_EQ(mapped.pending_cells[0].first, (CellBox{96, 1, 98, 3}));
  EXPECT_EQ(mapped.pending_cells[0].second, "unresolved_cell_evidence");

  // Without a turn the evidence is as read, with the identity recorded.
  const OcrEvidence same = evidence_to_render(upright, RenderTurn());
  EXPECT_EQ(same, upright);
  EXPECT_EQ(same.visual_cells, upright.visual_cells);
  EXPECT_EQ(same.pending_cells, upright.pending_cells);
  EXPECT_EQ(same.turn.quarter_turns(), 0);

  // Turned upright again, every box is the copy's once more, and the turn
  // is the identity of the copy's size.
  const OcrEvidence back = evidence_to_upright(mapped);
  EXPECT_EQ(back, upright);
  EXPECT_EQ(back.visual_cells, upright.visual_cells);
  EXPECT_EQ(back.pending_cells, upright.pending_cells);
  EXPECT_EQ(back.turn, RenderTurn(0, 200, 100));
  EXPECT_EQ(evidence_to_upright(same).pending_cells, upright.pending_cells);
}

}  // namespace
}  // namespace quorvel
