#pragma once

#include <QDialog>

#include "foundation/DateRoutines.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TdmML;

// The contact-log codes a user records by hand.
constexpr int kFirstContactLogCode = 14000;
constexpr int kLastContactLogCode = 14012;
constexpr int kOtherContactLogCode = 14012;  // needs a comment
bool IsContactLogCode(int Code);

// The dialog that asks for the kind, date and comment of one contact-log
// entry. DefaultType is the remembered code ([Defaults]
// DefaultAddHistoryType): preselected on creation and set to the code of
// every accepted entry.
class TdlgHistoryAdd : public QDialog {
  Q_OBJECT
public:
  TdlgHistoryAdd(QWidget* Parent, int& DefaultType);
  ~TdlgHistoryAdd() override;

  void SetHeading(const QString& Text);
  int HistoryType() const;
  // A code that is not listed selects the first item.
  void SetHistoryType(int Code);
  TDateTime HistoryDate() const;
  void SetHistoryDate(TDateTime Date);
  QString Comment() const;
  void SetComment(const QString& Text);

  // Refuses an empty comment for the code that needs one, else stores the
  // default and accepts.
  void btnOKClick();

private:
  int& fDefaultType;
  QLabel* lblHeading;
  QLabel* lblHistoryType;
  QComboBox* cmbHistoryType;
  QLabel* Label1;
  QDateTimeEdit* cmbHistoryDate;
  QLabel* lblComment;
  QPlainTextEdit* memComment;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

// Edits the current contact-log row of tblHistory (HistoryIndex -1), or the
// row with that Index, in the dialog. False without HistoryAccess or when
// the row's code is not a contact-log code, and on Cancel; EError "The
// selected history record could not be located" for an Index not found.
// The row keeps its member, address, DetailID and MessageID.
bool EditContactHistoryItem(TdmML& DM, int HistoryIndex, bool HistoryAccess, int& DefaultType, QWidget* Owner);
