#pragma once

#include <QString>
#include <QStringList>

// One recipient of a letter or label run as the recipients' walk reads it.
struct TLetterRecipient {
  QString Address;      // the e-mail address ('' for a postal-only row)
  QString DisplayName;  // the full name
  QStringList Values;   // name=value lines of the fields asked for
  int Exclusion = 0;    // the exclusion code; 0 none, 2 on vacation
};

// The exclusion code of a member on vacation: such a member still gets a
// letter or a label.
constexpr int kLetterExclusionOnVacation = 2;

// Whether a recipient with the exclusion code is left out of a print run.
inline bool LetterRecipientExcluded(int Exclusion) { return Exclusion != 0 && Exclusion != kLetterExclusionOnVacation; }

// The recipients of a print run, walked in print order.
class ILetterRecipients {
 public:
  virtual ~ILetterRecipients() = default;
  virtual int Count() = 0;
  // Moves to the first or the next recipient; false when there is none.
  virtual bool First() = 0;
  virtual bool Next() = 0;
  // The zero-based position of the current recipient.
  virtual int Position() const = 0;
  // Reads the current recipient with the values of Names and its exclusion
  // code; false after an error (which the source has shown).
  virtual bool Current(const QStringList& Names, TLetterRecipient& Recipient) = 0;
  // The current recipient is a member of the member table and that table
  // stands on it, so its counters may be written.
  virtual bool LocateMember(const TLetterRecipient& Recipient) = 0;
};
