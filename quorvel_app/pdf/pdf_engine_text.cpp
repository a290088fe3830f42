// The text page: characters collected from the glyphs themselves by a
// forwarding device, so that each keeps its glyph box, font metrics, matrix,
// text object, render mode, fill alpha, active clips and form depth, none of
// which MuPDF's structured text retains.
#include "pdf/pdf_engine.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <unicode/uchar.h>

#include "base/cell_edges.h"
#include "base/line_blanks.h"
#include "base/text.h"
#include "pdf/pdf_engine_impl.h"

namespace quorvel::pdf {

namespace {

// Render-mode bits as the device calls reveal them.
constexpr int kFill = 1;
constexpr int kStroke = 2;
constexpr int kClip = 4;
constexpr int kInvisible = 8;
// Not a render mode: painted through the glyph shapes by a pattern or shading.
constexpr int kPainted = 16;

// One glyph as collected, before generated characters are added. Plain data:
// it is filled inside MuPDF callbacks.
struct RawChar {
  int ucs = 0;
  fz_rect box = fz_empty_rect;
  fz_rect loose = fz_empty_rect;
  fz_matrix matrix = fz_identity;  // glyph space to device space
  float advance = 0;               // in device units along the baseline
  const fz_font* font = nullptr;   // compared by identity only
  int text_object = 0;
  int modes = 0;
  int fill_alpha = 255;
  int clip_state = 0;
  int form_depth = 0;
};

// A font's ascent and descent in ems as its PDF font descriptor gives them.
struct FontMetrics {
  const fz_font* font = nullptr;
  float ascent = 0;
  float descent = 0;
};

struct ClipEntry {
  bool bounded = false;  // soft masks bound nothing we can prove
  bool path = false;     // a clipping path, not glyph shapes or a mask
  BBox box;
};

// The C++ side of the device. Every member function that can allocate is
// noexcept and reports failure by its result, so no C++ exception ever
// travels through a MuPDF frame.
struct Collector {
  std::vector<RawChar> chars;
  std::vector<ClipEntry> clip_stack;
  std::vector<std::shared_ptr<const std::vector<BBox>>> clip_states{nullptr};
  std::vector<char> clip_state_paths{false};  // per clip state: a path among its clips
  int current_clip_state = 0;
  bool clip_state_stale = false;
  fz_matrix to_pdf = fz_identity;  // device space back to PDF user space
  fz_matrix to_device = fz_identity;
  int form_depth = 0;
  int text_objects = 0;
  const fz_text* last_text = nullptr;  // kept while we compare against it
  std::size_t last_text_start = 0;
  std::vector<FontMetrics> fonts;  // the latest entry for a font wins
  // The upright rules the page draws (stroked vertical segments and thin
  // tall filled boxes), in device space: the edges of ruled cells.
  std::vector<fz_rect> rules;

  bool note_rule(fz_rect r) noexcept {
    constexpr std::size_t kMaxRules = 50000;
    if (rules.size() >= kMaxRules) return true;
    try {
      rules.push_back(r);
      return true;
    } catch (...) {
      return false;
    }
  }

  bool note_font(const FontMetrics& m) noexcept {
    try {
      fonts.push_back(m);
      return true;
    } catch (...) {
      return false;
    }
  }

  const FontMetrics* metrics_of(const fz_font* font) const noexcept {
    for (auto it = fonts.rbegin(); it != fonts.rend(); ++it) {
      if (it->font == font) return &*it;
    }
    return nullptr;
  }

  // A glyph drawn again over one of the last few glyphs (the same character
  // in the same font, drawn the same way, its origin within 0.07 em of the
  // other's on both axes, as generators draw fake bold) is one character of
  // the text layer: its box widens the earlier glyph's instead of adding a
  // second character, so that the word reads once and its paint box still
  // covers both copies. True when `c` was merged so.
  bool merge_overdrawn(const RawChar& c) noexcept {
    constexpr std::size_t kLookBack = 7;
    constexpr double kTolerance = 0.07;  // ems
    if (c.ucs <= 0) return false;
    const double em = std::hypot(static_cast<double>(c.matrix.c), static_cast<double>(c.matrix.d));
    const double limit = kTolerance * em;
    const std::size_t stop = chars.size() > kLookBack ? chars.size() - kLookBack : 0;
    for (std::size_t i = chars.size(); i > stop; --i) {
      RawChar& k = chars[i - 1];
      if (k.ucs != c.ucs || k.font != c.font || k.modes != c.modes ||
          k.fill_alpha != c.fill_alpha || k.clip_state != c.clip_state ||
          k.form_depth != c.form_depth) {
        continue;
      }
      if (std::fabs(static_cast<double>(k.matrix.e) - c.matrix.e) < limit &&
          std::fabs(static_cast<double>(k.matrix.f) - c.matrix.f) < limit) {
        k.box = fz_union_rect(k.box, c.box);
        k.loose = fz_union_rect(k.loose, c.loose);
        return true;
      }
    }
    return false;
  }

  bool push_char(const RawChar& c) noexcept {
    try {
      chars.push_back(c);
      return true;
    } catch (...) {
      return false;
    }
  }

  bool push_clip(bool bounded, bool path, fz_rect r) noexcept {
    try {
      clip_stack.push_back({bounded, path, {r.x0, r.y0, r.x1, r.y1}});
      clip_state_stale = true;
      return true;
    } catch (...) {
      return false;
    }
  }

