#include "memberdb/ProcessingErrorsTable.h"

#include <QVariant>

#include "memberdb/HistoryFieldValues.h"
#include "tableengine/sql/LORNEXTable.h"

bool TProcessingErrorsDataTable::LocateEntry(int Action, const QString& Email, const QString& Group) {
  fTable.SetFiltered(false);
  return fTable.Locate("Action;Email;Group", QVariantList{Action, Email, Group}, loCaseInsensitive);
}

void TProcessingErrorsDataTable::AppendEntry(const TProcessingError& Entry) {
  AppendAndPost(fTable, [&] {
    SetDateTimeField(fTable, "Date", Entry.Date);
    fTable.FieldByName("Action")->SetAsInteger(Entry.Action);
    SetTextField(fTable, "Email", Entry.Email);
    SetTextField(fTable, "FullName", Entry.FullName);
    SetTextField(fTable, "Group", Entry.Group);
    SetTextField(fTable, "AddressFields", Entry.AddressFields);
    SetTextField(fTable, "CustomFields", Entry.CustomFields);
    SetTextField(fTable, "Details", Entry.Details);
    fTable.FieldByName("FailureCode")->SetAsInteger(Entry.FailureCode);
    SetTextField(fTable, "SubscribeMessageExt", QString());
    if (Entry.HasSubscribeMessage) {
      SetBlobField(fTable, "SubscribeMessage", Entry.SubscribeMessage);
      SetTextField(fTable, "SubscribeMessageExt", Entry.SubscribeMessageExt);
    }
    SetTextField(fTable, "Language", Entry.Language);
  });
}
