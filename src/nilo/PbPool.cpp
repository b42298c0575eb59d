#include "PbPool.h"

#include <google/protobuf/descriptor.pb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nilo::detail {

namespace {

namespace gp = google::protobuf;

constexpr std::uint32_t kDirectNumbers = 4096;

struct Found {
  const gp::DescriptorProto* message = nullptr;
  const gp::EnumDescriptorProto* enumeration = nullptr;
  std::string fullName;
};

void Collect(const std::string& scope, const gp::DescriptorProto& m, std::vector<Found>& messages,
             std::vector<Found>& enums) {
  const std::string name = scope.empty() ? m.name() : scope + "." + m.name();
  messages.push_back({&m, nullptr, name});
  for (const auto& e : m.enum_type()) enums.push_back({nullptr, &e, name + "." + e.name()});
  for (const auto& nested : m.nested_type()) Collect(name, nested, messages, enums);
}

// descriptor.proto writes a bytes default with C escapes.
std::string Unescape(const std::string& in) {
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\' || i + 1 == in.size()) {
      out.push_back(in[i]);
      continue;
    }
    const char c = in[++i];
    if (c >= '0' && c <= '7') {
      int v = 0, n = 0;
      while (n < 3 && i < in.size() && in[i] >= '0' && in[i] <= '7') v = v * 8 + (in[i++] - '0'), ++n;
      --i;
      out.push_back(static_cast<char>(v));
    } else if (c == 'x' && i + 1 < in.size()) {
      out.push_back(static_cast<char>(std::strtol(in.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      static const std::string from = "ntr\\'\"?ab", to = "\n\t\r\\'\"?\a\b";
      const auto k = from.find(c);
      out.push_back(k == std::string::npos ? c : to[k]);
    }
  }
  return out;
}

}  // namespace

bool PbPool::Load(std::span<const std::uint8_t> bytes, std::string* error) {
  gp::FileDescriptorSet set;
  if (!set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    if (error) *error = "not a FileDescriptorSet";
    return false;
  }
  std::vector<Found> messages, enums;
  for (const auto& file : set.file()) {
    for (const auto& e : file.enum_type())
      enums.push_back({nullptr, &e, file.package().empty() ? e.name() : file.package() + "." + e.name()});
    for (const auto& m : file.message_type()) Collect(file.package(), m, messages, enums);
  }

  // Work on copies so a set that fails half-way leaves the pool as it was.
  std::vector<PbMessage> newMessages = messages_;
  std::vector<PbEnum> newEnums = enums_;
  auto newMessageRows = messageRows_;
  auto newEnumRows = enumRows_;
  auto newKeyNames = keyNames_;
  auto newKeyIds = keyIds_;

  for (const Found& f : enums) {
    PbEnum e;
    e.fullName = f.fullName;
    for (const auto& v : f.enumeration->value()) e.values.emplace(v.name(), v.number());
    if (f.enumeration->value_size() > 0) e.first = f.enumeration->value(0).number();
    const auto [it, added] = newEnumRows.emplace(f.fullName, static_cast<int>(newEnums.size()));
    if (added)
      newEnums.push_back(std::move(e));
    else
      newEnums[static_cast<std::size_t>(it->second)] = std::move(e);
  }
  std::vector<int> rows;
  for (const Found& f : messages) {
    const auto [it, added] = newMessageRows.emplace(f.fullName, static_cast<int>(newMessages.size()));
    if (added) newMessages.emplace_back();
    rows.push_back(it->second);
  }

  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  for (std::size_t k = 0; k < messages.size(); ++k) {
    PbMessage m;
    m.fullName = messages[k].fullName;
    for (const auto& fp : messages[k].message->field()) {
      if (fp.type() == gp::FieldDescriptorProto::TYPE_GROUP) continue;  // kept as unknown bytes
      PbField f;
      f.name = fp.name();
      f.number = static_cast<std::uint32_t>(fp.number());
      f.type = static_cast<PbType>(fp.type());
      f.repeated = fp.label() == gp::FieldDescriptorProto::LABEL_REPEATED;
      f.required = fp.label() == gp::FieldDescriptorProto::LABEL_REQUIRED;
      f.packed = f.repeated && fp.options().packed();
      std::string typeName = fp.type_name();
      if (!typeName.empty() && typeName[0] == '.') typeName.erase(0, 1);
      if (f.type == PbType::Message) {
        const auto it = newMessageRows.find(typeName);
        if (it == newMessageRows.end()) return fail(m.fullName + "." + f.name + ": unknown message type " + typeName);
        f.message = it->second;
      } else if (f.type == PbType::Enum) {
        const auto it = newEnumRows.find(typeName);
        if (it == newEnumRows.end()) return fail(m.fullName + "." + f.name + ": unknown enum type " + typeName);
        f.enumRow = it->second;
        const PbEnum& e = newEnums[static_cast<std::size_t>(it->second)];
        f.numberDefault = e.first;
        if (fp.has_default_value()) {
          const auto v = e.values.find(fp.default_value());
          if (v == e.values.end()) return fail(m.fullName + "." + f.name + ": bad enum default");
          f.numberDefault = v->second;
        }
      } else if (fp.has_default_value()) {
        const std::string& d = fp.default_value();
        switch (f.type) {
          case PbType::Bool: f.boolDefault = d == "true"; break;
          case PbType::String: f.textDefault = d; break;
          case PbType::Bytes: f.textDefault = Unescape(d); break;
          case PbType::Double:
          case PbType::Float:
            f.numberDefault = d == "inf" ? HUGE_VAL : d == "-inf" ? -HUGE_VAL : d == "nan" ? std::nan("") : std::strtod(d.c_str(), nullptr);
            break;
          default: f.numberDefault = std::strtod(d.c_str(), nullptr); break;
        }
      }
      const auto [key, added] = newKeyIds.emplace(f.name, static_cast<int>(newKeyNames.size()) + 1);
      if (added) newKeyNames.push_back(f.name);
      f.keyId = key->second;
      m.fields.push_back(std::move(f));
    }
    std::sort(m.fields.begin(), m.fields.end(), [](const PbField& a, const PbField& b) { return a.number < b.number; });
    std::uint32_t maxDirect = 0;
    for (const PbField& f : m.fields)
      if (f.number < kDirectNumbers) maxDirect = std::max(maxDirect, f.number + 1);
    m.byNumber.assign(maxDirect, -1);
    for (std::size_t i = 0; i < m.fields.size(); ++i) {
      const std::uint32_t n = m.fields[i].number;
      if (n < kDirectNumbers)
        m.byNumber[n] = static_cast<int>(i);
      else
        m.sparse.emplace(n, static_cast<int>(i));
    }
    newMessages[static_cast<std::size_t>(rows[k])] = std::move(m);
  }
  messages_ = std::move(newMessages);
  enums_ = std::move(newEnums);
  messageRows_ = std::move(newMessageRows);
  enumRows_ = std::move(newEnumRows);
  keyNames_ = std::move(newKeyNames);
  keyIds_ = std::move(newKeyIds);
  ++generation_;
  return true;
}

void PbPool::Clear() {
  messages_.clear();
  enums_.clear();
  messageRows_.clear();
  enumRows_.clear();
  keyNames_.clear();
  keyIds_.clear();
  ++generation_;
}

int PbPool::FindMessage(std::string_view fullName) const {
  if (!fullName.empty() && fullName[0] == '.') fullName.remove_prefix(1);
  const auto it = messageRows_.find(fullName);
  return it == messageRows_.end() ? -1 : it->second;
}

}  // namespace nilo::detail
