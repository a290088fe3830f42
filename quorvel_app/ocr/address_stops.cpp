#include "ocr/address_stops.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ink_levels.h"
#include "base/text.h"

namespace quorvel {

namespace {

// The blank after a sign read for the stop is narrower than this share of
// the shorter word's height: a sentence's full stop or comma before an
// address has a word space after it.
constexpr double kMostBlankAfterSign = 0.25;
// The dot's mark is at most this share of the shorter word's height, tall
// and wide.
constexpr double kMostMarkShare = 0.4;
// The mark's top lies below this share of the two boxes' height, its foot
// at this other share or lower: a dot on the baseline, not a hyphen.
constexpr double kMarkTopShare = 0.4;
constexpr double kMarkFootShare = 0.6;
// The piece cut off is at most this much taller than the address.
constexpr double kPieceTaller = 1.25;
// The taller word is at most this many times the shorter's height.
constexpr double kMostHeightRatio = 2.5;

constexpr std::u32string_view kSignsForStop = U".,\u00b7";  // full stop, comma, middle dot

double right(const OcrWord& w) { return w.left + w.width; }
double bottom(const OcrWord& w) { return w.top + w.height; }

bool latin_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool letter_or_figure(char32_t c) { return latin_letter(c) || (c >= U'0' && c <= U'9'); }

// Letters, figures and `extra` signs, full stops only between two of them,
// a Latin letter among them.
bool dotted_run(std::u32string_view t, std::u32string_view extra) {
  if (t.empty() || t.front() == U'.' || t.back() == U'.') return false;
  bool letter = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (c == U'.') {
      if (t[i - 1] == U'.') return false;
      continue;
    }
    if (!letter_or_figure(c) && extra.find(c) == std::u32string_view::npos) return false;
    letter = letter || latin_letter(c);
  }
  return letter;
}

constexpr std::u32string_view kLocalSigns = U"_+-";
constexpr std::u32string_view kDomainSigns = U"-";

// A piece of a local part: no "@", opening in a letter or a figure.
bool local_piece(std::u32string_view t) {
  return !t.empty() && letter_or_figure(t.front()) && dotted_run(t, kLocalSigns);
}

// An address read from a cut in its local part on: more of the local part,
// then "@".
bool address_from_local_cut(std::u32string_view t) {
  const std::size_t at = t.find(U'@');
  if (at == std::u32string_view::npos || at == 0 || !letter_or_figure(t.front())) return false;
  return std::all_of(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(at), [](char32_t c) {
    return letter_or_figure(c) || c == U'.' || kLocalSigns.find(c) != std::u32string_view::npos;
  });
}

// An address that a cut in its domain ends: a local part, "@", a label at
// least.
bool address_to_domain_cut(std::u32string_view t) {
  const std::size_t at = t.find(U'@');
  if (at == std::u32string_view::npos || at == 0) return false;
  return address_from_local_cut(t) && dotted_run(t.substr(at + 1), kDomainSigns);
}

// Whether `part` names a top-level domain that Greek documents' addresses
// end in: a country's or a generic one.
bool top_level_domain(std::u32string_view part) {
  static const std::u32string_view names[] = {U"gr", U"com", U"org", U"net", U"eu", U"edu",
                                              U"gov", U"info", U"cy", U"de", U"uk", U"fr",
                                              U"it", U"io", U"es", U"nl", U"be", U"at", U"ch"};
  const std::u32string lower = text::lower(part);
  return std::find(std::begin(names), std::end(names), lower) != std::end(names);
}

// The signs that may end a domain's last word, kept as read.
constexpr std::u32string_view kSignsAfterAddress = U".,;:)";

// The two words stand as one type's words side by side on one line, the
// piece cut off (`piece`) no taller than the address allows.
bool side_by_side(const OcrWord& a, const OcrWord& b, const OcrWord& piece,
                  const OcrWord& address) {
  if (a.line_key != b.line_key || b.edge_before || b.left < right(a) - 1) return false;
  const double shorter = std::min(a.height, b.height);
  const double taller = std::max(a.height, b.height);
  if (!(shorter > 0) || taller > kMostHeightRatio * shorter) return false;
  if (piece.height > kPieceTaller * address.height) return false;
  const double shared = std::min(bottom(a), bottom(b)) - std::max(a.top, b.top);
  return shared >= 0.6 * shorter && std::abs(bottom(a) - bottom(b)) <= 0.4 * taller;
}

// The blank between the two boxes holds a dot that the engine did not
// read: its ink, one small mark low on the line. Ink that runs from a side
// of the blank higher than such a mark is the edge of a letter beside it,
// blurred past the engine's box, and no part of the mark. Unless
// `comma_too`, a mark hung under the baseline (the lower of the two words'
// feet with no descent) is a comma, and no dot.
bool dot_between(const Image& image, const OcrWord& a, const OcrWord& b, std::uint8_t level,
                 bool comma_too) {
  const double gap = b.left - right(a);
  const double shorter = std::min(a.height, b.height);
  if (gap < 1 || gap > std::max(a.height, b.height)) return false;
  const double top = std::min(a.top, b.top);
  const double band = std::max(bottom(a), bottom(b)) - top;
  const int x0 = std::max(0, static_cast<int>(std::ceil(right(a))));
  const int x1 = std::min(image.width(), static_cast<int>(std::floor(b.left)));
  const int y0 = std::max(0, static_cast<int>(std::floor(top)));
  const int y1 = std::min(image.height(), static_cast<int>(std::ceil(top + band)));
  if (x1 <= x0 || y1 <= y0) return false;
  const int w = x1 - x0;
  const int h = y1 - y0;
  const double most = kMostMarkShare * shorter;
  // 1: ink, 2: ink of a letter's edge, 3: ink being gathered, 4: ink of a
  // mark at a side.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const auto at = [&](int x, int y) -> std::uint8_t& {
    return mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
  };
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* px = image.row(y0 + y) + static_cast<std::size_t>(x0) * image.channels();
    for (int x = 0; x < w; ++x, px += image.channels()) {
      if (darkest_channel(px, image.channels()) < level) at(x, y) = 1;
    }
  }
  // Each patch of ink that touches a side of the blank, eight neighbours
  // joined: taller than a mark, it is a letter's edge.
  for (int side : {0, w - 1}) {
    for (int y = 0; y < h; ++y) {
      if (at(side, y) != 1) continue;
      std::vector<std::pair<int, int>> patch{{side, y}};
      at(side, y) = 3;
      int patch_y0 = y, patch_y1 = y;
      for (std::size_t k = 0; k < patch.size(); ++k) {
        const auto [px, py] = patch[k];
        patch_y0 = std::min(patch_y0, py);
        patch_y1 = std::max(patch_y1, py);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || nx >= w || ny < 0 || ny >= h || at(nx, ny) != 1) continue;
            at(nx, ny) = 3;
            patch.emplace_back(nx, ny);
          }
        }
      }
      const std::uint8_t mark = patch_y1 - patch_y0 + 1 > most ? 2 : 4;
      for (const auto& [px, py] : patch) at(px, py) = mark;
    }
  }
  int ink = 0;
  int ink_x0 = INT_MAX, ink_x1 = -1, ink_y0 = INT_MAX, ink_y1 = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (at(x, y) != 1 && at(x, y) != 4) continue;
      ++ink;
      ink_x0 = std::min(ink_x0, x0 + x);
      ink_x1 = std::max(ink_x1, x0 + x);
      ink_y0 = std::min(ink_y0, y0 + y);
      ink_y1 = std::max(ink_y1, y0 + y);
    }
  }
  if (ink < 2) return false;
  if (!comma_too && ink_y1 >= std::min(bottom(a), bottom(b)) + 1) return false;
  return ink_x1 - ink_x0 + 1 <= most && ink_y1 - ink_y0 + 1 <= most &&
         ink_y0 > top + kMarkTopShare * band && ink_y1 + 1 >= top + kMarkFootShare * band;
}

