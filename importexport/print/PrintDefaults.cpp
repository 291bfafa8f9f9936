/*
 * Moves the print settings between an ini file and TPrintDefaults, with one reader and two writers
 * that share the same section and key names.
 */
#include "importexport/print/PrintDefaults.h"

#include "foundation/IniRoutines.h"

namespace {
const QString kSection = QStringLiteral("Print_Defaults");
}

QString DefaultPrintHeader() { return QStringLiteral("Mailing List - %Date%"); }

// The fallbacks repeat the initial values of the struct, except for the heading, which is empty
// there; change both together.
TPrintDefaults ReadPrintDefaults(TCustomIniFile& Ini) {
  TPrintDefaults d;
  d.DefaultHeader = Ini.ReadString(kSection, QStringLiteral("DefaultHeader"), DefaultPrintHeader());
  d.DefaultExportDisplayed = ReadIniBool(Ini, kSection, QStringLiteral("DefaultExportDisplayed"), true);
  d.DefaultExportFields = Ini.ReadString(kSection, QStringLiteral("DefaultExportFields"), QString());
  // Any number other than potColumns reads as contact sheets, so a stored 7 becomes 1 and callers
  // only meet the two known types.
  d.OutputType = ReadIniInteger(Ini, kSection, QStringLiteral("OutputType"), potContactSheets) == potColumns
                     ? potColumns
                     : potContactSheets;
  d.ContactPrintIndent = ReadIniInteger(Ini, kSection, QStringLiteral("ContactPrintIndent"), 5);
  d.PrintLayoutPortrait = ReadIniBool(Ini, kSection, QStringLiteral("PrintLayoutPortrait"), false);
  d.PrintGridlines = ReadIniBool(Ini, kSection, QStringLiteral("PrintGridlines"), true);
  return d;
}

// Leaves the other five keys as they are in Ini, so values in Defaults that the grid dialog
// doesn't handle are not written.
void WriteGridPrintDefaults(TCustomIniFile& Ini, const TPrintDefaults& Defaults) {
  WriteIniBool(Ini, kSection, QStringLiteral("PrintLayoutPortrait"), Defaults.PrintLayoutPortrait);
  WriteIniBool(Ini, kSection, QStringLiteral("PrintGridlines"), Defaults.PrintGridlines);
}

void WritePrintDefaults(TCustomIniFile& Ini, const TPrintDefaults& Defaults) {
  Ini.WriteString(kSection, QStringLiteral("DefaultHeader"), Defaults.DefaultHeader);
  WriteIniBool(Ini, kSection, QStringLiteral("DefaultExportDisplayed"), Defaults.DefaultExportDisplayed);
  Ini.WriteString(kSection, QStringLiteral("DefaultExportFields"), Defaults.DefaultExportFields);
  WriteIniInteger(Ini, kSection, QStringLiteral("OutputType"), Defaults.OutputType);
  WriteIniInteger(Ini, kSection, QStringLiteral("ContactPrintIndent"), Defaults.ContactPrintIndent);
  // The last two keys are written here, which completes the set.
  WriteGridPrintDefaults(Ini, Defaults);
}
