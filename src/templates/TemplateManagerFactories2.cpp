// Compiles the factory lookup for kinds at places 2, 10, 18 and so on.
#define CLIENT_TEMPLATE_SHARE 2
#define CLIENT_TEMPLATE_SHARE_FUNCTION FindTemplateManagerFactory2
#include "TemplateManagerShare.inc"
