// Records, tables and the identifier label search.
#include "detectors/identifier_association.h"

#include <algorithm>
#include <map>

#include "base/errors.h"
#include "base/text.h"
#include "lexicons/lexicons.h"

namespace quorvel {

// ---------------------------------------------------------------- records

TokenBox frame_box(const TokenBox& device, const pdf::ReadingFrame& frame) {
  // A TokenBox holds x0, y0, x1, y1 in that order; the indices here and in union_box rely on it.
  const BBox r = frame.to_frame(BBox{device[0], device[1], device[2], device[3]});
  return {r.x0, r.y0, r.x1, r.y1};
}

std::optional<TokenBox> frame_box(const FieldToken& token, const pdf::ReadingFrame& frame) {
  // A token without a box stays without one, so callers must be ready for nullopt as well as for a
  // box in frame coordinates.
  if (!token.box) return std::nullopt;
  return frame_box(*token.box, frame);
}

TokenBox union_box(const TokenBox& a, const TokenBox& b) {
  // Expects boxes with x0 <= x1 and y0 <= y1: (0, 0, 10, 5) and (8, 2, 20, 4) give (0, 0, 20, 5).
  // Any gap between the two is covered too.
  return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
}

// ---------------------------------------------------------------- enabled labels

const std::array<EnabledLabel, 17> ENABLED = {{
    {"afm", "afm"},
    {"identity_card", "adt"},
    {"business_registry", "registry_number"},
    {"transaction_reference", "labeled_identifier"},
    {"amka", "amka"},
    {"case_identifier", "gak_eak"},
    {"iban", "iban"},
    {"phone", "phones"},
    {"passport", "passport"},
    {"passport_en", "passport"},
    {"registry", "registry_number"},
    {"registration_en", "registry_number"},
    {"account_number", "labeled_identifier"},
    {"account_number_en", "labeled_identifier"},
    {"reference_code", "labeled_identifier"},
    {"file_reference", "labeled_identifier"},
    {"file_reference_en", "labeled_identifier"},
}};

std::optional<std::string_view> enabled_option(std::string_view id) {
  // A nullopt result also keeps a lexicon row out of the label search, because
  // build_label_patterns skips such rows.
  for (const EnabledLabel& e : ENABLED) {
    if (e.id == id) return e.option;
  }
  return std::nullopt;
}

bool option_on(const DetectionOptions& options, std::string_view name) {
  for (const auto& [field_name, field] : DETECTION_OPTION_FIELDS) {
    if (field_name == name) return options.*field;
  }
  // A name missing from DETECTION_OPTION_FIELDS reads as switched off rather than raising, so a
  // misspelt option in ENABLED would silently disable its label.
  return false;
}

bool any_identifier_enabled(const DetectionOptions& options) {
  return std::any_of(ENABLED.begin(), ENABLED.end(),
                     [&](const EnabledLabel& e) { return option_on(options, e.option); });
}

// ---------------------------------------------------------------- patterns

const Regex& IDENTITY_SEPARATORS() {
  // U+2010 hyphen, U+2011 non-breaking hyphen, U+2012 figure dash, U+2013 en
  // dash, U+2014 em dash, U+2212 minus sign.
  static const Regex re(U"[\\s\\-\u2010\u2011\u2012\u2013\u2014\u2212]+");
  return re;
}

const Regex& ACCOUNT_NUMBER_INTRO() {
  //   finds "no." and "ΑΡΙΘΜΟΥ"; not "notice"
  static const Regex re(R"re(\b(?:number|no|αριθμ\w*)\b)re", kIgnoreCase);
  return re;
}

// The Greek stems carry no accents and case folding does not remove them, so the text must be
// accent-folded first: "τιμολόγιο" as written does not fit the stem "τιμολογ".
const Regex& ACCOUNT_CONFLICT() {
  //   finds "Date" and "τιμολογιο"; not "dated"
  static const Regex re(
      R"re(\b(?:invoice|reference|registry|tax|phone|telephone|date|product|model|τιμολογ\w*|αναφορ\w*|μητρω\w*|αφμ|γεμη|τηλεφων\w*|ημερομην\w*|προιον\w*)\b)re",
      kIgnoreCase);
  return re;
}

// ---------------------------------------------------------------- label search

LabelStream label_stream(std::u32string_view text) {
  // The two members grow in step: positions[k] is the index in the text of the character that
  // produced stream[k]. "τηλΑ.Φ.Μ." gets a blank before its first capital, and both that blank and
  // the capital carry position 3.
  LabelStream out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // "τηλΑ.Φ.Μ." reads as "τηλ Α.Φ.Μ.": a dotted abbreviation glued to the
    // lower-case word before it gets a word boundary.
    if (i > 0 && text::is_lower_char(text[i - 1]) && text::is_upper_char(c) &&
        i + 1 < text.size() && text[i + 1] == U'.') {
      out.stream.push_back(U' ');
      out.positions.push_back(i);
    }
    // Characters are normalised one by one so that the source index of each result stays known;
    // one that expands into several gives them all the same position.
    for (char32_t f : fold(text::nfkc(std::u32string_view(&c, 1)))) {
      out.stream.push_back(map_lookalike(f));
      out.positions.push_back(i);
    }
  }
  return out;
}

