/*
 * Runs the modal open-file dialog with one custom filter that matches display names whatever their
 * case. SplitPatterns cuts the semicolon list into trimmed, case-folded globs. These live in a
 * heap object that the filter owns and frees through ForgetPatterns. MatchesAnyPattern folds each
 * shown name the same way and tests it against every glob. ChooseOpenFile returns the path of an
 * accepted file, and nothing when the dialog is cancelled.
 */
#include <gtk/gtk.h>

#include "platform/x11/chooser/chooser_dialogs.h"
#include "platform/x11/chooser/transient.h"

namespace kel::chooser {

namespace {

// Patterns folded to one case once, so "*.MP3" shows song.mp3 as the system's chooser does.
struct CaselessPatterns {
  std::vector<std::string> folded;
};

std::string Folded(const char* text) {
  gchar* folded = g_utf8_casefold(text, -1);
  // A null result from the fold becomes an empty string.
  std::string out = folded != nullptr ? folded : "";
  g_free(folded);
  return out;
}

gboolean MatchesAnyPattern(const GtkFileFilterInfo* file, gpointer patternsData) {
  const auto* patterns = static_cast<const CaselessPatterns*>(patternsData);
  if (file->display_name == nullptr) return FALSE;
  const std::string name = Folded(file->display_name);
  for (const std::string& pattern : patterns->folded) {
    // Both sides are folded, so "*.MP3" and the name Track.Mp3 both become lower case and match.
    if (g_pattern_match_simple(pattern.c_str(), name.c_str())) return TRUE;
  }
  return FALSE;
}

CaselessPatterns* SplitPatterns(const std::string& patterns) {
  auto* split = new CaselessPatterns;
  gchar** parts = g_strsplit(patterns.c_str(), ";", -1);
  for (gchar** part = parts; *part != nullptr; ++part) {
    gchar* trimmed = g_strstrip(*part);
    // Empty pieces, such as the one after the trailing semicolon in "*.wav;", add no pattern.
    if (*trimmed != '\0') split->folded.push_back(Folded(trimmed));
  }
  g_strfreev(parts);
  return split;
}

void ForgetPatterns(gpointer patternsData) {
  delete static_cast<CaselessPatterns*>(patternsData);
}

}  // namespace

std::optional<std::string> ChooseOpenFile(unsigned long owner, const std::string& title,
                                          const std::string& description,
                                          const std::string& patterns) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, kCancelLabel, GTK_RESPONSE_CANCEL,
      kOpenLabel, GTK_RESPONSE_ACCEPT, nullptr);
  // Restricted to local files, so an accepted choice can be returned as a file-system path.
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_window_set_default_size(GTK_WINDOW(dialog), 640, 440);
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, description.c_str());
  gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, MatchesAnyPattern,
                             SplitPatterns(patterns), ForgetPatterns);
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
  MakeTransientFor(dialog, owner);
  SayWhenShown(dialog);
  std::optional<std::string> chosen;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    // An accepted dialog that yields no filename gives nothing.
    if (gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      chosen = path;
      g_free(path);
    }
  }
  gtk_widget_destroy(dialog);
  return chosen;
}

}  // namespace kel::chooser