// Two words read as one address: its text, and where the stop was read.
struct Joined {
  std::u32string text;
  bool sign_after = false;   // a sign for the stop ends the first word
  bool stop_before = false;  // a full stop opens the second
};

// The two words read as one address, when they are one.
std::optional<Joined> joined_address(const Image& image, const OcrWord& a, const OcrWord& b,
                                     std::uint8_t level) {
  std::u32string left = text::to_u32(a.text);
  std::u32string rest = text::to_u32(b.text);
  Joined out;
  out.sign_after = !left.empty() && kSignsForStop.find(left.back()) != std::u32string::npos;
  out.stop_before = !rest.empty() && rest.front() == U'.';
  if (out.sign_after && out.stop_before) return std::nullopt;
  if (out.sign_after) left.pop_back();
  if (out.stop_before) rest.erase(0, 1);
  const bool in_local = local_piece(left) && address_from_local_cut(rest);
  if (!in_local) {
    // The signs read after the address's end stay after it.
    std::u32string_view domain = rest;
    while (!domain.empty() && kSignsAfterAddress.find(domain.back()) != std::u32string_view::npos) {
      domain.remove_suffix(1);
    }
    if (!address_to_domain_cut(left) || !dotted_run(domain, kDomainSigns)) return std::nullopt;
    // After a domain that already has its stop ("john@example.com", then
    // "or"), only a top-level domain's name is one more part of it.
    if (left.find(U'.', left.find(U'@')) != std::u32string::npos && !top_level_domain(domain)) {
      return std::nullopt;
    }
  }
  if (!(in_local ? side_by_side(a, b, a, b) : side_by_side(a, b, b, a))) return std::nullopt;
  if (out.sign_after || out.stop_before) {
    if (b.left - right(a) >= kMostBlankAfterSign * std::min(a.height, b.height))
      return std::nullopt;
  } else if (!dot_between(image, a, b, level, in_local)) {
    return std::nullopt;
  }
  out.text = left + U"." + rest;
  return out;
}

