#pragma once

#include <array>
#include <cstdint>

#include "tableengine/sql/LORNEXBaseDataSet.h"

// A dataset over exactly one record that already lies in memory: a record
// buffer of a cursor, with an optional buffer of its old values. Values go
// straight into the bound record: no edit copy, no validation.
class TLORNEXRecordDataSet : public TLORNEXBaseDataSet {
public:
  explicit TLORNEXRecordDataSet(TComponent* owner = nullptr) : TLORNEXBaseDataSet(owner) {}
  ~TLORNEXRecordDataSet() override;

  bool UseTableDescriptors = false;  // fields through the table's descriptors, not the cursor's copies

  // Binds the record the dataset shows (not owned).
  void SetBuffers(std::int32_t recordNumber, std::uint8_t* oldBuffer, std::uint8_t* currentBuffer);
  virtual void ClearFieldDefs();

  int RecordCount() override { return 1; }
  int RecNo() override { return fRecordNumber; }
  bool GetActiveRecordBuffer(std::uint8_t*& buffer) override;
  bool GetFieldData(const TField* field, std::uint8_t* buffer) override;
  // Only while editing, inserting or in key entry; any other state raises
  // "Table is not in edit or insert mode".
  void SetFieldData(TField* field, const std::uint8_t* buffer) override;
  void SetStateFieldValue(TDataSetState state, TField* field, const QVariant& value) override;
  // Its number is among those of the cursor's active index.
  bool IsIndexField(const TField* field) const;

protected:
  std::uint8_t* AllocRecordBuffer() override { return fCurrent; }
  void FreeRecordBuffer(std::uint8_t*&) override {}
  TGetResult GetRecord(std::uint8_t* buffer, TGetMode mode, bool doCheck) override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalInitFieldDefs() override;
  bool IsCursorOpen() const override { return Cursor() != nullptr; }
  void InternalHandleException() override {}
  // A binding shows the one record again.
  void InternalRefresh() override { fPosition = 1; }

private:
  int fPosition = 0;  // 0 before the record, 1 on it, 2 after it
  std::array<std::uint16_t, 128> fKeyFieldNumbers{};
  int fKeyFieldCount = 0;
  std::int32_t fRecordNumber = 0;
  std::uint8_t* fCurrent = nullptr;
  std::uint8_t* fOld = nullptr;
};
