// The bridges between the storage core's hooks and the engine component's
// events: raw arguments become the events' Qt values and the answers go
// back in the core's form.

#include <QDateTime>
#include <cstring>

#include "foundation/DateRoutines.h"
#include "tableengine/cursor/CursorTypes.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/FieldValues.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXParams.h"
#include "tableengine/sql/LORNEXRecord.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/ValueConversions.h"

namespace {

constexpr std::size_t kResultBufferSize = 513;  // 512 characters and the terminator

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The largest value size of an engine type.
int MaxValueSize(std::uint8_t type) {
  switch (type) {
    case dtString: case dtBlob: case dtBytes: case dtVarBytes: return 513;
    case dtDate: case dtInteger: case dtTime: return 4;
    case dtBoolean: case dtSmallInt: case dtWord: return 2;
    case dtFloat: case dtTimestamp: case dtLargeInt: return 8;
    case dtBCD: return kBcdSize;
    default: return 0;
  }
}

// The zero-ended UTF-8 bytes of a text, at most 512 of them (never a split character).
TByteBuffer TextBytes(const QString& text) {
  QByteArray bytes = text.toUtf8();
  if (bytes.size() > 512) {
    int end = 512;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    bytes.truncate(end);
  }
  TByteBuffer result(bytes.begin(), bytes.end());
  result.push_back(0);
  return result;
}

// The parameters of a custom-function call, one a descriptor, with their values.
void FillParams(const TCustomFunctionCall& call, TLORNEXParams& params) {
  const auto* descriptors = static_cast<const std::uint8_t*>(call.Descriptors);
  for (int i = 0; i < call.ParamCount && descriptors && call.RecordBuffer; ++i) {
    TFieldDescriptor d;
    d.LoadFrom(descriptors + static_cast<std::size_t>(i) * TFieldDescriptor::kSize);
    const TFieldType type = FieldTypeOfEngineType(d.DataType(), d.SubType());
    const std::uint8_t* slot = call.RecordBuffer + d.Offset();
    QVariant value;
    if (slot[0] != 0) {
      const std::uint8_t* bytes = slot + 1;
      if (d.DataType() == dtBlob) {
        // A memo argument is the address of its zero-ended text.
        const auto address = static_cast<std::uintptr_t>(ReadUInt64LE(bytes));
        value = address ? QString::fromUtf8(reinterpret_cast<const char*>(address)) : QString();
      } else if (d.DataType() == dtString) {
        const std::size_t size = d.Length();
        const void* end = std::memchr(bytes, 0, size);
        const std::size_t length = end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - bytes) : size;
        value = QString::fromUtf8(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
      } else {
        value = EngineValueToVariant(type, d.Length(), bytes);
      }
    }
    params.Add(Q(d.Name()), type, value);
  }
}

// The engine value of a handler's result for the declared type, or none.
std::optional<TByteBuffer> ResultValue(const QVariant& result, int resultType) {
  if (!result.isValid() || result.isNull()) return std::nullopt;
  const auto target = static_cast<std::uint8_t>(resultType);
  if (target == dtBlob) {
    if (result.typeId() != QMetaType::QString) return std::nullopt;
    return TextBytes(result.toString());
  }
  std::uint8_t buffer[kResultBufferSize] = {};
  std::uint8_t sourceType = 0;
  int sourceSize = 0;
  switch (result.typeId()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
      sourceType = dtSmallInt;
      sourceSize = 2;
      WriteUInt16LE(buffer, static_cast<std::uint16_t>(static_cast<std::int16_t>(result.toInt())));
      break;
    case QMetaType::Int:
      sourceType = dtInteger;
      sourceSize = 4;
      WriteUInt32LE(buffer, static_cast<std::uint32_t>(result.toInt()));
      break;
    case QMetaType::Float: case QMetaType::Double:
      sourceType = dtFloat;
      sourceSize = 8;
      WriteDoubleLE(buffer, result.toDouble());
      break;
    case QMetaType::QDateTime: case QMetaType::QDate: case QMetaType::QTime: {
      TDateTime value = 0;
      if (result.typeId() == QMetaType::QDateTime) value = QDateTimeToDateTime(result.toDateTime());
      if (result.typeId() == QMetaType::QDate) value = EncodeDateTime(result.toDate());
      if (result.typeId() == QMetaType::QTime) value = result.toTime().msecsSinceStartOfDay() / 86400000.0;
      sourceType = dtTimestamp;
      sourceSize = 8;
      WriteDoubleLE(buffer, DateTimeToTimestamp(value));
      break;
    }
    case QMetaType::Bool:
      sourceType = dtBoolean;
      sourceSize = 2;
      WriteUInt16LE(buffer, result.toBool() ? 1 : 0);
      break;
    case QMetaType::QString: {
      const TByteBuffer text = TextBytes(result.toString());
      std::memcpy(buffer, text.data(), text.size());
      sourceType = dtString;
      sourceSize = static_cast<int>(text.size());
      break;
    }
    default: return std::nullopt;
  }
  const int targetSize = MaxValueSize(target);
  if (targetSize == 0) return std::nullopt;
  if (!ConvertFieldValue(sourceType, sourceSize, 0, target, targetSize, target == dtBCD ? 4 : 0, buffer))
    return std::nullopt;
  std::size_t length = static_cast<std::size_t>(targetSize);
  if (target == dtString) {
    const void* end = std::memchr(buffer, 0, kResultBufferSize);
    length = end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - buffer) + 1 : kResultBufferSize;
  }
  return TByteBuffer(buffer, buffer + length);
}

}  // namespace

