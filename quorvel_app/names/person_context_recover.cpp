// Persons in context: the document-wide recovery. Phrase seeds (relations,
// roles, citation authors), then the recurrences of established persons,
// wrapped table values and adjacent given names, then the merge.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>

#include "base/page_pool.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "names/first_name_detect.h"
#include "names/person_context.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel::person_context {

namespace {

namespace src = finding_source;

// Reads the usable pages on the workers, then builds NAME findings on one thread in steps that
// share the list of additions. Tokens named by a phrase are emitted first. Together with the
// trusted input findings they become seeds, folded word keys that are looked up on the pages read.
// A last search takes a given name that directly follows an anchored one, and the merge then sets
// the additions against the input findings. The order matters: later steps read what earlier ones
// added, and the first emission over a set of boxes is the one kept.
constexpr std::string_view kSource = "person_context";

// ---------------------------------------------------------------- printing

void print_number(std::string& out, double v) {
  // to_chars without a precision writes the shortest form that reads back as the same double, so
  // 72.0 prints as "72", whatever the locale. That form fits easily in 32 bytes, which is why ec
  // is not tested.
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

// The separator depends on the last character written: right after the opening bracket there is
// none, before each later number there is one, as in "(1, 2.5, 3, 4)".
void print_box(std::string& out, const BBox& b) {
  out += '(';
  for (double v : {b.x0, b.y0, b.x1, b.y1}) {
    if (out.back() != '(') out += ", ";
    print_number(out, v);
  }
  out += ')';
}

// ---------------------------------------------------------------- emission

// The key of an added finding: its page and its parts, compared exactly.
struct PartsKey {
  int page = 0;
  // Device boxes in token order. The order counts: the same boxes listed differently make another
  // key.
  std::vector<BBox> parts;
  bool operator==(const PartsKey&) const = default;
};

struct PartsKeyHash {
  std::size_t operator()(const PartsKey& k) const {
    std::size_t seed = std::hash<int>()(k.page);
    for (const BBox& b : k.parts) {
      for (double v : {b.x0, b.y0, b.x1, b.y1}) {
        // -0.0 equals 0.0, so it must hash alike.
        detector_hash::combine(seed, std::hash<double>()(v == 0 ? 0.0 : v));
      }
    }
    return seed;
  }
};

// A page that takes part. The number is kept beside the view because emitted findings need it and
// Page does not hold it.
struct Context {
  int page_number;
  Page page;
};

using Origins = std::vector<NameCoverageOrigin>;
using Key = std::vector<std::u32string>;

// Adds `origin` unless an equal one is there: a set kept in insertion order.
void add_origin(Origins& origins, const NameCoverageOrigin& origin) {
  if (std::find(origins.begin(), origins.end(), origin) == origins.end()) {
    origins.push_back(origin);
  }
}

Origins ordered(Origins origins) {
  std::vector<std::pair<std::string, NameCoverageOrigin>> keyed;
  // printed runs before the origin is moved from, since std::move alone moves nothing until the
  // pair is constructed. The text is computed once per origin rather than at each comparison of
  // the sort.
  for (NameCoverageOrigin& o : origins) keyed.emplace_back(printed(o), std::move(o));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  Origins out;
  for (auto& [_, o] : keyed) out.push_back(std::move(o));
  return out;
}

// kSource is on the list so that persons added by the earlier steps can anchor the adjacent-name
// step as findings do.
bool trusted_source(std::string_view source) {
  return source == src::regex || source == src::name_heuristic || source == "table_cell" ||
         source == kSource;
}

// An empty text counts as an end, which also keeps back() from being called on it. A clause
// therefore stops at an empty token.
bool ends_with_any(std::u32string_view text, std::u32string_view marks) {
  return text.empty() || marks.find(text.back()) != std::u32string_view::npos;
}

// Serves one call of run: the steps fill contexts_, readings_, added_ and index_, and seed_list
// moves the seeds out of readings_. The findings and the version are referred to, not copied, so
// both must outlive the object.
class Recoverer {
 public:
  Recoverer(std::span<const Finding> findings, const std::optional<std::string>& version,
            int workers, WorkerCrew* crew)
      : findings_(findings), version_(version), workers_(workers), crew_(crew) {}

  // Relationships, roles and authors are emitted before established_persons because their tokens
  // become seeds there. The order also decides the reason shown when two steps reach the same
  // token: one found by a relationship and again by a recurrence stays
  // "bounded_person_relationship", without origins.
  Recovery run(std::span<const PageTokens> pages) {
    read_pages(pages);
    emit_read(&Reading::relationships, "bounded_person_relationship");
    emit_read(&Reading::roles, BOUNDED_PERSON_ROLE);
    emit_read(&Reading::authors, "bounded_bibliographic_authors");
    established_persons();
    adjacent_given_names();
    return merge();
  }

 private:
  // `job` of each index below `count` on the workers, the results in order.
  template <class Job>
  auto per_page(int count, const Job& job) const {
    return map_in_order(count, workers_, job, crew_);
  }

  // What filing one seed takes: its key, its origin, and for a known given
  // name alone the forms of its family that are filed with it.
  struct Seed {
    Key key;
    NameCoverageOrigin origin;
    std::vector<std::u32string> forms;
  };

  // What the steps take from one page alone: the tokens that each phrase
  // step emits, in token order, and the seeds among the page's findings
  // (their indexes in the findings, and what they file).
  struct Reading {
    std::vector<std::size_t> relationships;
    std::vector<std::size_t> roles;
    std::vector<std::size_t> authors;
    // An empty optional means the finding passed the seeds test but its words file nothing. It is
    // still listed, so that seed_list does not work it out again.
    std::vector<std::pair<std::size_t, std::optional<Seed>>> seeds;
  };

  // A page is read from its own tokens and findings alone, so the pages are
  // read on the workers, all that the steps take from them at once, and kept
  // in their order.
  void read_pages(std::span<const PageTokens> pages) {
    std::vector<const PageTokens*> taking;
    for (const PageTokens& p : pages) {
      if (p.tokens.empty()) continue;
      // One token without a valid box takes the whole page out, because Page requires a valid box
      // of each of its tokens. Findings on such a page can still seed the others through
      // seed_list.
      if (!std::all_of(p.tokens.begin(), p.tokens.end(),
                       [](const Token& t) { return valid(t.box); })) {
        continue;
      }
      taking.push_back(&p);
    }
    // Stays false for a version that is absent or empty; role phrases are then not looked for.
    const bool roles = version_ && !version_->empty();
    std::vector<std::pair<Context, Reading>> read =
        per_page(static_cast<int>(taking.size()), [&](int k) {
          const PageTokens& p = *taking[static_cast<std::size_t>(k)];
          Reading reading;
          std::vector<Finding> local;
          // Scans the whole list for each page and copies the page's own findings, which Page
          // needs for its address and company boxes. The index i, not a pointer into the copy,
          // ties a seed to its finding. The job runs on several threads, so it writes to nothing
          // but its own locals.
          for (std::size_t i = 0; i < findings_.size(); ++i) {
            const Finding& f = findings_[i];
            if (f.page_number != p.page_number) continue;
            local.push_back(f);
            if (seeds(f)) reading.seeds.emplace_back(i, seed_of(f));
          }
          Context c{p.page_number, Page(p.tokens, local, p.frame)};
          reading.relationships = relationship_tokens(c.page);
          if (roles) reading.roles = role_tokens(c.page);
          reading.authors = author_tokens(c.page);
          return std::pair{std::move(c), std::move(reading)};
        });
    // contexts_ and readings_ grow together, so index k means the same page in both; emit_read
    // relies on this.
    for (auto& [c, reading] : read) {
      contexts_.push_back(std::move(c));
      readings_.push_back(std::move(reading));
    }
  }

  // Emits the tokens of one phrase step in page and token order, as one page
  // after the other would emit them.
  void emit_read(std::vector<std::size_t> Reading::*tokens, std::string_view reason) {
    for (std::size_t k = 0; k < contexts_.size(); ++k) {
      // Each token is emitted alone, so two names found by one phrase become two findings.
      for (const std::size_t i : readings_[k].*tokens) emit(contexts_[k], {i}, reason);
    }
  }

  // The single place where additions are made. The ids are token indices of the page, at least
  // one, in the order their words and parts shall have. The text is passed when joining the
  // cleaned words with spaces would give the wrong result, as for a word wrapped over two lines.
  void emit(const Context& c, const std::vector<std::size_t>& ids, std::string_view reason,
            Origins origins = {}, std::optional<std::u32string> text = std::nullopt) {
    PartsKey k{c.page_number, {}};
    std::vector<TokenBox> boxes;
    for (std::size_t i : ids) {
      boxes.push_back(c.page.device_box(i));
      k.parts.push_back(bbox(boxes.back()));
    }
    // The same page with exactly the same parts was emitted before: the earlier finding stays as
    // it is, and the new reason, text and origins are dropped. Boxes that differ slightly are not
    // caught here but compared in merge.
    if (index_.count(k)) return;
    if (!text) {
      text.emplace();
      for (std::size_t i : ids) {
        if (!text->empty()) *text += U' ';
        *text += clean(c.page.token(i).text);
      }
    }
    Finding f(FindingType::NAME, text::to_utf8(*text), c.page_number, std::string(kSource));
    f.bbox = bbox(entity_spans::envelope(boxes));
    f.bbox_parts = k.parts;
    // Additions carry the version of the run, which is what anchors and the wrapped seeds ask for.
    f.source_version = version_;
    f.association_context = std::string(reason);
    f.coverage_origins = std::move(origins);
    // The parts were copied into the finding above, so the key may be moved now. The size is read
    // before the push and is thus the new finding's position.
    index_.emplace(std::move(k), added_.size());
    added_.push_back(std::move(f));
  }

  // ------------------------------------------------------------ phrase seeds

  static std::vector<std::size_t> relationship_tokens(const Page& p) {
    // Folded forms, hence the plain σ at the end. του, της and τους are left out: they do not make
    // the phrase personal, and the first two are articles as well.
    static const WordSet personal_words{U"μου", U"σου", U"μασ", U"σασ"};
    std::vector<std::size_t> out;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!RELATIONS().count(p.key(i))) continue;
      std::size_t j = i + 1;
      // Steps over at most two possessives or articles, each joined to the word before it. For a
      // relation word at 4 followed by "μου ο Γιάννης", j goes from 5 to 7 and the name is tested
      // there.
      for (int step = 0; step < 2; ++step) {
        if (j < n && (POSSESSIVE().count(p.key(j)) || ARTICLES().count(p.key(j))) &&
            p.joined(sd(j) - 1, sd(j))) {
          ++j;
        } else {
          break;
        }
      }
      bool personal = false;
      // A personal possessive among the skipped words turns on the explicit_person rules of given,
      // which are stricter about the rest of the line and about address and company boxes.
      for (std::size_t k = i + 1; k < j; ++k) personal = personal || personal_words.count(p.key(k));
      if (j >= n || !p.joined(sd(j) - 1, sd(j))) continue;
      if (!p.given(j, personal)) continue;
      out.push_back(j);
      const std::size_t k = j + 1;
      // One further name may follow, after και or an accusative article: "μου Μαρία και Άννα"
      // gives both names. The bound k + 1 < n is tested first because the name stands one token
      // after the link. The second name is held to the same personal setting as the first.
      if (k + 1 < n && (ACCUSATIVE().count(p.key(k)) || p.key(k) == U"και") &&
          p.joined(sd(j), sd(k)) && p.joined(sd(k), sd(k) + 1) && p.given(k + 1, personal)) {
        out.push_back(k + 1);
      }
    }
    return out;
  }

