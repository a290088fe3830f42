#include "fields/typed_privacy_fields_association.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/text.h"
#include "detectors/transaction_fields.h"
#include "detectors/typed_privacy_fields_values.h"
#include "fields/layout_fields.h"
#include "fields/tax_office_fields.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/typed_privacy_fields.h"
#include "names/entity_spans.h"

namespace quorvel::typed_privacy_fields {

namespace {

constexpr double kRightLimit = 144;  // absolute, in the tokens' units
constexpr std::size_t kLabelTokens = 8;

bool has_letter(std::u32string_view s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) { return text::is_alpha(c); });
}
bool has_letter_or_number(std::u32string_view s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) { return text::is_alnum(c); });
}
bool has_colon(std::u32string_view s) { return s.find(U':') != std::u32string_view::npos; }

bool ends_with_separator(std::u32string_view label) {
  const std::u32string_view s = text::rstrip(label);
  return !s.empty() && (s.back() == U':' || s.back() == U'=' || s.back() == U'\uFF1A');
}

bool enabled(std::string_view kind, const DetectionOptions& options) {
  if (kind == "NAME") return options.names || options.en_names;
  if (kind == "COMPANY_NAME") return options.company_name;
  if (kind == "ADDRESS") return options.address;
  return false;
}

bool company(std::u32string_view value) {
  return transaction_fields::party_kind(value) == FindingType::COMPANY_NAME;
}

bool bare_company_label(std::u32string_view label) {
  static const std::vector<std::u32string> keys = [] {
    std::vector<std::u32string> out;
    for (std::u32string_view l :
         {U"Company", U"Company name", U"Επωνυμία", U"Εταιρεία", U"Επωνυμία εταιρείας"})
      out.push_back(label_key(l));
    return out;
  }();
  return std::find(keys.begin(), keys.end(), label_key(label)) != keys.end();
}

// Whether the value ends in a legal-form designation after at least one word.
bool legal_form_ending(std::u32string_view value) {
  const std::vector<std::u32string> words = text::split(value);
  for (std::size_t k = 1; k < words.size(); ++k) {
    if (entity_spans::LEGAL().fullmatch(
            text::join({words.begin() + static_cast<std::ptrdiff_t>(k), words.end()}, U" ")))
      return true;
  }
  return false;
}

// The page as the rules read it: tokens in the frame, punctuation stretched to
// its row's letters, the field cells of those and their tops.
struct Layout {
  std::vector<FieldToken> tokens;  // boxes in the frame
  std::vector<FieldToken> layout;  // the same, punctuation given its row's extent
  std::vector<FieldCell> cells;
  std::vector<double> tops;
};

Layout page_layout(std::span<const FieldToken> tokens, const pdf::ReadingFrame& frame) {
  Layout page;
  page.tokens = tax_office_fields::frame_tokens(tokens, frame);
  std::map<std::pair<BlockKey, std::vector<std::int64_t>>, std::pair<double, double>> extents;
  for (const FieldToken& t : page.tokens) {
    if (!t.box || !has_letter(t.text)) continue;
    const auto [it, fresh] = extents.try_emplace({t.block, t.row.parts}, (*t.box)[1], (*t.box)[3]);
    if (!fresh) {
      it->second.first = std::min(it->second.first, (*t.box)[1]);
      it->second.second = std::max(it->second.second, (*t.box)[3]);
    }
  }
  page.layout = page.tokens;
  for (FieldToken& t : page.layout) {
    if (!t.box || has_letter_or_number(t.text)) continue;
    const auto it = extents.find({t.block, t.row.parts});
    if (it == extents.end()) continue;
    (*t.box)[1] = it->second.first;
    (*t.box)[3] = it->second.second;
  }
  page.cells = field_cells(page.layout);
  page.tops = cell_tops(page.cells);
  return page;
}

class Association {
 public:
  Association(Layout page, const DetectionOptions& options)
      : page_(std::move(page)), options_(options) {}

  const Layout& page() const { return page_; }

