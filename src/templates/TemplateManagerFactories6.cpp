// Compiles the factory lookup for kinds at places 6, 14, 22 and so on.
#define CLIENT_TEMPLATE_SHARE 6
#define CLIENT_TEMPLATE_SHARE_FUNCTION FindTemplateManagerFactory6
#include "TemplateManagerShare.inc"
