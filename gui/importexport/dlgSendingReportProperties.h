#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;
struct TReportSettings;
namespace Ui {
class TdlgSendingReportProperties;
}

// "Sending Report Settings": the four list sections with their row counts,
// resolution and page format. OK stores them into the settings.
class TdlgSendingReportProperties : public QDialog {
  Q_OBJECT
public:
  // Advanced runs the PDF document settings (the button is hidden without).
  TdlgSendingReportProperties(QWidget* Parent, TReportSettings& Settings, std::function<void()> Advanced);
  ~TdlgSendingReportProperties() override;

  // Recipients, Respondents, Unsubscribers, Undeliverables.
  QCheckBox* chkSection[4];
  QSpinBox* edtSection[4];
  QLabel* lblSection[4];
  QPushButton* btnAdvanced;
  QDialogButtonBox* btnButtons;

protected:
  void accept() override;

private:
  std::unique_ptr<Ui::TdlgSendingReportProperties> ui;
  TReportSettings& fSettings;
};
