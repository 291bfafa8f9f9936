#pragma once

#include <QString>

// What the program asks the operating system about itself.

// Version code of a system: 0 "Windows 95", 1 "Windows 98", 2 "Windows ME",
// 3 "Windows NT", 4 "Windows 2000", 5 "Windows XP", 6 "Windows Vista",
// 7 "Windows 7", 8 "Windows 8/10", 9 "Windows 10", 10 "Unknown".
int WindowsVersionCodeOf(bool NtPlatform, int Major, int Minor);
// The code and name of the version this system reports.
int GetWindowsVersionCode();
QString GetWindowsVersionName();
// This system as a log names it: "Linux", the kernel version and the
// distribution, e.g. "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))".
QString GetOperatingSystemName();
// Major version above 5.
bool IsVistaOrLater();
// Major version 7 or more, or 6 with a minor version above 0.
bool IsWindows7OrLater();
// Whether the program runs as a 32-bit program on a 64-bit system. Raises
// EBaseException "Invalid handle" when the system cannot be asked.
bool IsWow64();
// 0 none, 1 modem, 2 local network, 3 proxy: the first flag of the system's
// connected-state answer in that order; 0 when it says not connected.
int GetInternetConnectionType();
// Whether GetInternetConnectionType is not 0.
bool IsInternetConnected();
// Masks every floating-point exception / restores this platform's default
// floating-point environment, around calls into code that expects masking.
void MaskFPUExceptions();
void RestoreFPUControlWord();
// Whether the program runs under a debugger.
bool IsDebuggerAttached();
