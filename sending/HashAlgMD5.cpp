#include "sending/HashAlgMD5.h"

#include <QCryptographicHash>

THashAlgMD5::THashAlgMD5(QObject* Owner)
    : THashAlg(Owner), fHash(std::make_unique<QCryptographicHash>(QCryptographicHash::Md5)) {
  SetAlgorithm("MD5", 128, 512);
}

THashAlgMD5::~THashAlgMD5() = default;

void THashAlgMD5::Initialize() { fHash->reset(); }

void THashAlgMD5::UpdateWithBuffer(const void* Buffer, qint64 Count) {
  if (Count > 0) fHash->addData(QByteArrayView(static_cast<const char*>(Buffer), Count));
}

void THashAlgMD5::Finalize(THashValue& Value) {
  Value.SetValueAsBinary(fHash->result());
  fHash->reset();
}
