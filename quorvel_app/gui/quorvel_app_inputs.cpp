// The window's inputs turned into the inputs of an analysis: the category
// boxes into detection options, the saved and typed words into name
// targets, and the three together into a state compared by value, which
// tells a current analysis from a stale one. Also the saving of typed words
// after an export and the clearing of the saved list.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "base/text.h"
#include "flow/file_review_build.h"
#include "flow/main_window_model.h"
#include "gui/quorvel_app.h"
#include "gui/quorvel_app_parts.h"
#include "gui/ui_messages.h"
#include "settings/config.h"

namespace quorvel {

using main_window::u;

namespace {


// The phrase's folded form with every run of white space made one blank.
std::string folded_phrase(const std::string& phrase) {
  const std::u32string folded = text::to_u32(normalize_word(phrase));
  std::u32string out;
  bool gap = false;
  for (const char32_t c : folded) {
    if (text::is_space(c)) {
      gap = !out.empty();
      continue;
    }
    if (gap) out.push_back(U' ');
    gap = false;
    out.push_back(c);
  }
  return text::to_utf8(out);
}

}  // namespace

DetectionOptions QuorvelApp::current_options() const {
  std::map<std::string, bool, std::less<>> flags;
  for (const auto& [field, box] : option_vars) flags[field] = box->isChecked();
  return options_from_flags(flags);
}

NameTargets QuorvelApp::current_name_targets() const {
  const std::string typed = custom_words_entry->toPlainText().toStdString();
  return combined_name_targets(saved_words, parse_custom_words(typed));
}

AnalysisInputs QuorvelApp::current_analysis_state() const {
  AnalysisInputs state;
  state.options = current_options();
  for (const std::u32string& target : current_name_targets()) {
    state.name_targets.insert(text::to_utf8(target));
  }
  const std::string typed = custom_words_entry->toPlainText().toStdString();
  for (const std::string& phrase : parse_custom_words(typed)) {
    state.typed_words.insert(folded_phrase(phrase));
  }
  return state;
}

bool QuorvelApp::analysis_inputs_changed() const {
  if (analysis_stale) return true;
  return last_analysis_state.has_value() && *last_analysis_state != current_analysis_state();
}

bool QuorvelApp::block_stale_analysis() {
  if (!analysis_inputs_changed()) return false;
  analysis_stale = true;
  refresh_action_state();
  ui_messages::showwarning(u("Απαιτείται νέα ανάλυση"), u(STALE_ANALYSIS_MESSAGE), over_window());
  return true;
}

bool QuorvelApp::analysis_is_current() const {
  return !reviews.empty() && phase2_complete && !analysis_running && !analysis_cancelled &&
         !analysis_stale && last_analysis_state.has_value() &&
         current_analysis_state() == *last_analysis_state;
}

void QuorvelApp::on_analysis_text_changed() {
  // Every edit reaches here once; the flag is cleared so that the box never
  // reports an edit that this handler has not seen.
  custom_words_entry->document()->setModified(false);
  refresh_action_state();
}

void QuorvelApp::maybe_persist_custom_words() {
  if (!save_permanently_var->isChecked()) return;
  const std::string typed = custom_words_entry->toPlainText().toStdString();
  for (const std::string& phrase : parse_custom_words(typed)) config::add_word(phrase);
  saved_words = config::load_wordlist();
  refresh_action_state();
}

void QuorvelApp::on_clear_saved_wordlist() {
  if (!ui_messages::askyesno(u("Εκκαθάριση μόνιμης λίστας"),
                             u("Είστε σίγουροι; Θα διαγραφούν όλες οι αποθηκευμένες λέξεις."),
                             over_window())) {
    return;
  }
  config::clear_wordlist();
  saved_words.clear();
  custom_words_entry->clear();
  refresh_action_state();
}

}  // namespace quorvel
