#pragma once

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"
#include "memberdb/MemberAddressChange.h"

class TdmML;

// "Update E-mail Address": one address, every address of a domain, or a
// batch of "old,new" lines, each change made by the member database's
// ChangeEmailDomain. The batch is only read: a line that cannot be read
// changes no member.

enum class TAddressUpdatePage { Single = 0, Domain = 1, Batch = 2 };

// What the three pages hold.
struct TAddressUpdateForm {
  QString OldAddress, NewAddress;  // "Old Address:" and "New Address:"
  QString OldDomain, NewDomain;    // "Old Domain:" and "New Domain:"
  QString Batch;                   // the memo, one "old,new" pair a line
};

// The boxes filled from the old and new addresses.
TAddressUpdateForm PrefillAddressUpdate(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress);
// OK is enabled: both addresses hold "@", both domains ".", the memo "," and "@".
bool AddressUpdateOKEnabled(TAddressUpdatePage Page, const TAddressUpdateForm& Form);
// The refusal of OK (identical old and new texts), '' when it may close.
QString AddressUpdateRefusal(TAddressUpdatePage Page, const TAddressUpdateForm& Form);
// The batch file's lines with every double quote removed; false when it
// cannot be read.
bool LoadAddressUpdateFile(const QString& FileName, QString& Text);

struct TAddressUpdateSettings {
  TAddressChangeSettings Change;
  bool FixNameCasing = true;                  // [Database] FixNameCasing
  bool AlwaysShowProcessingFailures = false;  // [Settings] AlwaysShowProcessingFailures
};

// A batch line read: the old and new addresses, or the reason it could not
// be read ('' for an empty line).
struct TAddressUpdateLine {
  bool Readable = false;
  TSmtpAddress Old, New;
  QString Error;
};

// The batch's memo holds more lines than this: the end asks for the beep.
constexpr int kAddressUpdateBeepAbove = 100;

class TAddressUpdate {
public:
  TAddressUpdate(TdmML& DM, TAddressUpdateSettings Settings);

  // The chosen page's update; false only when a batch was ended by No
  // (the dialog is then shown again).
  bool Run(TAddressUpdatePage Page, const TAddressUpdateForm& Form, bool SendAcknowledgement);
  // One change through ChangeEmailDomain; its failure text is collected.
  bool UpdateOne(const TSmtpAddress& Old, const TSmtpAddress& New, bool SendAcknowledgement, bool Messages);
  bool RunBatch(const QStringList& Lines, bool SendAcknowledgement);
  TAddressUpdateLine ReadLine(const QString& Line) const;

  // "reason|address" lines of the failures of the last run.
  QStringList Failures;
  // The summary heading of a batch's failures.
  static QString SummaryHeading();
  // The failures are to be shown: a batch with failures while
  // AlwaysShowProcessingFailures is on.
  bool ShowSummary(TAddressUpdatePage Page) const;

private:
  TdmML& fDM;
  TAddressUpdateSettings fSettings;
};
