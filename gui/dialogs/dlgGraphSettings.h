#pragma once

#include <QDialog>

#include <memory>

#include "dialogs/GraphSettings.h"

namespace Ui {
class TdlgGraphSettings;
}

// "Home Page Settings": the charts of the main window's home page. OK
// stores every value from its control into Settings.
class TdlgGraphSettings : public QDialog {
  Q_OBJECT
public:
  TdlgGraphSettings(TGraphSettings& Settings, bool StatisticsDisabled, QWidget* Parent = nullptr);
  ~TdlgGraphSettings() override;
  void accept() override;

private:
  void UpdateEnabling();

  std::unique_ptr<Ui::TdlgGraphSettings> ui;
  TGraphSettings& fSettings;
  bool fStatisticsDisabled;
};

// Shows the window over Settings; true after OK.
bool ShowGraphSettings(TGraphSettings& Settings, bool StatisticsDisabled, QWidget* Parent);
