// The desktop links Debian's compiled libstb; the browser build compiles the parts it uses here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