// ---- the nine assignable hooks ----

void TLORNEXEngine::SetOnCryptoInit(TCryptoInitEvent handler) {
  fOnCryptoInit = std::move(handler);
  if (!fOnCryptoInit) {
    fCore->OnCryptoInit = nullptr;
    return;
  }
  fCore->OnCryptoInit = [this](const std::uint8_t* key, std::size_t length, TCryptoContext& context) {
    fOnCryptoInit(this, key, static_cast<int>(length), context);
  };
}

void TLORNEXEngine::SetOnEncryptBlock(TEncryptBlockEvent handler) {
  fOnEncryptBlock = std::move(handler);
  if (!fOnEncryptBlock) {
    fCore->OnEncryptBlock = nullptr;
    return;
  }
  fCore->OnEncryptBlock = [this](void* data, std::uint8_t* block) { fOnEncryptBlock(this, data, block); };
}

void TLORNEXEngine::SetOnDecryptBlock(TDecryptBlockEvent handler) {
  fOnDecryptBlock = std::move(handler);
  if (!fOnDecryptBlock) {
    fCore->OnDecryptBlock = nullptr;
    return;
  }
  fCore->OnDecryptBlock = [this](void* data, std::uint8_t* block) { fOnDecryptBlock(this, data, block); };
}

void TLORNEXEngine::SetOnCryptoReset(TCryptoResetEvent handler) {
  fOnCryptoReset = std::move(handler);
  if (!fOnCryptoReset) {
    fCore->OnCryptoReset = nullptr;
    return;
  }
  fCore->OnCryptoReset = [this](void* data) { fOnCryptoReset(this, data); };
}

void TLORNEXEngine::SetOnCompress(TCompressEvent handler) {
  fOnCompress = std::move(handler);
  if (!fOnCompress) {
    fCore->OnCompress = nullptr;
    return;
  }
  fCore->OnCompress = [this](const std::uint8_t* input, std::size_t length, std::uint8_t level) {
    QByteArray out;
    fOnCompress(this, input, static_cast<int>(length), level, out);
    return TByteBuffer(out.begin(), out.end());
  };
}

void TLORNEXEngine::SetOnDecompress(TDecompressEvent handler) {
  fOnDecompress = std::move(handler);
  if (!fOnDecompress) {
    fCore->OnDecompress = nullptr;
    return;
  }
  fCore->OnDecompress = [this](const std::uint8_t* input, std::size_t length) {
    QByteArray out;
    fOnDecompress(this, input, static_cast<int>(length), out);
    return TByteBuffer(out.begin(), out.end());
  };
}

void TLORNEXEngine::SetOnTextIndexFilter(TTextIndexFilterEvent handler) {
  fOnTextIndexFilter = std::move(handler);
  if (!fOnTextIndexFilter) {
    fCore->OnTextIndexFilter = nullptr;
    return;
  }
  fCore->OnTextIndexFilter = [this](const std::string& table, const std::string& field, std::string& text) {
    QString value = Q(text);
    fOnTextIndexFilter(this, Q(table), Q(field), value);
    text = value.toStdString();
  };
}

