/* stb's image reading and writing, compiled into the web build from the machine's Debian headers
   (libstb-dev): on the desktop Debian's libstb library carries these. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