  void pop_clip() noexcept {
    if (painted_through.pending && clip_stack.size() <= painted_through.depth) {
      painted_through.pending = false;
    }
    if (!clip_stack.empty()) clip_stack.pop_back();
    clip_state_stale = true;
  }

  // Text that a pattern or a shading fills reaches the device as a clip of
  // the glyph shapes with the pattern or shading painted through it. The
  // glyphs of the latest text clip are held here until the next paint shows
  // whether something is painted through them while their clip is innermost.
  struct PaintedThrough {
    bool pending = false;
    std::size_t begin = 0;  // the glyphs' range in `chars`
    std::size_t end = 0;
    std::size_t depth = 0;  // clip_stack's size with their clip pushed
    int mode = 0;           // kFill or kStroke: how they are painted then
  } painted_through;

  // Marks the held glyphs as painted (fill alpha `alpha`) when their clip is
  // still innermost.
  void paint_through(float alpha) noexcept {
    if (!painted_through.pending) return;
    painted_through.pending = false;
    if (clip_stack.size() != painted_through.depth) return;
    for (std::size_t i = painted_through.begin; i < painted_through.end && i < chars.size(); ++i) {
      chars[i].modes = (chars[i].modes & ~kClip) | painted_through.mode | kPainted;
      if (painted_through.mode == kFill) {
        chars[i].fill_alpha = static_cast<int>(std::lround(alpha * 255.0f));
      }
    }
  }