void TLORNEXEngine::SetOnTextIndexTokenFilter(TTextIndexTokenFilterEvent handler) {
  fOnTextIndexTokenFilter = std::move(handler);
  if (!fOnTextIndexTokenFilter) {
    fCore->OnTextIndexTokenFilter = nullptr;
    return;
  }
  fCore->OnTextIndexTokenFilter = [this](const std::string& table, const std::string& field,
                                         const std::string& token, bool& include) {
    fOnTextIndexTokenFilter(this, Q(table), Q(field), Q(token), include);
  };
}

void TLORNEXEngine::SetOnCustomFunction(TCustomFunctionEvent handler) {
  fOnCustomFunction = std::move(handler);
  if (!fOnCustomFunction) {
    fCore->OnCustomFunction = nullptr;
    return;
  }
  fCore->OnCustomFunction = [this](const TCustomFunctionCall& call, std::optional<TByteBuffer>& result) {
    TLORNEXParams params;
    FillParams(call, params);
    QVariant value;
    fOnCustomFunction(this, Q(call.Name), params, value);
    result = ResultValue(value, call.ResultType);
  };
}

// ---- triggers and error events ----

void TLORNEXEngine::InstallFixedBridges() {
  UpdateTriggerHook();
  fCore->ErrorEventHook = [this](int kind, TDataSession* session, int& action, const std::exception& error,
                                 std::uint8_t* record, std::int32_t number, TDataCursor* cursor,
                                 TDataDirectory* directory) {
    DoError(kind, session, action, error, record, number, cursor, directory);
  };
}

void TLORNEXEngine::AttachSessionComponent(TDataSession* session, TLORNEXSession* component) {
  if (session) fSessionComponents[session] = component;
}

void TLORNEXEngine::DetachSessionComponent(TDataSession* session, TLORNEXSession* component) {
  auto it = fSessionComponents.find(session);
  if (it != fSessionComponents.end() && it->second == component) fSessionComponents.erase(it);
}

void TLORNEXEngine::AttachDatabaseComponent(TDataDirectory* directory, TLORNEXDatabase* component) {
  if (directory) fDatabaseComponents[directory] = component;
}

void TLORNEXEngine::DetachDatabaseComponent(TDataDirectory* directory, TLORNEXDatabase* component) {
  auto it = fDatabaseComponents.find(directory);
  if (it != fDatabaseComponents.end() && it->second == component) fDatabaseComponents.erase(it);
}

void TLORNEXEngine::ForgetSessionComponent(TLORNEXSession* session) {
  std::erase_if(fSessionComponents, [&](const auto& entry) { return entry.second == session; });
}

void TLORNEXEngine::ForgetDatabaseComponent(TLORNEXDatabase* database) {
  std::erase_if(fDatabaseComponents, [&](const auto& entry) { return entry.second == database; });
}

TLORNEXSession* TLORNEXEngine::SessionComponentOf(TDataSession* session) {
  auto it = fSessionComponents.find(session);
  if (it != fSessionComponents.end()) return it->second;
  auto* component = new TLORNEXSession(nullptr);
  component->AttachSession(session);
  fSessionComponents[session] = component;
  return component;
}

TLORNEXDatabase* TLORNEXEngine::DatabaseComponentOf(TDataDirectory* directory) {
  auto it = fDatabaseComponents.find(directory);
  if (it != fDatabaseComponents.end()) return it->second;
  TLORNEXSession* session = SessionComponentOf(directory->Session());
  auto* component = new TLORNEXDatabase(session);
  component->AttachDirectory(directory);
  fDatabaseComponents[directory] = component;
  return component;
}

TLORNEXRecord* TLORNEXEngine::FindRecordObject(TDataCursor* cursor) const {
  auto it = fRecords.find(cursor);
  return it == fRecords.end() ? nullptr : it->second.get();
}

TLORNEXRecord* TLORNEXEngine::RecordObject(TDataCursor* cursor) {
  std::unique_ptr<TLORNEXRecord>& record = fRecords[cursor];
  if (!record) record = std::make_unique<TLORNEXRecord>();
  return record.get();
}

void TLORNEXEngine::FreeRecordObject(TDataCursor* cursor) {
  fRecords.erase(cursor);
  fRetries.erase(cursor);
}

void TLORNEXEngine::ResetRetries(TDataCursor* cursor) { fRetries.erase(cursor); }

void TLORNEXEngine::SetTrigger(int kind, TTriggerEvent handler) {
  fTriggers[kind] = std::move(handler);
  UpdateTriggerHook();
}

