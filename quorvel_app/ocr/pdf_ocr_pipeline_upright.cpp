// Reading a page upright. The engine reads text that runs left to right; a
// render whose text runs turned (a sideways scan, a page fed upside down, a
// native page displayed turned) reads as noise, and a page of noise would
// pass for a page without personal data. So a poor first read is followed by
// the engine's orientation detection and, when it names a quarter turn, by a
// read of the render turned by it. On a page of a line or two the detection
// has too little to go by; there the other turns are read until one reads
// well.
#include <algorithm>
#include <vector>

#include "base/analysis_control.h"
#include "base/ink_levels.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel {

namespace {

// ---------------------------------------------------------------- the measure
//
// A read is judged by the share of the page's ink that lies under words the
// engine is confident of. Upright text is covered almost whole; text read
// turned comes back as fragments of low confidence over little of it.
//
// Ink is counted in cells of kInkCell x kInkCell pixels (half a millimetre at
// 200 dpi), a cell being ink when at least kInkCellMinDark of its pixels are
// darker than kDarkLevel: a glyph stroke fills such a cell, while a scanner's
// isolated specks do not, so light noise does not dilute the measure. Solid
// areas (fill_cells) are no ink either: an output's paint boxes would
// otherwise keep a read of a short page poor in every turn.
//
// The thresholds come from generated Greek pages (an earnings certificate and
// a lease, 11 and 14 pt, and a page of two short lines), rendered at 200 dpi
// with light noise under two seeds and read upright and turned by 90, 180
// and 270 degrees. Words of confidence 60 or more covered 0.87 to 0.99 of
// the ink of every upright page and 0.00 to 0.38 of every turned one, so a
// read is poor below 0.6, with room on both sides.
constexpr int kInkCell = 4;
constexpr int kInkCellMinDark = 3;
constexpr std::uint8_t kDarkLevel = 128;
// A word is confident at this engine confidence (0-100) or more.
constexpr int kConfidentWord = 60;
// A read is poor when confident words cover less than this share of the ink.
constexpr double kPoorCoverage = 0.6;
// Cells around the inside of a solid area that go with it.
constexpr int kFillReach = 2;
// Dark pixels in a row or a column longer than this are a rule.
constexpr int kRuleRun = 64;
// A page with fewer ink cells than this (about seven characters of 11 pt
// text at 200 dpi) is not judged.
constexpr std::size_t kMinInkCells = 100;
// The orientation detection's confidence needed to read the page turned. On
// the same pages it named the right turn every time, with confidence 10 to
// 15 on the full pages, but 0.3 to 0.5 on the two-line page and 0.3 to 0.9
// on pages of pure noise, where the turn it names is a guess.
constexpr double kMinOrientationConfidence = 2.0;

// The first cell whose centre (c * kInkCell + kInkCell / 2) is at `p` or
// after it.
int first_cell_from(int p) { return std::max(0, p - kInkCell / 2 + kInkCell - 1) / kInkCell; }

// Letters and digits of the confident words that hold at least this many:
// text read turned comes back as single signs and pairs, many of them
// confident, each over its glyph.
constexpr std::size_t kMinWordAlnums = 3;

// The cells of solid areas: a cell whose every pixel is dark and whose
// eight neighbours are so too lies inside an area at least three cells
// across, which no glyph stroke fills (a paint box over a value, a filled
// frame, a photograph's shadow). It and the cells within kFillReach of it
// (the area's edge, which need not fall on the cells) hold no text that a
// word could cover.
std::vector<bool> fill_cells(const Image& image, const std::vector<int>& dark, int cols,
                             int cell_rows) {
  const auto at = [&](int r, int c) { return static_cast<std::size_t>(r) * cols + c; };
  // A cell of the last row or column may be cut by the image's edge.
  const auto area = [&](int r, int c) {
    return (std::min(image.width(), (c + 1) * kInkCell) - c * kInkCell) *
           (std::min(image.height(), (r + 1) * kInkCell) - r * kInkCell);
  };
  const auto solid = [&](int r, int c) {
    return r >= 0 && c >= 0 && r < cell_rows && c < cols && dark[at(r, c)] == area(r, c);
  };
  std::vector<bool> fill(dark.size(), false);
  for (int r = 0; r < cell_rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      bool inside = true;
      for (int dr = -1; dr <= 1 && inside; ++dr) {
        for (int dc = -1; dc <= 1 && inside; ++dc) inside = solid(r + dr, c + dc);
      }
      if (!inside) continue;
      for (int fr = std::max(0, r - kFillReach); fr <= std::min(cell_rows - 1, r + kFillReach);
           ++fr) {
        for (int fc = std::max(0, c - kFillReach); fc <= std::min(cols - 1, c + kFillReach); ++fc) {
          fill[at(fr, fc)] = true;
        }
      }
    }
  }
  return fill;
}

