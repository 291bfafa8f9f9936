#pragma once

class TdmML;

// The result lists of the current task's send list, each one statement that
// joins the list with the member history by upper-cased address over the
// task's sending dates; run only once the task has started. Each returns
// the rows marked (the list refreshed when above 0), -1 after an error,
// which is shown. Which 1 is the sending copy, any other value the editing
// copy.

// Delivered rows (5, 7) whose member unsubscribed (11002, 11008) within 14
// days after the last sending: status 7 with the date. Editing copy only:
// the sending copy raises EError "GenerateListOfUnsubscribedRecipientsOfTask:
// Invalid Send Display Table".
int GenerateListOfUnsubscribedRecipientsOfTask(TdmML& DM, int Which);
// Delivered rows (5) with an undeliverable report within 3 days: status 4.
// Not for SMS tasks (0).
int GenerateListOfUndeliverableRecipientsOfTask(TdmML& DM, int Which);
// Delivered or undeliverable rows (5, 4) that responded within 28 days, by
// the response-detection method: status 8. Not for SMS tasks (0).
int GenerateListOfResponsesOfTask(TdmML& DM, int Which);
// Runs the unsubscriber check and the stop-condition check when each is a
// day old or more; Count gets the task's SkippedCount. False after an error.
bool GenerateListOfSkippedRecipientsOfTask(TdmML& DM, int Which, int& Count);