void TLORNEXEngine::UpdateTriggerHook() {
  bool wanted = !fRetries.empty();
  for (const TTriggerEvent& trigger : fTriggers) wanted = wanted || static_cast<bool>(trigger);
  // Never replaced while installed, nor removed while it runs: the hook may
  // be the caller.
  if (!wanted) {
    if (fTriggerDepth == 0) fCore->TriggerHook = nullptr;
    return;
  }
  if (fCore->TriggerHook) return;
  fCore->TriggerHook = [this](int kind, TDataSession* session, std::uint8_t* image, std::uint8_t* record,
                              std::int32_t number, TDataCursor* cursor, TDataDirectory* directory) {
    struct TDepth {
      int& Depth;
      ~TDepth() { --Depth; }
    } depth{++fTriggerDepth};
    DoTrigger(kind, session, image, record, number, cursor, directory);
  };
}

void TLORNEXEngine::DoTrigger(int kind, TDataSession* session, std::uint8_t* recordImage, std::uint8_t* recordBuffer,
                              std::int32_t recordNumber, TDataCursor* cursor, TDataDirectory* directory) {
  const bool after = kind == 1 || kind == 3 || kind == 5;
  // A change that came through ends the retries of its error events.
  if (after && !fRetries.empty()) ResetRetries(cursor);
  bool any = false;
  for (const TTriggerEvent& trigger : fTriggers) any = any || static_cast<bool>(trigger);
  if (!any || kind < 0 || kind > 5 || !cursor) return;
  const TTriggerEvent* events = fTriggers;
  TLORNEXSession* sessionComponent = SessionComponentOf(session);
  TLORNEXDatabase* databaseComponent = DatabaseComponentOf(directory);
  TLORNEXRecord* record = RecordObject(cursor);
  const QString tableName = Q(cursor->GetTableName());
  const TTriggerEvent& handler = events[kind];
  try {
    if (!after) {
      if (!handler) return;
      if (!record->IsEditing()) record->Bind(cursor, recordNumber, true, recordImage, recordBuffer);
      record->BeginEdit();
      try {
        handler(this, sessionComponent, databaseComponent, tableName, record);
      } catch (...) {
        record->EndEdit();
        throw;
      }
      return;
    }
    if (record->IsEditing()) record->EndEdit();
    if (!handler) return;
    record->Bind(cursor, recordNumber, true, recordImage, recordBuffer);
    handler(this, sessionComponent, databaseComponent, tableName, record);
  } catch (const ELORNEXEngineError&) {
    throw;
  } catch (const EAbortOperation&) {
    throw;
  } catch (const std::exception& e) {
    TEngineErrorDetails details;
    details.TableName = cursor->GetTableName();
    details.MessageText = e.what();
    fCore->RaiseError(11314, details);
  }
}

void TLORNEXEngine::DoError(int kind, TDataSession* session, int& action, const std::exception& error,
                            std::uint8_t* recordBuffer, std::int32_t recordNumber, TDataCursor* cursor,
                            TDataDirectory* directory) {
  action = daFail;
  if ((!OnInsertError && !OnUpdateError && !OnDeleteError) || !cursor) return;
  const TErrorEvent* handler = kind == 0 ? &OnInsertError : kind == 1 ? &OnUpdateError : kind == 3 ? &OnDeleteError : nullptr;
  if (!handler || !*handler) return;
  TLORNEXSession* sessionComponent = SessionComponentOf(session);
  TLORNEXDatabase* databaseComponent = DatabaseComponentOf(directory);
  TLORNEXRecord* record = RecordObject(cursor);
  // A delete hands no buffer of its own: the record is the cursor's current one.
  std::uint8_t* buffer = recordBuffer ? recordBuffer : const_cast<std::uint8_t*>(cursor->GetCurrentRecordData());
  if (!record->IsEditing()) record->Bind(cursor, recordNumber, true, buffer, buffer);
  record->BeginEdit();
  TDataAction answer = daFail;
  try {
    (*handler)(this, sessionComponent, databaseComponent, Q(cursor->GetTableName()), record, error, answer);
  } catch (...) {
    record->EndEdit();
    throw;
  }
  TRetryState& state = fRetries[cursor];
  if (answer == daRetry) {
    if (state.Kind != kind || state.Record != recordNumber) state = TRetryState{kind, recordNumber, 0};
    if (++state.Count > kMaxErrorRetries) answer = daFail;
  }
  // The retry's success, seen by the after trigger, ends the count.
  if (answer == daRetry) UpdateTriggerHook();
  if (answer != daRetry) {
    fRetries.erase(cursor);
    record->EndEdit();
  }
  action = answer;
}
