/*
 * Keeps a log file active for as long as its wrapper lives: the constructor names and enables it,
 * the destructor switches it off.
 */
#include "outlook/sync/tests/SyncLogFile.h"

#include "foundation/XLogFile.h"

namespace qvt::test {

TSyncLogFile::TSyncLogFile(const QString& FileName) : fLog(std::make_unique<TXLogFile>()) {
  fLog->SetFilename(FileName);
  fLog->SetFlushFrequency(0);
  fLog->SetEnabled(true);
  fLog->SetActive(true);
}

TSyncLogFile::~TSyncLogFile() { fLog->SetActive(false); }

}  // namespace qvt::test
