// Ruled tables and laid-out regions in the page read. Read as one uniform
// block ("--psm 6"), a table ruled between its columns comes out as noise:
// the engine lays no page out in that mode, so the rules stay in the text
// lines, the rows between them run together and the words are misread. The
// engine's own layout analysis ("--psm 4", a single column of text) takes
// the rules for separators and reads the cells. So a ruled table is found on
// the image by its rules, left out of the block read and read apart in that
// mode, and its words go into the page read with block numbers of their own.
//
// The layout analysis needs the image's resolution. Given none, the engine
// estimates one from the glyphs: on a 200 dpi render of 10-11 pt text it
// takes the page for 280-300 dpi, and on a blurred scan its rule and
// separator search then keeps the rules in the text, so a table crop read in
// that mode comes back as noise too (none of the 24 dates, names and amounts
// of a generated statement's table read, all 24 at the true resolution). The
// layout reads are therefore told the render's resolution, DEFAULT_DPI; the
// block read is left to its estimate, as it always was.
//
// A table's first row of cells (its header) is read once more cell by cell
// (with_header_cells_read), and those reads kept where they read clearly
// better than the table's read of the row.
//
// A page whose block read stays poor (a table the rule search does not find,
// a layout of columns without rules) is read once more as the engine lays it
// out ("--psm 3"), and the two reads are merged band by band, each band of
// the page keeping the read that makes more words of it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "base/analysis_control.h"
#include "base/ink_levels.h"
#include "base/text.h"
#include "ocr/page_skew.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/pdf_ocr_pipeline_tables.h"
#include "ocr/rules_in_words.h"
#include "ocr/small_text_tables.h"
#include "ocr/turned_page.h"

