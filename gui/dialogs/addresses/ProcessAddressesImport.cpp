/*
 * Turns the choices of the window into the options of one import run and adds the settings that
 * are the same for each such run.
 */
#include "gui/dialogs/addresses/ProcessAddressesImport.h"

#include "dialogs/ProcessAddressesRules.h"
#include "memberdb/MembershipTags.h"

namespace {

constexpr int kManualEntryTag = 108;

}  // namespace

TImportFileOptions ProcessAddressesImportOptions(const TProcessAddressesChoice& Choice) {
  TImportFileOptions o;
  o.Action = ProcessActionCode(Choice.Action);
  o.Group = Choice.Group;
  // A negative index, as a combo box without a selection gives, becomes 0; the cast alone would
  // turn -1 into 255.
  o.BounceKind = static_cast<quint8>(Choice.BounceKind < 0 ? 0 : Choice.BounceKind);
  // Keys, Details and Groups are passed on as pointers, so the caller's lists must live until the
  // run is over.
  o.Keys = Choice.Keys;
  o.Details = Choice.Details;
  o.Groups = Choice.Groups;
  o.AskOnError = true;
  o.ShowProgress = true;
  o.HistoryMode = 2;
  o.NewEntryMode = 1;
  o.ProgressCaption = QStringLiteral("Processing Addresses");
  o.SendDoubleOptIn = Choice.SendDoubleOptIn;
  o.SendAcknowledgement = Choice.SendAcknowledgement;
  o.SummaryMode = Choice.AlwaysShowProcessingFailures ? 1 : 0;
  o.SourceTag = MakeTildeTag(kManualEntryTag);
  o.SplitLines = false;
  return o;
}
