#pragma once

#include <functional>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QSpinBox;
struct TReportSettings;

// What the report settings dialogs share: the resolution and page format
// boxes, and the button row.

// Shows the settings' resolution and page format.
void ShowReportFormat(QSpinBox* Resolution, QComboBox* PageFormat, const TReportSettings& Settings);
void StoreReportFormat(const QSpinBox* Resolution, const QComboBox* PageFormat, TReportSettings& Settings);

// Adds "Advanced..." to Buttons (hidden without Advanced, else running it)
// and wires OK and Cancel to Owner's accept and reject.
QPushButton* SetUpReportDialogButtons(QDialog* Owner, QDialogButtonBox* Buttons, std::function<void()> Advanced);
