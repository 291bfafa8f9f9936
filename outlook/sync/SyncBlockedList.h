#pragma once

#include <QString>
#include <QStringList>

// The list of contact addresses the blocking rules refused as members,
// kept in "OutlookSyncBlockedEmails.txt" in the database folder: one
// address a line, with a header of comment lines (";") that a new list
// starts with. The add-member action appends to Lines().
class TSyncBlockedList {
public:
  static const QString kFileName;  // "OutlookSyncBlockedEmails.txt"
  // Comments are recognised only among the first lines, so that an
  // address beginning with ";" further down still counts.
  static constexpr int kCommentLines = 21;
  // Terms of one statement are collected until there are more than this.
  static constexpr int kTermsPerBatch = 500;

  // The eleven comment lines of a new list.
  static QStringList Header();

  // A new list: the header, unchanged.
  TSyncBlockedList();

  // Files above this size are not read.
  static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

  // Loads FileName when it exists; a file that cannot be read (or is too
  // large) leaves the header, and is then never replaced by SaveIfChanged,
  // so a list the run could not read is not lost. Either way the list
  // counts as unchanged afterwards.
  void Load(const QString& FileName);
  // When the list changed since the load, replaces FileName in one step
  // (temporary file, sync, rename). False when the write failed or the
  // file could not be read at the load.
  bool SaveIfChanged(const QString& FileName);
  bool Changed() const { return fLines != fLoaded; }

  QStringList& Lines() { return fLines; }
  const QStringList& Lines() const { return fLines; }
  // The addresses: every non-empty line, trimmed, except the lines among
  // the first kCommentLines that begin with ";".
  QStringList Addresses() const;

private:
  QStringList fLines;
  QStringList fLoaded;  // the lines as loaded, to tell a change
  bool fUnreadable = false;  // the file exists but could not be loaded
};

// The statements that mark the sync rows of the blocked addresses: status
// 7, action 0; one statement for every kTermsPerBatch + 1 addresses and one
// for the rest. SyncTable is the quoted table name.
QStringList BlockedContactStatements(const QStringList& Addresses, const QString& SyncTable);
