#include "outlook/sync/SyncWizardRules.h"

#include "foundation/DateTimeText.h"
#include "outlook/sync/OutlookSyncSettings.h"
#include "outlook/sync/SyncActionCodes.h"

const QString kOutlookSyncHelpTopic = QStringLiteral("Synchronizing_Contacts_with_Outlook.htm");
const QList<int> kOutlookOnlyChoices = {saAddMember, saDeleteContact, saSkip};
const QList<int> kQvtOnlyChoices = {saAddContact, saDeleteMember, saSkip};
const QList<int> kChangedInBothChoices = {saUpdateMember, saUpdateContact, saSkip};

namespace {
// A date-time of 1982 or later; earlier values mean never.
constexpr TDateTime kFirstShownSyncDate = 30000;
constexpr int kFewUniqueRecords = 20;

}  // namespace

int SyncChoiceIndex(const QList<int>& Choices, int Action) {
  const int at = Choices.indexOf(Action);
  if (at >= 0) return at;
  if (&Choices == &kOutlookOnlyChoices) return 1;
  if (&Choices == &kQvtOnlyChoices) return 2;
  return 0;
}

int SyncWizardTargetPage(int Current, bool Forward, int Kind) {
  const auto step = [Forward](int Page) { return qBound(1, Page + (Forward ? 1 : -1), kSyncWizardPages); };
  int target = step(Current);
  if (target == kSyncRulesPage && Kind != skSynchronize) target = step(target);
  return target;
}

QString SyncWizardCaption(int Page) {
  return QStringLiteral("Outlook Contacts Synchronization (Step %1 of %2)").arg(Page).arg(kSyncWizardPages);
}

const QList<TSyncAdvice>& SyncAdviceItems() {
  static const QList<TSyncAdvice> items = {
      {QStringLiteral("   - I always update my contacts in Outlook.  Quorvant does not manage my contacts"),
       saUpdateMember, saDeleteMember, saAddMember},
      {QStringLiteral("   - Quorvant manages my contacts.  I never edit them in Outlook"), saUpdateContact,
       saAddContact, saDeleteContact},
      {QStringLiteral("   - My contacts are managed by Quorvant and I also edit them in Outlook"), saSkip, saAddContact,
       saAddMember},
  };
  return items;
}

QString SyncAdviceQuestion(const TSyncAdvice& A) {
  return QStringLiteral("The following settings are recommended: \n\nChanged in QVT and Outlook: %1\nExists only in "
                        "QVT: %2\nExists only in Outlook: %3\n\nDo you want to use these settings?")
      .arg(SyncActionLongName(A.ChangedInBoth), SyncActionLongName(A.QvtOnly), SyncActionLongName(A.OutlookOnly));
}

QString LastSynchronizationText(TDateTime LastSyncDate) {
  return QStringLiteral("Last Synchronization: ") +
         (LastSyncDate >= kFirstShownSyncDate ? DateTimeToText(LastSyncDate) : QStringLiteral("Never"));
}

bool ShowFirstSyncBox(bool FirstSync, int UniqueRecords) { return FirstSync || UniqueRecords < kFewUniqueRecords; }
