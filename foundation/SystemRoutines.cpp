#include "foundation/SystemRoutines.h"

#include <QSysInfo>

#include <cfenv>

#include "foundation/ExceptionBase.h"
#include "platform/InternetState.h"
#include "platform/SystemInfo.h"

int WindowsVersionCodeOf(bool NtPlatform, int Major, int Minor) {
  if (!NtPlatform) {
    if (Major != 4) return 10;
    if (Minor == 0) return 0;
    if (Minor >= 1 && Minor <= 89) return 1;
    if (Minor == 90) return 2;
    return 10;
  }
  if (Major == 4) return 3;
  if (Major == 5 && Minor == 0) return 4;
  if (Major == 5 && Minor == 1) return 5;
  if (Major == 6 && Minor == 0) return 6;
  if (Major == 6 && Minor == 1) return 7;
  if (Major == 6 && Minor == 2) return 8;
  if (Major == 10) return 9;
  return 10;
}

int GetWindowsVersionCode() {
  const TOSVersion v = GetOSVersion();
  return WindowsVersionCodeOf(v.NtPlatform, v.Major, v.Minor);
}

QString GetWindowsVersionName() {
  static const char* const kNames[] = {"Windows 95",    "Windows 98", "Windows ME",   "Windows NT",
                                       "Windows 2000",  "Windows XP", "Windows Vista", "Windows 7",
                                       "Windows 8/10", "Windows 10", "Unknown"};
  return QString::fromLatin1(kNames[GetWindowsVersionCode()]);
}

QString GetOperatingSystemName() {
  const QString kernel = QSysInfo::kernelType() == QLatin1String("linux") ? QStringLiteral("Linux")
                                                                           : QSysInfo::kernelType();
  return QStringLiteral("%1 %2 (%3)").arg(kernel, QSysInfo::kernelVersion(), QSysInfo::prettyProductName());
}

bool IsVistaOrLater() { return GetOSVersion().Major > 5; }

bool IsWindows7OrLater() {
  const TOSVersion v = GetOSVersion();
  return v.Major >= 7 || (v.Major == 6 && v.Minor > 0);
}

bool IsWow64() {
  bool ok = false;
  const bool result = Is32BitProgramOn64BitSystem(ok);
  if (!ok) throw EBaseException("Invalid handle");
  return result;
}

int GetInternetConnectionType() {
  const TInternetState state = GetInternetState();
  if (!state.Connected) return 0;
  if (state.Flags & (isfModem | isfModemBusy)) return 1;
  if (state.Flags & isfLan) return 2;
  if (state.Flags & isfProxy) return 3;
  return 0;
}

bool IsInternetConnected() { return GetInternetConnectionType() != 0; }

void MaskFPUExceptions() {
  std::fenv_t env;
  std::feholdexcept(&env);  // clears the flags and masks every exception
}

void RestoreFPUControlWord() { std::fesetenv(FE_DFL_ENV); }

bool IsDebuggerAttached() { return IsDebuggerPresent(); }