  static std::vector<std::size_t> role_tokens(const Page& p) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (!p.given(i, true)) continue;
      // The window is the name and up to two words before it. joined also accepts a step from one
      // line to the next, so the row is compared as well to keep the window on the name's line.
      std::size_t left = i;
      for (int step = 0; step < 2; ++step) {
        if (left > 0 && p.token(left - 1).row == p.token(i).row &&
            p.joined(sd(left) - 1, sd(left))) {
          --left;
        } else {
          break;
        }
      }
      std::vector<std::u32string> words;
      std::vector<LineBox> boxes;
      for (std::size_t k = left; k <= i; ++k) {
        words.push_back(p.token(k).text);
        boxes.push_back(p.box(k));
      }
      // The name is the last word of the window, so its index there, i - left, is passed for both
      // positions. With two words before it that index is 2. Any other context found, or none,
      // leaves the token out.
      const std::optional<std::string> role =
          heuristic_context(words, i - left, i - left, {.gaps = std::nullopt, .boxes = boxes});
      if (role == BOUNDED_PERSON_ROLE) out.push_back(i);
    }
    return out;
  }

  static std::vector<std::size_t> author_tokens(const Page& p) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (p.author_chain(i)) out.push_back(i);
    }
    return out;
  }

  // ------------------------------------------------------------ recurrences

  bool seeds(const Finding& f) const {
    // A finding without a version may seed, one with a version other than the run's may not. When
    // the run has no version, just the unversioned findings are left.
    return f.type == FindingType::NAME && f.bbox && f.confidence() == Confidence::HIGH &&
           f.visibility == Visibility::VISIBLE && trusted_source(f.source) &&
           (!f.source_version || f.source_version == version_);
  }

  // A seed whose words are not all usable Greek name words files nothing.
  std::optional<Seed> seed_of(const Finding& seed) const {
    std::vector<std::u32string> words = text::split(text::to_u32(seed.text));
    for (std::u32string& w : words) w = clean(w);
    // Must come before the all_of test, which an empty list would pass; later steps take the first
    // word of a key without asking.
    if (words.empty()) return std::nullopt;
    // One unfit word discards the whole seed: "Μαρία 12" files nothing, not even "Μαρία". A word
    // that clean leaves empty fails the name pattern here too.
    const bool usable = std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
      return GREEK().fullmatch(w) && !word_blocklisted(std::u32string_view(w)) &&
             !name_anti_context(std::u32string_view(w));
    });
    if (!usable) return std::nullopt;
    Seed out;
    for (const std::u32string& w : words) out.key.push_back(fold(w));
    Finding located = seed;
    // The occurrence key is built with the run's version, so an unversioned seed gives the same
    // kind of origin as a versioned one.
    located.source_version = version_;
    out.origin = {seed.source, occurrence_key(located), seed.confidence()};
    // Other case forms are filed for a lone given name, so that one form can establish another; a
    // name of several words recurs in its own forms alone. The blocklist is asked again for each
    // form, since the seed's own word passing says nothing about the rest. The set's unspecified
    // order does no harm, as each form is filed under a different first word.
    if (words.size() == 1 && known_given(std::u32string_view(words.front()))) {
      const WordSet* family = family_of(out.key.front());
      const WordSet alone{out.key.front()};
      for (const std::u32string& form : family ? *family : alone) {
        if (!word_blocklisted(std::u32string_view(form))) out.forms.push_back(form);
      }
    }
    return out;
  }

  // The seeds in filing order: every addition so far, then the findings
  // that seed. Those on a page that was read come from its reading.
  std::vector<std::pair<const Finding*, std::optional<Seed>>> seed_list() {
    // was_read tells a seed that files nothing from a finding whose page was not read; both would
    // otherwise look like an empty optional.
    std::vector<std::optional<Seed>> read(findings_.size());
    std::vector<bool> was_read(findings_.size(), false);
    for (Reading& reading : readings_) {
      for (auto& [i, seed] : reading.seeds) {
        read[i] = std::move(seed);
        was_read[i] = true;
      }
    }
    std::vector<std::pair<const Finding*, std::optional<Seed>>> out;
    // Additions are taken without the seeds test. The pointers into added_ hold only until the
    // next emit, so the caller must finish with the list before it emits.
    for (const Finding& f : added_) out.emplace_back(&f, seed_of(f));
    for (std::size_t i = 0; i < findings_.size(); ++i) {
      const Finding& f = findings_[i];
      if (!seeds(f)) continue;
      out.emplace_back(&f, was_read[i] ? std::move(read[i]) : seed_of(f));
    }
    return out;
  }

  void established_persons() {
    std::vector<std::pair<Key, Origins>> index;
    std::map<Key, std::size_t> where;
    // index keeps the keys in the order first filed, and where maps a key to its place in it. For
    // a new key, index.size() is the place it is about to take. A family form equal to the seed's
    // own key is filed twice with the same origin, and add_origin drops the second.
    const auto file = [&](const Key& k, const NameCoverageOrigin& origin) {
      const auto [it, fresh] = where.try_emplace(k, index.size());
      if (fresh) index.push_back({k, {}});
      add_origin(index[it->second].second, origin);
    };
    std::unordered_map<std::u32string, Origins> wrapped_seeds;
    for (const auto& [finding, seed] : seed_list()) {
      if (!seed) continue;
      file(seed->key, seed->origin);
      // Wrapped table values rest on narrower evidence than recurrences: a single word, of a
      // finding that carries the run's own non-empty version. Family forms are not filed here, so
      // the rejoined word must match the seed's own form.
      if (seed->key.size() == 1 && version_ && !version_->empty() &&
          finding->source_version == version_) {
        add_origin(wrapped_seeds[seed->key.front()], seed->origin);
      }
      for (const std::u32string& form : seed->forms) file({form}, seed->origin);
    }
    std::unordered_map<std::u32string, std::vector<std::pair<Key, Origins>>> by_first;
    // Grouped by first word, so a page token needs one lookup to find the keys that may start at
    // it. The origins are sorted once here, and each recurrence copies them in that order.
    for (const auto& [k, origins] : index) by_first[k.front()].push_back({k, ordered(origins)});

    // Each page is searched on its own; what it holds is emitted in page
    // order, every page's recurrences before the first wrapped value, as one
    // page after the other would emit them.
    const std::vector<PageFinds> found = per_page(static_cast<int>(contexts_.size()), [&](int k) {
      const Page& p = contexts_[static_cast<std::size_t>(k)].page;
      return PageFinds{recurrences(p, by_first), wrapped_values(p, wrapped_seeds)};
    });
    for (const auto step : {&PageFinds::recurrences, &PageFinds::wrapped}) {
      for (std::size_t k = 0; k < contexts_.size(); ++k) {
        for (const Found& f : found[k].*step) {
          emit(contexts_[k], f.ids, f.reason, f.origins, f.text);
        }
      }
    }
  }

  // One emission found on a page, and a page's emissions.
  struct Found {
    std::vector<std::size_t> ids;
    std::string_view reason;
    Origins origins;
    std::optional<std::u32string> text;
  };
  struct PageFinds {
    std::vector<Found> recurrences;
    std::vector<Found> wrapped;
  };

  // A token may start several keys, and each that fits is reported: with "Μαρία" and "Μαρία Παππά"
  // both established, the same place can yield both. Every word of a key must be safe and joined
  // to the next.
  static std::vector<Found> recurrences(
      const Page& p,
      const std::unordered_map<std::u32string, std::vector<std::pair<Key, Origins>>>& by_first) {
    std::vector<Found> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const auto it = by_first.find(p.key(i));
      if (it == by_first.end()) continue;
      for (const auto& [k, origins] : it->second) {
        const std::size_t end = i + k.size();
        // The length is tested first; std::equal would otherwise read past the page's last key.
        if (end > p.size() || !std::equal(k.begin(), k.end(), p.keys().begin() + sd(i))) {
          continue;
        }
        bool ok = true;
        for (std::size_t j = i; ok && j < end; ++j) ok = p.safe(j);
        for (std::size_t j = i; ok && j + 1 < end; ++j) ok = p.joined(sd(j), sd(j) + 1);
        // A single word is weak evidence, so it also needs an article joined before it or a
        // row-label cell. Keys of two or more words pass without that.
        if (!ok || (k.size() == 1 && !p.repeat_context(i))) continue;
        std::vector<std::size_t> ids;
        for (std::size_t j = i; j < end; ++j) ids.push_back(j);
        out.push_back(
            {std::move(ids),
             p.table_cell(i) ? "established_person_table" : "established_person_occurrence",
             origins, std::nullopt});
      }
    }
    return out;
  }

  static std::vector<Found> wrapped_values(
      const Page& p, const std::unordered_map<std::u32string, Origins>& wrapped_seeds) {
    std::vector<Found> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const auto wrapped = p.wrapped_table_value(i);
      if (!wrapped) continue;
      const auto it = wrapped_seeds.find(fold(wrapped->second));
      if (it == wrapped_seeds.end() || it->second.empty()) continue;
      // Two parts but one word: the rejoined text is handed on because emit would put a space
      // between the halves.
      out.push_back({{i, wrapped->first},
                     "wrapped_person_table_review",
                     ordered(it->second),
                     wrapped->second});
    }
    return out;
  }

  // ------------------------------------------------------------ adjacent names

  bool anchors(const Finding& f) const {
    // Stricter than seeds on the version, which must equal the run's: an unversioned finding can
    // seed a versioned run but not anchor in it.
    return f.type == FindingType::NAME && f.confidence() == Confidence::HIGH &&
           f.source_version == version_ && f.bbox && trusted_source(f.source);
  }

  // The previous row is a short heading right above the pair's row.
  bool under_heading(const Page& p, std::size_t first, const std::vector<std::size_t>& row) const {
    const Token& t = p.token(first);
    const std::vector<std::size_t>* previous = p.row(t.block, t.row - 1);
    if (previous == nullptr || previous->empty() || previous->size() > 4) return false;
    const TokenBox& prior = p.bounds(t.block, t.row - 1);
    const double h = p.box(first)[3] - p.box(first)[1];
    const double drop = p.box(first)[1] - prior[3];
    // Distances scale with the height h of the first name. With h = 10 the heading's bottom may
    // lie 0 to 30 above the name's top, and the left edges of the two rows may differ by up to 20.
    if (!(0 <= drop && drop <= 3 * h) || !(std::abs(p.box(row.front())[0] - prior[0]) <= 2 * h)) {
      return false;
    }
    return std::any_of(previous->begin(), previous->end(),
                       [&](std::size_t j) { return heading_word(p, j); });
  }

  // The clause around the pair, from the sentence start before the article
  // to the first clause end at or after the second name.
  static std::vector<std::size_t> clause(const Page& p, const std::vector<std::size_t>& row,
                                         std::size_t second) {
    const auto pos =
        static_cast<std::ptrdiff_t>(std::find(row.begin(), row.end(), second) - row.begin());
    const auto len = static_cast<std::ptrdiff_t>(row.size());
    // pos - 2 is the article and stop is one past the second name. With that name at 5 the window
    // starts as 3 to 5; if word 1 ends in a full stop and word 6 in a comma, it grows to 2 to 6. A
    // comma ends the clause on the right but not on the left.
    std::ptrdiff_t start = pos - 2;
    std::ptrdiff_t stop = pos + 1;
    while (start > 0 &&
           !ends_with_any(p.token(row[static_cast<std::size_t>(start - 1)]).text, U".;!?")) {
      --start;
    }
    while (stop < len &&
           !ends_with_any(p.token(row[static_cast<std::size_t>(stop - 1)]).text, U",.;!?")) {
      ++stop;
    }
    // The article ended the line above: the clause starts with the row.
    start = std::max<std::ptrdiff_t>(start, 0);
    return {row.begin() + start, row.begin() + stop};
  }

  static bool clause_blocked(const Page& p, const std::vector<std::size_t>& window) {
    // Puts each run of neighbouring words to blocked_line, so a blocked phrase is found wherever
    // it stands in the clause. The work grows with the square of the length: 5 words make 15 runs.
    for (std::size_t j = 0; j < window.size(); ++j) {
      std::u32string line;
      for (std::size_t k = j; k < window.size(); ++k) {
        if (k > j) line += U' ';
        line += p.token(window[k]).text;
      }
      if (blocked_line(std::u32string_view(line))) return true;
    }
    return std::any_of(window.begin(), window.end(),
                       [&](std::size_t k) { return heading_word(p, k); });
  }

  void adjacent_given_names() {
    std::vector<const Finding*> anchor_list;
    for (const Finding& f : findings_) {
      if (anchors(f)) anchor_list.push_back(&f);
    }
    for (const Finding& f : added_) {
      if (anchors(f)) anchor_list.push_back(&f);
    }
    // `added_` grows below; the anchors are those found before this step.
    std::vector<Finding> snapshot;
    // Copies, not pointers: emit appends to added_, which may move its elements to new storage.
    for (const Finding* f : anchor_list) snapshot.push_back(*f);

    for (const Context& c : contexts_) {
      const Page& p = c.page;
      for (std::size_t i = 2; i < p.size(); ++i) {
        // Looks for του or της and then two given names, at i - 2, i - 1 and i. The second is
        // proposed when the first is already established at this very place.
        if (p.key(i - 2) != U"του" && p.key(i - 2) != U"τησ") continue;
        if (!p.given(i - 1) || !p.given(i)) continue;
        const Token& first = p.token(i - 1);
        const Token& second = p.token(i);
        // The two names must share a line; the article may end the line above, which clause allows
        // for.
        if (first.row != second.row || first.block != second.block) continue;
        if (!p.joined(sd(i) - 2, sd(i) - 1) || !p.joined(sd(i) - 1, sd(i))) continue;
        // Punctuation after the first name separates it from the second, so the raw text is
        // tested, not the cleaned one. The empty test protects back().
        if (first.text.empty() ||
            std::u32string_view(U",.;:!?»)").find(first.text.back()) != std::u32string::npos) {
          continue;
        }
        if (p.key(i) == p.key(i - 1)) continue;
        // Two forms of one name side by side are not taken as two names; the line above rules out
        // the same word repeated.
        if (const WordSet* family = family_of(p.key(i - 1)); family && family->count(p.key(i))) {
          continue;
        }
        const std::vector<std::size_t>& row = *p.row(second.block, second.row);
        if (under_heading(p, i - 1, row)) continue;
        if (clause_blocked(p, clause(p, row, i))) continue;
        const TokenBox& first_box = p.device_box(i - 1);
        // The anchor must read as the first name alone, so a finding "Μαρία Παππά" does not serve.
        // One of its rectangles must cover at least 0.9 of the token, measured in device units as
        // findings are.
        const bool anchored = std::any_of(snapshot.begin(), snapshot.end(), [&](const Finding& f) {
          if (f.page_number != c.page_number) return false;
          if (key(text::to_u32(f.text)) != p.key(i - 1)) return false;
          const std::vector<BBox> parts = f.rectangles();
          return std::any_of(parts.begin(), parts.end(), [&](const BBox& b) {
            return overlap(first_box, token_box(b)) >= 0.9;
          });
        });
        if (anchored) emit(c, {i}, "adjacent_given_review");
      }
    }
  }

  // ------------------------------------------------------------ merge

  Recovery merge() const {
    Recovery out{{findings_.begin(), findings_.end()}, 0};
    std::size_t inputs = out.findings.size();
    for (const Finding& addition : added_) {
      std::vector<std::size_t> matches;
      for (std::size_t k = 0; k < out.findings.size(); ++k) {
        if (same_occurrence(out.findings[k], addition)) matches.push_back(k);
      }
      // One HIGH match is enough to drop the addition, and the weaker matches then stay too.
      // Without one, the addition replaces all its matches, which may include additions merged
      // earlier.
      if (std::any_of(matches.begin(), matches.end(), [&](std::size_t k) {
            return out.findings[k].confidence() == Confidence::HIGH;
          })) {
        continue;
      }
      // Erasing from the back keeps the remaining indices right. inputs counts the input findings
      // still there: with 5 of them and matches 2, 4 and 6 it falls to 3, since 6 is an addition.
      // Additions go to the end, so inputs is also where they begin.
      for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        if (*it < inputs) --inputs;
        out.findings.erase(out.findings.begin() + sd(*it));
      }
      out.findings.push_back(addition);
    }
    out.added_from = inputs;
    return out;
  }

  // Page::joined and iterator arithmetic take signed values.
  static std::ptrdiff_t sd(std::size_t v) { return static_cast<std::ptrdiff_t>(v); }

  std::span<const Finding> findings_;
  const std::optional<std::string>& version_;
  const int workers_;
  WorkerCrew* const crew_;  // the threads the page steps run on, or null
  std::vector<Context> contexts_;
  std::vector<Reading> readings_;  // one per context
  std::vector<Finding> added_;
  // Holds the parts of each entry of added_; emit extends both together.
  std::unordered_map<PartsKey, std::size_t, PartsKeyHash> index_;
};

}  // namespace

