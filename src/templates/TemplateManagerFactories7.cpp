// Compiles the factory lookup for kinds at places 7, 15, 23 and so on.
#define CLIENT_TEMPLATE_SHARE 7
#define CLIENT_TEMPLATE_SHARE_FUNCTION FindTemplateManagerFactory7
#include "TemplateManagerShare.inc"
