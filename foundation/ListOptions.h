#pragma once

#include <QString>
#include <QStringList>

#include "foundation/IniFile.h"

struct TSmtpAddress;

// The option objects of list mail processing: word and phrase lists kept as
// list files in the settings folder, with the switches that go with them.

// A list kept in alphabetical order (ASCII case ignored) that never holds
// the same entry twice.
class TSortedStringList {
public:
  // Adds S unless an entry equal to it ignoring case is there; false then.
  bool Add(const QString& S);
  // Replaces the entries by Items, sorted, duplicates dropped.
  void Assign(const QStringList& Items);
  // Index of the entry equal to S ignoring case; -1 when none.
  qsizetype IndexOf(const QString& S) const;
  bool Contains(const QString& S) const { return IndexOf(S) >= 0; }
  void Clear() { fItems.clear(); }
  qsizetype Count() const { return fItems.size(); }
  const QStringList& Items() const { return fItems; }

private:
  QStringList fItems;
};

// Address blocking.
struct TBlockingOptions {
  quint8 AcknowledgementsForBlockedAddresses = 0;
  TSortedStringList BlockedAddresses;  // "Except.txt"
  TSortedStringList BlockedCountries;  // "BlockedCountries.txt"
  bool BlockUndeliverables = false;
  quint8 UnsubscriberBlocking = 0;
  bool BlockInvalidTlds = false;
  bool BlockAdminDeletionsFromResubscribing = false;
  QString AutoImportBlockingFilename;

  // The acknowledgement mode; 1 counts as 0 while UnsubscriberBlocking is 0.
  int GetBlockedAckMode() const;
  // Some non-empty blocked entry occurs in S, ignoring ASCII case.
  bool MatchesBlockedList(const QString& S) const;
  // S is not empty and is a blocked country.
  bool IsBlockedCountry(const QString& S) const;
};

// Command words of list mail.
struct TMailingListCommandOptions {
  TSortedStringList SubscribeWords;    // "Addstr.txt"
  TSortedStringList UnsubscribeWords;  // "Remstr.txt"
  TSortedStringList ModifyWords;       // "Modifystr.txt"
  TSortedStringList IgnoredWords;      // "IgnoreWords.txt"
  QString AddAddress;
  QString RemoveAddress;
  bool AllowSubInfo = true;
  bool AllowGroupInfo = false;
  bool OnlySearchSubjectForCommands = false;
  bool DoNotSupportSenderAddress = false;
  bool AllowGroupsContainingSpaces = false;
};

// Undeliverable and out-of-office mail.
struct TBounceOptions {
  bool FailedMail = true;
  bool RemoveOutofOffice = false;
  int BounceMax = -1;
  int ResetBounceMonths = 0;
  int BounceDays = 7;
  bool ProcessUnknownUndeliverableMessages = true;
  int HardBounceRatio = 3;
  TSortedStringList UndeliverableSubjects;  // "Failed.txt", default file "Undeliverable.ddt", else the shipped list
  TSortedStringList OutOfOfficeSubjects;    // "OutOfOffice.txt", default file "OutOfOffice.ddt"

  // Some undeliverable phrase occurs in Subject (ASCII case ignored); a match
  // is written to the debug log with the phrase. Sender entries are skipped.
  bool SubjectMatchesUndeliverables(const QString& Subject) const;
  // A sender entry ("SENDER: text") of the undeliverable list begins the
  // sender's address or is its display name (ASCII case ignored); a match is
  // written to the debug log with the entry.
  bool SenderMatchesUndeliverables(const TSmtpAddress& Sender) const;
  // The same over the out-of-office phrases, without logging.
  bool IsOutOfOfficeSubject(const QString& Subject) const;
  // Subject tells of a delayed delivery.
  static bool IsDelayWarning(const QString& Subject);
};

// Web-form submission messages.
struct TWebFormProcessing {
  bool ProcessWebForms = false;
  QStringList WebFormSubjects;  // "WebFormSubjects.ddt", not sorted
  bool WebFormSubjectsPartialMatching = true;
  QString WebFormProcessingSchema;  // '' for the default schema
};

// Reads the switches from "Settings.ini" and the lists by the settings-folder rule.
void LoadOptions(TCustomIniFile& Ini, TBlockingOptions& O);
void LoadOptions(TCustomIniFile& Ini, TMailingListCommandOptions& O);
void LoadOptions(TCustomIniFile& Ini, TBounceOptions& O);
// Without "WebFormSubjects.ddt" the older [Settings] WebFormSubject is taken
// over; an empty list gets "Submission from your web site".
void LoadOptions(TCustomIniFile& Ini, TWebFormProcessing& O);
// Writes the switches to "Settings.ini" and the lists into the settings
// folder; false when a list file cannot be written.
bool SaveOptions(TCustomIniFile& Ini, const TBlockingOptions& O);
bool SaveOptions(TCustomIniFile& Ini, const TMailingListCommandOptions& O);
bool SaveOptions(TCustomIniFile& Ini, const TBounceOptions& O);
bool SaveOptions(TCustomIniFile& Ini, const TWebFormProcessing& O);
