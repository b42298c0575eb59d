// The typed manager of one template kind for the data checks: the kind's files read into a store
// of encoded records, decoded into the kind's record class on request (misses remembered) or all
// at once, and encoded back. One instance per kind, made on first use and dropped by Clear.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/DataException.h"
#include "templates/ITemplateManager.h"
#include "templates/RecordCodec.h"
#include "templates/TemplateKindFiles.h"
#include "templates/TypedTemplateStore.h"

namespace client::Template {

template <class TThis, class TTemplate>
class BaseManager : public ITemplateManager {
 public:
  using Record = TTemplate;
  // A decoded record; null for a tid asked for and not found.
  using RecordPtr = std::shared_ptr<TTemplate>;

  // The kind's manager, made (and its files read) on first use. When the constructor throws,
  // nothing is kept and the next call tries again.
  static std::shared_ptr<TThis> Instance() {
    if (!InstanceSlot()) {
      InstanceSlot() = std::make_shared<TThis>();
    }
    return InstanceSlot();
  }
  static bool HasInstance() { return InstanceSlot() != nullptr; }

  void LoadFromBin(std::string_view filePathName, bool isClearOldData) {
    if (isClearOldData) {
      templateMap_.Clear();
    }
    store_.LoadFromBin(filePathName, isClearOldData);
  }
  void LoadSceneFromBin(std::string_view filePathName, bool isClearOldData) {
    if (isClearOldData) {
      templateMap_.Clear();
    }
    store_.LoadSceneFromBin(filePathName, isClearOldData);
  }

  // The decoded record of `tid`, decoded on first request; a miss is remembered as null.
  // Throws DataException when the stored bytes do not decode (nothing is remembered then).
  RecordPtr GetTemplate(std::int32_t tid) {
    if (const RecordPtr* known = templateMap_.Find(tid)) {
      return *known;
    }
    const std::string* const bytes = store_.DataMap().Find(tid);
    RecordPtr record = bytes == nullptr ? nullptr : Decode(tid, *bytes);
    templateMap_.Set(tid, record);
    return record;
  }
  const TidMap<RecordPtr>& GetTemplateMap() const { return templateMap_; }

  void ParseTemplateAll(bool bCleanData) override {
    store_.DataMap().ForEach([this](std::int32_t tid, const std::string& bytes) {
      templateMap_.Set(tid, Decode(tid, bytes));
    });
    if (bCleanData) {
      store_.DataMap().Clear();
    }
  }

  void UpdateTemplateDataFromTemplate() override {
    templateMap_.ForEach([this](std::int32_t tid, const RecordPtr& record) {
      std::string bytes;
      Serialize(bytes, record.get());
      store_.DataMap().Set(tid, std::move(bytes));
    });
  }

  float GetHeaderVersion() const override { return store_.HeaderVersion(); }
  std::int32_t GetHeaderData() const override { return store_.HeaderData(); }
  const std::vector<TemplateFileInfo>& GetTemplateFileInfoList() const override {
    return store_.FileInfoList();
  }
  const TemplateDataMap& GetTemplateDataMap() const override { return store_.DataMap(); }
  const std::string* GetTemplateData(std::int32_t tid) const override {
    return store_.DataMap().Find(tid);
  }

  // Empties this manager and forgets the kind's instance, whichever object it is called on; the
  // next Instance() reads the files again. Holders of the old object keep a valid, empty one.
  void Clear() override {
    store_.ClearStore();
    templateMap_.Clear();
    InstanceSlot().reset();
  }

  // One record of the kind from its encoded bytes, with the kind's strictness.
  static RecordPtr Deserialize(std::string_view bytes) {
    auto record = std::make_shared<TTemplate>();
    if (!RecordCodec::Decode(bytes, *record)) {
      return nullptr;
    }
    return record;
  }

  // Appends the encoding of `templ` to `output`; nothing for no record.
  static void Serialize(std::string& output, const TTemplate* templ) {
    if (templ != nullptr) {
      RecordCodec::Encode(*templ, output);
    }
  }

 protected:
  BaseManager() : store_(TTemplate::descriptor()->name()) {}

  // What every kind's constructor does: read the kind's files in their order.
  void LoadKindFiles(std::string_view kind) {
    const TemplateKindFiles kindFiles = TemplateKindFiles::Of(kind);
    for (const std::string& file : kindFiles.files) {
      LoadFromBin(file, kindFiles.isClearOldData);
    }
  }

 private:
  RecordPtr Decode(std::int32_t tid, std::string_view bytes) const {
    RecordPtr record = Deserialize(bytes);
    if (!record) {
      throw DataException(store_.RecordName() + " " + std::to_string(tid) +
                          ": the record does not decode");
    }
    return record;
  }

  static std::shared_ptr<TThis>& InstanceSlot() {
    static std::shared_ptr<TThis> instance;
    return instance;
  }

  TypedTemplateStore store_;
  TidMap<RecordPtr> templateMap_;
};

}  // namespace client::Template
