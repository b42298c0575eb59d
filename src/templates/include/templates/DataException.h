// The error of the template data loader: raised when a data file holds a template id twice (or
// is otherwise unusable as a whole), so the caller sees the kind fail to load instead of a store
// that silently lost records. Readers take the text from DataMessage.
#pragma once

#include <stdexcept>
#include <string>

namespace client {

class DataException : public std::runtime_error {
 public:
  explicit DataException(std::string message)
      : std::runtime_error(message), dataMessage_(std::move(message)) {}

  const std::string& DataMessage() const { return dataMessage_; }

 private:
  std::string dataMessage_;
};

}  // namespace client