namespace {

const Regex& ALIAS_TOKEN() {
  static const Regex re(R"re(\w+|/)re");
  return re;
}

// One alias as a pattern: acronyms of 2 to 5 capitals take dots, blanks or
// tabs between their letters; every word may end with a dot.
std::u32string alias_pattern(const std::u32string& alias, const std::string& row_id) {
  const std::vector<Match> tokens = ALIAS_TOKEN().finditer(alias);
  if (tokens.empty()) {
    throw ValueError("Label alias without a word character or slash in row " + row_id);
  }
  std::u32string out;
  // A slash anywhere in the alias makes the blanks between all its tokens optional; otherwise at
  // least one blank or tab is required. Line breaks never join two tokens.
  const std::u32string joint = alias.find(U'/') != std::u32string::npos ? U"[ \\t]*" : U"[ \\t]+";
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::u32string& token = tokens[t].group();
    const std::u32string key = normalize_label(token);
    if (t > 0) out += joint;
    // The capitals test reads the token as the lexicon writes it, while the pattern is built from
    // its normalised key. Three capitals become three letters with [. \t]* between them, so the
    // plain, dotted and spaced spellings all match.
    if (text::is_upper(token) && token.size() >= 2 && token.size() <= 5) {
      for (std::size_t k = 0; k < key.size(); ++k) {
        if (k > 0) out += U"[. \\t]*";
        out += Regex::escape(std::u32string_view(&key[k], 1));
      }
    } else {
      out += Regex::escape(key);
    }
    out += U"\\.?";
  }
  return out;
}

LabelPattern row_pattern(const LabelRecordPtr& row) {
  if (row->aliases.empty()) throw ValueError("Label row without aliases: " + row->id);
  // identifier_labels reads the first and third letters of this key without checking its length,
  // so a shorter first alias has to be refused here.
  if (row->id == "identity_card" && normalize_label(text::u32(row->aliases.front())).size() < 3) {
    throw ValueError("The first identity-card alias must fold to at least three letters");
  }
  std::vector<std::u32string> patterns;
  for (const std::string& alias : row->aliases) {
    patterns.push_back(alias_pattern(text::u32(alias), row->id));
  }
  // Alternation takes the first branch that fits, so a long alias must come before a shorter one
  // that begins it. The length compared is that of the pattern source, separator classes included.
  std::stable_sort(patterns.begin(), patterns.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::u32string source = U"(?<!\\w)(?:";
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (i > 0) source += U"|";
    source += patterns[i];
  }
  source += U")(?!\\w)";
  return LabelPattern{row, Regex(source)};
}

std::vector<LabelPattern> build_label_patterns() {
  std::vector<LabelPattern> table;
  bool account_row = false;
  for (const LabelRecordPtr& row : trigger_records()) {
    // Noted before the skip below, so the final check asks whether the lexicon has the row, not
    // whether ENABLED lists it.
    account_row = account_row || row->id == "account_number_en";
    if (!enabled_option(row->id)) continue;
    table.push_back(row_pattern(row));
  }
  // The account-number relations validate with this row on every pass.
  if (!account_row) throw ValueError("The label lexicon has no account_number_en row");
  return table;
}

}  // namespace

const std::vector<LabelPattern>& label_patterns() {
  // Built once; a failed build throws and the next call builds again.
  static const std::vector<LabelPattern> table = build_label_patterns();
  return table;
}

