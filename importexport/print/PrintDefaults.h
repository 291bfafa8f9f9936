#pragma once

#include <QString>

class TCustomIniFile;

// The [Print_Defaults] settings of the print dialogs.
struct TPrintDefaults {
  QString DefaultHeader;             // with "%Date%" for the date
  bool DefaultExportDisplayed = true;
  QString DefaultExportFields;       // "1" or "0" per field
  int OutputType = 1;                // TPrintOutputType
  int ContactPrintIndent = 5;        // blanks before a contact sheet
  bool PrintLayoutPortrait = false;
  bool PrintGridlines = true;
};

enum TPrintOutputType { potColumns = 0, potContactSheets = 1 };

// The heading a fresh install starts with.
QString DefaultPrintHeader();
// The settings read from Ini; defaults for what is missing or unreadable.
TPrintDefaults ReadPrintDefaults(TCustomIniFile& Ini);
// Writes all seven keys (the file itself is written by the caller).
void WritePrintDefaults(TCustomIniFile& Ini, const TPrintDefaults& Defaults);
// Only the grid print dialog's two keys: PrintLayoutPortrait, PrintGridlines.
void WriteGridPrintDefaults(TCustomIniFile& Ini, const TPrintDefaults& Defaults);
