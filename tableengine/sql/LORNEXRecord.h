#pragma once

#include <cstdint>
#include <memory>

class TDataCursor;
class TLORNEXRecordDataSet;

// The record that the engine's trigger and error events hand to handlers:
// one record buffer of a cursor seen through a record dataset, so that a
// handler reads and changes the record through ordinary dataset fields.
class TLORNEXRecord {
public:
  TLORNEXRecord();
  ~TLORNEXRecord();
  TLORNEXRecord(const TLORNEXRecord&) = delete;
  TLORNEXRecord& operator=(const TLORNEXRecord&) = delete;

  // Binds the dataset to the buffers, then refreshes it when open or opens it.
  void Bind(TDataCursor* cursor, std::int32_t recordNumber, bool useTableDescriptors, std::uint8_t* oldBuffer,
            std::uint8_t* currentBuffer);
  void BeginEdit();
  // Posts when modified, else cancels; nothing outside the edit state.
  void EndEdit();
  bool IsEditing() const;
  TLORNEXRecordDataSet& DataSet() const { return *fDataSet; }

private:
  std::unique_ptr<TLORNEXRecordDataSet> fDataSet;
};