  // The id of the clip state in force, making a new snapshot when the stack
  // changed since the last one; -1 when out of memory.
  int clip_state() noexcept {
    if (!clip_state_stale) return current_clip_state;
    try {
      std::vector<BBox> boxes;
      bool path = false;
      for (const ClipEntry& e : clip_stack) {
        if (e.bounded) boxes.push_back(e.box);
        path = path || e.path;
      }
      std::shared_ptr<const std::vector<BBox>> snapshot;
      if (!boxes.empty()) snapshot = std::make_shared<const std::vector<BBox>>(std::move(boxes));
      clip_state_paths.reserve(clip_states.size() + 1);
      clip_states.push_back(std::move(snapshot));
      clip_state_paths.push_back(path);
      current_clip_state = static_cast<int>(clip_states.size()) - 1;
      clip_state_stale = false;
      return current_clip_state;
    } catch (...) {
      return -1;
    }
  }
};

struct CollectorDevice {
  fz_device super;  // first: MuPDF sees a plain fz_device
  Collector* collector;
};

Collector* collector_of(fz_device* dev) {
  return reinterpret_cast<CollectorDevice*>(dev)->collector;
}

// ------------------------------------------------- run processor hooks
//
// The run processor tells the device neither when it enters a form XObject
// nor which PDF font a glyph's font came from, so two of its operators are
// wrapped: Do of a form counts the nesting (detail::FormDepthCounter), and Tf
// notes the font descriptor's ascent and descent.

struct ProcessorHooks {
  void (*original_tf)(fz_context*, pdf_processor*, const char*, pdf_font_desc*, float) = nullptr;
  Collector* collector = nullptr;
};

thread_local ProcessorHooks tls_hooks;

void noting_tf(fz_context* ctx, pdf_processor* proc, const char* name, pdf_font_desc* font,
               float size) {
  if (font != nullptr && font->font != nullptr) {
    const FontMetrics m{font->font, font->ascent / 1000.0f, font->descent / 1000.0f};
    if (!tls_hooks.collector->note_font(m))
      fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory noting fonts");
  }
  tls_hooks.original_tf(ctx, proc, name, font, size);
}

// --------------------------------------------------------- glyph geometry

bool rect_is_empty(fz_rect r) { return !(r.x1 > r.x0) || !(r.y1 > r.y0); }

// The font-metric box in PDF space: from the origin one advance along x, and
// one em tall split by the font's ascent and descent; the glyph box when the
// font gives no usable metrics or the size is zero.
fz_rect loose_box_pdf(float ascent, float descent, fz_matrix pdf_m, float advance_em, int wmode,
                      bool* usable) {
  const float a = pdf_m.a;
  *usable = ascent != descent && a != 0;
  if (!*usable) return fz_empty_rect;
  const float ox = pdf_m.e;
  const float oy = pdf_m.f;
  const float width = a * advance_em;
  const float font_scale = a / (ascent - descent);
  fz_rect r;
  const float right = ox + (wmode ? -width : width);
  r.x0 = std::min(ox, right);
  r.x1 = std::max(ox, right);
  const float top = oy + ascent * font_scale;
  const float bottom = oy + descent * font_scale;
  r.y0 = std::min(top, bottom);
  r.y1 = std::max(top, bottom);
  return r;
}

// (x, y) -> (y, -x) takes a baseline that runs along PDF y onto the x axis;
// its inverse (x, y) -> (-y, x) brings a box measured there back.
constexpr fz_matrix kBackAQuarter{0, -1, 1, 0, 0, 0};
constexpr fz_matrix kForwardAQuarter{0, 1, -1, 0, 0, 0};

// A glyph's transform into PDF space turned so that its baseline runs along
// x, and the turn that takes boxes measured there back to PDF space. Text
// turned a quarter in the content (as landscape pages drawn for /Rotate 90
// have it) is measured turned back a quarter, so its boxes are the ones
// upright text gets; other text is measured in PDF space as it is.
struct BaselineSpace {
  fz_matrix glyph;
  bool turned = false;  // measured turned back a quarter
};

BaselineSpace baseline_space(fz_matrix pdf_m) {
  if (std::fabs(pdf_m.b) <= std::fabs(pdf_m.a)) return {pdf_m, false};
  return {fz_concat(pdf_m, kBackAQuarter), true};
}

// A box measured in `space`, in PDF space.
fz_rect from_baseline_space(const BaselineSpace& space, fz_rect r) {
  return space.turned ? fz_transform_rect(r, kForwardAQuarter) : r;
}

// The box of a glyph without outline (a space) in PDF space turned to its
// baseline: from the origin one advance wide and one em tall.
fz_rect outline_less_box_pdf(fz_matrix glyph, float advance_em) {
  fz_rect r;
  const float ox = glyph.e;
  const float oy = glyph.f;
  const float right = ox + glyph.a * advance_em;
  r.x0 = std::min(ox, right);
  r.x1 = std::max(ox, right);
  r.y0 = std::min(oy, oy + glyph.a);
  r.y1 = std::max(oy, oy + glyph.a);
  return r;
}

// The advance of a glyph in ems. A PDF font's own widths (the /Widths or /W
// arrays, which place the glyphs) come before the font program's metrics.
float glyph_advance(fz_context* ctx, fz_font* font, int gid, int wmode) {
  if (wmode == 0 && font->width_table != nullptr) {
    const int w =
        gid >= 0 && gid < font->width_count ? font->width_table[gid] : font->width_default;
    return static_cast<float>(w) / 1000.0f;
  }
  return fz_advance_glyph(ctx, font, gid, wmode);
}

// Collects every glyph of `text`. Runs inside MuPDF: plain data only.
void collect_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, int mode,
                  float alpha) {
  Collector* c = collector_of(dev);
  if (text == c->last_text) {
    // The same text object shown again (fill, then stroke, then clip): add
    // the new render-mode bit to its characters.
    for (std::size_t i = c->last_text_start; i < c->chars.size(); ++i) {
      c->chars[i].modes |= mode;
      if (mode == kFill) c->chars[i].fill_alpha = static_cast<int>(std::lround(alpha * 255.0f));
    }
    return;
  }
  c->painted_through.pending = false;
  if (c->last_text != nullptr) fz_drop_text(ctx, c->last_text);
  c->last_text = fz_keep_text(ctx, text);
  c->last_text_start = c->chars.size();
  const int object = c->text_objects++;
  const int clip_state = c->clip_state();
  if (clip_state < 0) fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory collecting text");
  const int fill_alpha = mode == kFill ? static_cast<int>(std::lround(alpha * 255.0f)) : 255;

  for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
    // The descriptor's metrics when it gives them, else the font program's.
    float ascent = 0;
    float descent = 0;
    const FontMetrics* described = c->metrics_of(span->font);
    if (described != nullptr && (described->ascent != 0 || described->descent != 0)) {
      ascent = described->ascent;
      descent = described->descent;
    } else {
      ascent = fz_font_ascender(ctx, span->font);
      descent = fz_font_descender(ctx, span->font);
    }
    RawChar previous;
    bool have_previous = false;
    for (int i = 0; i < span->len; ++i) {
      const fz_text_item& item = span->items[i];
      RawChar rc;
      rc.ucs = item.ucs < 0 ? 0 : item.ucs;
      rc.text_object = object;
      rc.modes = mode;
      rc.fill_alpha = fill_alpha;
      rc.clip_state = clip_state;
      rc.form_depth = c->form_depth;
      if (item.gid < 0 && have_previous) {
        // A further character of one glyph (a ligature): it shares the glyph.
        rc.box = previous.box;
        rc.loose = previous.loose;
        rc.matrix = previous.matrix;
        rc.advance = 0;
      } else {
        fz_matrix trm = span->trm;
        trm.e = item.x;
        trm.f = item.y;
        const fz_matrix device_m = fz_concat(trm, ctm);
        const fz_matrix pdf_m = fz_concat(device_m, c->to_pdf);
        const int gid = item.gid < 0 ? 0 : item.gid;
        const float advance_em = glyph_advance(ctx, span->font, gid, span->wmode);
        rc.matrix = device_m;
        rc.advance = advance_em * std::sqrt(device_m.a * device_m.a + device_m.b * device_m.b);
        const BaselineSpace space = baseline_space(pdf_m);
        rc.box = fz_bound_glyph(ctx, span->font, gid, device_m);
        if (rect_is_empty(rc.box)) {
          const fz_rect r = outline_less_box_pdf(space.glyph, advance_em);
          rc.box = fz_transform_rect(from_baseline_space(space, r), c->to_device);
        }
        bool usable = false;
        const fz_rect loose =
            loose_box_pdf(ascent, descent, space.glyph, advance_em, span->wmode, &usable);
        rc.loose =
            usable ? fz_transform_rect(from_baseline_space(space, loose), c->to_device) : rc.box;
      }
      rc.font = span->font;
      previous = rc;
      have_previous = true;
      // A glyph that carries further characters (a ligature) is always kept,
      // so that those characters keep their glyph.
      const bool carries_more = i + 1 < span->len && span->items[i + 1].gid < 0;
      if (item.gid >= 0 && !carries_more && c->merge_overdrawn(rc)) continue;
      if (!c->push_char(rc)) fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory collecting text");
    }
  }
}

void dev_fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
                   fz_colorspace*, const float*, float alpha, fz_color_params) {
  collect_text(ctx, dev, text, ctm, kFill, alpha);
}

void dev_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                     fz_matrix ctm, fz_colorspace*, const float*, float alpha, fz_color_params) {
  collect_text(ctx, dev, text, ctm, kStroke, alpha);
}

