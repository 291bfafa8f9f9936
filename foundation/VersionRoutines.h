#pragma once

#include <QString>

// Version texts of files and of the program. On this platform only the
// program file carries version information: the application's name and
// version as QCoreApplication holds them (ProductName, ProductVersion,
// FileVersion, CompanyName).

// The file version as "major.minor.release.build"; '' without version information.
QString GetFileVersionStr(const QString& FileName);
// GetFileVersionStr of the program file.
QString GetAppVersionStr();
// The version value Name (such as "ProductVersion") of the file; "?.?" when
// the file has no version information or no such value.
QString GetVersionInfoValue(const QString& FileName, const QString& Name);
// The "ProductVersion" value; with WithName the "ProductName", a blank and it.
QString GetProductVersionStr(const QString& FileName, bool WithName = false);
// The program's product version without the name.
QString GetAppProductVersion();
// Major = the digits before the first "."; Minor = all digits after it
// ('5.3.2' gives '5' and '32').
void SplitVersionDigits(const QString& Version, QString& Major, QString& Minor);
// SplitVersionDigits of the program's product version.
void GetAppVersionParts(QString& Major, QString& Minor);
// Major × 100 + the first two digits of Minor ('5.3.2' 532, '5.3' 530,
// '10.12.1' 1012); 0 when it cannot be read.
int VersionTextToNumber(const QString& Version);
// VersionTextToNumber of the file's product version.
int GetFileVersionNumber(const QString& FileName);
// The same for FileName or, when it is empty, for the program file / that
// number div 100.
int GetVersionNumberOrApp(const QString& FileName);
int GetMajorVersion(const QString& FileName);
