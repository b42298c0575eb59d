// Compiles the factory lookup for kinds at places 4, 12, 20 and so on.
#define CLIENT_TEMPLATE_SHARE 4
#define CLIENT_TEMPLATE_SHARE_FUNCTION FindTemplateManagerFactory4
#include "TemplateManagerShare.inc"
