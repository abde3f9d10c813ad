// A chooser stays above its owner, a window of another process.
#pragma once

#include <gtk/gtk.h>

namespace kel::chooser {

// Realizes the dialog; an owner that is no window is passed over.
void MakeTransientFor(GtkWidget* dialog, unsigned long owner);

// Prints kShownLine on the standard output once the dialog's window first shows: the program
// that started us knows then that a chooser is up, and waits for the user however long.
void SayWhenShown(GtkWidget* dialog);

// GTK's own wording for its buttons, in the user's language.
const char* GtkLabel(const char* label);

}  // namespace kel::chooser
