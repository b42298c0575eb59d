/*
 * Runs slow pack work on worker threads, with one result record and one worker for each kind of
 * job. A launcher resets its record to failure values, and LaunchJob raises the flag, queues the
 * work and returns the record at once. The caller waits for the flag to clear, calls the matching
 * completion method and then reads the record.
 */
#include <limits>

#include "update/FileOperate.h"
#include "update/PackFunc.h"
#include "update/Patcher.h"
#include "update/SevenZReader.h"

namespace client {
namespace {

// The pack layer counts bytes in 32 bits; a larger block is refused rather than cut.
bool FitsPackCount(std::int64_t size) { return size >= 0 && size <= std::numeric_limits<std::int32_t>::max(); }

}  // namespace

template <class Record, class Work>
const Record& Patcher::LaunchJob(Record& record, std::unique_ptr<SingleThreadWorker>& worker, Work work) {
  // The new work is dropped here, so a caller that did not wait would read the earlier job's
  // answer. CalcFileMd5 and CalcMemMd5 share one record and block each other this way.
  if (record.IsRunning()) return record;
  if (!worker) worker = std::make_unique<SingleThreadWorker>();
  // Raised before queueing, so the first poll cannot mistake a waiting job for a finished one.
  record.running_.store(true, std::memory_order_release);
  worker->StartTask([&record, work = std::move(work)]() mutable {
    try {
      work(record);
    } catch (...) {
      // The record keeps the failure values set before the work began; the flag must still clear.
    }
    // Stored with release after the work, so a thread that acquires the cleared flag also sees the
    // results.
    record.running_.store(false, std::memory_order_release);
  });
  return record;
}

void Patcher::CompleteJob(const JobRecord& record, std::unique_ptr<SingleThreadWorker>& worker) {
  // Stops the worker but leaves the record alone, so references returned by the launchers still
  // give the result afterwards.
  if (worker && !record.IsRunning()) {
    worker->Stop();
    worker.reset();
  }
}

const Patcher::ExtractPackThreadInfo& Patcher::ExtractFileFrom7zReader(SevenZReader* reader, std::int32_t iFile) {
  if (reader == nullptr) {
    if (!_ExtractPackThreadInfo.IsRunning()) {
      _ExtractPackThreadInfo.Pointer = nullptr;
      _ExtractPackThreadInfo.DataSize = 0;
    }
    return _ExtractPackThreadInfo;
  }
  if (_ExtractPackThreadInfo.IsRunning()) return _ExtractPackThreadInfo;
  // Reset while no job runs; if the extraction throws, the caller finds null and zero.
  _ExtractPackThreadInfo.Pointer = nullptr;
  _ExtractPackThreadInfo.DataSize = 0;
  // The record holds the reader's own pointer, not a copy, so the reader must stay alive while the
  // bytes are used.
  return LaunchJob(_ExtractPackThreadInfo, _ExtractThread, [reader, iFile](ExtractPackThreadInfo& r) {
    std::int64_t size = 0;
    const std::uint8_t* data = reader->ExtractFile(iFile, size);
    r.DataSize = data != nullptr ? size : 0;
    r.Pointer = data;
  });
}

const Patcher::CalcMd5ThreadInfo& Patcher::CalcFileMd5(const std::string& fileName) {
  // Cleared just when idle, since a running worker may be writing this string.
  if (!_CalcMd5ThreadInfo.IsRunning()) _CalcMd5ThreadInfo.Md5.clear();
  return LaunchJob(_CalcMd5ThreadInfo, _Md5Thread,
                   [fileName](CalcMd5ThreadInfo& r) { r.Md5 = FileOperate::CalcFileMd5(fileName); });
}

const Patcher::CalcMd5ThreadInfo& Patcher::CalcMemMd5(const void* pData, std::int64_t dataSize) {
  if (!_CalcMd5ThreadInfo.IsRunning()) _CalcMd5ThreadInfo.Md5.clear();
  return LaunchJob(_CalcMd5ThreadInfo, _Md5Thread, [pData, dataSize](CalcMd5ThreadInfo& r) {
    // A block beyond the 32-bit count leaves Md5 empty.
    if (FitsPackCount(dataSize)) r.Md5 = FileOperate::CalcMemMd5(pData, static_cast<std::int32_t>(dataSize));
  });
}

const Patcher::UncompressToSepFileThreadInfo& Patcher::UncompressToSepFile(const std::string& filename,
                                                                           const void* pData, std::int64_t dataSize) {
  if (!_UncompressToSepFileThreadInfo.IsRunning()) _UncompressToSepFileThreadInfo.RetFlag = false;
  return LaunchJob(_UncompressToSepFileThreadInfo, _SepFileThread,
                   [filename, pData, dataSize](UncompressToSepFileThreadInfo& r) {
                     // The size test comes first, so the cast never cuts a number.
                     r.RetFlag = FitsPackCount(dataSize) &&
                                 PackFunc::UncompressToSepFile(filename, pData, static_cast<std::int32_t>(dataSize));
                   });
}

const Patcher::OBBUnpackToFileThreadInfo& Patcher::OBBUnpackToFile() {
  if (!_OBBUnpackToFileThreadInfo.IsRunning()) _OBBUnpackToFileThreadInfo.RetFlag = 0;
  // Name and folder are copied at launch, so later changes to the members do not reach the running
  // job.
  return LaunchJob(_OBBUnpackToFileThreadInfo, _OBBUnpackThread,
                   [this, name = strDownloadUPackName, dir = strDownloadPath](OBBUnpackToFileThreadInfo& r) {
                     r.RetFlag = m_OBBManager.UnpackFileToDir(name, dir);
                   });
}

void Patcher::OnOBBUnpackToFileComplete() { CompleteJob(_OBBUnpackToFileThreadInfo, _OBBUnpackThread); }
void Patcher::OnExtractFileComplete() { CompleteJob(_ExtractPackThreadInfo, _ExtractThread); }
void Patcher::OnCalcMd5Complete() { CompleteJob(_CalcMd5ThreadInfo, _Md5Thread); }
void Patcher::OnUncompressToSepFileComplete() { CompleteJob(_UncompressToSepFileThreadInfo, _SepFileThread); }

}  // namespace client