// The pixels darker than kDarkLevel, row by row (1 dark, 0 not).
std::vector<std::uint8_t> dark_mask(const Image& image) {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(image.width()) * image.height(), 0);
  const std::size_t channels = static_cast<std::size_t>(image.channels());
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* px = image.row(y);
    std::uint8_t* out = mask.data() + static_cast<std::size_t>(y) * image.width();
    for (int x = 0; x < image.width(); ++x, px += channels) {
      out[x] = darkest_channel(px, image.channels()) < kDarkLevel;
    }
  }
  return mask;
}

// The dark pixels of rules: those in a run of dark pixels along a row or a
// column longer than kRuleRun. No glyph of body or heading text has a
// stroke that long (a third of an inch at 200 dpi), while a table's rules,
// a frame or an underline do, and a slightly skewed rule still runs for
// hundreds of pixels along each row or column it crosses. Rules hold no
// text that a word could cover.
std::vector<bool> rule_pixels(const std::vector<std::uint8_t>& mask, int width, int height) {
  std::vector<bool> rule(mask.size(), false);
  const auto mark_runs = [&](std::size_t start, std::size_t step, int length) {
    int run = 0;
    for (int i = 0; i <= length; ++i) {
      if (i < length && mask[start + static_cast<std::size_t>(i) * step]) {
        ++run;
        continue;
      }
      if (run > kRuleRun) {
        for (int j = i - run; j < i; ++j) rule[start + static_cast<std::size_t>(j) * step] = true;
      }
      run = 0;
    }
  };
  for (int y = 0; y < height; ++y) mark_runs(static_cast<std::size_t>(y) * width, 1, width);
  for (int x = 0; x < width; ++x) mark_runs(static_cast<std::size_t>(x), width, height);
  return rule;
}

}  // namespace

std::size_t confident_chars(std::span<const TsvRow> rows) {
  std::size_t n = 0;
  for (const TsvRow& row : rows) {
    if (row.conf >= kConfidentWord) n += text::strip(text::to_u32(row.text)).size();
  }
  return n;
}

ReadMeasure measure_read(const Image& image, std::span<const TsvRow> rows) {
  ReadMeasure m;
  m.confident_chars = confident_chars(rows);
  const int cols = (image.width() + kInkCell - 1) / kInkCell;
  const int cell_rows = (image.height() + kInkCell - 1) / kInkCell;
  // Cells whose centre lies in the box of a confident word.
  std::vector<bool> covered(static_cast<std::size_t>(cols) * cell_rows, false);
  for (const TsvRow& row : rows) {
    if (row.conf < kConfidentWord || text::strip(text::to_u32(row.text)).empty()) continue;
    const int c1 = std::min(cols, first_cell_from(row.left + row.width));
    const int r1 = std::min(cell_rows, first_cell_from(row.top + row.height));
    for (int r = first_cell_from(row.top); r < r1; ++r) {
      for (int c = first_cell_from(row.left); c < c1; ++c) {
        covered[static_cast<std::size_t>(r) * cols + c] = true;
      }
    }
  }
  // The dark pixels of each cell, and those of them that lie on no rule.
  const std::vector<std::uint8_t> mask = dark_mask(image);
  const std::vector<bool> rule = rule_pixels(mask, image.width(), image.height());
  std::vector<int> dark(covered.size(), 0);
  std::vector<int> text_dark(covered.size(), 0);
  for (int y = 0; y < image.height(); ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * image.width();
    const std::size_t cells = static_cast<std::size_t>(y / kInkCell) * cols;
    for (int x = 0; x < image.width(); ++x) {
      if (!mask[row + x]) continue;
      ++dark[cells + x / kInkCell];
      if (!rule[row + x]) ++text_dark[cells + x / kInkCell];
    }
  }
  const std::vector<bool> fill = fill_cells(image, dark, cols, cell_rows);
  for (std::size_t cell = 0; cell < covered.size(); ++cell) {
    if (text_dark[cell] < kInkCellMinDark || fill[cell]) continue;
    ++m.ink_cells;
    if (covered[cell]) ++m.covered_ink_cells;
  }
  return m;
}