void dev_ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
  collect_text(ctx, dev, text, ctm, kInvisible, 1.0f);
}

void push_clip_or_throw(fz_context* ctx, fz_device* dev, bool bounded, fz_rect r,
                        bool path = false) {
  Collector* c = collector_of(dev);
  c->painted_through.pending = false;
  if (!c->push_clip(bounded, path, r)) {
    fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory collecting clips");
  }
}

// A clip by glyph shapes: the text's characters are collected (new ones held
// as possibly painted through, see PaintedThrough), then the clip is pushed.
void clip_by_text(fz_context* ctx, fz_device* dev, const fz_text* text,
                  const fz_stroke_state* stroke, fz_matrix ctm, int paint_mode) {
  Collector* c = collector_of(dev);
  const bool fresh = text != c->last_text;
  collect_text(ctx, dev, text, ctm, kClip, 1.0f);
  push_clip_or_throw(ctx, dev, true, fz_bound_text(ctx, text, stroke, ctm));
  if (fresh) {
    c->painted_through = {true, c->last_text_start, c->chars.size(), c->clip_stack.size(),
                          paint_mode};
  }
}

void dev_clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) {
  clip_by_text(ctx, dev, text, nullptr, ctm, kFill);
}

void dev_clip_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text,
                          const fz_stroke_state* stroke, fz_matrix ctm, fz_rect) {
  clip_by_text(ctx, dev, text, stroke, ctm, kStroke);
}

void dev_fill_shade(fz_context*, fz_device* dev, fz_shade*, fz_matrix, float alpha,
                    fz_color_params) {
  collector_of(dev)->paint_through(alpha);
}

int dev_begin_tile(fz_context*, fz_device* dev, fz_rect, fz_rect, float, float, fz_matrix, int) {
  collector_of(dev)->paint_through(1.0f);
  return 0;  // not cached: the cell's content is run as usual
}

void dev_clip_path(fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm,
                   fz_rect) {
  push_clip_or_throw(ctx, dev, true, fz_bound_path(ctx, path, nullptr, ctm), true);
}

void dev_clip_stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path,
                          const fz_stroke_state* stroke, fz_matrix ctm, fz_rect) {
  push_clip_or_throw(ctx, dev, true, fz_bound_path(ctx, path, stroke, ctm));
}

void dev_clip_image_mask(fz_context* ctx, fz_device* dev, fz_image*, fz_matrix ctm, fz_rect) {
  push_clip_or_throw(ctx, dev, true, fz_transform_rect(fz_unit_rect, ctm));
}

void dev_end_mask(fz_context* ctx, fz_device* dev) {
  // A soft mask is popped like a clip, but bounds nothing we can prove.
  push_clip_or_throw(ctx, dev, false, fz_infinite_rect);
}

void dev_pop_clip(fz_context*, fz_device* dev) { collector_of(dev)->pop_clip(); }

void dev_drop(fz_context* ctx, fz_device* dev) {
  Collector* c = collector_of(dev);
  if (c->last_text != nullptr) {
    fz_drop_text(ctx, c->last_text);
    c->last_text = nullptr;
  }
}

// ------------------------------------------------------------ drawn rules
//
// A rule between two cells is drawn as a stroked line or as a thin filled
// box. The walker reads a path's straight pieces in device space: a stroked
// segment that runs upright, and a filled subpath whose bounds are thin and
// tall, are rules.

constexpr float kRuleWidth = 3.0f;   // device units: at most this wide
constexpr float kRuleLength = 4.0f;  // and at least this long

struct RuleWalk {
  Collector* collector;
  fz_matrix ctm;
  bool stroked;
  float half_width;  // half the stroke's width in device units
  fz_point start{0, 0};
  fz_point at{0, 0};
  fz_rect subpath = fz_empty_rect;
  bool ok = true;

  void note_segment(fz_point a, fz_point b) {
    if (!stroked) {
      subpath = fz_include_point_in_rect(subpath, b);
      return;
    }
    if (std::fabs(a.x - b.x) > 0.5f || std::fabs(a.y - b.y) < kRuleLength) return;
    const float x = 0.5f * (a.x + b.x);
    const fz_rect r{x - half_width, std::min(a.y, b.y), x + half_width, std::max(a.y, b.y)};
    ok = collector->note_rule(r) && ok;
  }

  void end_subpath() {
    if (!stroked && !fz_is_empty_rect(subpath)) {
      const float w = subpath.x1 - subpath.x0;
      const float h = subpath.y1 - subpath.y0;
      if (w <= kRuleWidth && h >= kRuleLength && h > 2.0f * w) {
        ok = collector->note_rule(subpath) && ok;
      }
    }
    subpath = fz_empty_rect;
  }
};

fz_point walk_point(const RuleWalk* w, float x, float y) {
  return fz_transform_point(fz_make_point(x, y), w->ctm);
}

void walk_moveto(fz_context*, void* arg, float x, float y) {
  auto* w = static_cast<RuleWalk*>(arg);
  w->end_subpath();
  w->start = w->at = walk_point(w, x, y);
  w->subpath = fz_make_rect(w->at.x, w->at.y, w->at.x, w->at.y);
}

void walk_lineto(fz_context*, void* arg, float x, float y) {
  auto* w = static_cast<RuleWalk*>(arg);
  const fz_point p = walk_point(w, x, y);
  w->note_segment(w->at, p);
  w->at = p;
}

