#pragma once

#include <QString>

// Why a recipient file cannot serve a message of its type; '' when it can.
struct TRecipientFileState {
  int MessageType = 1;
  QString FileName;
  QString LoadError;  // the last load's error text
  bool Loaded = false;
  bool CurrentRowValid = false;  // the current row's address (type 1) or phone (type 2) passes its check
};
QString RecipientFileValidationText(const TRecipientFileState& State);
// The question asked instead of the information in Close-only mode.
QString RecipientFileContinueQuestion(const QString& Text);
