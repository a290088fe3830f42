/*
 * Finds the completed run through a window's parent chain, maps output paths to the run's current
 * outputs, and opens an output in the desktop's viewer. The run is shared as a pointer to const,
 * so an update builds a whole new run and hands it to the owner instead of editing the one in
 * place. Review visits make a round trip: one function seeds a new session from the run, another
 * writes the session's visits back, and both do so only while the review's bound version equals
 * the run's recorded one. Opening goes through a replaceable function held in one static.
 */
#include "gui/output_state_gui.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <utility>

#include "base/json_text.h"
#include "base/platform.h"
#include "flow/output_state.h"
#include "gui/ui_messages.h"
#include "pdf/source_version.h"

namespace quorvel::output_state {

namespace fs = std::filesystem;

namespace {

bool open_with_desktop(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Returned by reference so that a replacement is stored in the static itself; the default is put
// in on the first call.
OutputOpener& current_opener() {
  static OutputOpener opener = open_with_desktop;
  return opener;
}

std::string lower_ascii(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes of UTF-8 text can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The text of the resolved path when it may be opened; nothing otherwise.
std::optional<std::string> openable(const fs::path& path) {
  const std::string text = platform::canonical_path_text(path);
  // A search limited to position 0 is a prefix test. It comes before the file check, which
  // therefore never runs on a network share.
  if (text.rfind("\\\\", 0) == 0) return std::nullopt;
  const fs::path resolved = platform::path_from_utf8(text);
  // Only the last suffix of the resolved path counts: "a.PDF" passes, while "a.pdf.exe" yields
  // ".exe" and is refused.
  if (lower_ascii(platform::path_to_utf8(resolved.extension())) != ".pdf") return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(resolved, ec)) return std::nullopt;
  return text;
}

// The output version the review block of `report` is bound to.
const nlohmann::ordered_json& bound_output(const nlohmann::ordered_json& report) {
  return json_text::member(
      json_text::member(json_text::member(report, "residual_review"), "binding"), "output");
}

bool bound_to(const nlohmann::ordered_json& report, const std::optional<std::string>& version) {
  const nlohmann::ordered_json& bound = bound_output(report);
  // A missing version or a non-string binding matches nothing; the type test must precede get_ref,
  // which throws on another type.
  return version && bound.is_string() && bound.get_ref<const std::string&>() == *version;
}

// The position of `path` among the current outputs of `run`; none when it
// names no one document.
std::optional<std::size_t> current_index(const OutputRun& run, const fs::path& path) {
  try {
    return run.output_index(path);
  } catch (const ValueError&) {
    return std::nullopt;
  }
}

}  // namespace

RunOwner* output_owner(QWidget* window) {
  for (QWidget* w = window; w; w = w->parentWidget()) {
    // An owner that holds no run yet is passed over, and the search goes on to its parents.
    auto* owner = dynamic_cast<RunOwner*>(w);
    if (owner && owner->output_run()) return owner;
  }
  return nullptr;
}

fs::path current_output_path(QWidget* window, const fs::path& path) {
  RunOwner* owner = output_owner(window);
  if (!owner) return path;
  const std::shared_ptr<const OutputRun> run = owner->output_run();
  try {
    return *run->results().at(run->output_index(path, true)).output_path;
  } catch (const ValueError&) {
    return path;
  }
}

void publish_output_update(QWidget* window, const fs::path& previous_output,
                           const FileVezizeionResult& result, bool correction) {
  RunOwner* owner = output_owner(window);
  if (!owner) return;
  const std::shared_ptr<const OutputRun> run = owner->output_run();
  auto successor = std::make_shared<const OutputRun>(
      correction ? run->advance_correction(previous_output, result)
                 : run->with_verified_result(previous_output, result));
  // The run is set before the refresh, so the owner's actions are worked out from the new one.
  owner->set_output_run(std::move(successor));
  owner->refresh_action_state();
}

ReviewSession review_session_for(QWidget* window, const fs::path& path) {
  ReviewSession session(current_output_path(window, path));
  RunOwner* owner = output_owner(window);
  if (!owner) return session;
  const std::shared_ptr<const OutputRun> run = owner->output_run();
  // The session was built on the mapped path, so this lookup need not accept replaced outputs.
  const std::optional<std::size_t> i = current_index(*run, session.output());
  if (!i || !bound_to(session.report(), run->output_versions().at(*i))) return session;
  const std::set<std::string>& visited = run->inspected_occurrences().at(*i);
  for (const nlohmann::ordered_json* alert : session.alerts()) {
    const std::string id = json_text::member(*alert, "id").get<std::string>();
    // Only ids that are still alerts of this session are restored: with {a, b} visited and alerts
    // b and c, just b is marked.
    if (visited.count(id)) session.inspected.insert(id);
  }
  return session;
}

void remember_review_visits(QWidget* window, const ReviewSession& session) {
  RunOwner* owner = output_owner(window);
  if (!owner) return;
  const std::shared_ptr<const OutputRun> run = owner->output_run();
  const std::optional<std::size_t> i = current_index(*run, session.output());
  if (!i || !bound_to(session.report(), run->output_versions().at(*i))) return;
  OutputRunFields fields = run->fields();
  // The set is replaced, not merged, so a visit absent from the session is dropped from the run.
  fields.inspected_occurrences.at(*i) = session.inspected;
  if (fields.inspected_occurrences == run->inspected_occurrences()) return;
  owner->set_output_run(std::make_shared<const OutputRun>(std::move(fields)));
}

OutputOpener set_output_opener(OutputOpener opener) {
  OutputOpener previous = std::move(current_opener());
  // Calling an empty std::function throws, so the default is stored in its place.
  current_opener() = opener ? std::move(opener) : OutputOpener(open_with_desktop);
  return previous;
}

bool open_output(QWidget* parent, const fs::path& path) {
  bool opened = false;
  // The file that was there to open, when the system declined it.
  std::optional<std::string> declined;
  try {
    // A replaced output opens its document's current output.
    if (const std::optional<std::string> resolved = openable(current_output_path(parent, path))) {
      opened = current_opener()(QString::fromStdString(*resolved));
      if (!opened) declined = resolved;
    }
  } catch (...) {
    // Every failure, the refusal's and the system's alike, ends in the one
    // message below; its own text is never shown.
    opened = false;
    declined.reset();
  }
  if (opened) return true;
  ui_messages::MessageOptions options;
  options.parent = parent;
  // A path is present only when the opener returned false; a refusal or an exception leaves it
  // empty and selects the general message.
  ui_messages::showerror(QString::fromUtf8(OPEN_TEXT),
                         declined ? QString::fromUtf8(NO_VIEWER_MESSAGE) +
                                        QString::fromStdString(*declined)
                                  : QString::fromUtf8(OPEN_FAILED_MESSAGE),
                         options);
  return false;
}

}  // namespace quorvel::output_state
