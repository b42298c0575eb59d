// The error the template data loader raises for a malformed data file; readers take the text
// from DataMessage.
#pragma once

#include <stdexcept>
#include <string>

namespace client {

class DataException : public std::exception {
 public:
  explicit DataException(std::string message) : DataMessage(std::move(message)) {}
  const char* what() const noexcept override { return DataMessage.c_str(); }

  const std::string DataMessage;
};

}  // namespace client
