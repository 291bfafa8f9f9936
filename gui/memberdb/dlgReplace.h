#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "dialogs/ReplaceRules.h"

namespace Ui {
class TdlgReplace;
}
class TConditionEditors;
class TdmML;

// "Update Field of Members": replaces text inside a field, sets a field to
// a value or copies one field into another, for the selected or all
// members, optionally only where another field meets a condition. The
// choices are remembered in [Replace_Defaults] of SettingsIni; the batch
// operation calls ProcessCurrentMember for each member.
class TdlgReplace : public QDialog {
  Q_OBJECT
public:
  TdlgReplace(TdmML& DM, const QString& SettingsIni, QWidget* Parent = nullptr);
  ~TdlgReplace() override;

  // Sets the replace type and the selected count and shows the dialog
  // modally; true when it closed with OK.
  bool Execute(int ReplaceType, int SelectedCount);
  int GetReplaceType() const;
  bool GetAllMembers() const;
  // The field update of tblMain's current member with the dialog's choices.
  // Raises what the field update raises.
  void ProcessCurrentMember();
  // Adds the group-change option of the update (the caller's setting).
  void SetAddGroupChangesToRemovedList(bool Value) { fAddGroupChangesToRemovedList = Value; }

  // The state the rules read.
  TReplaceState State() const;

  void accept() override;
  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void FillFieldLists();
  void FormShow();
  void ControlChange();
  void cmbOnlyIfEvaluatorChange();
  void lnkEditCustomFieldListClick();
  void SaveDefaults();
  QString FieldName() const;
  bool SetFieldShown() const;

  std::unique_ptr<Ui::TdlgReplace> ui;
  TdmML& fDM;
  QString fSettingsIni;
  TConditionEditors *fSetValue, *fFindValue, *fReplaceValue, *fOnlyIfValue;
  int fAskedType = rtReplaceText;
  int fSelected = 0;
  int fMemberCount = 0;
  bool fUpdating = false;  // the layout is being updated: changes are not acted on
  bool fAddGroupChangesToRemovedList = false;
  QString fEditorsField, fConditionField;  // the fields the value editors were set up for
};