// The one word of the two: the first's line and label, both boxes, and the
// symbols where both words have one per code point (the stop's the sign's
// read for it, or the blank where its dot stands).
OcrWord joined_word(const OcrWord& a, const OcrWord& b, const Joined& joined) {
  OcrWord out = a;
  out.text = text::to_utf8(joined.text);
  out.left = std::min(a.left, b.left);
  out.top = std::min(a.top, b.top);
  out.width = std::max(right(a), right(b)) - out.left;
  out.height = std::max(bottom(a), bottom(b)) - out.top;
  out.glyphs.clear();
  if (a.glyphs.size() != text::to_u32(a.text).size() ||
      b.glyphs.size() != text::to_u32(b.text).size()) {
    return out;
  }
  auto first_end = a.glyphs.end();
  auto rest_begin = b.glyphs.begin();
  Box stop{right(a), std::max(a.top, b.top), b.left, std::min(bottom(a), bottom(b))};
  if (joined.sign_after) stop = *--first_end;
  if (joined.stop_before) stop = *rest_begin++;
  out.glyphs.assign(a.glyphs.begin(), first_end);
  out.glyphs.push_back(stop);
  out.glyphs.insert(out.glyphs.end(), rest_begin, b.glyphs.end());
  return out;
}

}  // namespace

std::vector<OcrWord> with_address_stops_joined(const Image& image, std::vector<OcrWord> words,
                                               std::uint8_t level) {
  // A joined word is tried again with the word after it, and, on the next
  // round, with the word before it.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i + 1 < words.size();) {
      const std::optional<Joined> joined = joined_address(image, words[i], words[i + 1], level);
      if (!joined) {
        ++i;
        continue;
      }
      words[i] = joined_word(words[i], words[i + 1], *joined);
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(i + 1));
      changed = true;
    }
  }
  return words;
}

}  // namespace quorvel
