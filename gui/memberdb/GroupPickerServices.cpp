/*
 * Answers the group chooser hook with the group selection dialog over the database that is open at
 * the time of the call.
 */
#include "gui/memberdb/GroupPickerServices.h"

#include <QApplication>

#include "gui/memberdb/dlgGroupSelect.h"
#include "memberdb/SubscribeServices.h"

void InstallGroupPickerServices(std::function<TdmML*()> Database) {
  SetGroupChooserHook([Database](const QString& Question, QString& Group, const TSmtpAddress* Address) {
    TdmML* db = Database ? Database() : nullptr;
    if (!db) return false;
    // The dialog gets a local copy; Address != nullptr tells it whether an address was given.
    TSmtpAddress address = Address ? *Address : TSmtpAddress{};
    // The caller checks the chosen name and creates the group.
    return ShowGroupSelectDialog(*db, QApplication::activeWindow(), QStringLiteral("Choose Group"), Question, Group,
                                 Address != nullptr, address, false, false, false);
  });
}
