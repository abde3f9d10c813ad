/*
 * Marks a chooser's dialog as transient for a window of another process, and prints the shown line
 * once when a dialog first maps.
 */
#include "platform/x11/chooser/transient.h"

#include <gdk/gdkx.h>

#include <cstdio>

#include "platform/x11/chooser/chooser_dialogs.h"

namespace kel::chooser {

void MakeTransientFor(GtkWidget* dialog, unsigned long owner) {
  // The dialog is realized first, so it has a GdkWindow to mark, even when no owner is set.
  gtk_widget_realize(dialog);
  GdkDisplay* display = gtk_widget_get_display(dialog);
  if (owner == 0 || !GDK_IS_X11_DISPLAY(display)) return;
  GdkWindow* ownerWindow = gdk_x11_window_foreign_new_for_display(display, owner);
  if (ownerWindow == nullptr) return;
  gdk_window_set_transient_for(gtk_widget_get_window(dialog), ownerWindow);
  g_object_unref(ownerWindow);
}

namespace {

gboolean Shown(GtkWidget*, GdkEvent*, gpointer) {
  // Static, so the line is printed once per process however many map events arrive.
  static bool said = false;
  if (!said) {
    std::fwrite(kShownLine.data(), 1, kShownLine.size(), stdout);
    std::fflush(stdout);
    said = true;
  }
  return FALSE;
}

}  // namespace

void SayWhenShown(GtkWidget* dialog) {
  g_signal_connect(dialog, "map-event", G_CALLBACK(Shown), nullptr);
}

}  // namespace kel::chooser
