#pragma once

#include <QString>

class TCustomIniFile;

// Zoom values of the letter editor besides a percentage.
enum TLetterZoom : int { lzNormal = 0, lzPageWidth = 1, lzFullPage = 2, lzDefaultPercent = 100 };

// The letter and label editor's settings, section [TextEditor] of "Settings.ini".
struct TLetterEditorSettings {
  bool UseInches = true;
  bool ShowRuler = true;
  bool ShowSpecialChars = false;
  bool ShowMargins = false;
  int SelectedZoom = lzDefaultPercent;
  QString ReturnAddress;  // label mode
  QString SelectedLabel;  // label mode
  bool ShowFoldLine = false;      // letter mode
  bool AutoLoadTemplate = true;   // letter mode
};

// Inch units are the default for the English (United States) locale.
bool DefaultUseInches();

// Reads the nine keys; a missing or unreadable value takes its default.
TLetterEditorSettings LoadLetterEditorSettings(TCustomIniFile& Ini);
// Writes the common keys, then the label keys (Labels) or the letter keys.
void SaveLetterEditorSettings(TCustomIniFile& Ini, const TLetterEditorSettings& Settings, bool Labels);
