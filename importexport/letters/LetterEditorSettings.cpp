/*
 * Loads and saves the editor settings in one ini section that letter and label mode share. Loading
 * reads the keys of both modes, with the struct's initial values as defaults except for the unit,
 * which follows the locale. Saving writes only the common keys and those of the mode in use.
 */
#include "importexport/letters/LetterEditorSettings.h"

#include <QLocale>

#include "foundation/IniRoutines.h"

namespace {

const QString kSection = QStringLiteral("TextEditor");

}  // namespace

bool DefaultUseInches() {
  // A default-constructed QLocale is the application's default locale. Both language and territory
  // must match, so English (United Kingdom) gives centimetres.
  const QLocale l;
  return l.language() == QLocale::English && l.territory() == QLocale::UnitedStates;
}

TLetterEditorSettings LoadLetterEditorSettings(TCustomIniFile& Ini) {
  TLetterEditorSettings s;
  s.UseInches = ReadIniBool(Ini, kSection, QStringLiteral("UseInches"), DefaultUseInches());
  s.ShowRuler = ReadIniBool(Ini, kSection, QStringLiteral("ShowRuler"), s.ShowRuler);
  s.ShowSpecialChars = ReadIniBool(Ini, kSection, QStringLiteral("ShowSpecialChars"), s.ShowSpecialChars);
  s.ShowMargins = ReadIniBool(Ini, kSection, QStringLiteral("ShowMargins"), s.ShowMargins);
  s.SelectedZoom = ReadIniInteger(Ini, kSection, QStringLiteral("SelectedZoom"), s.SelectedZoom);
  // Values 0 to 2 are zoom modes and pass unchanged, as does any percentage; only negative values
  // fall back to 100.
  if (s.SelectedZoom < 0) s.SelectedZoom = lzDefaultPercent;
  s.ReturnAddress = Ini.ReadString(kSection, QStringLiteral("ReturnAddress"), QString());
  s.SelectedLabel = Ini.ReadString(kSection, QStringLiteral("SelectedLabel"), QString());
  s.ShowFoldLine = ReadIniBool(Ini, kSection, QStringLiteral("ShowFoldLine"), s.ShowFoldLine);
  s.AutoLoadTemplate = ReadIniBool(Ini, kSection, QStringLiteral("AutoLoadTemplate"), s.AutoLoadTemplate);
  return s;
}

void SaveLetterEditorSettings(TCustomIniFile& Ini, const TLetterEditorSettings& Settings, bool Labels) {
  WriteIniBool(Ini, kSection, QStringLiteral("UseInches"), Settings.UseInches);
  WriteIniBool(Ini, kSection, QStringLiteral("ShowRuler"), Settings.ShowRuler);
  WriteIniBool(Ini, kSection, QStringLiteral("ShowSpecialChars"), Settings.ShowSpecialChars);
  WriteIniBool(Ini, kSection, QStringLiteral("ShowMargins"), Settings.ShowMargins);
  WriteIniInteger(Ini, kSection, QStringLiteral("SelectedZoom"), Settings.SelectedZoom);
  // The other mode's keys are left alone, so saving from the label editor does not overwrite the
  // fold line or template choice stored by the letter editor.
  if (Labels) {
    Ini.WriteString(kSection, QStringLiteral("ReturnAddress"), Settings.ReturnAddress);
    Ini.WriteString(kSection, QStringLiteral("SelectedLabel"), Settings.SelectedLabel);
  } else {
    WriteIniBool(Ini, kSection, QStringLiteral("ShowFoldLine"), Settings.ShowFoldLine);
    WriteIniBool(Ini, kSection, QStringLiteral("AutoLoadTemplate"), Settings.AutoLoadTemplate);
  }
}
