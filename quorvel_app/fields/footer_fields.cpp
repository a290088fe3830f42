#include "fields/footer_fields.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/regex.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

// ---------------------------------------------------------------- capture

// A whole label key: "σελιδα", "σελιδα:3", "page", "page12"; not "pages",
// "page-3" or "σελιδεσ".
const Regex& LABEL() {
  static const Regex re(U"(?:σελιδα|page)\\s*:?\\s*\\d*");
  return re;
}

// A whole number word beside a label: "5", "05", ":5", "1234"; not "12345",
// "5:" or "5.".
const Regex& VALUE() {
  static const Regex re(U":?\\d{1,4}");
  return re;
}

// A word's box outward to whole pixels: the footer is matched pixel by pixel.
Box box_of(const OcrWord& w) {
  return Box{std::floor(w.left), std::floor(w.top), std::ceil(w.left + w.width),
             std::ceil(w.top + w.height)};
}

// "Page" and its cases are only folded: the label normalisation would map
// its Latin letters to Greek look-alikes. Every other text is normalised,
// which strips a trailing colon and reads «ΣEΛIΔA» with Latin E, I and A as
// σελιδα.
std::u32string label_key(const std::u32string& text) {
  if (text::starts_with(text::lower(text), U"page")) return fold(text);
  return normalize_label(text);
}

bool holds_digit(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) { return text::is_decimal(c); });
}

// Whether `v` stands beside `label` (of height h) as its number.
bool beside(const Box& label, double h, const OcrWord& v) {
  const double gap = v.left - label.x1;
  return gap >= 0 && gap <= 2 * h && 2 * std::abs(v.top - label.y0) <= h && v.width > 0 &&
         v.width <= 3 * h;
}

// ---------------------------------------------------------------- recover

// A rectangle of whole pixels (left, top, right, bottom), right and bottom
// exclusive, where the footer reads pixels.
struct Pixels {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

// The pixels a box covers, outward (the boxes of capture are whole already).
Pixels whole(const Box& b) {
  return Pixels{static_cast<int>(std::floor(b.x0)), static_cast<int>(std::floor(b.y0)),
                static_cast<int>(std::ceil(b.x1)), static_cast<int>(std::ceil(b.y1))};
}

// Grey values below this are ink.
constexpr int INK_BELOW = 180;

// The ink of a rectangle of a band, in band coordinates: one byte per pixel,
// 1 for ink. Pixels outside the band count as ink, as a crop pads with black.
class InkMask {
 public:
  InkMask(const Image& band, int left, int top, int right, int bottom)
      : width_(std::max(0, right - left)), height_(std::max(0, bottom - top)) {
    ink_.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const int bx = left + x;
        const int by = top + y;
        const bool outside = bx < 0 || by < 0 || bx >= band.width() || by >= band.height();
        ink_[index(x, y)] = outside || band.at(bx, by) < INK_BELOW;
      }
    }
  }
  int width() const { return width_; }
  int height() const { return height_; }
  bool ink(int x, int y) const { return ink_[index(x, y)] != 0; }

  // The bounding box of the ink, relative to the mask (right and bottom one
  // past the last ink column and row), or none without ink.
  std::optional<Pixels> bounds() const {
    std::optional<Pixels> b;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (!ink(x, y)) continue;
        if (!b) b = Pixels{x, y, x + 1, y + 1};
        b->x0 = std::min(b->x0, x);
        b->x1 = std::max(b->x1, x + 1);
        b->y1 = y + 1;
      }
    }
    return b;
  }

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<std::uint8_t> ink_;
};

// Ink counts of every w x h rectangle of a mask, from its summed-area table.
class InkCounts {
 public:
  explicit InkCounts(const InkMask& mask) : stride_(mask.width() + 1) {
    sums_.assign(static_cast<std::size_t>(stride_) * (mask.height() + 1), 0);
    for (int y = 0; y < mask.height(); ++y) {
      long long row = 0;
      for (int x = 0; x < mask.width(); ++x) {
        row += mask.ink(x, y) ? 1 : 0;
        at(x + 1, y + 1) = at(x + 1, y) + row;
      }
    }
  }
  // The ink of the rectangle with top-left corner (x, y), w x h, inside the
  // mask.
  long long count(int x, int y, int w, int h) const {
    return at(x + w, y + h) - at(x, y + h) - at(x + w, y) + at(x, y);
  }

