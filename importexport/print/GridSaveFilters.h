#pragma once

#include <QString>

// The file choices of saving a grid, and what a choice writes.

// The save dialog's filter; with an e-mail field the two list entries
// ("Name and Email List", and "Email List Only" as the fifth) are offered.
QString GridSaveFilter(bool HasEmailField);
// The filter entry (from 1) that stands for "Email List Only".
constexpr int kEmailListOnlyFilter = 5;

enum class TGridSaveContent { AllColumns, EmailOnly, EmailAndName };
// What a save writes: all columns unless the file is a ".txt" file and an
// e-mail field is given; then the e-mail field alone with "Email List
// Only", else the e-mail and name fields.
TGridSaveContent GridSaveContent(const QString& FileName, int FilterIndex, bool HasEmailField);
