// The release pattern the client's owners of native memory follow, kept as the worked example:
// a native block opened on demand and freed by Close, and an owned stream that only Dispose
// releases. Destruction without Dispose only closes, as a finaliser would.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>

namespace client {

class SampleDisposableClass {
 public:
  static constexpr std::size_t kNativeBlockSize = 100;

  SampleDisposableClass() = default;
  explicit SampleDisposableClass(std::unique_ptr<std::iostream> stream);
  ~SampleDisposableClass();
  SampleDisposableClass(const SampleDisposableClass&) = delete;
  SampleDisposableClass& operator=(const SampleDisposableClass&) = delete;

  // Allocates the native block when none is held.
  void Open();
  // Frees the native block when one is held.
  void Close();
  // Releases the stream, then closes.
  void Dispose();

  bool HoldsNativeBlock() const { return _NativeResource != nullptr; }
  bool HoldsStream() const { return _ManagedResource != nullptr; }

 private:
  std::unique_ptr<std::byte[]> _NativeResource;
  std::unique_ptr<std::iostream> _ManagedResource;
};

}  // namespace client