 private:
  long long& at(int x, int y) { return sums_[static_cast<std::size_t>(y) * stride_ + x]; }
  long long at(int x, int y) const { return sums_[static_cast<std::size_t>(y) * stride_ + x]; }
  int stride_;
  std::vector<long long> sums_;
};

// A Dice score 2 x overlap / total, kept as its two integers so that scores
// compare exactly.
struct Score {
  long long twice_overlap = 0;
  long long total = 1;
  bool operator>(const Score& o) const { return twice_overlap * o.total > o.twice_overlap * total; }
  // score >= 0.72
  bool passes() const { return twice_overlap * 100 >= 72 * total; }
};

struct Offset {
  int dx = 0;
  int dy = 0;
};

// The rows of an ink mask packed 64 columns to a word (column x is bit x % 64
// of word x / 64), so that the overlap of two masks is an AND and a
// population count per word.
class InkBits {
 public:
  explicit InkBits(const InkMask& mask)
      : width_(mask.width()),
        height_(mask.height()),
        // Two spare words per row: a read at any column of the row stays in it.
        words_((mask.width() + 63) / 64 + 2) {
    bits_.assign(static_cast<std::size_t>(words_) * height_, 0);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (mask.ink(x, y)) row(y)[x / 64] |= std::uint64_t{1} << (x % 64);
      }
    }
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // Words holding the row's columns (without the spares).
  int used_words() const { return (width_ + 63) / 64; }
  const std::uint64_t* row(int y) const {
    return bits_.data() + static_cast<std::size_t>(y) * words_;
  }
  // The 64 bits of row y from column x on.
  std::uint64_t bits_at(int y, int x) const {
    const std::uint64_t* r = row(y) + x / 64;
    const int shift = x % 64;
    return shift == 0 ? r[0] : (r[0] >> shift) | (r[1] << (64 - shift));
  }
  long long count() const {
    long long n = 0;
    for (const std::uint64_t w : bits_) n += std::popcount(w);
    return n;
  }

 private:
  std::uint64_t* row(int y) { return bits_.data() + static_cast<std::size_t>(y) * words_; }
  int width_;
  int height_;
  int words_;
  std::vector<std::uint64_t> bits_;
};

// The template's label ink, cut once per template anchor.
InkBits label_patch(const Footer& footer, const Pixels& label) {
  return InkBits(
      InkMask(footer.image, label.x0, label.y0 - footer.top, label.x1, label.y1 - footer.top));
}

// The offset within ±n of the template label's position where the target's
// band matches the patch best, and its score. Every offset is measured, dy
// outer and dx inner; only a strictly better score replaces the best, so the
// smallest dy, then dx, wins ties. Sample counts come from a summed-area
// table of the searched region, overlaps from its packed rows.
std::pair<Score, std::optional<Offset>> best_match(const InkBits& patch, long long ink,
                                                   const Pixels& label, int n,
                                                   const Footer& target) {
  // Every sample lies inside this region of the target's band.
  const InkMask region(target.image, label.x0 - n, label.y0 - n - target.top,
                       label.x0 + patch.width() + n, label.y0 + patch.height() + n - target.top);
  const InkCounts counts(region);
  const InkBits bits(region);
  Score best{0, 1};
  std::optional<Offset> at;
  for (int dy = -n; dy <= n; ++dy) {
    for (int dx = -n; dx <= n; ++dx) {
      const int sx = dx + n;
      const int sy = dy + n;
      long long overlap = 0;
      for (int y = 0; y < patch.height(); ++y) {
        const std::uint64_t* p = patch.row(y);
        for (int i = 0; i < patch.used_words(); ++i) {
          overlap += std::popcount(p[i] & bits.bits_at(sy + y, sx + 64 * i));
        }
      }
      const Score score{2 * overlap, ink + counts.count(sx, sy, patch.width(), patch.height())};
      if (score > best) {
        best = score;
        at = Offset{dx, dy};
      }
    }
  }
  return {best, at};
}

OcrFinding footer_finding(int page, const Box& box) {
  Finding f(FindingType::ALL_NUMBERS, "", page, std::string(finding_source::all_numbers));
  f.association_context = "numeric_footer_uncertain";
  f.all_numbers_covered = true;
  return OcrFinding{.finding = std::move(f),
                    .box = box,
                    .box_parts = {},
                    .content_box_parts = {box},
                    .rendered_content_box_parts = {},
                    .person_span = {},
                    .person_span_local = false};
}

bool found(const FooterFindings& out, int number) {
  return std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == number; });
}

