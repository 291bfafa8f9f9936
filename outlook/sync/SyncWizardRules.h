#pragma once

#include <QList>
#include <QString>

#include "foundation/DateRoutines.h"

// The synchronization wizard's rules apart from its widgets.

// The help topic of the wizard and the confirmation.
extern const QString kOutlookSyncHelpTopic;

// The codes each action list offers, in order.
extern const QList<int> kOutlookOnlyChoices;    // 1, 10, 0
extern const QList<int> kQvtOnlyChoices;        // 2, 9, 0
extern const QList<int> kChangedInBothChoices;  // 5, 6, 0
// The entry of Action in Choices; a code the list does not offer shows the
// list's fixed entry (the second of the Outlook-only list, the third of the
// list-only list, the first of the changed-in-both list).
int SyncChoiceIndex(const QList<int>& Choices, int Action);

constexpr int kSyncWizardPages = 4;
constexpr int kSyncRulesPage = 2;
constexpr int kSyncFolderPage = 3;
// The page "Previous" (Forward false) or "Next" leads to from Current
// (1-based), kept within the pages; the rules page only for Synchronize.
int SyncWizardTargetPage(int Current, bool Forward, int Kind);
// "Outlook Contacts Synchronization (Step %d of %d)".
QString SyncWizardCaption(int Page);

// An answer of "Select the option that describes you:".
struct TSyncAdvice {
  QString Caption;
  int ChangedInBoth, QvtOnly, OutlookOnly;
};
const QList<TSyncAdvice>& SyncAdviceItems();
// The question that proposes the item's codes by their long captions.
QString SyncAdviceQuestion(const TSyncAdvice& Advice);

// "Last Synchronization: " and the date, or "Never" before 1982.
QString LastSynchronizationText(TDateTime LastSyncDate);
// The first-synchronization box shows for a first synchronization or a
// database of fewer than 20 unique records.
bool ShowFirstSyncBox(bool FirstSync, int UniqueRecords);
