/*
 * Builds and runs the modal colour dialog. A Palette holds the dialog, one toggle button per
 * colour and the index of the swatch that is down. ChooseColour lists the 48 basic colours
 * followed by the presets; SwatchGrid makes a button for each, with a drawing area that paints its
 * colour, and Swatches stacks one or two grids. The handlers keep at most one button down, enable
 * OK only while one is, and let a double click choose at once; after the run the chosen index maps
 * back to its 0xRRGGBB value.
 */
#include <gtk/gtk.h>

#include <array>

#include "platform/x11/chooser/chooser_dialogs.h"
#include "platform/x11/chooser/transient.h"

namespace kel::chooser {

namespace {

// Swatches per grid row: the 48 basic colours fill six rows, and sixteen presets fill two.
constexpr int kColumns = 8;
constexpr int kSwatchWidth = 28;
constexpr int kSwatchHeight = 22;

// The basic colours, as a system chooser lays them out: six rows of eight, light tints at the
// top through full hues to dark shades, and the greys in the last row.
constexpr std::array<unsigned, 48> kBasicColours{
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
    0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,
    0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,
    0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x404040, 0xFFFFFF,
};

// Every swatch's handlers reach this through its address, so it must outlive the dialog's run.
// Swatches and colours share their indices, and updating stops the toggle handler from reacting to
// its own set_active calls.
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
  // A black frame one pixel wide is painted first, then the colour fills all but that border, so
  // even a white swatch shows its edge.
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_rectangle(cairo, 0, 0, width, height);
  cairo_fill(cairo);
  // Unpacks 0xRRGGBB into cairo's 0..1 channels: 0xFF8040 gives 1.0, about 0.502 and about 0.251.
  cairo_set_source_rgb(cairo, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       (colour & 0xFF) / 255.0);
  cairo_rectangle(cairo, 1, 1, width - 2, height - 2);
  cairo_fill(cairo);
  return FALSE;
}

// One swatch down at a time; the choice can be confirmed once there is one.
void SwatchToggled(GtkToggleButton* button, gpointer paletteData) {
  auto* palette = static_cast<Palette*>(paletteData);
  // Lowering the other buttons below fires this handler again for each of them; the flag makes
  // those nested calls return at once.
  if (palette->updating) return;
  palette->updating = true;
  // Reset first, so clicking the only active swatch up again leaves nothing chosen and disables
  // OK.
  palette->chosen = -1;
  for (std::size_t i = 0; i < palette->swatches.size(); ++i) {
    GtkToggleButton* swatch = GTK_TOGGLE_BUTTON(palette->swatches[i]);
    const bool isThis = swatch == button && gtk_toggle_button_get_active(button);
    if (isThis) palette->chosen = static_cast<int>(i);
    // Every other swatch is lowered, so at most one stays down.
    if (swatch != button) gtk_toggle_button_set_active(swatch, FALSE);
  }
  gtk_dialog_set_response_sensitive(GTK_DIALOG(palette->dialog), GTK_RESPONSE_OK,
                                    palette->chosen >= 0);
  palette->updating = false;
}

gboolean SwatchPressed(GtkWidget* button, GdkEventButton* press, gpointer paletteData) {
  // Only the second press of a double click acts here. Single presses fall through to the button's
  // own toggling.
  if (press->type != GDK_2BUTTON_PRESS) return FALSE;
  auto* palette = static_cast<Palette*>(paletteData);
  // Pressing the button down runs SwatchToggled, which records this swatch before OK is sent.
  // Returning TRUE stops further handling of the press.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
  gtk_dialog_response(GTK_DIALOG(palette->dialog), GTK_RESPONSE_OK);
  return TRUE;
}

// A heading over a grid of swatches for the palette's colours from `first` to `end`.
GtkWidget* SwatchGrid(Palette& palette, const char* heading, std::size_t first, std::size_t end) {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 4);
  GtkWidget* label = gtk_label_new(heading);
  gtk_widget_set_halign(label, GTK_ALIGN_START);
  // The heading spans all eight columns of row 0, and the swatches start in row 1.
  gtk_grid_attach(GTK_GRID(grid), label, 0, 0, kColumns, 1);
  for (std::size_t i = first; i < end; ++i) {
    GtkWidget* button = gtk_toggle_button_new();
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, kSwatchWidth, kSwatchHeight);
    // The colour travels by value inside the callback's pointer, so the draw handler needs nothing
    // from the palette.
    g_signal_connect(area, "draw", G_CALLBACK(DrawSwatch), GUINT_TO_POINTER(palette.colours[i]));
    gtk_container_add(GTK_CONTAINER(button), area);
    g_signal_connect(button, "toggled", G_CALLBACK(SwatchToggled), &palette);
    g_signal_connect(button, "button-press-event", G_CALLBACK(SwatchPressed), &palette);
    // Counted within this grid: colour 50 in the preset grid, where first is 48, gives place 2,
    // which is column 2 of row 1.
    const auto place = static_cast<int>(i - first);
    gtk_grid_attach(GTK_GRID(grid), button, place % kColumns, 1 + place / kColumns, 1, 1);
    // The basic grid is built before the preset grid, so a button's index in swatches equals its
    // colour's index in colours.
    palette.swatches.push_back(button);
  }
  return grid;
}

// The basic colours above the presets, as the system's chooser shows its custom colours.
GtkWidget* Swatches(Palette& palette, std::size_t presets) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(box), 8);
  gtk_container_add(GTK_CONTAINER(box), SwatchGrid(palette, "基本色", 0, kBasicColours.size()));
  // With no presets, the second grid and its heading are left out.
  if (presets > 0) {
    gtk_container_add(GTK_CONTAINER(box), SwatchGrid(palette, "作成した色", kBasicColours.size(),
                                                     palette.colours.size()));
  }
  return box;
}

}  // namespace

std::optional<unsigned> ChooseColour(unsigned long owner, const std::vector<unsigned>& presets) {
  Palette palette;
  palette.colours.assign(kBasicColours.begin(), kBasicColours.end());
  palette.colours.insert(palette.colours.end(), presets.begin(), presets.end());
  palette.dialog =
      gtk_dialog_new_with_buttons("色の設定", nullptr, GTK_DIALOG_MODAL, kCancelLabel,
                                  GTK_RESPONSE_CANCEL, kOkLabel, GTK_RESPONSE_OK, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(palette.dialog), FALSE);
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(palette.dialog))),
                    Swatches(palette, presets.size()));
  // OK starts disabled because nothing is preselected.
  gtk_dialog_set_response_sensitive(GTK_DIALOG(palette.dialog), GTK_RESPONSE_OK, FALSE);
  gtk_widget_show_all(palette.dialog);
  MakeTransientFor(palette.dialog, owner);
  SayWhenShown(palette.dialog);
  const int response = gtk_dialog_run(GTK_DIALOG(palette.dialog));
  std::optional<unsigned> chosen;
  // Both tests are needed: the dialog must end with OK, and a swatch must still be down.
  if (response == GTK_RESPONSE_OK && palette.chosen >= 0) {
    chosen = palette.colours[static_cast<std::size_t>(palette.chosen)];
  }
  gtk_widget_destroy(palette.dialog);
  return chosen;
}

}  // namespace kel::chooser
