/*
 * Answers system questions from a fixed version, the process status file and uname.
 */
#include "platform/SystemInfo.h"

#include <QFile>

#include <sys/utsname.h>

#include <cstring>

TOSVersion GetOSVersion() { return TOSVersion{true, 10, 0}; }

bool IsDebuggerPresent() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return false;
  // The label is ten characters long; a tracer number of 0 means that none is attached.
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
    if (line.startsWith("TracerPid:")) return line.mid(10).trimmed().toLongLong() != 0;
  return false;
}

bool Is32BitProgramOn64BitSystem(bool& Ok) {
  struct utsname name;
  Ok = uname(&name) == 0;
  if (!Ok) return false;
  // Four-byte pointers with a machine name such as x86_64 give true.
  return sizeof(void*) == 4 && std::strstr(name.machine, "64") != nullptr;
}
