#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QTextDocument;
class TdlgLetterEditor;
class TdmML;

// What the mail-merge printing reads of the program.
struct TLetterMergeSettings {
  QString DateFormat;           // [Personalization] PersonalizationCustomDateFormat
  QString DateCurrentYear;      // PersonalizationCustomDateCurrentYearText
  QString ConfirmationMessage;  // [Sending] AdminSendingConfirmationMessage
  bool CheckSpellingBeforeSending = false;
  std::function<TdmML*()> Database;  // the open member database; nullptr none
  std::function<void()> Beep;        // the main window's beep, when it is on
  // The device a run prints on; unset: the print dialog's printer.
  std::function<QPagedPaintDevice*()> PrintDevice;
};

// Installs the editor's "Print" and "Preview" (SetLetterMergeHook) over
// the settings Settings reads at each command.
void InstallLetterMergeServices(std::function<TLetterMergeSettings()> Settings);

// "Preview": the merged letters or up to ten sheets of labels; its
// "Print..." runs the print. False when nothing was shown.
bool PreviewLetterMerge(TdlgLetterEditor& Editor, const TLetterMergeSettings& Settings);
// "Print Letters"/"Print Labels": the checks, the print dialog, the
// recording of a real run and the run. True when the run finished.
bool PrintLetterMerge(TdlgLetterEditor& Editor, const TLetterMergeSettings& Settings);
// "Show All Labels": builds every label into Target; raises "Aborted"
// when the build is cancelled.
void GenerateAllLabels(TdlgLetterEditor& Editor, const TLetterMergeSettings& Settings, QTextDocument& Target);
