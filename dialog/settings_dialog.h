// SettingsDialog, the settings dialog: shows the settings, lets the user change them, and writes
// them back to the settings file on 設定. Opened modally at start-up for /c.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/command.h"
#include "dialog/control_array.h"
#include "dialog/title_bar_zoom.h"
#include "forms/combo_box.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/label.h"
#include "forms/picture.h"
#include "forms/picture_box.h"
#include "forms/scroll_bar.h"
#include "forms/shape.h"
#include "settings/settings.h"

namespace kel::dialog {

inline constexpr const char* kDialogTitle = "<Kelvadrin>";

class SettingsDialog : public forms::Form {
 public:
  // `zoom` outlives the dialog: it keeps where the dialog zoomed out of.
  SettingsDialog(forms::Runtime& runtime, settings::Settings& settings, TitleBarZoom& zoom);
  ~SettingsDialog() override;

  // Start-up and closing.
  void OnLoad() override;
  void OnUnload(std::int16_t& cancel) override;
  void InitButtons();

  // Option selectors.
  void OnBackgroundOptionPressed(int index);
  void OnMusicOptionPressed(int index);
  void OnIntervalChange();

  // Colour and music-file choice.
  void OnColourButtonClick();
  void OnMusicFileButtonClick() { ChooseMusicFile(); }
  void ChooseMusicFile();

  // Saving and cancelling.
  void OnSaveButtonClick();
  void OnCancelButtonClick();
  // Whether every setting reached the file.
  bool Save();

  // Panel painting and the link.
  void TilePanel(forms::PictureBox& panel);
  void OnResize() override;
  void OnHelpLinkClick();

  settings::Settings& Settings() { return settings_; }
  // The address the link opens.
  const std::string& LinkAddress() const { return linkAddress_; }

  forms::PictureBox ClientPanel;
  forms::PictureBox MusicPanel;
  forms::PictureBox BackgroundPanel;
  forms::PictureBox IntervalPanel;

  // On ClientPanel.
  std::unique_ptr<controls::Command> SaveButton;
  std::unique_ptr<controls::Command> CancelButton;
  forms::Label HelpLink;
  // Says, over the credit line, that 設定 could not save; hidden until then.
  forms::Label SaveProblem;

  // On MusicPanel, the music panel.
  forms::ComboBox RepeatTrackBox;
  std::unique_ptr<controls::Command> MusicFileButton;
  forms::Label MusicFileName;

  // On BackgroundPanel, the background panel.
  std::unique_ptr<controls::Command> ColourButton;
  forms::Label ColourSwatch;

  // On IntervalPanel, the march-interval panel.
  forms::VScrollBar IntervalBar;
  forms::Label IntervalValue;

  // Headings and their frames, the credit line Labels(9), and the option groups.
  ControlArray<forms::Label> Labels{"lbl"};
  ControlArray<forms::Shape> HeadingFrames{"Shape"};
  ControlArray<forms::Image> MusicOptionMarks{"Img_BGM"};
  ControlArray<forms::Label> MusicOptionLabels{"lbl_BGM"};
  ControlArray<forms::Image> BackgroundOptionMarks{"Img_Back"};
  ControlArray<forms::Label> BackgroundOptionLabels{"lbl_Back"};

  // Hidden stores: the texture strip and the two option marks (unselected, selected).
  forms::Picture PanelTexture;
  std::array<forms::Picture, 2> OptionMarks;

 private:
  void LayOutControls();
  void LoadButtons();
  void ConnectEvents();
  void ShowBackSelection();
  void ShowBgmSelection(settings::MusicKind kind);
  void FillRepeatBox();
  void SaveZoomOrigin();
  void PaintGradient();
  void ShowSaveProblem();

  TitleBarZoom& zoom_;
  settings::Settings& settings_;
  std::string linkAddress_;
};

}  // namespace kel::dialog
