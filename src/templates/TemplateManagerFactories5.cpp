// Compiles the factory lookup for kinds at places 5, 13, 21 and so on.
#define CLIENT_TEMPLATE_SHARE 5
#define CLIENT_TEMPLATE_SHARE_FUNCTION FindTemplateManagerFactory5
#include "TemplateManagerShare.inc"
