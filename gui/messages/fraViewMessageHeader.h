#pragma once

#include <QWidget>

#include "foundation/DateRoutines.h"

class QLabel;
class QLineEdit;

// The header of a stored message: sender and date, recipients and count,
// and the subject over the full width, in read-only edits.
class TfraViewMessageHeader : public QWidget {
  Q_OBJECT
public:
  explicit TfraViewMessageHeader(QWidget* Parent = nullptr);

  QString GetRecipients() const;
  void SetRecipients(const QString& Text);
  QString GetSender() const;
  void SetSender(const QString& Text);
  void SetSubject(const QString& Text);
  // Shown as a friendly date and time.
  void SetSentDate(TDateTime Date);
  // -1 shows "Unknown".
  void SetRecipientCount(int Count);
  // Shows or hides the count edit and its label, then lays out again.
  void SetShowRecipientCount(bool Visible);
  bool ShowRecipientCount() const { return fShowCount; }
  // Shows or hides the subject row; the panel ends 7 pixels below the last row shown.
  void SetShowSubject(bool Visible);
  bool ShowSubject() const { return fShowSubject; }
  QLineEdit* SubjectEdit() const { return edtSubject; }
  // Lays the rows out to the panel's width.
  void FrameResize();

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  QLineEdit* NewEdit(const char* Name);
  QLabel* NewLabel(const char* Name, const QString& Text);

  QLabel *lblSender, *lblDate, *lblRecipients, *lblRecipientCount, *lblSubject;
  QLineEdit *edtSender, *edtDate, *edtRecipients, *edtRecipientCount, *edtSubject;
  bool fShowCount = true;
  bool fShowSubject = true;
};
