/*
 * Keeps the declarations of custom SQL functions and converts them to and from the engine's
 * fixed-size block. Changes pass through setters that first check that the engine is inactive,
 * reaching it from parameter to function to collection. ToDescriptors writes the blocks and
 * DescribeFunctionEntry reads the types back, so both depend on the same offsets. Functions also
 * cache a reference to the first one of their name, which a rename has to drop through Update.
 */
#include "tableengine/sql/LORNEXFunctions.h"

#include <QByteArray>
#include <algorithm>

#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/storage/CustomFunction.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEngineLink.h"

namespace {

constexpr int kNameBytes = 128;
constexpr std::size_t kResultTypeAt = 129;
constexpr std::size_t kParamCountAt = 131;
// Parameter p takes the bytes 132 + 2p and 133 + 2p: the third one (p = 2) lies at 136 and 137,
// and the last of 64 ends at byte 259, the block's end.
constexpr std::size_t kParamTypesAt = 132;

// This test and the BLOB range below compare enumerators by value, so they depend on the order in
// which TFieldType declares them.
bool IsUnsupported(TFieldType type) { return type == ftCursor || (type >= ftADT && type != ftGuid); }

// The engine type and subtype a declared type travels as; type 0 when it has none.
TEngineTypeMapping DeclaredEngineType(TFieldType type) {
  if (type == ftUnknown || IsUnsupported(type)) return {0, 0, 0, false};
  TEngineTypeMapping mapping = EngineTypeOfFieldType(type);
  // The whole BLOB range travels as dtBlob; the subtype from the mapping is what still tells its
  // members apart.
  if (type >= ftBlob && type <= ftTypedBinary) mapping.Type = dtBlob;
  return mapping;
}

// At most the bytes of the name that fit, never a split character.
QByteArray NameBytes(const QString& name) {
  QByteArray bytes = name.toUtf8();
  if (bytes.size() > kNameBytes) {
    // Steps back while the first byte to be cut is a UTF-8 continuation byte. With 127 ASCII
    // letters and a two-byte character, byte 128 is a continuation, so the cut moves to 127 and
    // the character is dropped whole.
    int end = kNameBytes;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    bytes.truncate(end);
  }
  return bytes;
}

// Without a collection or an engine there is nothing to check, so free-standing declarations can
// be changed at any time.
void CheckEngineInactive(const TLORNEXFunctions* functions) {
  if (functions && functions->Engine()) functions->Engine()->CheckInactive();
}

}  // namespace

// ---- TLORNEXFunctionParam

void TLORNEXFunctionParam::SetDataType(TFieldType type) {
  // Setting the present type again is no change and passes even while the engine is active.
  if (type == fDataType) return;
  if (fFunction) fFunction->CheckInactive();
  fDataType = type;
}

void TLORNEXFunctionParam::Assign(const TLORNEXFunctionParam& source) {
  if (fFunction) fFunction->CheckInactive();
  fDataType = source.fDataType;
}

// ---- TLORNEXFunctionParams

TLORNEXFunctionParam& TLORNEXFunctionParams::Add(TFieldType type) {
  fItems.push_back(std::make_unique<TLORNEXFunctionParam>(fFunction));
  TLORNEXFunctionParam& param = *fItems.back();
  param.SetDataType(type);
  return param;
}

void TLORNEXFunctionParams::Assign(const TLORNEXFunctionParams& source) {
  // Clear would otherwise empty the source before it is copied.
  if (&source == this) return;
  // Checked before Clear, so that a refusal leaves the parameters as they were.
  if (fFunction) fFunction->CheckInactive();
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add().Assign(source[i]);
}

// ---- TLORNEXFunction

TLORNEXFunction::TLORNEXFunction(TLORNEXFunctions* collection) : fCollection(collection), fParams(this) {}

void TLORNEXFunction::CheckInactive() const { CheckEngineInactive(fCollection); }

void TLORNEXFunction::SetName(const QString& name) {
  if (name == fName) return;
  CheckInactive();
  fName = name;
  // References are cached by name, so after a rename every function of the collection has to look
  // its own up again.
  if (fCollection) fCollection->Update();
}

void TLORNEXFunction::SetResultType(TFieldType type) {
  if (type == fResultType) return;
  CheckInactive();
  fResultType = type;
}

void TLORNEXFunction::SetParams(const TLORNEXFunctionParams& params) {
  CheckInactive();
  fParams.Assign(params);
}

// Name and type are written directly after one check, and the cached references are dropped once,
// when the copy is complete.
void TLORNEXFunction::Assign(const TLORNEXFunction& source) {
  if (&source == this) return;
  CheckInactive();
  fResultType = source.fResultType;
  fName = source.fName;
  fParams.Assign(source.fParams);
  if (fCollection) fCollection->Update();
}

