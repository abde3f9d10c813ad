// A chooser stays above its owner, a window of another process.
#pragma once

#include <gtk/gtk.h>

namespace kel::chooser {

// Realizes the dialog; an owner that is no window is passed over.
void MakeTransientFor(GtkWidget* dialog, unsigned long owner);

// Prints kShownLine on the standard output once the dialog's window first shows: the program
// that started us knows then that a chooser is up, and waits for the user however long.
void SayWhenShown(GtkWidget* dialog);

// The buttons speak the settings dialog's language, whatever the user's locale: a chooser is
// part of that dialog. GTK's own wording would follow the locale, and setting the process's
// locale would change the file chooser's sorting and the names it shows too.
inline constexpr const char* kOkLabel = "_OK";
inline constexpr const char* kOpenLabel = "開く(_O)";
inline constexpr const char* kCancelLabel = "キャンセル(_C)";

}  // namespace kel::chooser
