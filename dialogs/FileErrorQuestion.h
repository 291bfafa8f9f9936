#pragma once

#include <QString>

#include <exception>

// After Error while a run over files processed File: the error goes to the
// debug log under Tag, the progress window shows its error state, and the
// user is asked "An error was encountered processing the file, ... Do you
// want to continue processing?". True when the run is to go on.
bool ContinueAfterFileError(const QString& Tag, const QString& File, const std::exception& Error);