// Looked up on first use and kept until ForgetRef. With two functions named Total and TOTAL, both
// give the one added first.
TLORNEXFunction& TLORNEXFunction::FunctionRef() {
  if (fRef) return *fRef;
  if (!fCollection || fName.isEmpty()) return *this;
  fRef = &fCollection->FunctionByName(fName);
  return *fRef;
}

// ---- TLORNEXFunctions

TLORNEXFunction& TLORNEXFunctions::Add(const QString& name, TFieldType resultType) {
  fItems.push_back(std::make_unique<TLORNEXFunction>(this));
  TLORNEXFunction& function = *fItems.back();
  function.SetName(name);
  function.SetResultType(resultType);
  return function;
}

void TLORNEXFunctions::Clear() { fItems.clear(); }

TLORNEXFunction* TLORNEXFunctions::FindFunction(const QString& name) const {
  for (const auto& f : fItems)
    if (f->Name().compare(name, Qt::CaseInsensitive) == 0) return f.get();
  return nullptr;
}

TLORNEXFunction& TLORNEXFunctions::FunctionByName(const QString& name) const {
  TLORNEXFunction* found = FindFunction(name);
  if (!found) DatabaseErrorAgainst(fEngine, QStringLiteral("Function '%1' not found").arg(name));
  return *found;
}

void TLORNEXFunctions::Update() {
  for (auto& f : fItems) f->ForgetRef();
}

void TLORNEXFunctions::Assign(const TLORNEXFunctions& source) {
  if (&source == this) return;
  CheckEngineInactive(this);
  fItems.clear();
  for (int i = 0; i < source.Count(); ++i) Add().Assign(source.Item(i));
}

// Blocks are built in place and a refused declaration raises midway, so the vector is complete
// only after a normal return.
int TLORNEXFunctions::ToDescriptors(std::vector<TFunctionDescriptor>& blocks) const {
  blocks.clear();
  const int count = std::min(Count(), 0xFFFF);
  for (int i = 0; i < count; ++i) {
    const TLORNEXFunction& function = Item(i);
    TFunctionDescriptor& block = blocks.emplace_back();
    // Leaves zeros behind a short name and in the unused parameter pairs.
    block.fill(0);
    const QByteArray name = NameBytes(function.Name());
    // NameBytes gives at most 128 bytes, so the length fits its byte and the copy ends before the
    // result type.
    block[0] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), block.begin() + 1);
    const TEngineTypeMapping result = DeclaredEngineType(function.ResultType());
    if (result.Type == 0)
      DatabaseErrorAgainst(fEngine, QStringLiteral("No function result type for function '%1'").arg(function.Name()));
    block[kResultTypeAt] = result.Type;
    block[kResultTypeAt + 1] = result.SubType;
    const TLORNEXFunctionParams& params = function.Params();
    if (params.Count() > kMaxParams)
      DatabaseErrorAgainst(fEngine, QStringLiteral("Too many parameters for function '%1'").arg(function.Name()));
    block[kParamCountAt] = static_cast<std::uint8_t>(params.Count());
    for (int p = 0; p < params.Count(); ++p) {
      const TEngineTypeMapping type = DeclaredEngineType(params[p].DataType());
      if (type.Type == 0)
        DatabaseErrorAgainst(
            fEngine, QStringLiteral("Function parameter data type missing for function '%1'").arg(function.Name()));
      block[kParamTypesAt + 2 * static_cast<std::size_t>(p)] = type.Type;
      block[kParamTypesAt + 2 * static_cast<std::size_t>(p) + 1] = type.SubType;
    }
  }
  return count;
}

// A form that is too short is refused before info is touched.
bool DescribeFunctionEntry(const TCustomFunctionEntry& entry, TExpFunctionInfo& info) {
  const std::vector<std::uint8_t>& form = entry.Definition;
  if (form.size() < std::tuple_size_v<TFunctionDescriptor>) return false;
  info.DataType = form[kResultTypeAt];
  info.SubType = form[kResultTypeAt + 1];
  // The stored count is a byte and can say up to 255; the limit of 64 keeps the reads below within
  // the length checked above.
  const int count = std::min<int>(form[kParamCountAt], TLORNEXFunctions::kMaxParams);
  info.Arguments.clear();
  for (int p = 0; p < count; ++p) {
    const std::size_t at = kParamTypesAt + 2 * static_cast<std::size_t>(p);
    info.Arguments.emplace_back(form[at], form[at + 1]);
  }
  return true;
}
