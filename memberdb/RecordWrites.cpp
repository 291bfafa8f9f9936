#include "memberdb/RecordWrites.h"

#include "tableengine/sql/LORNEXTable.h"

namespace {

void FillAndPost(TLORNEXTable& Table, const std::function<void(TLORNEXTable&)>& Fill) {
  try {
    Fill(Table);
    Table.Post();
  } catch (...) {
    CancelQuietly(Table);
    throw;
  }
}

}  // namespace

void AppendRecord(TLORNEXTable& Table, const std::function<void(TLORNEXTable&)>& Fill) {
  Table.Append();
  FillAndPost(Table, Fill);
}

void EditRecord(TLORNEXTable& Table, const std::function<void(TLORNEXTable&)>& Fill) {
  Table.Edit();
  FillAndPost(Table, Fill);
}

void CancelQuietly(TLORNEXTable& Table) {
  try {
    Table.Cancel();
  } catch (...) {
  }
}
