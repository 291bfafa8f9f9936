#pragma once

#include <QString>

#include <memory>

class TXLogFile;

namespace qvt::test {

// A synchronization log writing every line straight into FileName. Kept
// apart from the database headers, which declare a TLogEvent of their own.
struct TSyncLogFile {
  explicit TSyncLogFile(const QString& FileName);
  ~TSyncLogFile();
  TXLogFile& Log() { return *fLog; }

private:
  std::unique_ptr<TXLogFile> fLog;
};

}  // namespace qvt::test
