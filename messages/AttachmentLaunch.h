#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Opening the files of an attachment list. A file is only ever handed to
// the desktop's opener as a document: programs (files with an executable
// bit, desktop entries, anything but a regular file) are refused in every
// mode; dangerous types and scripts are opened only after the user agreed.

// What becomes of one entry.
enum class TLaunchVerdict { Open, Missing, Refused };

struct TLaunchEntry {
  QString Path;  // the entry's file path
  TLaunchVerdict Verdict = TLaunchVerdict::Open;
  bool Dangerous = false;  // on the dangerous list, or a script
};

struct TLaunchPlan {
  QList<TLaunchEntry> Entries;
  bool NeedsConfirmation = false;
  QString ConfirmationText;  // the question asked when NeedsConfirmation
};

// A program, not a document: an executable bit, a desktop entry, or no
// regular file (a device, a pipe) at an existing path.
bool IsExecutableAttachment(const QString& Path);
// A script: a first line starting "#!", or a script interpreter's extension.
bool IsScriptFile(const QString& Path);
// An extension on the list of types that can run code when opened.
bool IsDangerousAttachment(const QString& Path);

// The decision for Entries. ReadOnly and ConfirmExtensions ("-" never, ""
// always, else a FileExtInList list) give the confirmation of read-only
// lists; FromOutside (the list shows a received message) asks for every file.
TLaunchPlan PlanAttachmentLaunch(const QStringList& Entries, bool ReadOnly, const QString& ConfirmExtensions,
                                 bool FromOutside);

// Carries the plan out: refused and missing files are reported, the
// question asked when needed (No opens nothing), the other files opened in
// order with the desktop's opener; a failure to open one is reported and
// the next is opened.
void LaunchAttachmentFiles(const QStringList& Entries, bool ReadOnly, const QString& ConfirmExtensions, QWidget* Wnd,
                           bool FromOutside = false);
