/*
 * Keeps a process-wide set of the addresses of live handle objects, guarded by one mutex, which
 * constructors and destructors update and IsValid consults.
 */
#include "tableengine/storage/SafeObject.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

const char* const kHandleSignature = "QVT-ENGINE";

namespace {

std::mutex& LiveMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_set<const TSafeObject*>& LiveObjects() {
  static std::unordered_set<const TSafeObject*> objects;
  return objects;
}

}  // namespace

TSafeObject::TSafeObject() : fSignature(kHandleSignature) {
  std::lock_guard<std::mutex> lock(LiveMutex());
  LiveObjects().insert(this);
}

TSafeObject::~TSafeObject() {
  fSignature.clear();
  std::lock_guard<std::mutex> lock(LiveMutex());
  LiveObjects().erase(this);
}

bool TSafeObject::IsValid(const TSafeObject* object) {
  if (!object) return false;
  std::lock_guard<std::mutex> lock(LiveMutex());
  // The address is looked up first, so the signature is read only from an object found in the set.
  return LiveObjects().count(object) > 0 && object->fSignature == kHandleSignature;
}

// The variable is emptied before the block is freed; null is accepted.
void FreeMemAndNil(void*& block) {
  void* held = block;
  block = nullptr;
  std::free(held);
}
