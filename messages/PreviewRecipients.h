#pragma once

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"

// One recipient as the preview shows it.
struct TPreviewRecipient {
  QString Email;
  QString Name;
  QString DisplayText;     // what the recipient box shows
  QString ExcludedReason;  // '' unless the recipient is left out of the delivery
  QStringList Values;      // name=value lines of the fields asked for
};

// The recipients a preview steps through: the send list being prepared.
// Positions count from 0; an empty source stands on no recipient.
class IPreviewRecipients {
public:
  virtual ~IPreviewRecipients() = default;
  virtual void First() = 0;
  virtual void Prior() = 0;
  virtual void Next() = 0;
  virtual void Last() = 0;
  virtual int Position() const = 0;
  virtual int Count() const = 0;
  bool IsFirst() const { return Position() <= 0; }
  bool IsLast() const { return Position() >= Count() - 1; }
  // The current recipient, with its values of FieldsUsed when given.
  virtual TPreviewRecipient Current(const QStringList* FieldsUsed) = 0;
  // Moves to the first recipient whose e-mail or name equals Text ignoring
  // case (else whose e-mail or name holds it); false, not moved, when none.
  virtual bool Find(const QString& Text) = 0;
  // Adds the cleaned e-mail to the exclusions of this delivery.
  virtual void Exclude(const QString& Email) = 0;
  // The recipients are members of the database (not a file or a typed list).
  virtual bool IsMemberSource() const = 0;
};

// The text of a recipient left out by the exclusions of the delivery.
QString ExcludedByListText(const QString& Email);

// A typed list of addresses; its values are the address's own fields.
class TListPreviewRecipients : public IPreviewRecipients {
public:
  explicit TListPreviewRecipients(QList<TSmtpAddress> Recipients, bool MemberSource = false)
      : fList(std::move(Recipients)), fMemberSource(MemberSource) {}
  void First() override { fPos = 0; }
  void Prior() override { fPos = qMax(0, fPos - 1); }
  void Next() override { fPos = qMin(int(fList.size()) - 1, fPos + 1); }
  void Last() override { fPos = int(fList.size()) - 1; }
  int Position() const override { return fList.isEmpty() ? -1 : fPos; }
  int Count() const override { return int(fList.size()); }
  TPreviewRecipient Current(const QStringList* FieldsUsed) override;
  bool Find(const QString& Text) override;
  void Exclude(const QString& Email) override;
  bool IsMemberSource() const override { return fMemberSource; }
  const QStringList& Exclusions() const { return fExclusions; }

private:
  QList<TSmtpAddress> fList;
  QStringList fExclusions;  // lower-cased addresses
  int fPos = 0;
  bool fMemberSource;
};

// The first index whose text equals Text ignoring case, else the first that
// holds it; -1 when none. Texts(i) gives the e-mail and name of entry i.
int FindPreviewRecipient(int Count, const QString& Text,
                         const std::function<QStringList(int Index)>& Texts);