bool is_poor_read(const ReadMeasure& measure) {
  if (measure.ink_cells < kMinInkCells) return false;
  return static_cast<double>(measure.covered_ink_cells) <
         kPoorCoverage * static_cast<double>(measure.ink_cells);
}

namespace {

// The quarter turns of the text that a detection names, sure or not.
std::optional<int> named_quarter_turns(const DetectedOrientation& detected) {
  if (detected.degrees % 90 != 0) return std::nullopt;
  // The engine names the clockwise rotation of the image; text upright
  // before it runs turned clockwise by the same amount.
  return ((detected.degrees / 90) % 4 + 4) % 4;
}

// The turns other than the identity, the one a detection names (however
// unsure) first, the rest in order.
std::vector<int> fallback_turns(const std::optional<DetectedOrientation>& detected) {
  std::vector<int> out;
  const std::optional<int> guessed = detected ? named_quarter_turns(*detected) : std::nullopt;
  if (guessed && *guessed != 0) out.push_back(*guessed);
  for (int turns = 1; turns < 4; ++turns) {
    if (turns != guessed) out.push_back(turns);
  }
  return out;
}

}  // namespace

std::size_t confident_word_alnums(std::span<const TsvRow> rows) {
  std::size_t n = 0;
  for (const TsvRow& row : rows) {
    if (row.conf < kConfidentWord) continue;
    const std::u32string word = text::to_u32(row.text);
    const auto alnums = static_cast<std::size_t>(
        std::count_if(word.begin(), word.end(), [](char32_t c) { return text::is_alnum(c); }));
    if (alnums >= kMinWordAlnums) n += alnums;
  }
  return n;
}

std::optional<int> detected_quarter_turns(const DetectedOrientation& detected) {
  if (detected.confidence < kMinOrientationConfidence) return std::nullopt;
  return named_quarter_turns(detected);
}

const PageEngine& tesseract_page_engine() {
  static const PageEngine engine{
      [](const Image& image, std::string_view lang) { return read_page_rows(image, lang); },
      [](const Image& image) {
        return tesseract_orientation(PixelView{image.data(), image.width(), image.height(),
                                               image.channels(), image.stride()});
      },
      [](const Image& image, std::string_view lang, std::vector<TsvRow> block) {
        return reread_page_layout(image, lang, std::move(block));
      }};
  return engine;
}

