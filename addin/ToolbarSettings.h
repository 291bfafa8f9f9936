#pragma once

#include <QString>

// The toolbar values the add-in and the desktop program share, string values
// of the program's registry key "SOFTWARE\Vantrel\Quorvant" of the current
// user. Booleans are written "True" or "False"; any text that names no
// boolean reads as the default.

extern const QString kToolbarExplorerValue;    // "OutlookToolbarExplorer"
extern const QString kToolbarInspectorsValue;  // "OutlookToolbarInspectors"
extern const QString kToolbarErrorsValue;      // "ShowOutlookToolbarErrors"
extern const QString kToolbarRegisteredValue;  // "OutlookToolbarRegistered"
extern const QString kToolbarVersionValue;     // "OutlookToolbarVersion"
extern const QString kProgramPathValue;        // "EXEPath"

// The toolbar's version, 17.00 times 100, as written to OutlookToolbarVersion.
constexpr int kToolbarVersion = 1700;

// The user's toolbar options.
struct TToolbarSettings {
  bool InExplorer = true;    // toolbar and ribbon groups in the main windows
  bool InInspectors = true;  // toolbar in message and contact windows
  bool ShowErrors = true;    // error boxes for failures of the toolbar code
};

// The options as stored, each True when missing or unreadable.
TToolbarSettings LoadToolbarSettings();
// Writes InExplorer, InInspectors and the toolbar version (ShowErrors is the
// user's to set and is not written). Raises EError "Error encountered saving
// registry" when the store cannot be written.
void SaveToolbarSettings(const TToolbarSettings& Settings);
// Marks the add-in registered ("True", with the toolbar version) or not
// ("False"). Raises like SaveToolbarSettings.
void WriteToolbarRegistered(bool Registered);
// Whether the add-in is marked registered (False when missing).
bool ToolbarRegistered();
