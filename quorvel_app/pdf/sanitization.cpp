/*
 * Guards both ends of writing an output PDF: separate_output rejects an output path that reaches
 * the source file, and verify_sanitized reads a finished file back and accepts it only when its
 * keys, images and operators are on fixed allow-lists. The check works from the outside in:
 * trailer and catalog, then a walk over reachable objects that fills the set the orphan search
 * needs, then each page in turn. qpdf records many problems as warnings instead of failing, so
 * check_warnings follows the steps that can load objects. A key that written output newly needs
 * must be added to the sets here, or the file is refused.
 */
#include "pdf/sanitization.h"

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <vector>

// qpdf's own smart pointers are std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <sys/stat.h>

#include "pdf/pdf_engine.h"

namespace quorvel {

namespace {

const char* const kSeparateMessage = "Output must be a separate file from the source PDF";

// Being noreturn, it lets the code after a refusal rely on the tested condition, as the /Subtype
// lookup does before it dereferences its iterator.
[[noreturn]] void refuse(const char* message) { throw ValueError(message); }

// weakly_canonical follows links in the part of the path that exists and normalises the rest as
// text, so an output that has not been created yet can still be compared.
std::filesystem::path resolve(const std::filesystem::path& p) {
  return std::filesystem::weakly_canonical(std::filesystem::absolute(p));
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
#ifdef _WIN32
  auto lower = [](std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(towlower(c));
    return s;
  };
  return lower(a.native()) == lower(b.native());
#else
  return a.native() == b.native();
#endif
}

// Every key of a dictionary, those whose value is null included.
std::vector<std::string> keys_of(QPDFObjectHandle dict) {
  std::vector<std::string> keys;
  // qpdf's getKeys skips entries whose value is null. Going through the map keeps them, so a
  // forbidden key is refused even when its value is null.
  for (const auto& [key, value] : dict.getDictAsMap()) keys.push_back(key);
  return keys;
}

// Tests names only, neither values nor completeness: an empty dictionary passes, and required keys
// need their own tests.
bool keys_within(QPDFObjectHandle dict, const std::set<std::string>& allowed) {
  for (const std::string& k : keys_of(dict)) {
    if (!allowed.count(k)) return false;
  }
  return true;
}

// Reading is strict: any warning the reader issues is a refusal.
void check_warnings(QPDF& pdf) {
  if (!pdf.anyWarnings()) return;
  // getWarnings empties the list inside the QPDF object as it returns it, so the message has to
  // come from this copy.
  const std::vector<QPDFExc> warnings = pdf.getWarnings();
  throw PdfReadError(warnings.empty() ? std::string("PDF read warning") : warnings.front().what());
}

// The trailer keys as a reader that merges trailers sees them: a
// cross-reference stream contributes only its document-level entries.
std::vector<std::string> trailer_keys(QPDFObjectHandle trailer) {
  std::vector<std::string> keys = keys_of(trailer);
  QPDFObjectHandle type = trailer.getKey("/Type");
  // In a file with a cross-reference stream, the trailer is that stream's dictionary. Keys /Type,
  // /W, /Index, /Root and /Size become /Root and /Size here. /Encrypt and /Info are kept on
  // purpose: kTrailerKeys lacks them, so verify_sanitized refuses a file that has either.
  if (type.isName() && type.getName() == "/XRef") {
    static const std::set<std::string> carried{"/Root", "/Encrypt", "/Info", "/ID", "/Size"};
    std::vector<std::string> kept;
    for (const std::string& k : keys)
      if (carried.count(k)) kept.push_back(k);
    return kept;
  }
  return keys;
}

// Marks every indirect object reachable from `start`, each resolved once; an
// explicit stack, so deep nesting cannot exhaust the call stack.
void walk(QPDF& pdf, QPDFObjectHandle start, const std::map<QPDFObjGen, QPDFXRefEntry>& xref,
          std::set<QPDFObjGen>& seen) {
  std::vector<QPDFObjectHandle> stack{start};
  while (!stack.empty()) {
    QPDFObjectHandle obj = stack.back();
    stack.pop_back();
    if (obj.isIndirect()) {
      const QPDFObjGen og = obj.getObjGen();
      // Ends cycles, such as a page whose /Parent leads back to it through /Kids.
      if (seen.count(og)) continue;
      // qpdf turns a reference to an undefined object into null without an error, so the
      // cross-reference table has to be asked directly.
      if (!xref.count(og)) {
        throw PdfReadError("reference to undefined object " + og.unparse(' '));
      }
      seen.insert(og);
      obj = pdf.getObject(og);
    }
    // A stream is followed through its dictionary alone, since references to other objects live
    // there and not in its data.
    if (obj.isStream()) obj = obj.getDict();
    if (obj.isDictionary()) {
      for (const auto& [key, value] : obj.getDictAsMap()) stack.push_back(value);
    } else if (obj.isArray()) {
      for (const QPDFObjectHandle& item : obj.getArrayAsVector()) stack.push_back(item);
    }
  }
  // qpdf loads objects on first use, so damage in them shows up as warnings only after the walk
  // has touched them.
  check_warnings(pdf);
}

// Needs the set that walk has filled from the trailer; with an incomplete set, objects in use
// would count as orphans.
bool has_orphan(QPDF& pdf, const std::map<QPDFObjGen, QPDFXRefEntry>& xref,
                const std::set<QPDFObjGen>& seen) {
  for (const auto& [og, entry] : xref) {
    if (entry.getType() != 1) continue;  // objects inside object streams are not listed
    // Object 0 and generation 65535 belong to the list of free entries and hold no content.
    if (og.getGen() == 65535 || og.getObj() == 0) continue;
    if (seen.count(og)) continue;
    QPDFObjectHandle obj = pdf.getObject(og);
    // Comes before the null test because a damaged object may be read as null, and would then pass
    // as an empty entry.
    check_warnings(pdf);
    if (!obj.isNull()) return true;
  }
  return false;
}

// The page's resources: its own entry, or the nearest ancestor's.
QPDFObjectHandle resources_of(QPDFObjectHandle page) {
  QPDFObjectHandle node = page;
  std::set<QPDFObjGen> visited;
  while (node.isDictionary()) {
    // hasKey is false for a null value, so a page with a null /Resources inherits from its parent
    // like one without the key.
    if (node.hasKey("/Resources")) return node.getKey("/Resources");
    // A /Parent chain that loops stops at the first repeated node and yields the empty dictionary,
    // as does a chain that ends without resources.
    if (node.isIndirect() && !visited.insert(node.getObjGen()).second) break;
    node = node.getKey("/Parent");
  }
  return QPDFObjectHandle::newDictionary();
}

// Receives a page's content token by token. The flag starts true and can only turn false, so one
// foreign operator anywhere decides the result and empty content passes.
class OperatorCollector : public QPDFObjectHandle::ParserCallbacks {
 public:
  bool only_image_operators = true;
  void handleObject(QPDFObjectHandle obj) override {
    // An inline image keeps its pixels in the content itself, where the tests on image XObjects do
    // not reach them.
    if (obj.isInlineImage()) {
      only_image_operators = false;
      return;
    }
    if (!obj.isOperator()) return;
    const std::string op = obj.getOperatorValue();
    // Operands were skipped above, so "1 0 0 1 0 0 cm /Im0 Do" leaves the flag true, while a BT
    // that starts text clears it.
    if (op != "cm" && op != "Do" && op != "q" && op != "Q") only_image_operators = false;
  }
  void handleEOF() override {}
};

const std::set<std::string> kCatalogKeys{"/Type", "/Pages"};
const std::set<std::string> kTrailerKeys{"/Root", "/ID", "/Size"};
// /Annots is not listed, so a page with annotations is refused.
const std::set<std::string> kPageKeys{"/Type",   "/Contents", "/MediaBox", "/CropBox",
                                      "/Parent", "/Rotate",   "/Resources"};
// /Font is not listed, so a page that can reach a font is refused even if it draws no text.
const std::set<std::string> kResourceKeys{"/XObject", "/ProcSet"};
const std::set<std::string> kImageKeys{"/Subtype",     "/Type",   "/Filter",           "/Width",
                                       "/ColorSpace",  "/Decode", "/BitsPerComponent", "/Length",
                                       "/DecodeParms", "/Height"};

}  // namespace

void separate_output(const std::filesystem::path& source, const std::filesystem::path& output) {
  const std::filesystem::path s = resolve(source);
  const std::filesystem::path o = resolve(output);
  if (same_path(s, o)) refuse(kSeparateMessage);
  // A file that does not exist cannot share an identity with the source, and stat would fail on
  // it.
  if (!std::filesystem::exists(output)) return;
  // One file under two names (a hard link) has one identity. The source must
  // be examinable here; its error passes on.
  struct stat s_stat {};
  struct stat o_stat {};
  if (::stat(source.c_str(), &s_stat) != 0) {
    throw std::filesystem::filesystem_error("cannot examine the source", source,
                                            std::error_code(errno, std::generic_category()));
  }
  if (::stat(output.c_str(), &o_stat) != 0) {
    throw std::filesystem::filesystem_error("cannot examine the output", output,
                                            std::error_code(errno, std::generic_category()));
  }
  // Inode numbers are unique only within one device, so both values must match.
  if (s_stat.st_dev == o_stat.st_dev && s_stat.st_ino == o_stat.st_ino) refuse(kSeparateMessage);
}

int verify_sanitized(const std::filesystem::path& path) {
  if (!std::filesystem::is_regular_file(path)) {
    throw std::filesystem::filesystem_error(
        "cannot open file", path, std::make_error_code(std::errc::no_such_file_or_directory));
  }
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  // Has to be set before processFile, or qpdf would rebuild a broken cross-reference table and the
  // file would be judged by the repaired version.
  pdf.setAttemptRecovery(false);
  pdf.processFile(path.string().c_str());
  check_warnings(pdf);

  QPDFObjectHandle trailer = pdf.getTrailer();
  if (!trailer.hasKey("/Root")) throw PdfReadError("trailer has no /Root");
  QPDFObjectHandle catalog = trailer.getKey("/Root");
  check_warnings(pdf);
  if (!catalog.isDictionary()) throw PdfReadError("catalog is not a dictionary");

  if (!keys_within(catalog, kCatalogKeys))
    refuse("Hidden-data verification failed: document structure");
  for (const std::string& k : trailer_keys(trailer)) {
    if (!kTrailerKeys.count(k)) refuse("Hidden-data verification failed: document structure");
  }

  const std::map<QPDFObjGen, QPDFXRefEntry> xref = pdf.getXRefTable();
  std::set<QPDFObjGen> seen;
  // Runs before getAllPages, which may repair the page tree in memory, so reachability is judged
  // on the file as read.
  walk(pdf, trailer, xref, seen);
  if (has_orphan(pdf, xref, seen)) refuse("Hidden-data verification failed: orphan object");

  const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
  check_warnings(pdf);
  if (pages.empty()) refuse("Output verification failed: no pages");

  // The text layer is read by the PDF engine as a second, independent reader.
  std::optional<pdf::Document> engine_doc;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    QPDFObjectHandle page = pages[i];
    if (!keys_within(page, kPageKeys)) refuse("Hidden-data verification failed: page structure");

    QPDFObjectHandle resources = resources_of(page);
    if (resources.isNull()) resources = QPDFObjectHandle::newDictionary();
    if (!resources.isDictionary() || !keys_within(resources, kResourceKeys)) {
      refuse("Hidden-data verification failed: resources");
    }
    QPDFObjectHandle xobjects = resources.hasKey("/XObject") ? resources.getKey("/XObject")
                                                             : QPDFObjectHandle::newDictionary();
    if (xobjects.isNull()) xobjects = QPDFObjectHandle::newDictionary();
    if (!xobjects.isDictionary()) refuse("Hidden-data verification failed: image structure");
    for (const auto& [name, value] : xobjects.getDictAsMap()) {
      QPDFObjectHandle xobject = value;
      if (!xobject.isStream() && !xobject.isDictionary()) {
        refuse("Hidden-data verification failed: image structure");
      }
      QPDFObjectHandle dict = xobject.isStream() ? xobject.getDict() : xobject;
      const auto entries = dict.getDictAsMap();
      const auto found = entries.find("/Subtype");
      if (found == entries.end()) refuse("Hidden-data verification failed: image structure");
      QPDFObjectHandle subtype = found->second;
      // The subtype must be given directly, not through a reference.
      if (subtype.isIndirect() || !subtype.isName() || subtype.getName() != "/Image") {
        refuse("Hidden-data verification failed: image structure");
      }
      if (!keys_within(dict, kImageKeys))
        refuse("Hidden-data verification failed: image structure");
    }
    check_warnings(pdf);

    OperatorCollector ops;
    QPDFPageObjectHelper(page).parseContents(&ops);
    check_warnings(pdf);
    if (!ops.only_image_operators) refuse("Hidden-data verification failed: non-image content");

    if (!engine_doc) {
      // Opened once, after the first page has passed the qpdf tests, and kept for the rest. Equal
      // page counts make index i valid in both readers.
      engine_doc = pdf::Document::open(path);
      if (engine_doc->page_count() != static_cast<int>(pages.size())) {
        throw PdfReadError("the page tree reads differently in the PDF engine");
      }
    }
    // One extracted character is enough to refuse the file.
    if (!engine_doc->load_page(static_cast<int>(i)).text_page().text().empty()) {
      refuse("Hidden-data verification failed: text layer");
    }
  }
  return static_cast<int>(pages.size());
}

}  // namespace quorvel