void walk_curveto(fz_context*, void* arg, float, float, float, float, float x3, float y3) {
  // A curve is no rule; its end still bounds a filled subpath.
  auto* w = static_cast<RuleWalk*>(arg);
  const fz_point p = walk_point(w, x3, y3);
  if (!w->stroked) w->subpath = fz_include_point_in_rect(w->subpath, p);
  w->at = p;
}

void walk_closepath(fz_context*, void* arg) {
  auto* w = static_cast<RuleWalk*>(arg);
  w->note_segment(w->at, w->start);
  w->at = w->start;
}

void collect_rules(fz_context* ctx, fz_device* dev, const fz_path* path,
                   const fz_stroke_state* stroke, fz_matrix ctm) {
  static const fz_path_walker walker = {walk_moveto, walk_lineto, walk_curveto, walk_closepath,
                                        nullptr,     nullptr,     nullptr,      nullptr};
  RuleWalk w{collector_of(dev), ctm, stroke != nullptr, 0.5f};
  if (stroke != nullptr) {
    const float expansion = fz_matrix_expansion(ctm);
    w.half_width = std::max(0.5f, 0.5f * stroke->linewidth * expansion);
    if (2.0f * w.half_width > kRuleWidth) return;
  }
  fz_walk_path(ctx, path, &walker, &w);
  w.end_subpath();
  if (!w.ok) fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory collecting rules");
}

void dev_fill_path(fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm,
                   fz_colorspace*, const float*, float alpha, fz_color_params) {
  if (alpha > 0) collect_rules(ctx, dev, path, nullptr, ctm);
}

void dev_stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path,
                     const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace*, const float*,
                     float alpha, fz_color_params) {
  if (alpha > 0) collect_rules(ctx, dev, path, stroke, ctm);
}

fz_device* new_collector_device(fz_context* ctx, Collector* collector) {
  CollectorDevice* dev = fz_new_derived_device(ctx, CollectorDevice);
  dev->collector = collector;
  dev->super.drop_device = dev_drop;
  dev->super.fill_text = dev_fill_text;
  dev->super.stroke_text = dev_stroke_text;
  dev->super.ignore_text = dev_ignore_text;
  dev->super.clip_text = dev_clip_text;
  dev->super.clip_stroke_text = dev_clip_stroke_text;
  dev->super.clip_path = dev_clip_path;
  dev->super.clip_stroke_path = dev_clip_stroke_path;
  dev->super.clip_image_mask = dev_clip_image_mask;
  dev->super.end_mask = dev_end_mask;
  dev->super.pop_clip = dev_pop_clip;
  dev->super.fill_shade = dev_fill_shade;
  dev->super.fill_path = dev_fill_path;
  dev->super.stroke_path = dev_stroke_path;
  dev->super.begin_tile = dev_begin_tile;
  return &dev->super;
}

RenderMode render_mode_of(int modes) {
  if (modes & kInvisible) return RenderMode::Invisible;
  const bool fill = modes & kFill;
  const bool stroke = modes & kStroke;
  const bool clip = modes & kClip;
  if (clip) {
    if (fill && stroke) return RenderMode::FillStrokeClip;
    if (fill) return RenderMode::FillClip;
    if (stroke) return RenderMode::StrokeClip;
    return RenderMode::Clip;
  }
  if (fill && stroke) return RenderMode::FillStroke;
  if (stroke) return RenderMode::Stroke;
  return RenderMode::Fill;
}

BBox to_rect(fz_rect r) { return {r.x0, r.y0, r.x1, r.y1}; }

char32_t clean_code_point(int ucs) {
  if (ucs <= 0) return 0;
  if (ucs > 0x10FFFF || (ucs >= 0xD800 && ucs <= 0xDFFF)) return text::kReplacement;
  return static_cast<char32_t>(ucs);
}

TextChar make_char(const RawChar& r, const Collector& c) {
  TextChar t;
  t.unicode = clean_code_point(r.ucs);
  t.box = to_rect(r.box);
  t.loose_box = to_rect(r.loose);
  t.matrix = {r.matrix.a, r.matrix.b, r.matrix.c, r.matrix.d, r.matrix.e, r.matrix.f};
  t.origin_x = r.matrix.e;
  t.origin_y = r.matrix.f;
  // The em along the glyph's vertical axis, and the baseline's direction
  // (device y grows downwards, so the angle is measured against -y).
  t.font_size = std::hypot(static_cast<double>(r.matrix.c), static_cast<double>(r.matrix.d));
  t.angle = std::atan2(-static_cast<double>(r.matrix.b), static_cast<double>(r.matrix.a)) * 180.0 /
            3.14159265358979323846;
  t.text_object = r.text_object;
  t.render_mode = render_mode_of(r.modes);
  t.fill_alpha = r.fill_alpha;
  t.clips = c.clip_states[static_cast<std::size_t>(r.clip_state)];
  t.path_clipped = c.clip_state_paths[static_cast<std::size_t>(r.clip_state)] != 0;
  t.pattern_painted = (r.modes & kPainted) != 0;
  t.form_depth = r.form_depth;
  return t;
}

TextChar generated_char(char32_t c) {
  TextChar t;
  t.unicode = c;
  t.generated = true;
  return t;
}

bool is_space_like(char32_t c) { return c == 0 || text::is_space(c); }

// How far, in ems, a text-showing call may start back over the one before
// and still touch it rather than overdraw it.
constexpr double kGluedOverlap = 0.05;

