// Compiles the factory lookup for kinds at places 3, 11, 19 and so on.
#define CLIENT_TEMPLATE_SHARE 3
#define CLIENT_TEMPLATE_SHARE_FUNCTION FindTemplateManagerFactory3
#include "TemplateManagerShare.inc"
