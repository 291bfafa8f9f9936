// The engine's copy operations: whole engine files into a copy file of their
// own or into a stream of entries, optionally compressed chunk by chunk.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/MD5Routines.h"

namespace {

constexpr std::int32_t kChunkSize = 65536;            // file bytes per chunk
constexpr std::int32_t kPackedRoom = 2 * kChunkSize;  // a packed chunk never needs more
constexpr std::int32_t kReadError = -9217;            // LORNEX_READERR
constexpr std::int32_t kWriteError = -9218;           // LORNEX_WRITEERR
constexpr std::uint16_t kUncompressError = 15002;     // LORNEX_UNCOMPRESS

const TMD5Digest& CompressionMagic() {
  static const TMD5Digest magic = [] {
    TMD5Digest d;
    CalcMD5DigestOfString("LORNEX_COMP", d);
    return d;
  }();
  return magic;
}

// Reports progress as whole percentages, at least `step` apart.
class TProgressReporter {
public:
  TProgressReporter(const TCopyProgress& callback, std::uint16_t step, std::string fileName)
      : fCallback(callback), fStep(step), fFileName(std::move(fileName)) {}

  void Report(std::uint16_t percent) {
    if (fCallback) fCallback(fFileName, percent);
    fLast = percent;
  }
  // Reports done out of total when the percentage rose by the step.
  void Advance(std::int64_t done, std::int64_t total) {
    if (!fCallback || total <= 0) return;
    auto percent = std::uint16_t(std::min<long long>(100, std::llround(double(done) / double(total) * 100.0)));
    if (percent >= fLast + fStep) Report(percent);
  }

private:
  const TCopyProgress& fCallback;
  std::uint16_t fStep;
  std::string fFileName;
  int fLast = 0;
};

// Closes a handle on the copy file itself when a copy ends, however it ends;
// the copy's object stays registered without handles.
struct THandleCloser {
  TBaseFile* file;
  std::int32_t handle;
  ~THandleCloser() {
    if (file) file->CloseHandle(handle);
  }
  // Closes now: false when the system file did not close cleanly.
  bool Close() {
    TBaseFile* closing = file;
    file = nullptr;
    return closing->CloseHandle(handle);
  }
};

bool WriteAll(TBaseFile* file, std::int32_t handle, const void* data, std::int32_t count) {
  return count == 0 || file->Write(handle, data, count) == count;
}

// Writes the source as one entry at the target's position.
std::int32_t WriteEntry(TDataEngine& engine, TBaseFile* source, std::int32_t sourceHandle, std::uint16_t progressStep,
                        const TCopyProgress& progress, std::uint8_t level, TBaseFile* target,
                        std::int32_t targetHandle) {
  std::scoped_lock locks(source->HandleLock(), target->HandleLock());
  TProgressReporter reporter(progress, progressStep, source->FileName);
  reporter.Report(0);
  if (level > 0) {
    if (!WriteAll(target, targetHandle, CompressionMagic().data(), 16) || !WriteAll(target, targetHandle, &level, 1))
      return kWriteError;
  }
  const std::int64_t total = source->Seek(sourceHandle, 2, 0);
  source->Seek(sourceHandle, 0, 0);
  std::vector<std::uint8_t> buffer(kChunkSize);
  std::int64_t done = 0;
  std::int32_t count;
  do {
    count = source->Read(sourceHandle, buffer.data(), kChunkSize);
    if (count < 0) return kReadError;
    if (count == 0) break;
    if (level > 0) {
      TByteBuffer packed = engine.CompressBuffer(buffer.data(), std::size_t(count), level);
      std::uint8_t length[4];
      WriteUInt32LE(length, std::uint32_t(packed.size()));
      if (!WriteAll(target, targetHandle, length, 4) ||
          !WriteAll(target, targetHandle, packed.data(), std::int32_t(packed.size())))
        return kWriteError;
    } else if (!WriteAll(target, targetHandle, buffer.data(), count)) {
      return kWriteError;
    }
    done += count;
    reporter.Advance(done, total);
  } while (count == kChunkSize);
  reporter.Report(100);
  return 0;
}

// Reads one entry from the stream's position into the target (none: only
// skips it). With sizeKnown the entry holds size file bytes; otherwise it
// runs to the end of the stream, which is size bytes long.
std::int32_t ReadEntry(TDataEngine& engine, TBaseFile* stream, std::int32_t streamHandle, std::int64_t size,
                       bool sizeKnown, TBaseFile* target, std::int32_t targetHandle, TProgressReporter* reporter) {
  // Compressed entries begin with the magic and the level; anything else is plain.
  const std::int64_t start = stream->Seek(streamHandle, 1, 0);
  std::uint8_t head[17];
  bool compressed = stream->Read(streamHandle, head, 16) == 16 &&
                    std::equal(head, head + 16, CompressionMagic().begin()) && stream->Read(streamHandle, head + 16, 1) == 1;
  if (!compressed) stream->Seek(streamHandle, 0, start);
  if (!sizeKnown && compressed) size -= 17;
  if (target) target->Seek(targetHandle, 0, 0);

  std::vector<std::uint8_t> buffer(std::size_t(compressed ? kPackedRoom : kChunkSize));
  std::int64_t done = 0, progressDone = 0;
  while (!sizeKnown || done < size) {
    std::int32_t count;
    if (compressed) {
      std::uint8_t length[4];
      std::int32_t got = stream->Read(streamHandle, length, 4);
      if (got < 0) return kReadError;
      if (got == 0 && !sizeKnown) break;  // a copy file ends with its last chunk
      if (got < 4) return kReadError;
      const std::uint32_t n = ReadUInt32LE(length);
      if (n == 0) {
        if (!sizeKnown) break;
        return kReadError;  // the entry ended before its size was reached
      }
      if (n > std::uint32_t(kPackedRoom)) engine.RaiseError(kUncompressError);  // a damaged length
      if (stream->Read(streamHandle, buffer.data(), std::int32_t(n)) != std::int32_t(n)) return kReadError;
      // No writer's chunk holds more than kChunkSize file bytes.
      TByteBuffer data = engine.DecompressBuffer(buffer.data(), n, kChunkSize);
      count = std::int32_t(data.size());
      if (target && !WriteAll(target, targetHandle, data.data(), count)) return kWriteError;
      progressDone += sizeKnown ? count : std::int64_t(n) + 4;
    } else {
      const std::int32_t want = sizeKnown ? std::int32_t(std::min<std::int64_t>(size - done, kChunkSize)) : kChunkSize;
      count = stream->Read(streamHandle, buffer.data(), want);
      if (count < 0) return kReadError;
      if (count == 0) {
        if (!sizeKnown) break;
        return kReadError;  // the stream ended before the entry did
      }
      if (target && !WriteAll(target, targetHandle, buffer.data(), count)) return kWriteError;
      progressDone += count;
      if (!sizeKnown && count < want) {
        done += count;
        if (reporter) reporter->Advance(progressDone, size);
        break;
      }
    }
    done += count;
    if (reporter) reporter->Advance(progressDone, size);
  }
  // The destination holds exactly the entry: a longer old file keeps no stale tail.
  if (target && target->Write(targetHandle, nullptr, 0) != 0) return kWriteError;
  return 0;
}

}  // namespace

