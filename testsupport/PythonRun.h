#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qvt::test {

// Runs Script with the system's Python (where the Debian reader modules
// are) and Arguments; its standard output, or an empty text with Ok false.
inline QString RunSystemPython(const QString& Script, const QStringList& Arguments, bool* Ok = nullptr) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), Script} + Arguments);
  const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (Ok) *Ok = done;
  return done ? QString::fromUtf8(p.readAllStandardOutput()) : QString::fromUtf8(p.readAllStandardError());
}

// Runs Program with Arguments; its standard output, or empty with Ok false.
inline QString RunProgramOutput(const QString& Program, const QStringList& Arguments, bool* Ok = nullptr) {
  QProcess p;
  p.start(Program, Arguments);
  const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (Ok) *Ok = done;
  return done ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

}  // namespace qvt::test