// Collects exact pattern hits and, with fuzzy, misread acronyms, then sorts them and drops those
// already covered by a hit of the same row. Detection options are not consulted. Offsets refer to
// the original text, not to the stream.
std::vector<LabelHit> identifier_labels(std::u32string_view text, bool fuzzy) {
  if (text.empty()) return {};
  const LabelStream ls = label_stream(text);
  std::vector<LabelHit> hits;
  for (const LabelPattern& entry : label_patterns()) {
    for (const Match& m : entry.pattern.finditer(ls.stream)) {
      // An empty match has no last character, and at the stream's start m.end() - 1 would turn
      // into a huge index.
      if (m.end() <= m.start()) continue;
      // The end is the last matched character's position plus one, since positions has no entry
      // past the stream's end. In "τηλΑ.Φ.Μ." the label covers stream 4 to 10, which maps back to
      // 3 to 9.
      hits.push_back({entry.row, ls.positions[static_cast<std::size_t>(m.start())],
                      ls.positions[static_cast<std::size_t>(m.end() - 1)] + 1});
    }
    const std::string& id = entry.row->id;
    if (!fuzzy || (id != "identity_card" && id != "afm")) continue;
    // The first alias of the row serves as the acronym to compare with, so the order of aliases in
    // the lexicon matters here.
    const std::u32string key = normalize_label(text::u32(entry.row->aliases.front()));
    for (const auto& [a, b] : abbreviation_spans(ls.stream, key, true)) {
      if (id == "identity_card") {
        std::u32string letters;
        for (std::size_t k = a; k < b; ++k) {
          const char32_t c = ls.stream[k];
          if (c != U'.' && c != U' ' && c != U'\t') letters.push_back(c);
        }
        // The one tolerated misreading is the middle letter read as alpha.
        const bool middle_alpha = letters.size() >= 3 && letters[0] == key[0] &&
                                  letters[2] == key[2] && letters[1] == U'α';
        // Identity-card spans face this stricter test; spans of the tax-number row go on as
        // abbreviation_spans returns them.
        if (letters != key && !middle_alpha) continue;
      }
      // A misread acronym that opens a longer label of its row ("ΑDΜ
      // δικαιούχου") is read with its letters as the key spells them, so
      // that the whole label is found as its exact form would be.
      std::size_t end = b;
      std::u32string mended = ls.stream;
      // Letters are replaced in place and separators kept, so the mended copy has the stream's
      // length and its offsets still index positions.
      for (std::size_t k = a, i = 0; k < b && i < key.size(); ++k) {
        const char32_t c = mended[k];
        if (c != U'.' && c != U' ' && c != U'\t') mended[k] = key[i++];
      }
      // An unchanged copy is the stream that the exact pass has already searched.
      if (mended != ls.stream) {
        for (const Match& m : entry.pattern.finditer(mended)) {
          // Only a match that opens at the misread acronym may lengthen this hit; the mended copy
          // also holds the text's other labels.
          if (static_cast<std::size_t>(m.start()) != a) continue;
          end = std::max(end, static_cast<std::size_t>(m.end()));
        }
      }
      hits.push_back({entry.row, ls.positions[a], ls.positions[end - 1] + 1});
    }
  }
  // Earlier hits come first and, at the same start, longer ones, which lets the loop below
  // recognise a contained hit by its end alone.
  std::stable_sort(hits.begin(), hits.end(), [](const LabelHit& x, const LabelHit& y) {
    if (x.start != y.start) return x.start < y.start;
    return x.end > y.end;
  });
  std::vector<LabelHit> result;
  std::map<std::string, std::size_t, std::less<>> covered_end;
  for (LabelHit& hit : hits) {
    const auto it = covered_end.find(hit.row->id);
    // Starts only rise, so an end within the row's furthest kept end means a repeat or a contained
    // hit. Of 3-9, 3-6 and 5-12 in one row, 3-6 is dropped and the overlapping 5-12 stays. Hits of
    // different rows never displace each other.
    if (it != covered_end.end() && hit.end <= it->second) continue;
    // The row id has to be read before the hit is moved from.
    covered_end[hit.row->id] = hit.end;
    result.push_back(std::move(hit));
  }
  return result;
}

}  // namespace quorvel

std::size_t std::hash<quorvel::RowKey>::operator()(const quorvel::RowKey& key) const {
  std::size_t seed = key.parts.size();
  for (std::int64_t p : key.parts)
    quorvel::detector_hash::combine(seed, std::hash<std::int64_t>{}(p));
  return seed;
}

namespace {
std::size_t hash_box(const quorvel::TokenBox& b) {
  std::size_t seed = 0;
  // std::hash gives 0.0 and -0.0 the same value, so boxes that compare equal hash alike.
  for (double v : b) quorvel::detector_hash::combine(seed, std::hash<double>{}(v));
  return seed;
}
}  // namespace

std::size_t std::hash<quorvel::FieldToken>::operator()(const quorvel::FieldToken& t) const {
  using quorvel::detector_hash::combine;
  std::size_t seed = std::hash<std::u32string>{}(t.text);
  // An absent box still mixes in a constant, so the sequence of steps does not depend on which
  // boxes are present.
  combine(seed, t.box ? hash_box(*t.box) : 0x51);
  combine(seed, std::hash<quorvel::RowKey>{}(t.row));
  // The block's length goes in before its parts, marking where they stop and the character boxes
  // begin.
  combine(seed, t.block.size());
  for (std::int64_t p : t.block) combine(seed, std::hash<std::int64_t>{}(p));
  for (const auto& b : t.char_boxes) combine(seed, b ? hash_box(*b) : 0x51);
  return seed;
}

std::size_t std::hash<quorvel::IdentifierAssociation>::operator()(
    const quorvel::IdentifierAssociation& a) const {
  using quorvel::detector_hash::combine;
  // Whatever is mixed in here must also count in equality; otherwise two equal associations could
  // hash differently and a hash container would keep both.
  std::size_t seed = static_cast<std::size_t>(a.kind);
  combine(seed, std::hash<std::u32string>{}(a.text));
  for (std::size_t i : a.indices) combine(seed, i);
  combine(seed, std::hash<std::string>{}(a.context));
  combine(seed, a.validation_status ? std::hash<std::string>{}(*a.validation_status) : 0x51);
  combine(seed, a.anchor_box ? hash_box(*a.anchor_box) : 0x51);
  for (const auto& b : a.value_boxes) combine(seed, hash_box(b));
  return seed;
}