// Whether the last character `last` of one text-showing call (`before` the
// character drawn before it) and the first `first` of the next, drawn
// against it, are a label's end and its value's start: a lower-case letter
// before a capital or a digit ("ΠελάτηςΕυαγγελία", "Τηλέφωνο2610"), the dot
// of an abbreviation after a letter before a digit ("Α.Φ.Μ.158309261"), or a
// colon after a letter before a capital or a digit ("Όνομα:ΑΝΝΑ"). Figures
// split between calls ("12." and "345,67"), capitals after capitals and the
// letters of an abbreviation ("Α." and "Φ.Μ.") stay one word.
bool label_meets_value(char32_t before, char32_t last, char32_t first) {
  const bool opens_value = text::is_digit(first) || text::is_upper_char(first);
  if (text::is_lower_char(last)) return opens_value;
  if (!text::is_alpha(before)) return false;
  if (last == U':') return opens_value;
  return last == U'.' && text::is_digit(first);
}

// The text-showing calls that draw a dotted leader and nothing else: three
// full stops or ellipses or more, as a word processor fills a tab up to its
// stop between a label and its value ("Όνομα", then "........", then
// "ΦΙΛΙΠΠΟΣ", each drawn against the next). A leader is no part of either
// word beside it.
std::unordered_set<int> leader_calls(const std::vector<RawChar>& raw) {
  constexpr int kLeastLeaderDots = 3;
  std::unordered_map<int, int> dots;  // per call: its dots, or -1 for another character
  for (const RawChar& r : raw) {
    const char32_t u = clean_code_point(r.ucs);
    int& n = dots[r.text_object];
    if (n < 0) continue;
    if (u == U'.' || u == U'\u2026') {
      ++n;
    } else if (!is_space_like(u)) {
      n = -1;
    }
  }
  std::unordered_set<int> out;
  for (const auto& [call, n] : dots) {
    if (n >= kLeastLeaderDots) out.insert(call);
  }
  return out;
}

// Whether `next`, drawn by another text-showing call than `prev`, lies
// beyond a clipping path `prev` was drawn under, its centre outside the
// clip's box: a spreadsheet clips a cell's text at the cell's edge where the
// next cell holds text, and that text opens at the edge, so the two touch
// (the clipped glyph's advance may even run over it) with no blank between
// ("Τύρναβος" clipped at its cell's edge, then the surname of the next cell).
bool clipped_apart(const RawChar& prev, const RawChar& next, const Collector& c) {
  if (prev.text_object == next.text_object || prev.clip_state < 0 || fz_is_empty_rect(next.box)) {
    return false;
  }
  const auto state = static_cast<std::size_t>(prev.clip_state);
  if (state >= c.clip_states.size() || !c.clip_state_paths[state] || !c.clip_states[state]) {
    return false;
  }
  const double x = 0.5 * (static_cast<double>(next.box.x0) + next.box.x1);
  const double y = 0.5 * (static_cast<double>(next.box.y0) + next.box.y1);
  return std::any_of(c.clip_states[state]->begin(), c.clip_states[state]->end(),
                     [&](const BBox& b) { return x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1; });
}

// The characters of the page with the characters the text page generates: a
// space where a gap of more than a fifth of an em separates two words on one
// baseline, or where two cells' texts touch (a cell's edge: clipped_apart),
// a glued one where a label's end meets its value's start or a dotted leader
// meets a word (leader_calls), CR LF where the next glyph starts a new line.
std::vector<TextChar> with_generated(const std::vector<RawChar>& raw, const Collector& c) {
  constexpr double kSpaceGap = 0.2;   // ems
  constexpr double kLineShift = 0.5;  // ems off the previous baseline
  std::vector<TextChar> out;
  out.reserve(raw.size() + raw.size() / 4);
  const RawChar* prev = nullptr;
  char32_t before_prev = 0;  // the character drawn before `prev`
  const std::unordered_set<int> leaders = leader_calls(raw);
  for (const RawChar& r : raw) {
    if (prev != nullptr && r.matrix.e == prev->matrix.e && r.matrix.f == prev->matrix.f &&
        r.advance == 0) {
      out.push_back(make_char(r, c));  // a further character of the same glyph
      continue;
    }
    if (prev != nullptr) {
      const double ux0 = prev->matrix.a, uy0 = prev->matrix.b;
      const double ulen = std::hypot(ux0, uy0);
      const double em =
          std::hypot(static_cast<double>(prev->matrix.c), static_cast<double>(prev->matrix.d));
      const double dx = static_cast<double>(r.matrix.e) - prev->matrix.e;
      const double dy = static_cast<double>(r.matrix.f) - prev->matrix.f;
      double along = dx;
      double across = dy;
      if (ulen > 0) {
        along = (dx * ux0 + dy * uy0) / ulen;
        across = (dy * ux0 - dx * uy0) / ulen;
      }
      const double em_here = std::max(
          em, std::hypot(static_cast<double>(r.matrix.c), static_cast<double>(r.matrix.d)));
      if (std::fabs(across) > kLineShift * em_here || along < -2.0 * em_here) {
        out.push_back(generated_char(U'\r'));
        out.push_back(generated_char(U'\n'));
      } else {
        const double gap = along - prev->advance;
        const char32_t pu = clean_code_point(prev->ucs);
        const char32_t cu = clean_code_point(r.ucs);
        if (gap > kSpaceGap * em_here && !is_space_like(pu) && !is_space_like(cu)) {
          out.push_back(generated_char(U' '));
        } else if (!is_space_like(pu) && !is_space_like(cu) && clipped_apart(*prev, r, c)) {
          TextChar edge = generated_char(U' ');
          edge.column_gap = true;
          edge.glued = true;
          out.push_back(edge);
        } else if (r.text_object != prev->text_object && gap > -kGluedOverlap * em_here &&
                   (label_meets_value(before_prev, pu, cu) ||
                    (leaders.contains(prev->text_object) && text::is_alnum(cu)) ||
                    (leaders.contains(r.text_object) && text::is_alnum(pu)))) {
          TextChar space = generated_char(U' ');
          space.glued = true;
          out.push_back(space);
        }
      }
    }
    before_prev = prev != nullptr ? clean_code_point(prev->ucs) : 0;
    out.push_back(make_char(r, c));
    prev = &r;
  }
  return out;
}