namespace quorvel {

namespace {

// ---------------------------------------------------------------- rules
//
// A vertical rule is a thin, dark, near-vertical run of pixels much longer
// than any glyph. The image is cut into bands of kBand rows; a band holds a
// rule fragment at x when, on at least kBandCover of its rows, one of the
// pixels x - 1 .. x + 1 is thin ink (a dark pixel in a row run of dark pixels
// at most kMaxRuleWidth wide, so solid areas and horizontal rules do not
// count; a crossing horizontal rule costs a fragment only its own rows).
// Fragments of successive bands whose centres lie within kDrift pixels chain
// into a rule, so a scan skewed by a few degrees still gives one rule; a
// chain of at least kMinRuleBands bands is a rule.
//
// At the render resolution (200 dpi) a band is 32 px (4 mm): the tallest
// glyph of 11 pt text (ascender to descender, about 30 px) may fill one band,
// never four in a row, while a rule around two rows of such text already
// spans them. A table needs at least kMinTableRules rules side by side
// (two columns), so a frame around the page or a margin line is not one.
constexpr int kBand = 32;
constexpr int kBandCover = 24;
constexpr int kMaxRuleWidth = 8;
constexpr int kDrift = 3;
// Rows without ink that a rule's end may pass (a break of the scan).
constexpr int kMaxGap = 3;
constexpr int kMinRuleBands = 4;
constexpr std::size_t kMinTableRules = 3;
// The dark level of the page's ink bounds: the block read's threshold.
constexpr std::uint8_t kDarkLevel = 128;
// Cells of the ink bounds of the page around its tables, the dark pixels that
// make a cell ink, and the pixels added around the ink.
constexpr int kInkCell = 8;
constexpr int kInkCellMinDark = 10;
constexpr int kInkPad = 16;
// Pixels added around the rules to the table's box.
constexpr int kTablePad = 4;

struct Rule {
  int x0 = 0;
  int x1 = 0;
  int top = 0;     // its first row
  int bottom = 0;  // one past its last row
  int first_centre = 0;
  int last_centre = 0;
};

// The rule fragments of band `band`: the centres of the runs of columns that
// hold thin ink on enough of its rows.
std::vector<int> band_fragments(const Image& image, int band, std::uint8_t level) {
  const int width = image.width();
  const int y0 = band * kBand;
  const int y1 = std::min(image.height(), y0 + kBand);
  std::vector<int> cover(static_cast<std::size_t>(width), 0);
  std::vector<int> stamp(static_cast<std::size_t>(width), -1);
  std::vector<bool> dark(static_cast<std::size_t>(width));
  const int channels = image.channels();
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = image.row(y);
    for (int x = 0; x < width; ++x)
      dark[static_cast<std::size_t>(x)] = darkest_channel(row + x * channels, channels) < level;
    for (int x = 0; x < width;) {
      if (!dark[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < width && dark[static_cast<std::size_t>(end)]) ++end;
      if (end - x <= kMaxRuleWidth) {
        for (int c = std::max(0, x - 1); c < std::min(width, end + 1); ++c) {
          if (stamp[static_cast<std::size_t>(c)] == y) continue;
          stamp[static_cast<std::size_t>(c)] = y;
          ++cover[static_cast<std::size_t>(c)];
        }
      }
      x = end;
    }
  }
  const int needed = std::min(kBandCover, (y1 - y0) * kBandCover / kBand);
  std::vector<int> centres;
  for (int x = 0; x < width;) {
    if (cover[static_cast<std::size_t>(x)] < needed || needed <= 0) {
      ++x;
      continue;
    }
    int end = x;
    while (end < width && cover[static_cast<std::size_t>(end)] >= needed) ++end;
    // A run wider than a rule and its window is a filled shape.
    if (end - x <= kMaxRuleWidth + 2) centres.push_back((x + end - 1) / 2);
    x = end;
  }
  return centres;
}

// The last row, going from row `from` in direction `step`, that has ink
// within kDrift pixels of `x`, passing gaps of at most kMaxGap rows; `from`
// itself when the rows beyond it have none.
int ink_end(const Image& image, int x, int from, int step, std::uint8_t level) {
  const int x0 = std::max(0, x - kDrift);
  const int x1 = std::min(image.width(), x + kDrift + 1);
  const int channels = image.channels();
  int last = from;
  for (int y = from + step; y >= 0 && y < image.height() && std::abs(y - last) <= kMaxGap + 1;
       y += step) {
    const std::uint8_t* row = image.row(y);
    for (int c = x0; c < x1; ++c) {
      if (darkest_channel(row + c * channels, channels) < level) {
        last = y;
        break;
      }
    }
  }
  return last;
}

// Whether a horizontal rule meets the vertical rule at x on row y or on the
// two rows from it in direction `step` (into the rule): a run of ink at
// least kClosingRun long leaving the rule's column to one side.
constexpr int kClosingRun = 64;
bool closed_at(const Image& image, int x, int y, int step, std::uint8_t level) {
  const int channels = image.channels();
  const auto dark = [&](int cx, int cy) {
    return darkest_channel(image.row(cy) + cx * channels, channels) < level;
  };
  for (int k = 0; k < 3; ++k) {
    const int row = y + k * step;
    if (row < 0 || row >= image.height()) continue;
    for (const int dir : {-1, +1}) {
      int run = 0;
      for (int cx = x + dir * (kDrift + 1); cx >= 0 && cx < image.width() && run < kClosingRun;
           cx += dir) {
        if (!dark(cx, row)) break;
        ++run;
      }
      if (run >= kClosingRun) return true;
    }
  }
  return false;
}

// The chains of rule fragments of the image, each as long as its bands.
std::vector<Rule> fragment_chains(const Image& image, std::uint8_t level) {
  std::vector<Rule> done;
  std::vector<Rule> open;
  const int bands = (image.height() + kBand - 1) / kBand;
  for (int band = 0; band < bands; ++band) {
    std::vector<Rule> next;
    for (const int centre : band_fragments(image, band, level)) {
      const auto it = std::find_if(open.begin(), open.end(), [&](const Rule& r) {
        return std::abs(r.last_centre - centre) <= kDrift;
      });
      if (it != open.end()) {
        Rule r = *it;
        open.erase(it);
        r.x0 = std::min(r.x0, centre);
        r.x1 = std::max(r.x1, centre);
        r.bottom = std::min(image.height(), (band + 1) * kBand);
        r.last_centre = centre;
        next.push_back(r);
      } else {
        next.push_back(Rule{centre, centre, band * kBand,
                            std::min(image.height(), (band + 1) * kBand), centre, centre});
      }
    }
    for (const Rule& r : open) done.push_back(r);
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

// A chain's rule followed out to its ends; `closed` tells whether a
// horizontal rule meets it at both.
Rule rule_with_ends(const Image& image, Rule r, std::uint8_t level, bool& closed) {
  // A band only partly ruled is not a fragment: follow the rule's ink row
  // by row out past the chain's ends. An end band's cover may be the rule's
  // end and a glyph beyond it (the stem of a line's first letter under the
  // table's left rule): where the walk from the end band's inner edge stops
  // at a horizontal rule that closes the table, the rule ends there, and the
  // glyph past the paper between them is no part of it.
  const int top_inner = ink_end(image, r.first_centre, r.top + kBand - 1, -1, level);
  const int bottom_inner = ink_end(image, r.last_centre, r.bottom - kBand, +1, level);
  const bool closed_top = closed_at(image, r.first_centre, top_inner, +1, level);
  const bool closed_bottom = closed_at(image, r.last_centre, bottom_inner, -1, level);
  r.top = closed_top ? top_inner : ink_end(image, r.first_centre, r.top, -1, level);
  r.bottom =
      (closed_bottom ? bottom_inner : ink_end(image, r.last_centre, r.bottom - 1, +1, level)) + 1;
  closed = closed_top && closed_bottom;
  return r;
}

std::vector<Rule> vertical_rules(const Image& image, std::uint8_t level) {
  std::vector<Rule> rules;
  for (const Rule& chain : fragment_chains(image, level)) {
    if ((chain.bottom - chain.top) < kMinRuleBands * kBand) continue;
    bool closed = false;
    rules.push_back(rule_with_ends(image, chain, level, closed));
  }
  return rules;
}

// Whether two rules run side by side: each overlaps the other over at least
// half the shorter's length.
bool side_by_side(const Rule& a, const Rule& b) {
  const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  const int shorter = std::min(a.bottom - a.top, b.bottom - b.top);
  return 2 * overlap >= shorter;
}

// The sides of small blocks of ruled cells (a few label and value cells
// above a table): the rules that a horizontal rule meets at both ends, each
// shorter than a table's rule and beside another such rule, or beside two
// rules of its own length. Two bands of cover already take more than a
// glyph's height; a rule closed at both ends by rules across is no stroke of
// a letter. A block about four bands high has sides of three bands and of
// four by where the bands fall on its rows; away from the tables, one of four
// is a side where the block's cells run in columns, its other side and the
// rule between its labels and its values as long as it. A frame round rows
// of boxes has only its two sides that long (the boxes' own rules are a row
// high) and keeps them: taken out of the read, they left the boxes'
// captions beside them garbled.
constexpr int kMinBoxRuleBands = 2;
std::vector<Rule> box_rules(const Image& image, std::uint8_t level, const std::vector<Box>& tables) {
  struct Closed {
    Rule rule;
    bool short_chain;  // shorter than a table's rule
  };
  std::vector<Closed> closed_rules;
  for (const Rule& chain : fragment_chains(image, level)) {
    const int length = chain.bottom - chain.top;
    if (length < kMinBoxRuleBands * kBand) continue;
    bool closed = false;
    const Rule r = rule_with_ends(image, chain, level, closed);
    if (!closed) continue;
    const bool short_chain = length < kMinRuleBands * kBand;
    // A rule that long beside a table's rows is one of the table's own,
    // though the table's box may leave out the columns it bounds.
    const bool by_table = std::any_of(tables.begin(), tables.end(), [&](const Box& t) {
      return r.top < t.y1 && t.y0 < r.bottom;
    });
    if (short_chain || !by_table) closed_rules.push_back(Closed{r, short_chain});
  }
  const auto as_long = [](const Rule& a, const Rule& b) {
    return std::abs((a.bottom - a.top) - (b.bottom - b.top)) < kBand;
  };
  std::vector<Rule> sides;
  for (const Closed& c : closed_rules) {
    bool beside_short = false;
    int beside_as_long = 0;
    for (const Closed& o : closed_rules) {
      if (&o == &c || !side_by_side(c.rule, o.rule)) continue;
      beside_short = beside_short || o.short_chain;
      beside_as_long += as_long(c.rule, o.rule);
    }
    if ((c.short_chain && beside_short) || beside_as_long >= 2) sides.push_back(c.rule);
  }
  return sides;
}

// The rule whitened out of the image row by row: on each of its rows, the
// run of dark pixels (below `level`) nearest its centre, with a pixel of
// fringe on either side, where the run is no wider than a rule and paper
// lies kRuleClearance pixels either side of it. Where a glyph stands
// against the rule (a value run on over the cell's edge, a stem along the
// rule) the row keeps its ink, so no letter loses a stroke.
constexpr int kRuleClearance = 2;
void whiten_rule(Image& image, const Rule& r, std::uint8_t level) {
  const int channels = image.channels();
  const auto dark = [&](int x, int y) {
    return darkest_channel(image.row(y) + x * channels, channels) < level;
  };
  const int rows = std::max(1, r.bottom - r.top);
  for (int y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y) {
    const int centre = r.first_centre + (r.last_centre - r.first_centre) * (y - r.top) / rows;
    int x = -1;
    for (int d = 0; d <= kDrift + 1 && x < 0; ++d) {
      for (const int c : {centre - d, centre + d}) {
        if (c >= 0 && c < image.width() && dark(c, y)) {
          x = c;
          break;
        }
      }
    }
    if (x < 0) continue;
    int x0 = x;
    int x1 = x + 1;
    while (x0 > 0 && dark(x0 - 1, y)) --x0;
    while (x1 < image.width() && dark(x1, y)) ++x1;
    if (x1 - x0 > kMaxRuleWidth) continue;
    bool clear = true;
    for (int k = 1; k <= kRuleClearance && clear; ++k) {
      if (x0 - k >= 0 && dark(x0 - k, y)) clear = false;
      if (x1 - 1 + k < image.width() && dark(x1 - 1 + k, y)) clear = false;
    }
    if (!clear) continue;
    image.fill_rect(std::max(0, x0 - 1), y, std::min(image.width(), x1 + 1) - 1, y,
                    Rgb{255, 255, 255});
  }
}

// The box of the image's ink, padded by kInkPad and inside the image, or
// nothing for a blank image. Ink is counted in cells of kInkCell x kInkCell
// pixels holding at least kInkCellMinDark dark pixels, so that a scanner's
// specks (a few pixels each) do not stretch the box over the page.
std::optional<Box> ink_bounds(const Image& image) {
  const int cols = (image.width() + kInkCell - 1) / kInkCell;
  const int channels = image.channels();
  int x0 = cols;
  int x1 = -1;
  int y0 = -1;
  int y1 = -1;
  std::vector<int> dark(static_cast<std::size_t>(cols));
  for (int r = 0; r * kInkCell < image.height(); ++r) {
    std::fill(dark.begin(), dark.end(), 0);
    for (int y = r * kInkCell; y < std::min(image.height(), (r + 1) * kInkCell); ++y) {
      const std::uint8_t* row = image.row(y);
      for (int x = 0; x < image.width(); ++x) {
        if (darkest_channel(row + x * channels, channels) < kDarkLevel)
          ++dark[static_cast<std::size_t>(x / kInkCell)];
      }
    }
    for (int c = 0; c < cols; ++c) {
      if (dark[static_cast<std::size_t>(c)] < kInkCellMinDark) continue;
      x0 = std::min(x0, c);
      x1 = std::max(x1, c);
      if (y0 < 0) y0 = r;
      y1 = r;
    }
  }
  if (y0 < 0) return std::nullopt;
  return Box{static_cast<double>(std::max(0, x0 * kInkCell - kInkPad)),
             static_cast<double>(std::max(0, y0 * kInkCell - kInkPad)),
             static_cast<double>(std::min(image.width(), (x1 + 1) * kInkCell + kInkPad)),
             static_cast<double>(std::min(image.height(), (y1 + 1) * kInkCell + kInkPad))};
}

// A table's top or bottom edge across its box: y(x) = at_x0 + slope * (x - x0).
struct Edge {
  double at_x0 = 0;
  double slope = 0;
  double at(double x, double x0) const { return at_x0 + slope * (x - x0); }
};

// A table's box and the edges its rules give: on a page scanned a little
// askew (a fraction of a degree, read as scanned) the ends of a table's rules
// lie on a slant, and the line printed just under the table (or over it)
// rises into the box on one side; the table is its box between those edges.
struct TableShape {
  Box box;
  Edge top;
  Edge bottom;
};

// The largest slope of a table's edge taken as a skew, and how far a rule's
// end may lie from that edge.
constexpr double kMaxEdgeSlope = 0.035;  // two degrees
constexpr double kEdgeTolerance = 6;

double rule_centre(const Rule& r) { return (r.x0 + r.x1) / 2.0; }

// The edge through the ends of the group's outer rules (`end` of each), when
// every rule's end lies on it; otherwise the flat edge at `flat`.
Edge edge_of(const std::vector<Rule>& g, int Rule::*end, double flat, double x0, double pad) {
  const auto [left, right] = std::minmax_element(
      g.begin(), g.end(), [](const Rule& a, const Rule& b) { return rule_centre(a) < rule_centre(b); });
  const double span = rule_centre(*right) - rule_centre(*left);
  if (span <= 0) return Edge{flat, 0};
  const double slope = ((*right).*end - (*left).*end) / span;
  if (std::abs(slope) > kMaxEdgeSlope) return Edge{flat, 0};
  const auto on_edge = [&](const Rule& r) {
    const double y = (*left).*end + slope * (rule_centre(r) - rule_centre(*left));
    return std::abs(r.*end - y) <= kEdgeTolerance;
  };
  if (!std::all_of(g.begin(), g.end(), on_edge)) return Edge{flat, 0};
  return Edge{(*left).*end + slope * (x0 - rule_centre(*left)) + pad, slope};
}

std::vector<TableShape> ruled_tables(const Image& image, std::uint8_t level) {
  std::vector<Rule> rules = vertical_rules(image, level);
  std::sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) {
    return a.top != b.top ? a.top < b.top : a.x0 < b.x0;
  });
  // Rules side by side with the group's first rule form one table.
  std::vector<std::vector<Rule>> groups;
  for (const Rule& r : rules) {
    const auto it = std::find_if(groups.begin(), groups.end(), [&](const std::vector<Rule>& g) {
      return side_by_side(g.front(), r);
    });
    if (it != groups.end()) {
      it->push_back(r);
    } else {
      groups.push_back({r});
    }
  }
  std::vector<TableShape> tables;
  for (const std::vector<Rule>& g : groups) {
    if (g.size() < kMinTableRules) continue;
    Box b{static_cast<double>(g.front().x0), static_cast<double>(g.front().top),
          static_cast<double>(g.front().x1), static_cast<double>(g.front().bottom)};
    for (const Rule& r : g) {
      b.x0 = std::min<double>(b.x0, r.x0);
      b.y0 = std::min<double>(b.y0, r.top);
      b.x1 = std::max<double>(b.x1, r.x1 + 1);
      b.y1 = std::max<double>(b.y1, r.bottom);
    }
    b.x0 = std::max(0.0, b.x0 - kTablePad);
    b.y0 = std::max(0.0, b.y0 - kTablePad);
    b.x1 = std::min<double>(image.width(), b.x1 + kTablePad);
    b.y1 = std::min<double>(image.height(), b.y1 + kTablePad);
    tables.push_back(TableShape{b, edge_of(g, &Rule::top, b.y0, b.x0, -kTablePad),
                                edge_of(g, &Rule::bottom, b.y1, b.x0, kTablePad)});
  }
  std::sort(tables.begin(), tables.end(), [](const TableShape& a, const TableShape& b) {
    return a.box.y0 != b.box.y0 ? a.box.y0 < b.box.y0 : a.box.x0 < b.box.x0;
  });
  return tables;
}

bool boxes_meet(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether box `a` lies within box `b`, each edge up to `slack` pixels out.
bool lies_within(const Box& a, const Box& b, double slack) {
  return a.x0 >= b.x0 - slack && a.y0 >= b.y0 - slack && a.x1 <= b.x1 + slack &&
         a.y1 <= b.y1 + slack;
}

// How far a piece of a table may reach out of the table's box: the pad
// around the rules and the drift of a rule's centre.
constexpr double kPieceSlack = kTablePad + kDrift;

// Whether a table's box ends short of another's rows: the other reaches at
// least a band past it above or below, farther than a rule's grey fringe.
bool ends_short(const Box& piece, const Box& whole) {
  return piece.y0 - whole.y0 >= kBand || whole.y1 - piece.y1 >= kBand;
}

// The faint level of a page: halfway from its dark level to its paper. A
// sheet printed small and scanned draws its hairline rules about a pixel
// wide, dark or faint by where each falls on the scanner's pixels: a faint
// one's core lies between the dark level and this one (200 to 215 on paper
// of 252), the paper's noise lighter.
std::uint8_t faint_level(const Image& image, std::uint8_t level) {
  const int paper = paper_level(image);
  return static_cast<std::uint8_t>(paper > level ? level + (paper - level) / 2 : level);
}

// The table `t` of the page's `tables` widened by the faint rules `faint`
// (vertical_rules at faint_level) that run along its rows: a rule outside
// its box whose ends lie within a band of the box's top and bottom, and
// which meets no other table, widens the box out to it (padded), the edges
// kept on their slant. So the outer columns of a small-print table whose
// outer rules scan faint are read with the table rather than with the page.
TableShape widened_by_faint_rules(const Image& image, TableShape t,
                                  const std::vector<TableShape>& tables,
                                  const std::vector<Rule>& faint) {
  double x0 = t.box.x0;
  double x1 = t.box.x1;
  for (const Rule& r : faint) {
    if (std::abs(r.top - t.box.y0) > kBand || std::abs(r.bottom - t.box.y1) > kBand) continue;
    if (r.x0 >= t.box.x0 && r.x1 < t.box.x1) continue;
    const Box ruled{static_cast<double>(r.x0), static_cast<double>(r.top),
                    static_cast<double>(r.x1 + 1), static_cast<double>(r.bottom)};
    const bool other = std::any_of(tables.begin(), tables.end(), [&](const TableShape& o) {
      return o.box != t.box && boxes_meet(o.box, ruled);
    });
    if (other) continue;
    x0 = std::min(x0, std::max(0.0, ruled.x0 - kTablePad));
    x1 = std::max(x1, std::min<double>(image.width(), ruled.x1 + kTablePad));
  }
  t.top.at_x0 = t.top.at(x0, t.box.x0);
  t.bottom.at_x0 = t.bottom.at(x0, t.box.x0);
  t.box.x0 = x0;
  t.box.x1 = x1;
  return t;
}

// The tables of the page: those whose rules are darker than the middle grey,
// each with the box those rules give, and those that only the page's own
// dark level finds (ruled in grey) where no such table lies. A table found at
// both levels keeps the middle grey's box: its rules' grey fringe would widen
// the box by a few pixels, and a table's read is not stable under a crop a
// few pixels different (on a scanned statement such a crop lost the commas
// of a third of its money column). But where two or more tables of the
// middle grey lie within one table of the page's level, they are its pieces:
// a hairline rule that a scan turns grey crosses the middle grey on some
// bands and not on others, so its chain breaks and each piece ends short of
// its rows, while the page's level follows the rule whole. The whole table
// then stands in place of its pieces, and the rows between and after them
// are read with the table instead of with the page, their rules in the words.
// So too where the middle grey finds a single piece that ends short of the
// whole table's rows (a table whose rules turn grey from some row on, the
// second page of a statement that opens without its header row).
std::vector<TableShape> tables_at(const Image& image, std::uint8_t level) {
  std::vector<TableShape> dark = ruled_tables(image, kDarkLevel);
  if (level <= kDarkLevel) return dark;
  std::vector<bool> pieced(dark.size(), false);
  std::vector<TableShape> tables;
  for (const TableShape& grey : ruled_tables(image, level)) {
    std::vector<std::size_t> pieces;
    std::size_t met = 0;
    for (std::size_t k = 0; k < dark.size(); ++k) {
      if (!boxes_meet(dark[k].box, grey.box)) continue;
      ++met;
      if (lies_within(dark[k].box, grey.box, kPieceSlack)) pieces.push_back(k);
    }
    const bool whole =
        pieces.size() >= 2 || (pieces.size() == 1 && ends_short(dark[pieces[0]].box, grey.box));
    if (whole && pieces.size() == met) {
      for (const std::size_t k : pieces) pieced[k] = true;
      tables.push_back(grey);
    } else if (met == 0) {
      tables.push_back(grey);
    }
  }
  for (std::size_t k = 0; k < dark.size(); ++k) {
    if (!pieced[k]) tables.push_back(dark[k]);
  }
  std::sort(tables.begin(), tables.end(), [](const TableShape& a, const TableShape& b) {
    return a.box.y0 != b.box.y0 ? a.box.y0 < b.box.y0 : a.box.x0 < b.box.x0;
  });
  return tables;
}

// The rows of column x (image pixels) that lie inside the table, clamped to
// its box: [first, end).
std::pair<int, int> rows_inside(const TableShape& t, int x) {
  const double cx = x + 0.5;
  const int first = static_cast<int>(std::floor(std::max(t.box.y0, t.top.at(cx, t.box.x0))));
  const int end = static_cast<int>(std::ceil(std::min(t.box.y1, t.bottom.at(cx, t.box.x0))));
  return {first, end};
}

// Whether a band's layout read, making `layout` letters and digits of
// confident words where the block read makes `block`, reads it better: by
// at least kMinGain of them and a quarter more. A band read about as well
// both ways keeps the block read's words and lines.
constexpr std::size_t kMinGain = 8;
bool reads_better(std::size_t layout, std::size_t block) {
  return layout >= block + kMinGain && 4 * layout >= 5 * block;
}

// ---------------------------------------------------------------- header cells
//
// A table's first row of cells (a header on a grey fill, its headings on one
// or two lines in their cells) can read as noise in the table's read: the
// two lines of a heading read as one tall word ("λα" for "Επώνυμο και
// όνομα" over "ωφελούμενου"), a short heading as Latin letters. Read cell by
// cell, each heading stands alone and reads as printed.
//
// The row is found under the table's top edge (the slant of its vertical
// rules' tops): its bottom is the first line along that slant, at least
// kMinHeaderRow pixels below the edge and at most kMaxHeaderRow, whose
// pixels between the outer rules are dark on kRuleRowShare of the columns
// (a row or the next counting); no text line darkens so many.
constexpr int kMinHeaderRow = 16;
constexpr int kMaxHeaderRow = 4 * kBand;
constexpr double kRuleRowShare = 0.75;
// A word at least this many fifths of the read's median word height high
// holds two lines of text.
constexpr int kMergedLinesHeight = 8;
// Pixels of a cell left out beside its rules and under its top rule.
constexpr int kCellInset = 4;
// The narrowest cell read.
constexpr int kMinCellWidth = 16;

// A word of three letters or more, all of them Latin; or all of them Greek.
bool letters_all(std::string_view word, bool greek) {
  int letters = 0;
  for (const char32_t c : text::to_u32(word)) {
    if (!text::is_alpha(c)) continue;
    const bool is_greek = c >= 0x0370 && c <= 0x03FF;
    const bool is_latin = c < 0x0250;
    if (greek ? !is_greek : !is_latin) return false;
    ++letters;
  }
  return letters >= 3;
}
bool latin_word(std::string_view word) { return letters_all(word, false); }
bool greek_word(std::string_view word) { return letters_all(word, true); }

std::optional<double> header_row_bottom(const Image& crop, const std::vector<Rule>& rules,
                                        const Edge& top, std::uint8_t level) {
  const auto [left, right] = std::minmax_element(
      rules.begin(), rules.end(),
      [](const Rule& a, const Rule& b) { return rule_centre(a) < rule_centre(b); });
  const int x0 = static_cast<int>(rule_centre(*left)) + kMaxRuleWidth;
  const int x1 = static_cast<int>(rule_centre(*right)) - kMaxRuleWidth;
  if (x1 - x0 < 2 * kMinCellWidth) return std::nullopt;
  const int channels = crop.channels();
  const auto dark = [&](int x, int y) {
    return y >= 0 && y < crop.height() &&
           darkest_channel(crop.row(y) + x * channels, channels) < level;
  };
  for (int d = kMinHeaderRow; d <= kMaxHeaderRow; ++d) {
    int count = 0;
    for (int x = x0; x < x1; ++x) {
      const int y = static_cast<int>(std::lround(top.at(x, 0))) + d;
      if (dark(x, y) || dark(x, y + 1)) ++count;
    }
    if (count >= kRuleRowShare * (x1 - x0)) return d;
  }
  return std::nullopt;
}

}  // namespace

std::vector<TsvRow> with_header_cells_read(const Image& crop, std::vector<TsvRow> rows,
                                           std::uint8_t level, const HeaderCellReader& read) {
  const auto is_word = [](const TsvRow& r) {
    return r.level == 5 && !text::strip(text::to_u32(r.text)).empty();
  };
  std::vector<Rule> rules;
  for (const Rule& r : vertical_rules(crop, level)) {
    if (2 * (r.bottom - r.top) >= crop.height()) rules.push_back(r);
  }
  if (rules.size() < kMinTableRules) return rows;
  std::sort(rules.begin(), rules.end(),
            [](const Rule& a, const Rule& b) { return rule_centre(a) < rule_centre(b); });
  const Edge top = edge_of(rules, &Rule::top, rules.front().top, 0, 0);
  const std::optional<double> bottom = header_row_bottom(crop, rules, top, level);
  if (!bottom) return rows;
  const auto in_row = [&](const TsvRow& r) {
    const double cx = r.left + r.width / 2.0;
    const double cy = r.top + r.height / 2.0;
    return cy < top.at(cx, 0) + *bottom;
  };
  // Only a row whose read ran two lines of a cell into one word, or read a
  // word in Latin letters, is read again: a row read well stays as read.
  const int median = median_word_height(rows);
  const bool merged = median > 0 && std::any_of(rows.begin(), rows.end(), [&](const TsvRow& r) {
    return is_word(r) && in_row(r) && 5 * r.height >= kMergedLinesHeight * median;
  });
  const bool latin = std::any_of(rows.begin(), rows.end(), [&](const TsvRow& r) {
    return is_word(r) && in_row(r) && latin_word(r.text);
  });
  if (!merged && !latin) return rows;
  std::vector<TsvRow> cells;
  for (std::size_t k = 0; k + 1 < rules.size(); ++k) {
    const int x0 = static_cast<int>(rule_centre(rules[k])) + kCellInset;
    const int x1 = static_cast<int>(rule_centre(rules[k + 1])) - kCellInset + 1;
    if (x1 - x0 < kMinCellWidth) continue;
    const double high = std::max(top.at(x0, 0), top.at(x1, 0));
    const double low = std::min(top.at(x0, 0), top.at(x1, 0));
    const int y0 = std::max(0, static_cast<int>(std::ceil(high)) + kCellInset);
    const int y1 = std::min(crop.height(), static_cast<int>(std::floor(low + *bottom)));
    if (y1 - y0 < kMinHeaderRow / 2) continue;
    check_cancelled();
    for (TsvRow& w : read(crop.crop(x0, y0, x1, y1))) {
      // A piece of a rule the cell's edge still holds is no word of it.
      const std::u32string t = text::to_u32(w.text);
      if (!is_word(w) || std::none_of(t.begin(), t.end(), [](char32_t c) { return text::is_alnum(c); })) continue;
      w.left += x0;
      w.top += y0;
      for (TsvGlyph& g : w.glyphs) g.box = shifted(g.box, x0, y0);
      cells.push_back(std::move(w));
    }
  }
  std::vector<TsvRow> band;
  for (const TsvRow& r : rows) {
    if (is_word(r) && in_row(r)) band.push_back(r);
  }
  if (!reads_better(confident_word_alnums(cells), confident_word_alnums(band))) return rows;
  // A cell read alone can come back in Latin letters where the row's read
  // has the Greek word ("PEQPTIO2" for "ΓΕΩΡΓΙΟΣ"): the row's read stays.
  const auto over = [](const TsvRow& a, const TsvRow& b) {
    const double cx = a.left + a.width / 2.0;
    const double cy = a.top + a.height / 2.0;
    return cx >= b.left && cx < b.left + b.width && cy >= b.top && cy < b.top + b.height;
  };
  for (const TsvRow& c : cells) {
    if (!latin_word(c.text)) continue;
    if (std::any_of(band.begin(), band.end(),
                    [&](const TsvRow& b) { return greek_word(b.text) && (over(c, b) || over(b, c)); }))
      return rows;
  }
  std::erase_if(rows, [&](const TsvRow& r) { return r.level == 5 && in_row(r); });
  rows.insert(rows.end(), cells.begin(), cells.end());
  return rows;
}

namespace {

// The header cells of a table's crop read by the engine, one uniform block
// each ("--psm 6"), at the render's resolution.
std::vector<TsvRow> read_header_cell(const Image& cell, std::string_view lang) {
  return ocr_table(cell, lang, PageSegMode::SingleBlock, DEFAULT_DPI);
}

}  // namespace

std::vector<Box> find_ruled_tables(const Image& image) {
  std::vector<Box> boxes;
  for (const TableShape& t : tables_at(image, page_dark_level(image))) boxes.push_back(t.box);
  return boxes;
}

std::vector<Box> find_ruled_tables_of_small_print(const Image& image) {
  const std::uint8_t level = page_dark_level(image);
  const std::vector<TableShape> tables = tables_at(image, level);
  const std::vector<Rule> faint = vertical_rules(image, faint_level(image, level));
  std::vector<Box> boxes;
  for (const TableShape& t : tables) boxes.push_back(widened_by_faint_rules(image, t, tables, faint).box);
  return boxes;
}

std::vector<TsvRow> table_rows_by_geometry(std::span<const TsvRow> rows, const Box& box,
                                           int block) {
  std::vector<TsvRow> words;
  for (const TsvRow& r : rows) {
    if (r.level != 5 || text::strip(text::to_u32(r.text)).empty()) continue;
    TsvRow w = r;
    w.left += static_cast<int>(box.x0);
    w.top += static_cast<int>(box.y0);
    for (TsvGlyph& g : w.glyphs)
      g.box = shifted(g.box, static_cast<int>(box.x0), static_cast<int>(box.y0));
    words.push_back(std::move(w));
  }
  if (words.empty()) return words;
  std::vector<int> heights;
  for (const TsvRow& w : words) heights.push_back(w.height);
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  const double half_height = heights[heights.size() / 2] / 2.0;
  const auto centre = [](const TsvRow& w) { return w.top + w.height / 2.0; };
  std::stable_sort(words.begin(), words.end(),
                   [&](const TsvRow& a, const TsvRow& b) { return centre(a) < centre(b); });
  // Words top to bottom: a word whose centre lies within half the median
  // word height of its row's mean centre joins the row.
  std::vector<std::vector<TsvRow>> lines;
  double sum = 0;
  for (TsvRow& w : words) {
    if (lines.empty() || std::abs(centre(w) - sum / lines.back().size()) > half_height) {
      lines.emplace_back();
      sum = 0;
    }
    sum += centre(w);
    lines.back().push_back(std::move(w));
  }
  std::vector<TsvRow> out;
  int number = 0;
  for (std::vector<TsvRow>& line : lines) {
    std::stable_sort(line.begin(), line.end(),
                     [](const TsvRow& a, const TsvRow& b) { return a.left < b.left; });
    ++number;
    int word = 0;
    for (TsvRow& w : line) {
      w.block_num = block;
      w.par_num = 1;
      w.line_num = number;
      w.word_num = ++word;
      out.push_back(std::move(w));
    }
  }
  return out;
}

namespace {

bool is_word(const TsvRow& r) { return r.level == 5 && !text::strip(text::to_u32(r.text)).empty(); }

using LineNumbers = std::tuple<int, int, int>;

LineNumbers line_numbers(const TsvRow& r) { return {r.block_num, r.par_num, r.line_num}; }

// The page read's lines that lie beside a table on one of its rows join
// that row. The rule search may leave a column out of a table's box (a date
// column whose outer rule the scan lost, the lower rows of a table whose
// rules break): the page read then reads that column's cells as lines of
// their own, and a row's date would stand apart from its amounts. A page
// line joins when every word of it stands wholly outside the box across (its
// centre left or right of it) and within half the table's median word
// height of one and the same table row's centre line; its words take that
// row's numbers and go in among the row's words by their left edges, and
// the line's own record goes. A row's centre line is the straight line its
// words' centres fit (a page scanned a little turned makes a row run down
// or up across the page), its slope held to a few degrees, taken where the
// page word stands. A word far flatter than the table's words (a rule read
// as letters) has no say in where its line belongs and goes with it. Lines
// that reach into the box, lie between two rows or span two of them stay as
// they are.
void join_lines_beside(std::vector<TsvRow>& page, std::vector<TsvRow>& table, const Box& box) {
  if (table.empty()) return;
  std::vector<int> heights;
  struct Fit {
    double n = 0, x = 0, y = 0, xx = 0, xy = 0;
  };
  std::map<int, Fit> fits;  // line number: sums of the centres
  for (const TsvRow& w : table) {
    heights.push_back(w.height);
    Fit& f = fits[w.line_num];
    const double x = w.left + w.width / 2.0;
    const double y = w.top + w.height / 2.0;
    f.n += 1;
    f.x += x;
    f.y += y;
    f.xx += x * x;
    f.xy += x * y;
  }
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  const double median_height = heights[heights.size() / 2];
  const double half_height = median_height / 2.0;
  // A row's centre at `across`: its centres' least-squares line.
  constexpr double kMaxSlope = 0.05;  // about three degrees
  const auto centre_at = [&](const Fit& f, double across) {
    const double mean_x = f.x / f.n;
    const double mean_y = f.y / f.n;
    const double spread = f.xx - f.n * mean_x * mean_x;
    double slope = spread > 1e-6 ? (f.xy - f.n * mean_x * mean_y) / spread : 0.0;
    slope = std::clamp(slope, -kMaxSlope, kMaxSlope);
    return mean_y + slope * (across - mean_x);
  };
  const auto flat = [&](const TsvRow& w) { return 3 * w.height < median_height; };
  const auto row_of = [&](const TsvRow& w) -> std::optional<int> {
    const double centre = w.top + w.height / 2.0;
    const double across = w.left + w.width / 2.0;
    if (across >= box.x0 && across <= box.x1) return std::nullopt;
    if (centre < box.y0 || centre > box.y1) return std::nullopt;
    for (const auto& [line, fit] : fits) {
      if (std::abs(centre - centre_at(fit, across)) <= half_height) return line;
    }
    return std::nullopt;
  };
  std::map<LineNumbers, std::optional<int>> joins;  // page line: table row, if every word agrees
  std::set<LineNumbers> disagreeing;
  for (const TsvRow& w : page) {
    if (!is_word(w) || flat(w)) continue;
    const std::optional<int> row = row_of(w);
    const auto [it, added] = joins.emplace(line_numbers(w), row);
    if (!added && it->second != row) disagreeing.insert(it->first);
  }
  for (const LineNumbers& line : disagreeing) joins[line] = std::nullopt;
  std::erase_if(joins, [](const auto& entry) { return !entry.second.has_value(); });
  if (joins.empty()) return;
  const int block = table.front().block_num;
  for (TsvRow& w : page) {
    if (!is_word(w)) continue;
    const auto it = joins.find(line_numbers(w));
    if (it == joins.end()) continue;
    TsvRow moved = w;
    moved.block_num = block;
    moved.par_num = 1;
    moved.line_num = *it->second;
    table.push_back(std::move(moved));
  }
  std::erase_if(page, [&](const TsvRow& r) {
    return (r.level == 4 || is_word(r)) && joins.contains(line_numbers(r));
  });
  std::stable_sort(table.begin(), table.end(), [](const TsvRow& a, const TsvRow& b) {
    return std::pair(a.line_num, a.left) < std::pair(b.line_num, b.left);
  });
  int line = 0;
  int word = 0;
  for (TsvRow& w : table) {
    if (w.line_num != line) word = 0;
    line = w.line_num;
    w.word_num = ++word;
  }
}

}  // namespace

std::vector<TsvRow> merge_table_reads(std::vector<TsvRow> page,
                                      const std::vector<TableRead>& tables) {
  int last_block = 0;
  for (const TsvRow& r : page) last_block = std::max(last_block, r.block_num);
  for (const TableRead& table : tables) {
    std::vector<TsvRow> moved = table_rows_by_geometry(table.rows, table.box, ++last_block);
    join_lines_beside(page, moved, table.box);
    const auto below = std::find_if(page.begin(), page.end(), [&](const TsvRow& r) {
      return r.level >= 4 && r.top >= table.box.y0;
    });
    page.insert(below, moved.begin(), moved.end());
  }
  return page;
}

namespace {

// The read of table `t`'s crop of `image`. The rest of the page is blanked
// from the crop along the table's edges (and the table from the rest of
// the page by the caller): a line just under a table scanned a little
// askew is read whole, with the page. The table's own rules are no part of
// its words: a word read against a rule would take the rule into its box
// (and a row's words would no longer line up) or read it as a character.
// Small cells are read enlarged (read_table_crop).
std::vector<TsvRow> read_table_shape(const Image& image, const TableShape& t,
                                     std::string_view lang, std::uint8_t level) {
  const Box& b = t.box;
  Image crop = image.crop(static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1),
                          static_cast<int>(b.y1));
  for (int x = static_cast<int>(b.x0); x < static_cast<int>(b.x1); ++x) {
    const auto [first, end] = rows_inside(t, x);
    const int cx = x - static_cast<int>(b.x0);
    if (first > b.y0) crop.fill_rect(cx, 0, cx, first - 1 - b.y0, Rgb{255, 255, 255});
    if (end < b.y1) crop.fill_rect(cx, end - b.y0, cx, b.y1 - 1 - b.y0, Rgb{255, 255, 255});
  }
  check_cancelled();
  return with_header_cells_read(
      crop, without_rules_in_words(crop, read_table_crop(crop, lang, DEFAULT_DPI), level), level,
      [&](const Image& cell) { return read_header_cell(cell, lang); });
}

// The page read of a page without a skew to take out.
std::vector<TsvRow> read_straight_rows(const Image& image, std::string_view lang) {
  const std::uint8_t level = page_dark_level(image);
  const std::vector<TableShape> tables = tables_at(image, level);
  if (tables.empty()) return ocr_table(image, lang, PageSegMode::SingleBlock);
  Image rest = image;
  // A small block of ruled cells beside the tables (label and value cells
  // over a table, too short for a table's rules) is read with the rest of
  // the page; its rules are taken out of the image first, since the block
  // read reads a rule beside a value as a letter of it. The rules stay on
  // the page image itself, where the cells' edges are looked for.
  std::vector<Box> table_boxes;
  for (const TableShape& t : tables) table_boxes.push_back(t.box);
  for (const Rule& r : box_rules(image, level, table_boxes)) whiten_rule(rest, r, level);
  std::vector<TableRead> reads;
  // The faint rules of the page, looked for once a table of small print asks.
  std::optional<std::vector<Rule>> faint;
  for (const TableShape& found : tables) {
    TableShape t = found;
    std::vector<TsvRow> read = read_table_shape(image, t, lang, level);
    // A table of small print may run on past the rules the dark level finds
    // to outer rules that scan faint: it is read again over its whole width.
    const int height = median_word_height(read);
    if (height > 0 && height < SMALL_TABLE_TEXT_HEIGHT) {
      if (!faint) faint = vertical_rules(image, faint_level(image, level));
      const TableShape wide = widened_by_faint_rules(image, t, tables, *faint);
      if (!(wide.box == t.box)) {
        t = wide;
        read = read_table_shape(image, t, lang, level);
      }
    }
    // The table is blanked from the rest of the page along its edges.
    for (int x = static_cast<int>(t.box.x0); x < static_cast<int>(t.box.x1); ++x) {
      const auto [first, end] = rows_inside(t, x);
      if (end > first) rest.fill_rect(x, first, x, end - 1, Rgb{255, 255, 255});
    }
    reads.push_back(TableRead{t.box, std::move(read)});
  }
  // The rest of the page is read within the box of its ink: the engine's
  // time on a page grows with its area, and around a table that fills most
  // of the page little else is left.
  std::vector<TsvRow> page;
  if (const std::optional<Box> ink = ink_bounds(rest)) {
    check_cancelled();
    const int left = static_cast<int>(ink->x0);
    const int top = static_cast<int>(ink->y0);
    page = ocr_table(rest.crop(left, top, static_cast<int>(ink->x1), static_cast<int>(ink->y1)),
                     lang, PageSegMode::SingleBlock);
    for (TsvRow& r : page) {
      r.left += left;
      r.top += top;
      for (TsvGlyph& g : r.glyphs) g.box = shifted(g.box, left, top);
    }
  }
  return merge_table_reads(std::move(page), reads);
}

}  // namespace

std::vector<TsvRow> read_page_rows(const Image& image, std::string_view lang) {
  // A page scanned clearly askew is read straightened, its rows brought
  // back to the page's own pixels.
  if (const std::optional<double> skew = page_skew(image)) {
    check_cancelled();
    return rows_turned_back(read_straight_rows(turned_page(image, *skew), lang), *skew,
                            image.width(), image.height());
  }
  return read_straight_rows(image, lang);
}

namespace {

// A band of the page, rows `top` to `bottom` (exclusive).
struct Band {
  int top = 0;
  int bottom = 0;
  bool holds(const TsvRow& r) const {
    const int centre = r.top + r.height / 2;
    return centre >= top && centre < bottom;
  }
};

// The bands that the blocks of `layout` span, top to bottom: blocks whose
// rows overlap share a band.
std::vector<Band> layout_bands(std::span<const TsvRow> layout) {
  std::vector<Band> blocks;
  for (const TsvRow& r : layout) {
    if (r.level == 2 && r.height > 0) blocks.push_back({r.top, r.top + r.height});
  }
  std::sort(blocks.begin(), blocks.end(),
            [](const Band& a, const Band& b) { return a.top < b.top; });
  std::vector<Band> bands;
  for (const Band& b : blocks) {
    if (!bands.empty() && b.top < bands.back().bottom) {
      bands.back().bottom = std::max(bands.back().bottom, b.bottom);
    } else {
      bands.push_back(b);
    }
  }
  return bands;
}

// The words of `rows` in the band.
std::vector<TsvRow> band_words(std::span<const TsvRow> rows, const Band& band) {
  std::vector<TsvRow> out;
  for (const TsvRow& r : rows) {
    if (is_word(r) && band.holds(r)) out.push_back(r);
  }
  return out;
}

}  // namespace

std::vector<TsvRow> merge_layout_read(std::vector<TsvRow> block, std::span<const TsvRow> layout) {
  int width = 0;
  for (const TsvRow& r : layout) width = std::max(width, r.left + r.width);
  std::vector<TableRead> won;
  for (const Band& band : layout_bands(layout)) {
    std::vector<TsvRow> words = band_words(layout, band);
    if (!reads_better(confident_word_alnums(words), confident_word_alnums(band_words(block, band))))
      continue;
    std::erase_if(block, [&](const TsvRow& r) { return r.level >= 4 && band.holds(r); });
    // Words in the band's own pixels, as merge_table_reads takes a table's.
    for (TsvRow& w : words) w.top -= band.top;
    won.push_back(TableRead{Box{0, static_cast<double>(band.top), static_cast<double>(width),
                                static_cast<double>(band.bottom)},
                            std::move(words)});
  }
  return merge_table_reads(std::move(block), won);
}

std::vector<TsvRow> reread_page_layout(const Image& image, std::string_view lang,
                                       std::vector<TsvRow> block) {
  return merge_layout_read(std::move(block),
                           ocr_table(image, lang, PageSegMode::Auto, DEFAULT_DPI));
}

}  // namespace quorvel