std::int32_t TDataEngine::CopyToFile(TBaseFile* source, std::int32_t sourceHandle, std::uint16_t progressStep,
                                     const TCopyProgress& progress, std::uint8_t level, const std::string& copyName,
                                     bool inMemory) {
  TBaseFile* copy = nullptr;
  const std::int32_t copyHandle = CreateFile(copyName, inMemory, false, false, copy);
  if (copyHandle < 0) return copyHandle;
  THandleCloser closer{copy, copyHandle};
  std::int32_t result = WriteEntry(*this, source, sourceHandle, progressStep, progress, level, copy, copyHandle);
  // A copy is there to be relied on: it is on the disk or the copy failed.
  if (result == 0 && !copy->Flush(copyHandle)) result = kWriteError;
  if (!closer.Close() && result == 0) result = kWriteError;
  return result;
}

std::int32_t TDataEngine::CopyToStream(TBaseFile* source, std::int32_t sourceHandle, std::uint16_t progressStep,
                                       const TCopyProgress& progress, std::uint8_t level, TBaseFile* stream,
                                       std::int32_t streamHandle) {
  return WriteEntry(*this, source, sourceHandle, progressStep, progress, level, stream, streamHandle);
}

std::int32_t TDataEngine::CopyFromFile(TBaseFile* destination, std::int32_t destinationHandle,
                                       std::uint16_t progressStep, const TCopyProgress& progress,
                                       const std::string& copyName, bool inMemory) {
  TBaseFile* copy = nullptr;
  bool readOnly = false, readOnlyAttribute = false;
  const std::int32_t copyHandle = OpenFile(copyName, inMemory, true, false, false, readOnly, readOnlyAttribute, copy);
  if (copyHandle < 0) return copyHandle;
  THandleCloser closer{copy, copyHandle};
  std::scoped_lock locks(copy->HandleLock(), destination->HandleLock());
  TProgressReporter reporter(progress, progressStep, destination->FileName);
  reporter.Report(0);
  const std::int64_t size = copy->Seek(copyHandle, 2, 0);
  copy->Seek(copyHandle, 0, 0);
  std::int32_t result = ReadEntry(*this, copy, copyHandle, size, false, destination, destinationHandle, &reporter);
  if (result == 0) reporter.Report(100);
  return result;
}

std::int32_t TDataEngine::CopyFromStream(TBaseFile* destination, std::int32_t destinationHandle,
                                         std::uint16_t progressStep, const TCopyProgress& progress,
                                         std::int64_t size, TBaseFile* stream, std::int32_t streamHandle) {
  std::scoped_lock locks(stream->HandleLock(), destination->HandleLock());
  TProgressReporter reporter(progress, progressStep, destination->FileName);
  reporter.Report(0);
  std::int32_t result = ReadEntry(*this, stream, streamHandle, size, true, destination, destinationHandle, &reporter);
  if (result == 0) reporter.Report(100);
  return result;
}

std::int32_t TDataEngine::SkipStream(TBaseFile* stream, std::int32_t streamHandle, std::int64_t size) {
  std::lock_guard lock(stream->HandleLock());
  return ReadEntry(*this, stream, streamHandle, size, true, nullptr, 0, nullptr);
}
