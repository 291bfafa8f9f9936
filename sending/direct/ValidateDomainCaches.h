#pragma once

#include <QString>
#include <QStringList>

// The domain caches of quick and domain validation: the domains found and
// not found, each a sorted list without duplicates of domains in the form
// GetEmailDomain gives with its suffix kept and the first letter capitalized,
// kept between runs in "ValidateValidDomains.txt" and
// "ValidateInvalidDomains.txt" of the settings folder, one domain a line.
class TValidateDomainCaches {
public:
  static constexpr const char* kValidFile = "ValidateValidDomains.txt";
  static constexpr const char* kInvalidFile = "ValidateInvalidDomains.txt";

  // The cache key of an address or domain.
  static QString DomainKey(const QString& Address);

  // Reads both files of Folder when they exist; unreadable files are ignored.
  void Load(const QString& Folder);
  // Writes each list to its file when it holds more than one domain (each
  // file replaced whole); with no valid domain the invalid list is emptied
  // first. False when a file could not be written (the caller ignores it).
  bool Save(const QString& Folder);

  bool IsValid(const QString& Address) const;
  bool IsInvalid(const QString& Address) const;
  void AddValid(const QString& Address);
  void AddInvalid(const QString& Address);
  const QStringList& Valid() const { return fValid; }
  const QStringList& Invalid() const { return fInvalid; }

private:
  QStringList fValid, fInvalid;
};
