#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "dialogs/MemberFind.h"

class QComboBox;
class QLineEdit;
class TdmML;

namespace Ui {
class TdlgFindRecord;
}

// What "Find Member" needs of the program.
struct TFindRecordHost {
  TdmML& DM;
  TFindDialogSettings* Settings = nullptr;  // the remembered field and partial box
  // The main window's search for a field (by caption) and value: "Find All".
  std::function<void(const QString& FieldCaption, const QString& Value, bool Partial)> SearchForFieldValue;
};

// The result of the dialog.
enum TFindRecordResult { frNone = 0, frFound = 1, frSearch = 2 };

// "Find Member": up to four field/value rows (three behind "More").
class TdlgFindRecord : public QDialog {
  Q_OBJECT
public:
  explicit TdlgFindRecord(TFindRecordHost Host, QWidget* Parent = nullptr);
  ~TdlgFindRecord() override;

  int FindResult() const { return fResult; }
  // The rows as field names and values.
  QList<TMemberFindPair> Pairs() const;
  void ShowMoreRows();
  void btnFindClick();
  void btnFindAllClick();

private:
  void UpdateButtons();
  void StoreSettings();
  QComboBox* FieldBox(int Row) const;
  QLineEdit* ValueBox(int Row) const;

  std::unique_ptr<Ui::TdlgFindRecord> ui;
  TFindRecordHost fHost;
  int fResult = frNone;
};

// Shows the dialog: frFound when Find positioned tblMain on a member,
// frSearch when Find All started the main window's search, else frNone.
int FindMemberDialog(TFindRecordHost Host, QWidget* Owner);
