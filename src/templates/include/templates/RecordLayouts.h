// The record layouts of every template kind as the protocol-buffers runtime knows them: the data
// tool finds a kind's layout by name here, and the checks walk every kind.
#pragma once

#include <string_view>
#include <vector>

namespace google::protobuf {
class Descriptor;
class FileDescriptor;
}  // namespace google::protobuf

namespace client {

class RecordLayouts {
 public:
  // The layout files of the record groups (referencing them keeps them linked in).
  static const std::vector<const google::protobuf::FileDescriptor*>& Files();
  // The top-level record of a kind ("Item"), or null for an unknown kind.
  static const google::protobuf::Descriptor* FindKind(std::string_view kind);
};

}  // namespace client