// The tight frame box of the word that character `i` ends (step -1) or
// begins (step 1): its characters up to a space, a generated character or a
// character without a box.
BBox word_box(const std::vector<TextChar>& chars, const ReadingFrame& frame, std::size_t i,
              int step) {
  BBox out = frame.to_frame(chars[i].box);
  for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i);
       k >= 0 && k < static_cast<std::ptrdiff_t>(chars.size()); k += step) {
    const TextChar& c = chars[static_cast<std::size_t>(k)];
    if (c.generated || is_space_like(c.unicode)) break;
    const BBox b = frame.to_frame(c.box);
    if (!(b.x1 > b.x0) || !(b.y1 > b.y0)) break;
    out = {std::min(out.x0, b.x0), std::min(out.y0, b.y0), std::max(out.x1, b.x1),
           std::max(out.y1, b.y1)};
  }
  return out;
}

// The word that character `i` ends (step -1) or begins (step 1), up to a
// space or a generated character.
std::u32string word_at(const std::vector<TextChar>& chars, std::size_t i, int step) {
  std::u32string word;
  for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i);
       k >= 0 && k < static_cast<std::ptrdiff_t>(chars.size()); k += step) {
    const TextChar& c = chars[static_cast<std::size_t>(k)];
    if (c.generated || is_space_like(c.unicode)) break;
    word.push_back(c.unicode);
  }
  if (step < 0) std::reverse(word.begin(), word.end());
  return word;
}

// One blank between two words of one visual row, as mark_column_gaps
// measured it: its index in the characters and the line breaks before it.
struct RowBlank {
  std::size_t at = 0;
  std::size_t line = 0;
  LineBlank blank;
};

// A justified line's blanks between groups of figures (spread_figure_groups)
// are no cells' edges.
void join_spread_figure_groups(std::vector<TextChar>& chars, const std::vector<RowBlank>& blanks) {
  for (std::size_t first = 0; first < blanks.size();) {
    std::size_t last = first;
    while (last < blanks.size() && blanks[last].line == blanks[first].line) ++last;
    std::vector<LineBlank> line;
    for (std::size_t k = first; k < last; ++k) line.push_back(blanks[k].blank);
    spread_figure_groups(line);
    for (std::size_t k = first; k < last; ++k) {
      if (blanks[k].blank.edge && !line[k - first].edge) chars[blanks[k].at].column_gap = false;
    }
    first = last;
  }
}

// Marks the generated spaces that stand for a cell's edge (TextChar::
// column_gap). Boxes are compared in the reading frame, so a turned page's
// cells are read as an upright page's.
void mark_column_gaps(std::vector<TextChar>& chars, const ReadingFrame& frame,
                      const std::vector<fz_rect>& rules) {
  std::vector<BBox> framed;
  framed.reserve(rules.size());
  for (const fz_rect& r : rules) framed.push_back(frame.to_frame(to_rect(r)));
  std::vector<RowBlank> blanks;
  std::size_t line = 0;
  for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
    TextChar& space = chars[i];
    if (text::is_line_break(space.unicode)) ++line;
    // A generated space, or a blank the page draws itself (a space or a tab
    // character between two words).
    const bool blank = space.generated ? space.unicode == U' '
                                       : space.unicode != 0 && text::is_space(space.unicode) &&
                                             !text::is_line_break(space.unicode);
    if (!blank) continue;
    const TextChar& before = chars[i - 1];
    const TextChar& after = chars[i + 1];
    if (before.generated || after.generated || is_space_like(before.unicode) ||
        is_space_like(after.unicode)) {
      continue;
    }
    const BBox a = frame.to_frame(before.box);
    const BBox b = frame.to_frame(after.box);
    if (!(a.x1 > a.x0) || !(b.x1 > b.x0) || !(a.y1 > a.y0) || !(b.y1 > b.y0)) continue;
    const BBox left = word_box(chars, frame, i - 1, -1);
    const BBox right = word_box(chars, frame, i + 1, 1);
    // One visual row: the two words overlap up and down.
    if (std::min(left.y1, right.y1) <= std::max(left.y0, right.y0)) continue;
    const double h = std::max(left.y1 - left.y0, right.y1 - right.y0);
    RowBlank measured{i, line,
                      {right.x0 - left.x1,
                       figure_group(word_at(chars, i - 1, -1)) &&
                           figure_group(word_at(chars, i + 1, 1)),
                       false}};
    if (column_gap(left.x1, right.x0, h)) {
      space.column_gap = true;
      measured.blank.edge = true;
      blanks.push_back(measured);
      continue;
    }
    blanks.push_back(measured);
    // A rule through the blank that spans most of both glyphs' height.
    const double y0 = std::max(a.y0, b.y0);
    const double y1 = std::min(a.y1, b.y1);
    for (const BBox& r : framed) {
      const double mid = 0.5 * (r.x0 + r.x1);
      if (mid < a.x1 - 0.5 || mid > b.x0 + 0.5) continue;
      if (r.y0 <= y0 + 0.25 * (y1 - y0) && r.y1 >= y1 - 0.25 * (y1 - y0)) {
        space.column_gap = true;
        break;
      }
    }
  }
  join_spread_figure_groups(chars, blanks);
}

