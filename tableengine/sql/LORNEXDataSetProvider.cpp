// The cursor-backed dataset's update object and the provider calls it answers.
#include <QStringList>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/LORNEXDataSet.h"
#include "tableengine/sql/LORNEXDataSetUpdateObject.h"
#include "tableengine/storage/LORNEXEngineError.h"

void TLORNEXDataSet::SetUpdateObject(TLORNEXDataSetUpdateObject* object) {
  if (object == fUpdateObject) return;
  if (fUpdateObject) {
    // Any link back to this dataset is cut first, so the old object does not go on naming a
    // dataset that has let go of it.
    RemoveFreeNotification(fUpdateObject);
    if (fUpdateObject->GetDataSet() == this) fUpdateObject->SetDataSet(nullptr);
  }
  fUpdateObject = object;
  if (!object) return;
  FreeNotification(object);
  TLORNEXDataSet* other = object->GetDataSet();
  // The other dataset clears the object's back link while letting go, so the link to this dataset
  // has to be set after this call.
  if (other && other != this) other->SetUpdateObject(nullptr);
  object->SetDataSet(this);
}

void TLORNEXDataSet::Notification(TComponent* component, bool inserted) {
  TLORNEXBaseDataSet::Notification(component, inserted);
  // Only the pointer is dropped; the departing object is not called.
  if (!inserted && component == fUpdateObject) fUpdateObject = nullptr;
}

EUpdateError TLORNEXDataSet::ProviderUpdateException(const std::exception_ptr& error, const EUpdateError* previous) {
  try {
    std::rethrow_exception(error);
  } catch (const ELORNEXEngineError& e) {
    return EUpdateError(QString::fromStdString(e.Message()), QString(), e.ErrorCode(),
                        previous ? previous->ErrorCode() : 0, error);
  } catch (...) {
    // Errors that are not engine errors, whatever their type, take the inherited conversion.
    return TProviderSupport::ProviderUpdateException(error, previous);
  }
}

void TLORNEXDataSet::ProviderReset() {
  TProviderSupport::ProviderReset();
  if (Cursor()) Cursor()->Refresh();
}

bool TLORNEXDataSet::ProviderUpdateRecord(TUpdateKind kind, TDataSet& delta) {
  if (!OnUpdateRecord) return false;
  // Starting from uaFail, a handler that leaves the action alone counts as not having applied the
  // update.
  TUpdateAction action = uaFail;
  OnUpdateRecord(&delta, kind, action);
  return action == uaApplied;
}