// Whether `f` read a label whose top-left corner lies within 2h of `label`'s.
bool reads_label_near(const Footer& f, const Pixels& label, int h) {
  return std::any_of(f.anchors.begin(), f.anchors.end(), [&](const FooterAnchor& a) {
    const Pixels other = whole(a.label);
    return std::abs(other.x0 - label.x0) <= 2 * h && std::abs(other.y0 - label.y0) <= 2 * h;
  });
}

// The found box of the template's value on `target`, matched at `at`: the
// ink of the value box moved by the offset, grown by 2 pixels and clamped to
// the target's band; none when that window is empty or inverted (the moved
// box lies above the band or past the page's edge), holds no ink, or its ink
// is lower than half the label height.
std::optional<Box> value_ink(const Footer& target, const Pixels& value, Offset at, int h) {
  const Pixels window{std::max(0, value.x0 + at.dx - 2), std::max(target.top, value.y0 + at.dy - 2),
                      std::min(target.size.width, value.x1 + at.dx + 2),
                      std::min(target.size.height, value.y1 + at.dy + 2)};
  if (window.x1 <= window.x0 || window.y1 <= window.y0) return std::nullopt;
  const std::optional<Pixels> bounds =
      InkMask(target.image, window.x0, window.y0 - target.top, window.x1, window.y1 - target.top)
          .bounds();
  if (!bounds || 2 * (bounds->y1 - bounds->y0) < h) return std::nullopt;
  return Box{
      static_cast<double>(window.x0 + bounds->x0), static_cast<double>(window.y0 + bounds->y0),
      static_cast<double>(window.x0 + bounds->x1), static_cast<double>(window.y0 + bounds->y1)};
}

}  // namespace

Footer capture(int number, const Image& image, std::span<const OcrWord> words) {
  const int top = static_cast<int>((88LL * image.height()) / 100);
  std::vector<std::u32string> texts;
  texts.reserve(words.size());
  for (const OcrWord& w : words) texts.push_back(text::to_u32(w.text));

  std::vector<FooterAnchor> anchors;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    if (w.top < top) continue;  // the label's top must lie in the band
    if (!LABEL().fullmatch(label_key(texts[i]))) continue;
    const Box label = box_of(w);
    if (holds_digit(texts[i])) {
      anchors.push_back({label, std::nullopt});
      continue;
    }
    // Numbers are sought among all the page's words: a value may start a
    // little above the band.
    std::optional<Box> value;
    int candidates = 0;
    for (std::size_t j = 0; j < words.size() && candidates < 2; ++j) {
      if (j == i || !VALUE().fullmatch(texts[j]) || !beside(label, w.height, words[j])) continue;
      ++candidates;
      value = box_of(words[j]);
    }
    if (candidates == 1) anchors.push_back({label, value});
  }
  return Footer{number, RenderSize{image.width(), image.height()}, top,
                image.crop(0, top, image.width(), image.height()).to_grey(), std::move(anchors)};
}

bool compatible(const Footer& a, const Footer& b) {
  const auto close = [](long long x, long long y) {
    return 100 * std::llabs(x - y) <= std::max(x, y);
  };
  return close(a.size.width, b.size.width) && close(a.size.height, b.size.height);
}

FooterFindings recover(std::span<const Footer> footers) {
  FooterFindings out;
  for (const Footer& tmpl : footers) {
    for (const FooterAnchor& anchor : tmpl.anchors) {
      if (!anchor.value) continue;  // the number was read inside the label word
      const Pixels label = whole(anchor.label);
      const int h = label.y1 - label.y0;
      std::vector<const Footer*> peers;
      for (const Footer& f : footers) {
        if (compatible(f, tmpl) && reads_label_near(f, label, h)) peers.push_back(&f);
      }
      if (peers.size() < 2) continue;
      if (h <= 0 || 40LL * h > tmpl.size.height) continue;  // h <= 0.025 x page height
      const InkBits patch = label_patch(tmpl, label);
      const long long ink = patch.count();
      if (ink < 10) continue;
      for (const Footer& target : footers) {
        if (!compatible(target, tmpl) ||
            std::find(peers.begin(), peers.end(), &target) != peers.end() ||
            found(out, target.number)) {
          continue;
        }
        const auto [score, at] = best_match(patch, ink, label, h, target);
        if (!at || !score.passes()) continue;
        const std::optional<Box> box = value_ink(target, whole(*anchor.value), *at, h);
        if (box) out.emplace_back(target.number, footer_finding(target.number, *box));
      }
    }
  }
  return out;
}

}  // namespace quorvel
