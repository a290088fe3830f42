/*
 * Turns word draws into page content: each draw gets its own q ... Q pair, so painting state set
 * for one word cannot reach the next. A draw is either written straight into the page's stream or
 * stored as a form XObject that the page invokes with Do.
 */
#include "support/person_pdf_fixtures.h"

namespace quorvel::fixtures {

PageSpec words_page(FixtureDoc& doc, const std::vector<WordDraw>& draws, PageSpec base) {
  std::string forms;
  int form_count = 0;
  for (const WordDraw& d : draws) {
    const std::string drawn = d.before + " " + doc.text(d.x, d.y, d.size, d.text) + d.after;
    if (!d.in_form) {
      base.content += "q " + drawn + " Q\n";
      continue;
    }
    const std::string name = "/Fw" + std::to_string(form_count++);
    // The form names /FG in its own resources because its stream shows text with that font.
    const int form = doc.raw().add_stream(
        "/Type /XObject /Subtype /Form /BBox [-10000 -10000 10000 10000] /Resources << /Font << "
        "/FG " +
            std::to_string(doc.font_obj()) + " 0 R >> >>",
        drawn);
    forms += name + " " + std::to_string(form) + " 0 R ";
    base.content += "q " + name + " Do Q\n";
  }
  // A dictionary may not repeat a key, so base must bring no /ExtGState or /XObject of its own.
  base.extra_resources += " /ExtGState << /GSa << /ca 0.996 >> >>";
  if (!forms.empty()) base.extra_resources += " /XObject << " + forms + ">>";
  return base;
}

std::filesystem::path words_pdf(const std::filesystem::path& path,
                                const std::vector<WordDraw>& draws, PageSpec base) {
  FixtureDoc doc;
  doc.add_page(words_page(doc, draws, std::move(base)));
  doc.save(path);
  return path;
}

}  // namespace quorvel::fixtures
