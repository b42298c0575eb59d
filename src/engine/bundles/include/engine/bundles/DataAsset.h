// A packaged record of a type the game registers (text styles, emoji sets, tuning tables): the
// bundle entry holds {"type": "<registered name>", "record": {<fields>}} and loading it gives the
// record, read through the type's declared fields exactly as templates read their records. The
// record's plain JSON is kept too, for scripts, which see it as a table.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/FieldList.h"
#include "engine/bundles/Asset.h"

namespace engine {

class DataAsset final : public Asset {
public:
    DataAsset(std::string name, std::string typeName, std::type_index type, std::shared_ptr<const void> record,
              nlohmann::json json)
        : Asset(std::move(name)), typeName_(std::move(typeName)), type_(type), record_(std::move(record)),
          json_(std::move(json)) {}
    AssetKind Kind() const override { return AssetKind::Data; }

    const std::string& TypeName() const { return typeName_; }
    // The record when it is of type R, else null.
    template <class R>
    const R* Record() const {
        return type_ == std::type_index(typeid(R)) ? static_cast<const R*>(record_.get()) : nullptr;
    }
    // The record as its fields write it (every field, defaults included).
    const nlohmann::json& Json() const { return json_; }

private:
    std::string typeName_;
    std::type_index type_;
    std::shared_ptr<const void> record_;
    nlohmann::json json_;
};

// The record types data assets may hold, by the name their bundle entries give. Registering a
// name again replaces its type.
class DataAssetTypes {
public:
    template <AuthoredRecord R>
    static void Register(const std::string& typeName) {
        Decoders()[typeName] = [](const std::string& assetName, const std::string& type, const nlohmann::json& fields,
                                  std::string& error) -> std::shared_ptr<DataAsset> {
            auto record = std::make_shared<R>();
            if (!ReadRecord<R>(fields, *record)) {
                error = "data asset " + assetName + " has a field that " + type + " does not have, or one of the wrong shape";
                return nullptr;
            }
            nlohmann::json json = WriteRecord<R>(*record);
            return std::make_shared<DataAsset>(assetName, type, std::type_index(typeid(R)), std::move(record), std::move(json));
        };
    }
    static bool IsRegistered(const std::string& typeName) { return Decoders().count(typeName) != 0; }

    // Checks only the outer shape: a type name and a record object. Tools that do not link the
    // game's record types use it in place of a full decode.
    static bool CheckShape(const std::string& assetName, const nlohmann::json& json, std::string& error);
    static std::shared_ptr<DataAsset> Decode(const std::string& assetName, const nlohmann::json& json, std::string& error);

private:
    using Decoder = std::function<std::shared_ptr<DataAsset>(const std::string&, const std::string&,
                                                             const nlohmann::json&, std::string&)>;
    static std::map<std::string, Decoder>& Decoders();

    // Data assets stand alone: a reference to a scene object or component has nothing to name.
    class NoReferences final : public FieldReader, public FieldWriter {
    public:
        SceneObject* ResolveObject(const nlohmann::json& value, bool& ok) override {
            ok = value.is_null();
            return nullptr;
        }
        Component* ResolveComponent(const nlohmann::json& value, ComponentTypeId, bool& ok) override {
            ok = value.is_null();
            return nullptr;
        }
        nlohmann::json ReferToObject(const SceneObject*) override { return nullptr; }
        nlohmann::json ReferToComponent(const Component*) override { return nullptr; }
    };
    template <class R>
    static bool ReadRecord(const nlohmann::json& fields, R& out) {
        NoReferences none;
        return FieldCodec<R>::Read(fields, none, out);
    }
    template <class R>
    static nlohmann::json WriteRecord(const R& record) {
        NoReferences none;
        return FieldCodec<R>::Write(record, none);
    }
};

}  // namespace engine
