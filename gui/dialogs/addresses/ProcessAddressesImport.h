#pragma once

#include <QString>
#include <QStringList>

#include "importexport/ImportRoutines.h"

// The choices of "Add/Remove Addresses" that ImportFile receives.
struct TProcessAddressesChoice {
  int Action = 0;          // TProcessAddressAction
  QString Group;           // the group text ('' for the categories entry)
  int BounceKind = 0;      // "Type:" index
  bool SendDoubleOptIn = false;
  bool SendAcknowledgement = false;
  bool AlwaysShowProcessingFailures = false;
  const QStringList* Keys = nullptr;  // the opener's per-entry lists
  const QStringList* Details = nullptr;
  const QStringList* Groups = nullptr;
};

// The options of the ImportFile run that processes the window's lines.
TImportFileOptions ProcessAddressesImportOptions(const TProcessAddressesChoice& Choice);