namespace {

// A read of the render and, when the choice of the turn took it, its
// measure: the layout re-read below judges the kept read by it instead of
// measuring the page again.
struct ChosenRead {
  UprightRead read;
  std::optional<ReadMeasure> measure;
};

// The read, when it is poor, with its layout re-read merged in. A read
// without one confident character found no text to lay out (a page of
// blots).
UprightRead with_layout_reread(ChosenRead chosen, const Image& render, std::string_view lang,
                               const PageEngine& engine) {
  UprightRead& read = chosen.read;
  if (!engine.layout) return std::move(read);
  const Image& image = read.image(render);
  const ReadMeasure measure = chosen.measure ? *chosen.measure : measure_read(image, read.rows);
  if (!is_poor_read(measure) || measure.confident_chars == 0) return std::move(read);
  check_cancelled();
  read.rows = engine.layout(image, lang, std::move(read.rows));
  return std::move(read);
}

ChosenRead chosen_turn(const Image& render, std::string_view lang,
                       std::optional<int> known_quarter_turns, const PageEngine& engine) {
  const auto turned_read = [&](int turns) {
    UprightRead read;
    read.turn = RenderTurn(turns, render.width(), render.height());
    if (!read.turn.is_identity()) read.turned = read.turn.upright(render);
    read.rows = engine.read(read.image(render), lang);
    return read;
  };
  if (known_quarter_turns) return {turned_read(*known_quarter_turns), std::nullopt};

  UprightRead first = turned_read(0);
  const ReadMeasure measure = measure_read(render, first.rows);
  if (!is_poor_read(measure)) return {std::move(first), measure};
  check_cancelled();
  const std::optional<DetectedOrientation> detected = engine.detect(render);
  if (const std::optional<int> turns = detected ? detected_quarter_turns(*detected) : std::nullopt) {
    if (*turns == 0) return {std::move(first), measure};
    check_cancelled();
    UprightRead second = turned_read(*turns);
    // The turned read wins only with more confident characters, so a wrong
    // guess of the detection costs a read but never the first read's words.
    if (confident_chars(second.rows) > measure.confident_chars) {
      return {std::move(second), std::nullopt};
    }
    return {std::move(first), measure};
  }
  // The detection is unsure, or finds nothing to judge by, on a page of a
  // line or two. A read without one confident character found no text to
  // turn (a page of blots). Otherwise each other turn is read, the one the
  // detection guessed first, and the read with the most letters and digits
  // in confident words of three or more is kept, the first read on a tie: a
  // wrong turn can cover the ink with confident single signs, never with
  // words. A turned read that is not poor and beats the first read ends the
  // search.
  if (measure.confident_chars == 0) return {std::move(first), measure};
  ChosenRead best{std::move(first), measure};
  std::size_t best_words = confident_word_alnums(best.read.rows);
  const std::size_t first_words = best_words;
  for (const int turns : fallback_turns(detected)) {
    check_cancelled();
    UprightRead turned = turned_read(turns);
    const std::size_t words = confident_word_alnums(turned.rows);
    if (words <= best_words) continue;
    const ReadMeasure turned_measure = measure_read(turned.image(render), turned.rows);
    best = {std::move(turned), turned_measure};
    best_words = words;
    if (!is_poor_read(turned_measure) && words > first_words) break;
  }
  return best;
}

}  // namespace

UprightRead read_upright(const Image& render, std::string_view lang,
                         std::optional<int> known_quarter_turns, const PageEngine& engine) {
  return with_layout_reread(chosen_turn(render, lang, known_quarter_turns, engine), render, lang,
                            engine);
}

namespace {

// The evidence with every word and cell box through one direction of `turn`.
template <class Map>
OcrEvidence evidence_through(OcrEvidence evidence, const Map& map) {
  for (OcrWord& w : evidence) w = map(w);
  for (VisualCellEvidence& v : evidence.visual_cells) v = map(v);
  for (PendingCell& p : evidence.pending_cells) p.first = map(p.first);
  return evidence;
}

}  // namespace

OcrEvidence evidence_to_render(OcrEvidence upright, const RenderTurn& turn) {
  upright.turn = turn;
  if (turn.is_identity()) return upright;
  return evidence_through(std::move(upright), [&](const auto& v) { return turn.to_render(v); });
}

OcrEvidence evidence_to_upright(OcrEvidence render) {
  const RenderTurn turn = render.turn;
  if (turn.is_identity()) return render;
  OcrEvidence upright =
      evidence_through(std::move(render), [&](const auto& v) { return turn.to_upright(v); });
  upright.turn = RenderTurn(0, turn.upright_width(), turn.upright_height());
  return upright;
}

}  // namespace quorvel
