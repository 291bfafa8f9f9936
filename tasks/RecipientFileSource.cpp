/*
 * Defines the two hooks through which a fill reaches the recipients file's records and the summary
 * of left-out addresses. The setters move the given function into the hook, and callers then
 * invoke the hook objects directly.
 */
#include "tasks/RecipientFileSource.h"

TServiceHook<TRecipientFileSource*()> RecipientFileSourceHook("SetRecipientFileSourceHook",
                                                              "the records of the recipients file");
TServiceHook<bool(const QString& Heading, QStringList& Failures)> RecipientFailureSummaryHook(
    "SetRecipientFailureSummaryHook", "the processing summary of left-out recipients");

void SetRecipientFileSourceHook(std::function<TRecipientFileSource*()> Hook) {
  RecipientFileSourceHook.Set(std::move(Hook));
}

void SetRecipientFailureSummaryHook(std::function<bool(const QString& Heading, QStringList& Failures)> Hook) {
  RecipientFailureSummaryHook.Set(std::move(Hook));
}
