// stb_image and stb_image_write built from their headers with the benchmark's own flags, so that
// the peer is compiled as well as we are.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
