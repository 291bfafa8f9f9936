#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextBrowser;
class TdmML;

// "Confirm Contact Overwrite": the address being saved belongs to another
// member, shown as a contact card; the user replaces it, merges with it,
// adds a duplicate (only while duplicate addresses are allowed) or cancels.
// The dialog only returns the choice.
class TdlgMemberConfirmOverwrite : public QDialog {
  Q_OBJECT
public:
  enum TChoice { mcoOverwrite = 10001, mcoMerge = 10002, mcoAddDuplicate = 10003, mcoCancel = 2 };

  TdlgMemberConfirmOverwrite(QWidget* Owner, bool AllowDuplicates);

  void SetHeading(const QString& Text);
  // Shows the card in the viewer, which runs no script and loads nothing.
  void SetContactCard(const QString& Html);
  // Escape and closing give Cancel.
  void reject() override;

  // The dialog for tblMain's current member (the other member with
  // Email): the choice.
  static int ConfirmOverwrite(QWidget* Owner, TdmML& DM, const QString& Email, bool AllowDuplicates);

private:
  QLabel* lblHeading;
  QTextBrowser* webContactCard;
  QLabel* lblPath;
  QPushButton *btnAddDuplicate, *btnMerge, *btnOverwrite, *btnCancel;
};
