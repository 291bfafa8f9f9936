#pragma once

class TCustomIniFile;

// The options of address validation, section [Validate_Defaults] of
// "Settings.ini": the method (0 quick, 1 domain, 2 e-mail), the addresses
// looked at the same time (e-mail validation only) and the connect time-out.
struct TValidateDefaults {
  int ValidateMethod = 1;
  int ThreadCount = 5;  // 1 to 100
  int TimeOut = 60;     // seconds, 10 to 240

  // The stored options, each out-of-range or unreadable value at its default.
  static TValidateDefaults Read(TCustomIniFile& Ini);
  // Writes the three keys (kept within their ranges) and the file.
  void Write(TCustomIniFile& Ini) const;
  // The thread count spinner is enabled for e-mail validation only.
  bool ThreadCountEnabled() const { return ValidateMethod == 2; }
};