  std::optional<IdentifierAssociation> field(const FieldCell& cell) {
    const std::vector<std::size_t>& I = cell.indices;
    // The label: the longest prefix of at most eight tokens that names a kind
    // and is the whole cell or ends in a separator.
    std::optional<std::string_view> kind;
    std::size_t n = std::min(kLabelTokens, I.size());
    std::u32string label;
    for (; n >= 1; --n) {
      label = cell_text(page_.tokens, std::span(I).first(n));
      kind = kind_of(label);
      if (kind && (n == I.size() || ends_with_separator(label))) break;
      kind.reset();
    }
    if (!kind || !enabled(*kind, options_)) return std::nullopt;

    std::vector<std::size_t> value(I.begin() + static_cast<std::ptrdiff_t>(n), I.end());
    TokenBox value_box{};
    if (!value.empty()) {
      value_box = *page_.tokens[value.front()].box;
      for (std::size_t i : value) value_box = union_box(value_box, *page_.tokens[i].box);
    } else if (const std::optional<FieldCell> found = value_cell(cell)) {
      value = found->indices;
      value_box = found->box;
    } else {
      return std::nullopt;
    }
    std::u32string text = cell_text(page_.tokens, value);
    if (kind_of(text) || has_colon(text) || heading_words(text)) return std::nullopt;
    if (*kind == "NAME" && caption_words(text)) return std::nullopt;

    // Rows below that continue the value.
    std::optional<FieldCell> following = below(value_box, value);
    if (*kind == "COMPANY_NAME" && following) {
      const std::u32string two = text + U" " + cell_text(page_.tokens, following->indices);
      if (!company(text) && valid("COMPANY_NAME", two) && !company(two)) {
        if (const std::optional<FieldCell> last = below(following->box, following->indices)) {
          const std::u32string three = two + U" " + cell_text(page_.tokens, last->indices);
          if (valid("COMPANY_NAME", three) && company(three)) {
            value.insert(value.end(), following->indices.begin(), following->indices.end());
            value.insert(value.end(), last->indices.begin(), last->indices.end());
            text = three;
            following.reset();
          }
        }
      }
    }
    bool complete = false;
    if (following) {
      const std::u32string tail = cell_text(page_.tokens, following->indices);
      const std::u32string combined = text + U" " + tail;
      bool take = false;
      if (*kind == "ADDRESS") {
        take = complete = valid("ADDRESS", text) && locality(tail, true);
      } else if (*kind == "COMPANY_NAME") {
        take = !kind_of(tail) && !has_colon(tail) && !company(text) && company(combined);
      } else if (*kind == "NAME") {
        take = text::split(text).size() == 1 && text::split(tail).size() == 1 &&
               valid("NAME", combined);
      }
      if (take) {
        value.insert(value.end(), following->indices.begin(), following->indices.end());
        text = combined;
      }
    }
    if (!complete && !valid(*kind, text)) return std::nullopt;
    if (*kind == "COMPANY_NAME" && bare_company_label(label) && one_row(value) &&
        legal_form_ending(text))
      return std::nullopt;
    return IdentifierAssociation(parse_finding_type(*kind), std::move(text), std::move(value),
                                 "typed_privacy_field:" + std::string(*kind));
  }

 private:
  // The kind of a label text, each text normalised once per call.
  std::optional<std::string_view> kind_of(const std::u32string& label) {
    const auto [it, fresh] = kinds_.try_emplace(label);
    if (fresh) it->second = typed_privacy_fields::kind(label);
    return it->second;
  }

  // A value whose every word is a label of the lexicon or one letter from a
  // long one ("ΑΦΜ", "ΑΜΚΑ Ονορα"): the next headings of a header row,
  // never a value; a known given name a letter from a label stays a value.
  static bool heading_words(const std::u32string& text) {
    const std::vector<std::u32string> words = text::split(text);
    return !words.empty() && std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
      return near_label(w);
    });
  }

  // A person's name whose every word reads in its Latin look-alikes as a
  // word naming no person ("Enovupia" for the caption "Επωνυμία"): the
  // caption of the next field, no name.
  static bool caption_words(const std::u32string& text) {
    const std::vector<std::u32string> words = text::split(text);
    return !words.empty() && std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
      return near_non_name_word(w);
    });
  }

  std::optional<FieldCell> below(const TokenBox& box, std::span<const std::size_t> ids) const {
    return following_field_cell(page_.layout, page_.cells, box, ids, &page_.tops);
  }

  // The nearest cell to the right of a bare label on its row, within
  // min(144, 8h); else the one cell below it. A right cell is final.
  std::optional<FieldCell> value_cell(const FieldCell& label) const {
    const double h = label.box[3] - label.box[1];
    const double limit = std::min(kRightLimit, 8 * h);
    const FieldToken& first = page_.tokens[label.indices.front()];
    const FieldCell* right = nullptr;
    for (const FieldCell& c : page_.cells) {
      const FieldToken& t = page_.tokens[c.indices.front()];
      const double d = c.box[0] - label.box[2];
      if (t.row == first.row && t.block == first.block && d >= 0 && d <= limit &&
          (!right || c.box[0] < right->box[0])) {
        right = &c;
      }
    }
    if (right) return *right;
    return below(label.box, label.indices);
  }

  bool one_row(std::span<const std::size_t> value) const {
    return std::all_of(value.begin(), value.end(), [&](std::size_t i) {
      return page_.tokens[i].row == page_.tokens[value.front()].row;
    });
  }

  Layout page_;
  const DetectionOptions& options_;
  std::unordered_map<std::u32string, std::optional<std::string_view>> kinds_;
};

}  // namespace

std::vector<IdentifierAssociation> associate_typed_fields(std::span<const FieldToken> tokens,
                                                          const DetectionOptions& options,
                                                          std::optional<bool> tax_office_enabled,
                                                          const pdf::ReadingFrame& frame) {
  const bool tax_office = tax_office_enabled.value_or(options.tax_office());
  Association pass(page_layout(tokens, frame), options);
  std::vector<IdentifierAssociation> records;
  std::vector<VisualCell> cells;
  for (const FieldCell& cell : pass.page().cells) {
    if (std::optional<IdentifierAssociation> record = pass.field(cell))
      records.push_back(std::move(*record));
    cells.emplace_back(cell.box, cell.indices);
  }
  std::vector<IdentifierAssociation> layout =
      privacy_layout_fields::layout_fields(tokens, options, cells, tax_office, frame);
  records.insert(records.end(), std::make_move_iterator(layout.begin()),
                 std::make_move_iterator(layout.end()));
  return privacy_layout_fields::merge_fields(std::move(records));
}

}  // namespace quorvel::typed_privacy_fields
