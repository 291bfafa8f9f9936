#pragma once

#include <functional>

class QDialog;
class QDialogButtonBox;
class QPushButton;

class QComboBox;
class QFormLayout;
class QSpinBox;
class QWidget;
struct TReportSettings;

// The resolution and page format rows every report settings dialog shows.
class TReportFormatControls {
public:
  // Adds "Resolution (DPI):" and "Page Format:" to Form, showing Settings.
  TReportFormatControls(QWidget* Owner, QFormLayout& Form, const TReportSettings& Settings);
  void Store(TReportSettings& Settings) const;

  QSpinBox* edtResolution;
  QComboBox* cmbPageFormat;
};

// A count box: 1 to 10000000, whose cleared text reads as 0.
QSpinBox* NewReportCountBox(QWidget* Owner, const char* Name, int Count);

// OK, Cancel and "Advanced..." (hidden without Advanced, else running it),
// wired to Owner's accept and reject.
QDialogButtonBox* NewReportDialogButtons(QDialog* Owner, std::function<void()> Advanced, QPushButton*& AdvancedButton);
