#pragma once

// Questions about the operating system that the program asks in the form the
// Windows system answers them.

// The system version as the program sees it.
struct TOSVersion {
  bool NtPlatform = true;  // false for the old 9x platform
  int Major = 0;
  int Minor = 0;
};

// The version this system reports. Linux is reported as a current system
// (NT platform, 10.0), so version-dependent paths take their modern branch.
TOSVersion GetOSVersion();

// Whether a debugger (tracer) is attached to this process.
bool IsDebuggerPresent();

// Whether this is a 32-bit program on a 64-bit system; False in Ok when the
// system could not be asked.
bool Is32BitProgramOn64BitSystem(bool& Ok);
