#include "platform/x11/chooser/transient.h"

#include <gdk/gdkx.h>

namespace kel::chooser {

void MakeTransientFor(GtkWidget* dialog, unsigned long owner) {
  gtk_widget_realize(dialog);
  GdkDisplay* display = gtk_widget_get_display(dialog);
  if (owner == 0 || !GDK_IS_X11_DISPLAY(display)) return;
  GdkWindow* ownerWindow = gdk_x11_window_foreign_new_for_display(display, owner);
  if (ownerWindow == nullptr) return;
  gdk_window_set_transient_for(gtk_widget_get_window(dialog), ownerWindow);
  g_object_unref(ownerWindow);
}

const char* GtkLabel(const char* label) {
  return g_dgettext("gtk30", label);
}

}  // namespace kel::chooser
