#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TdlgToolbarOptions;
}

class QWidget;

// "Quorvant Toolbar": where the mail client shows the toolbar. OK closes as
// OK only after a box was clicked (clicking it back still counts); OK
// without a click and Esc close as Cancel.
class TdlgToolbarOptions : public QDialog {
  Q_OBJECT
public:
  explicit TdlgToolbarOptions(QWidget* Parent = nullptr);
  ~TdlgToolbarOptions() override;

  void SetExplorerToolbar(bool Value);
  void SetInspectorsToolbar(bool Value);
  bool ExplorerToolbar() const;
  bool InspectorsToolbar() const;
  // A box was clicked since the dialog was shown.
  bool FSettingsChanged() const { return fSettingsChanged; }

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void FormShow();
  void chkExplorerToolbarClick();
  void btnOKClick();
  void btnCancelClick();

  std::unique_ptr<Ui::TdlgToolbarOptions> ui;
  bool fSettingsChanged = false;
};

// Shows the dialog over the two choices; true for OK, the choices then
// holding the boxes' states; Cancel changes nothing.
bool ShowToolbarOptionsDialog(bool& InExplorer, bool& InInspectors, QWidget* Owner = nullptr);
