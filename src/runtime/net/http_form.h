#pragma once

#include <string>
#include <string_view>

#include "runtime/net/http_message.h"

namespace Runtime::Http {

// The body of a "multipart/form-data" post, and the header that goes with it.
class Form {
 public:
  Form();

  void AddFile(std::string_view field, std::string_view content, std::string_view fileName,
               std::string_view contentType);

  Bytes Body() const;
  Headers GetHeaders() const;

 private:
  std::string m_Boundary;
  Bytes m_Sections;
};

}  // namespace Runtime::Http
