// Vostrel_P, the settings dialog: shows the settings, lets the user change them, and writes
// them back to the settings file on 設定. Opened modally by the start-up module for /c.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/command.h"
#include "dialog/control_array.h"
#include "forms/combo_box.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/label.h"
#include "forms/picture.h"
#include "forms/picture_box.h"
#include "forms/scroll_bar.h"
#include "forms/shape.h"
#include "settings/settings.h"

namespace kel::app {
struct Vostrel_B;
}

namespace kel::dialog {

inline constexpr const char* kDialogTitle = "<Kelvadrin>";

class Vostrel_P : public forms::Form {
 public:
  explicit Vostrel_P(app::Vostrel_B& module);
  ~Vostrel_P() override;

  // Start-up and closing.
  void Form_Load() override;
  void Form_Unload(std::int16_t& cancel) override;
  void InitButtons();

  // Option selectors.
  void Img_Back_MouseDown(int index);
  void lbl_Back_MouseDown(int index) { Img_Back_MouseDown(index); }
  void Img_BGM_MouseDown(int index);
  void lbl_BGM_MouseDown(int index) { Img_BGM_MouseDown(index); }
  void VS_Kankaku_Change();

  // Colour and music-file choice.
  void Cmd_Color_Click();
  void Cmd_BGM_Click() { ChooseMusicFile(); }
  void ChooseMusicFile();

  // Saving and cancelling.
  void Cmd_Set_Click();
  void Cmd_Can_Click();
  void SaveSettings();

  // Panel painting and the link.
  void TilePanel(forms::PictureBox& panel);
  void Form_Resize() override;
  void lbl_URL_Click();

  settings::Settings& Settings() { return settings_; }
  // The address the link opens.
  const std::string& LinkAddress() const { return linkAddress_; }

  forms::PictureBox Pic_C;
  forms::PictureBox Pic_1;
  forms::PictureBox Pic_2;
  forms::PictureBox Pic_3;

  // On Pic_C.
  std::unique_ptr<controls::Command> Cmd_Set;
  std::unique_ptr<controls::Command> Cmd_Can;
  forms::Label lbl_URL;

  // On Pic_1, the music panel.
  forms::ComboBox BGM_Repeat;
  std::unique_ptr<controls::Command> Cmd_BGM;
  forms::Label lbl_Fname;

  // On Pic_2, the background panel.
  std::unique_ptr<controls::Command> Cmd_Color;
  forms::Label Bk_Color;

  // On Pic_3, the march-interval panel.
  forms::VScrollBar VS_Kankaku;
  forms::Label lbl_Kankaku;

  // Headings and their frames, the credit line lbl(9), and the option groups.
  ControlArray<forms::Label> lbl{"lbl"};
  ControlArray<forms::Shape> Shape{"Shape"};
  ControlArray<forms::Image> Img_BGM{"Img_BGM"};
  ControlArray<forms::Label> lbl_BGM{"lbl_BGM"};
  ControlArray<forms::Image> Img_Back{"Img_Back"};
  ControlArray<forms::Label> lbl_Back{"lbl_Back"};

  // Hidden stores: the texture strip and the two option marks (unselected, selected).
  forms::Picture Pic_Mbl;
  std::array<forms::Picture, 2> Img_Opt;

 private:
  void LayOutControls();
  void LoadButtons();
  void ConnectEvents();
  void ShowBackSelection();
  void ShowBgmSelection(std::int16_t index);
  void FillRepeatBox();
  void SaveZoomOrigin();
  void PaintGradient();

  app::Vostrel_B& module_;
  settings::Settings& settings_;
  std::string linkAddress_;
};

}  // namespace kel::dialog
