#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ServiceRegistry.h"

// The recipients file opened in the recipients-from-file dialog, walked one
// record at a time. While a record is current the file's row interface
// (messages/RecipientServices.h) answers for its columns. The contact
// import provides it.
class TRecipientFileSource {
public:
  virtual ~TRecipientFileSource() = default;
  // Moves to the first / next record; false when there is none.
  virtual bool First() = 0;
  virtual bool Next() = 0;
  // The current record's e-mail address, mobile number and name.
  virtual QString Email() const = 0;
  virtual QString Mobile() const = 0;
  virtual QString Name() const = 0;
  // The number of records (for the progress).
  virtual int RecordCount() const = 0;
};

// The open recipients file; nullptr when none is open. Default (not
// installed): no recipients file.
extern TServiceHook<TRecipientFileSource*()> RecipientFileSourceHook;
void SetRecipientFileSourceHook(std::function<TRecipientFileSource*()> Hook);

// The "Processing Summary" of the addresses a fill left out ("reason|address"
// lines); its answer is whether to go on. Default (not installed): the
// addresses are logged and the fill does not go on.
extern TServiceHook<bool(const QString& Heading, QStringList& Failures)> RecipientFailureSummaryHook;
void SetRecipientFailureSummaryHook(std::function<bool(const QString& Heading, QStringList& Failures)> Hook);
