// The data checks' registry of typed managers by kind name: hands out each kind's manager (made,
// and its files read, on first use), lists the registered kinds and clears every manager it
// handed out so that the next request reads the files again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "templates/ITemplateManager.h"

namespace client {

class TemplateManagerCollection {
 public:
  // The registered kind names, in registration order.
  static const std::vector<std::string>& TemplateNameCollection();
  // The manager of a registered kind, or null for any other name (nothing is cached then).
  // Throws DataException when the kind's files hold a tid twice; nothing is cached then.
  static std::shared_ptr<ITemplateManager> GetTemplateManager(const std::string& name);
  // Clears every manager handed out and forgets them.
  static void ClearAll();
};

}  // namespace client
