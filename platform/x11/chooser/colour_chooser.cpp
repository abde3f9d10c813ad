#include <gtk/gtk.h>

#include "platform/x11/chooser/chooser_dialogs.h"
#include "platform/x11/chooser/transient.h"

namespace kel::chooser {

namespace {

constexpr int kColumns = 8;
constexpr int kSwatchWidth = 28;
constexpr int kSwatchHeight = 22;

struct Palette {
  GtkWidget* dialog = nullptr;
  std::vector<GtkWidget*> swatches;
  std::vector<unsigned> colours;
  int chosen = -1;
  bool updating = false;
};

gboolean DrawSwatch(GtkWidget* area, cairo_t* cairo, gpointer colourData) {
  const auto colour = static_cast<unsigned>(GPOINTER_TO_UINT(colourData));
  const int width = gtk_widget_get_allocated_width(area);
  const int height = gtk_widget_get_allocated_height(area);
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_rectangle(cairo, 0, 0, width, height);
  cairo_fill(cairo);
  cairo_set_source_rgb(cairo, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       (colour & 0xFF) / 255.0);
  cairo_rectangle(cairo, 1, 1, width - 2, height - 2);
  cairo_fill(cairo);
  return FALSE;
}

// One swatch down at a time; the choice can be confirmed once there is one.
void SwatchToggled(GtkToggleButton* button, gpointer paletteData) {
  auto* palette = static_cast<Palette*>(paletteData);
  if (palette->updating) return;
  palette->updating = true;
  palette->chosen = -1;
  for (std::size_t i = 0; i < palette->swatches.size(); ++i) {
    GtkToggleButton* swatch = GTK_TOGGLE_BUTTON(palette->swatches[i]);
    const bool isThis = swatch == button && gtk_toggle_button_get_active(button);
    if (isThis) palette->chosen = static_cast<int>(i);
    if (swatch != button) gtk_toggle_button_set_active(swatch, FALSE);
  }
  gtk_dialog_set_response_sensitive(GTK_DIALOG(palette->dialog), GTK_RESPONSE_OK,
                                    palette->chosen >= 0);
  palette->updating = false;
}

gboolean SwatchPressed(GtkWidget* button, GdkEventButton* press, gpointer paletteData) {
  if (press->type != GDK_2BUTTON_PRESS) return FALSE;
  auto* palette = static_cast<Palette*>(paletteData);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
  gtk_dialog_response(GTK_DIALOG(palette->dialog), GTK_RESPONSE_OK);
  return TRUE;
}

GtkWidget* SwatchGrid(Palette& palette) {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 4);
  gtk_container_set_border_width(GTK_CONTAINER(grid), 8);
  for (std::size_t i = 0; i < palette.colours.size(); ++i) {
    GtkWidget* button = gtk_toggle_button_new();
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, kSwatchWidth, kSwatchHeight);
    g_signal_connect(area, "draw", G_CALLBACK(DrawSwatch), GUINT_TO_POINTER(palette.colours[i]));
    gtk_container_add(GTK_CONTAINER(button), area);
    g_signal_connect(button, "toggled", G_CALLBACK(SwatchToggled), &palette);
    g_signal_connect(button, "button-press-event", G_CALLBACK(SwatchPressed), &palette);
    gtk_grid_attach(GTK_GRID(grid), button, static_cast<int>(i) % kColumns,
                    static_cast<int>(i) / kColumns, 1, 1);
    palette.swatches.push_back(button);
  }
  return grid;
}

}  // namespace

std::optional<unsigned> ChooseColour(unsigned long owner, const std::vector<unsigned>& presets) {
  Palette palette;
  palette.colours = presets;
  palette.dialog =
      gtk_dialog_new_with_buttons("色の設定", nullptr, GTK_DIALOG_MODAL, GtkLabel("_Cancel"),
                                  GTK_RESPONSE_CANCEL, GtkLabel("_OK"), GTK_RESPONSE_OK, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(palette.dialog), FALSE);
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(palette.dialog))),
                    SwatchGrid(palette));
  gtk_dialog_set_response_sensitive(GTK_DIALOG(palette.dialog), GTK_RESPONSE_OK, FALSE);
  gtk_widget_show_all(palette.dialog);
  MakeTransientFor(palette.dialog, owner);
  SayWhenShown(palette.dialog);
  const int response = gtk_dialog_run(GTK_DIALOG(palette.dialog));
  std::optional<unsigned> chosen;
  if (response == GTK_RESPONSE_OK && palette.chosen >= 0) {
    chosen = palette.colours[static_cast<std::size_t>(palette.chosen)];
  }
  gtk_widget_destroy(palette.dialog);
  return chosen;
}

}  // namespace kel::chooser
