#pragma once

#include <QString>
#include <QStringList>

#include "importexport/ImportContext.h"
#include "importexport/ImportLines.h"

// The bulk import of address lists: one action over every line, with
// progress, per-line questions, transactions committed every 5,000 lines
// and a completion summary. Also the import-file prompt and the small file
// helpers of the import.

// Action codes of ImportFile.
constexpr int iaSubscribe = 1;
constexpr int iaUnsubscribe = -1;
constexpr int iaUndeliverable = 9;
constexpr int iaResponse = 11;
constexpr int iaVacation = -3;
constexpr int iaUnsubscribeAll = -9;
constexpr int iaRemovedUndeliverable = 88;
constexpr int iaRemovedNotUndeliverable = 89;

// Lines processed between two commits of a bulk import.
constexpr int kImportCommitInterval = 5000;

struct TImportFileOptions {
  int Action = iaSubscribe;
  QString Group;  // may be empty
  quint8 BounceKind = 0;  // action 9
  // Per-entry details (action 1 only): upper-cased addresses, the details
  // lines of TQVTAddress and comma lists of groups, parallel lists.
  const QStringList* Keys = nullptr;
  const QStringList* Details = nullptr;
  const QStringList* Groups = nullptr;
  bool AskOnError = false;
  bool ShowProgress = false;
  int HistoryMode = 2;
  int NewEntryMode = 2;
  QString ProgressCaption;
  bool SendDoubleOptIn = false;
  bool SendAcknowledgement = false;
  int SummaryMode = 0;  // 0 never, 1 with errors, 2 always
  QString SourceTag;
  QString Separator;  // '' means ","
  bool SplitLines = false;  // each line holds an address and a group
};

// Runs the action over the lines; the number of lines on which it
// succeeded, or -1 when the user cancelled the summary or answered No to an
// error question.
int ImportFile(TImportContext& Context, TImportLines& Lines, const TImportFileOptions& Options);
int ImportFile(TImportContext& Context, const QStringList& Lines, const TImportFileOptions& Options);

// The completion summary of an ImportFile action; false when the user
// cancelled the summary dialog.
bool ShowImportationProcessingSummary(int Action, const QString& LastAddress, int Processed, bool ShowAlwaysBox,
                                      bool OfferCancel, QStringList& Errors, int Succeeded);

// The filter of the import-file prompt.
QString ImportFileFilter(bool IncludeUnformatted);
// The extension is ".xscript".
bool IsXScriptFile(const QString& FileName);
// Plain: the file's lines; otherwise every address found in its text.
// False (told with ShowErrors) when the file cannot be read.
bool LoadTextFile(QStringList& Lines, const QString& FileName, bool Plain, bool ShowErrors);
