#pragma once

#include <QString>

#include <functional>

#include "gui/messages/ackeditor/AckEditorEntries.h"

class QWidget;

// The editors of the automated messages: each prepares its file (see
// PrepareAckEditorFile) and opens "Edit Message" on it. True when the user
// saved. GroupIndex is a group's ID or kMailingListTemplate; GroupName is
// that group's name (it brings an older welcome message forward).

// The common step (log tag "PromptToEditMessage"): loads the file, else
// the recent file, else starts empty in the [Settings] MessageFormatHTML
// mode; on OK saves the message file (its folder made) and then copies it
// over the recent file. Turns [Database] AlwaysReadPersonalizationFieldsFromDB
// on for a message with "%Field:".
bool EditAckMessageFile(const TAckEditorSetup& Setup, QWidget* Owner = nullptr);

bool EditSubscribeAcknowledgement(int GroupIndex, QWidget* Owner = nullptr);
bool EditUnsubscribeAcknowledgement(int GroupIndex, QWidget* Owner = nullptr);
bool EditEmailUpdateAcknowledgement(QWidget* Owner = nullptr);
bool EditVacationAcknowledgement(QWidget* Owner = nullptr);
bool EditWelcomeMessage(int GroupIndex, const QString& GroupName = QString(), QWidget* Owner = nullptr);
bool EditReminderMessage(int GroupIndex, QWidget* Owner = nullptr);
bool EditSubscribeDoubleOptInMessage(int GroupIndex, QWidget* Owner = nullptr);
bool EditUnsubscribeDoubleOptInMessage(int GroupIndex, QWidget* Owner = nullptr);
bool EditBirthdayGreeting(QWidget* Owner = nullptr);
bool EditUnforwardableAcknowledgement(QWidget* Owner = nullptr);
bool EditAutoResponderMessage(const QString& FileName, QWidget* Owner = nullptr);
bool EditDelayedMessageFile(const QString& Caption, const QString& RecipientLabel, const QString& FileName,
                            bool GroupFields, QWidget* Owner = nullptr);
// The entry point of Kind (file-only kinds ignore GroupIndex); FileName,
// when given, is the file edited in place of the kind's own.
bool EditAutomatedMessage(TAckEditorKind Kind, int GroupIndex, const QString& GroupName, QWidget* Owner = nullptr,
                          const QString& FileName = QString());

// The delayed follow-up lists in the task-list window, after the
// "ADVANCED OPTION WARNING" question once per settings file. The result is
// the task-list window's; No to the question gives false.
bool EditDelayedWelcomeMessages(int GroupIndex, const QString& GroupName, const QString& Email,
                                QWidget* Owner = nullptr);
bool EditDelayedReminderMessages(int GroupIndex, const QString& GroupName, const QString& Email,
                                 QWidget* Owner = nullptr);
// The task-list window on a delayed list (Setup.Mode 2 or 4); unset, the
// user is told it is not available and the answer is false.
using TDelayedListEditor =
    std::function<bool(const TDelayedListSetup& Setup, const QString& Email, const QString& GroupName, QWidget* Owner)>;
void SetDelayedListEditorHook(TDelayedListEditor Hook);
