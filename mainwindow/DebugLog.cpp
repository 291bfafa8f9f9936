#include "mainwindow/DebugLog.h"

#include <QFile>

#include "foundation/DebugLogHook.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/LogSecrets.h"
#include "foundation/SettingsFolder.h"
#include "foundation/XLogFile.h"
#include "platform/Clock.h"

namespace {
constexpr int kDirectLogMaxMB = 3;
}  // namespace

TDebugLog::TDebugLog() : fLog(std::make_unique<TXLogFile>()) {
  fLog->SetEnabled(false);
  fLog->SetFlushFrequency(20);
  fLog->SetMaxLogSize(2048);
  fLog->SetAppendDate(false);
  fLog->SetAppendSeconds(true);
  fLog->SetPrivateFile(true);
}

TDebugLog::~TDebugLog() {
  if (fInstalled) {
    SetDebugLogEntryHook({});
    SetDebugLogWritesHook({});
  }
}

QString TDebugLog::DefaultDebugFolder() {
  return AddTrailingBackslash(GetParentFolder(GetProductUserFolder()) + QStringLiteral("Debug"));
}

void TDebugLog::SetDebugFolder(const QString& Folder) {
  fDebugFolder = Folder.isEmpty() ? QString() : AddTrailingBackslash(Folder);
  try {
    fLog->SetFilename(FileName());
  } catch (...) {
  }
}

QString TDebugLog::FileName() const {
  return fDebugFolder.isEmpty() ? QString() : fDebugFolder + QStringLiteral("Debuglog.txt");
}

QString TDebugLog::DirectFileName() const {
  return fDebugFolder.isEmpty() ? QString() : fDebugFolder + QStringLiteral("DirectDebugLog.txt");
}

bool TDebugLog::Enabled() const { return fLog->Enabled(); }

void TDebugLog::SetEnabled(bool Value) {
  try {
    fLog->SetEnabled(Value);
    // A file left by an earlier version may be open to others.
    if (Value && QFile::exists(FileName()))
      QFile::setPermissions(FileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  } catch (...) {
  }
}

void TDebugLog::AddToDebugLog(const QString& Tag, const QString& Text, bool Important) {
  if (!Important && !fDeepLogging) return;
  try {
    // The writer hides secrets itself, whoever calls it.
    const QString text = MaskLogSecrets(Text);
    if (fDirectDebug) {
      WriteDirect(Tag, text);
      return;
    }
    if ((IsDebugPanelVisible && IsDebugPanelVisible()) || fDeepLogging) fLog->SetFlushFrequency(0);
    fLog->LogTagged(Tag, text);
  } catch (...) {
    // The debug log never breaks its caller.
  }
}

bool TDebugLog::Writes(bool Important) const {
  if (!Important && !fDeepLogging) return false;
  return fDirectDebug ? !fDebugFolder.isEmpty() : fLog->Enabled();
}

void TDebugLog::WriteDirect(const QString& Tag, const QString& Text) {
  if (fLog->Enabled()) fLog->Close();
  if (fDebugFolder.isEmpty() || !EnsureFolder(fDebugFolder, false)) return;
  const QString line = QString::number(GetTickCount()) + " [" + Tag + "] " + Text;
  AppendLineToFile(DirectFileName(), line, false, kDirectLogMaxMB, QString(), QString(), true);
}

void TDebugLog::Flush() {
  try {
    fLog->Flush();
  } catch (...) {
  }
}

void TDebugLog::LogProgramHeader() {
  try {
    if (!fLog->Enabled()) return;
    fLog->LogProgramHeader(true);
    // Written at once, so the entries after it follow it in the file.
    fLog->Flush();
  } catch (...) {
  }
}

void TDebugLog::Install() {
  SetDebugLogEntryHook(
      [this](const QString& Tag, const QString& Text, bool Important) { AddToDebugLog(Tag, Text, Important); });
  SetDebugLogWritesHook([this](bool Important) { return Writes(Important); });
  fInstalled = true;
}
