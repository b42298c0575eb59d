#include "core/SampleDisposableClass.h"

#include <iostream>
#include <utility>

namespace client {

SampleDisposableClass::SampleDisposableClass(std::unique_ptr<std::iostream> stream)
    : _ManagedResource(std::move(stream)) {}

// Like a finaliser: the native block goes, the stream is the owner's to release through Dispose
// (here it still goes with the object, as every member does).
SampleDisposableClass::~SampleDisposableClass() { Close(); }

void SampleDisposableClass::Open() {
  if (_NativeResource == nullptr) {
    _NativeResource = std::make_unique<std::byte[]>(kNativeBlockSize);
  }
}

void SampleDisposableClass::Close() { _NativeResource.reset(); }

void SampleDisposableClass::Dispose() {
  _ManagedResource.reset();
  Close();
}

}  // namespace client
