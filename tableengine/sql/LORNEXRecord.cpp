#include "tableengine/sql/LORNEXRecord.h"

#include "tableengine/sql/LORNEXRecordDataSet.h"

TLORNEXRecord::TLORNEXRecord() : fDataSet(std::make_unique<TLORNEXRecordDataSet>(nullptr)) {}

TLORNEXRecord::~TLORNEXRecord() = default;

void TLORNEXRecord::Bind(TDataCursor* cursor, std::int32_t recordNumber, bool useTableDescriptors,
                         std::uint8_t* oldBuffer, std::uint8_t* currentBuffer) {
  // Another cursor or numbering has other fields: the dataset opens anew.
  if (fDataSet->Active() && (fDataSet->Cursor() != cursor || fDataSet->UseTableDescriptors != useTableDescriptors))
    fDataSet->Close();
  fDataSet->SetCursor(cursor);
  fDataSet->UseTableDescriptors = useTableDescriptors;
  fDataSet->SetBuffers(recordNumber, oldBuffer, currentBuffer);
  if (fDataSet->Active())
    fDataSet->Refresh();
  else
    fDataSet->Open();
}

void TLORNEXRecord::BeginEdit() { fDataSet->Edit(); }

void TLORNEXRecord::EndEdit() {
  if (fDataSet->State() != dsEdit) return;
  if (fDataSet->Modified())
    fDataSet->Post();
  else
    fDataSet->Cancel();
}

bool TLORNEXRecord::IsEditing() const { return fDataSet->State() == dsEdit; }
