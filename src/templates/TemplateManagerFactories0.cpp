// Compiles the factory lookup for kinds at places 0, 8, 16 and so on.
#define CLIENT_TEMPLATE_SHARE 0
#define CLIENT_TEMPLATE_SHARE_FUNCTION FindTemplateManagerFactory0
#include "TemplateManagerShare.inc"
