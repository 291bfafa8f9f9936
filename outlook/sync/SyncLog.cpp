#include "outlook/sync/SyncLog.h"

#include "foundation/DebugLogHook.h"
#include "foundation/XLogFile.h"

namespace {
constexpr int kSyncLogFlushLines = 50;
constexpr int kSyncLogMaxKB = 3000;
}  // namespace

TSyncLog::TSyncLog() : fLog(std::make_unique<TXLogFile>()) {
  fLog->SetFlushFrequency(kSyncLogFlushLines);
  fLog->SetMaxLogSize(kSyncLogMaxKB);
  fLog->OnLog = [](TXLogFile*, QString& Line, bool&) { AddToDebugLog(QStringLiteral("OutlookSync"), Line); };
}

TSyncLog::~TSyncLog() = default;

void TSyncLog::SetFileName(const QString& FileName) {
  fLog->SetFilename(FileName);
  fLog->SetEnabled(true);
  fLog->SetActive(true);
}

void TSyncLog::Flush() { fLog->Flush(); }

void TSyncLog::Log(const QString& Text) { fLog->Log(Text); }

void TSyncLog::LogEmptyLine() { fLog->LogEmptyLine(); }
