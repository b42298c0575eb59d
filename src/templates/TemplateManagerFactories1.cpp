// Compiles the factory lookup for kinds at places 1, 9, 17 and so on.
#define CLIENT_TEMPLATE_SHARE 1
#define CLIENT_TEMPLATE_SHARE_FUNCTION FindTemplateManagerFactory1
#include "TemplateManagerShare.inc"
