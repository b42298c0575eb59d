// The factories of the typed managers, split into shares that are compiled apart: share N holds
// every kind whose place in TemplateManagerKinds.inc is N modulo kTemplateManagerShares.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "templates/ITemplateManager.h"

namespace client {

using TemplateManagerFactory = std::shared_ptr<ITemplateManager> (*)();

inline constexpr std::size_t kTemplateManagerShares = 8;

// The factory of `kind` (a kind name of TemplateManagerKinds.inc) when share N holds it, else null.
TemplateManagerFactory FindTemplateManagerFactory0(std::string_view kind);
TemplateManagerFactory FindTemplateManagerFactory1(std::string_view kind);
TemplateManagerFactory FindTemplateManagerFactory2(std::string_view kind);
TemplateManagerFactory FindTemplateManagerFactory3(std::string_view kind);
TemplateManagerFactory FindTemplateManagerFactory4(std::string_view kind);
TemplateManagerFactory FindTemplateManagerFactory5(std::string_view kind);
TemplateManagerFactory FindTemplateManagerFactory6(std::string_view kind);
TemplateManagerFactory FindTemplateManagerFactory7(std::string_view kind);

}  // namespace client
