#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
struct TReportSettings;
namespace Ui {
class TReportCheckListDialog;
}

// The frame the group and member report settings share: a check list of the
// report's parts whose last item is the history with its count box, the
// resolution and page format, "Advanced..." and OK / Cancel.
class TReportCheckListDialog : public QDialog {
  Q_OBJECT
public:
  ~TReportCheckListDialog() override;

  QLabel* lblInclude;
  QListWidget* lstInclude;
  QLabel* lblMaxHistory;
  QSpinBox* edtMaxHistory;
  QPushButton* btnAdvanced;
  QDialogButtonBox* btnButtons;

  // The item is ticked.
  bool Ticked(int Item) const;

protected:
  // Items: the check list's captions, the history last; Enabled and Ticked
  // give each item's state. Advanced: hidden without.
  TReportCheckListDialog(QWidget* Parent, TReportSettings& Settings, const QStringList& Items,
                         const std::function<bool(int)>& Enabled, const std::function<bool(int)>& Ticked,
                         int HistoryCount, std::function<void()> Advanced);
  void accept() override;
  // Stores the ticks; the history count is given.
  virtual void StoreItems(TReportSettings& Settings, int HistoryCount) = 0;

private:
  void UpdateHistoryBox();

  std::unique_ptr<Ui::TReportCheckListDialog> ui;
  TReportSettings& fSettings;
};
