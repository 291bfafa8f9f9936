#pragma once

#include <QString>

#include <functional>

#include "foundation/ProgramSettings.h"
#include "messages/HorizontalLine.h"

// The program settings that the editor parts read and change: the folder
// of the last attach dialog, the two live spelling options and the message
// editor frame's document, character set and zoom settings. The main
// window installs the provider over its loaded settings, which it saves
// with the others; without one the defaults are read and changes are lost
// (one debug line names the missing service).

struct TEditorSettings {
  QString DefaultAttachmentFolder;    // [Defaults] DefaultAttachmentFolder
  bool UseLiveSpellChecking = false;  // [Defaults] UseLiveSpellChecking
  bool UseLiveAutoCorrect = true;     // [Defaults] UseLiveAutoCorrect

  // Read by the editor frame; it writes back the four marked "written".
  bool HtmlSourceCodePreservation = true;  // [Toolbox], written
  bool AddDoctypeToHTMLSource = false;     // [Toolbox]
  bool StripWordLineBreaks = true;         // [Toolbox]
  bool StripPRETags = false;               // [Toolbox]
  bool LazyResetOfDivisionByZeroFix = false;  // [Toolbox]
  bool AlwaysSpecifyCharSet = true;        // [Sending], written
  bool RightToLeftMode = false;            // [Sending]
  bool WebSafeFontsOnly = false;           // [Sending]
  QString OverrideCharSet;                 // [Servers], written
  QString DefaultFontName = QStringLiteral("Tahoma");  // [Defaults]
  int DefaultFontSize = 10;                // [Defaults], points
  int DefaultHtmlZoom = 100;               // [Defaults], written
  QString StationeryFolder;                // the resolved stationery folder
  QString PersonalizationCustomDateFormat;           // [Sending], written
  QString PersonalizationCustomDateCurrentYearText;  // [Sending], written
  quint8 PersonalizationPostalAddressRecipient = 2;  // [Sending], written
  QString PersonalizationSkipCountry;                // [Sending], written

  // Pictures, formats and the source editor.
  bool MessageFormatHTML = true;           // [Settings], written
  TImageSettings Images;                   // [Images]
  TClipArtSettings ClipArt;                // [Images] ClipArt*, written by the clip-art picker
  QString DefaultImageFolder;              // [Defaults], written
  bool UseOutlookTextureBackgrounds = false;  // [Sending]
  bool CheckSpellingBeforeSending = false;    // [Sending]
  QString ExternalHTMLEditor;              // the source editor program; '' for the desktop's opener

  // Opening, saving and stationery.
  QString StationeryFile;                  // [Settings], written: the default stationery ('' none)
  QString DefaultMessageFolder;            // [Defaults], written: the folder of the last file opened

  THorizontalLine InsertLine;              // [Sending] InsertLine*, written
  QColor DefaultTextureColor = QColor(0x34, 0x85, 0xDE);  // [Defaults], written: the patterns' main colour
};

void SetEditorSettingsHooks(std::function<TEditorSettings()> Read, std::function<void(const TEditorSettings&)> Write);
TEditorSettings EditorSettings();
void StoreEditorSettings(const TEditorSettings& Settings);