// The result is compared as text, so among origins alike up to the page number, page 10 sorts
// before page 2. Each field must print the same way on every run, or the order of stored origins
// would change.
std::string printed(const NameCoverageOrigin& origin) {
  const OccurrenceKey& k = origin.occurrence;
  std::string out = origin.source;
  out += " | ";
  out += to_string(k.value_key.type);
  out += " | " + k.value_key.text + " | " + std::to_string(k.value_key.page_number) + " | " +
         (k.value_key.ocr_only ? "true" : "false") + " | ";
  if (const BBox* b = std::get_if<BBox>(&k.geometry)) {
    print_box(out, *b);
  } else if (const auto* parts = std::get_if<std::vector<BBox>>(&k.geometry)) {
    out += '[';
    for (const BBox& p : *parts) print_box(out, p);
    out += ']';
  } else {
    out += "none";
  }
  out += " | " + k.source_version.value_or("none") + " | ";
  out += to_string(origin.confidence);
  return out;
}

bool same_occurrence(const Finding& old, const Finding& added) {
  if (old.type != FindingType::NAME || old.page_number != added.page_number || !old.bbox ||
      !added.bbox) {
    return false;
  }
  // The old text is cleaned and folded, the addition's just folded, since its words were cleaned
  // when it was emitted.
  if (key(text::to_u32(old.text)) != fold(text::to_u32(added.text))) return false;
  // The limits are uneven, so the old box may be somewhat larger. An addition of area 100 wholly
  // inside an old box of 140 gives 1.0 and 0.71 and passes; with an old box of 160 the second
  // share is 0.625 and it fails.
  if (overlap(*added.bbox, *old.bbox) < 0.85 || overlap(*old.bbox, *added.bbox) < 0.65) {
    return false;
  }
  const std::vector<BBox> old_parts = old.rectangles();
  // Envelopes of names spread over two lines also cover the space between the words, so each part
  // must lie in a real rectangle of the old finding.
  return std::all_of(added.bbox_parts.begin(), added.bbox_parts.end(), [&](const BBox& a) {
    return std::any_of(old_parts.begin(), old_parts.end(),
                       [&](const BBox& b) { return overlap(a, b) >= 0.85; });
  });
}

Recovery recover_additions(std::span<const PageTokens> pages, std::span<const Finding> findings,
                           const std::optional<std::string>& source_version, int workers,
                           WorkerCrew* crew) {
  return Recoverer(findings, source_version, workers, crew).run(pages);
}

std::vector<Finding> recover(std::span<const PageTokens> pages, std::span<const Finding> findings,
                             const std::optional<std::string>& source_version, int workers,
                             WorkerCrew* crew) {
  return recover_additions(pages, findings, source_version, workers, crew).findings;
}

}  // namespace quorvel::person_context