// A tab the page draws between two words is a word space to a search: the
// page text writes it as one (page_text).
char32_t fold(char32_t c) {
  if (c == U'\t') return U' ';
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

}  // namespace

TextPage Page::read_text_page() const {
  Collector collector;
  collector.to_device = state().page_ctm;
  collector.to_pdf = fz_invert_matrix(state().page_ctm);
  const ProcessorHooks saved = tls_hooks;
  tls_hooks.collector = &collector;
  const detail::FormDepthCounter counter(collector.form_depth);
  struct Restore {
    const ProcessorHooks& saved;
    ~Restore() { tls_hooks = saved; }
  } restore{saved};
  detail::run_page_contents(
      state(),
      [](fz_context* ctx, void* c) {
        return new_collector_device(ctx, static_cast<Collector*>(c));
      },
      &collector,
      [](pdf_processor* proc) {
        detail::FormDepthCounter::install(proc);
        tls_hooks.original_tf = proc->op_Tf;
        proc->op_Tf = noting_tf;
        // Images hold no text: without this operator the interpreter does not
        // even load them, so reading the text layer of a long scan does not
        // fill the engine's store with every page image.
        proc->op_Do_image = nullptr;
      });
  TextPage tp;
  tp.chars_ = with_generated(collector.chars, collector);
  tp.frame_ = ReadingFrame::of_chars(tp.chars_, width(), height());
  mark_column_gaps(tp.chars_, tp.frame_, collector.rules);
  return tp;
}

std::u32string TextPage::text() const {
  std::u32string out;
  out.reserve(chars_.size());
  for (const TextChar& c : chars_) {
    if (c.unicode != 0) out.push_back(c.unicode);
  }
  return out;
}

namespace {

// Whether `neighbour`, standing beside the edge character `edge` of a match,
// makes the match part of a longer word. Letters and digits of any script
// continue a word, but a run of digits glued to a run of letters is a word
// of its own: a number printed against its label ("ΑΦΜ123456789") must
// still be found, or it would stay unpainted.
bool continues_word(char32_t neighbour, char32_t edge) {
  if (neighbour == 0 || !text::is_alnum(neighbour)) return false;
  if (!text::is_alnum(edge)) return true;
  return text::is_alpha(neighbour) == text::is_alpha(edge);
}

}  // namespace

bool joins_figures(std::span<const TextChar> chars, std::ptrdiff_t sign, int step) {
  const auto n = static_cast<std::ptrdiff_t>(chars.size());
  const std::ptrdiff_t beyond = sign + step;
  const std::ptrdiff_t inside = sign - step;
  if (sign < 0 || sign >= n || beyond < 0 || beyond >= n || inside < 0 || inside >= n) return false;
  const TextChar& c = chars[static_cast<std::size_t>(sign)];
  if (c.generated || (c.unicode != U'/' && c.unicode != U'-' && c.unicode != U'\u2011')) {
    return false;
  }
  const TextChar& next = chars[static_cast<std::size_t>(beyond)];
  const TextChar& own = chars[static_cast<std::size_t>(inside)];
  return !next.generated && !own.generated && text::is_digit(next.unicode) &&
         text::is_digit(own.unicode);
}

TextPage::Match TextPage::with_glued_words(const Match& m) const {
  const int n = static_cast<int>(chars_.size());
  const auto blank = [&](int i) {
    const TextChar& c = chars_[static_cast<std::size_t>(i)];
    return c.generated || is_space_like(c.unicode);
  };
  int start = m.start;
  while (start > 0 && (chars_[static_cast<std::size_t>(start - 1)].glued ||
                       joins_figures(chars_, start - 1, -1))) {
    --start;
    while (start > 0 && !blank(start - 1)) --start;
  }
  int end = m.start + m.count;
  while (end < n && (chars_[static_cast<std::size_t>(end)].glued || joins_figures(chars_, end, 1))) {
    ++end;
    while (end < n && !blank(end)) ++end;
  }
  return {start, end - start};
}

std::vector<TextPage::Match> TextPage::find_all(std::u32string_view needle) const {
  if (needle.empty()) throw std::invalid_argument("search text must not be empty");
  std::u32string folded_needle;
  folded_needle.reserve(needle.size());
  for (char32_t c : needle) folded_needle.push_back(fold(c));
  std::vector<char32_t> hay;
  hay.reserve(chars_.size());
  for (const TextChar& c : chars_) hay.push_back(c.unicode == 0 ? 0 : fold(c.unicode));
  const std::size_t n = folded_needle.size();
  std::vector<Match> matches;
  std::size_t i = 0;
  while (i + n <= hay.size()) {
    bool hit = true;
    for (std::size_t k = 0; k < n; ++k) {
      if (hay[i + k] == 0 || hay[i + k] != folded_needle[k]) {
        hit = false;
        break;
      }
    }
    if (hit) {
      const char32_t left = i > 0 ? chars_[i - 1].unicode : 0;
      const char32_t right = i + n < chars_.size() ? chars_[i + n].unicode : 0;
      const bool whole =
          !continues_word(left, needle.front()) && !continues_word(right, needle.back());
      if (whole) {
        matches.push_back({static_cast<int>(i), static_cast<int>(n)});
        i += n;
        continue;
      }
    }
    ++i;
  }
  return matches;
}

}  // namespace quorvel::pdf
