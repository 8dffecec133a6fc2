/* The PNG and JPEG decoder, compiled here from the stb header rather than taken from the shared
   stb library: that one is built with assert() on, and its JPEG reader can use a Huffman table
   that no segment of the file defined, read from memory it never cleared; a crafted picture then
   trips one of its asserts and ends the game. Here memory comes cleared and a failed check only
   marks the picture unreadable. Only the two formats the game ships are compiled in. */
#include <stdlib.h>

#include "engine/render/StbImageDecode.h"

static _Thread_local int engine_image_broken;

#define STBI_ASSERT(x) ((x) ? (void)0 : (void)(engine_image_broken = 1))
#define STBI_MALLOC(size) calloc(1, size)
#define STBI_REALLOC(p, size) realloc(p, size)
#define STBI_FREE(p) free(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

int engine_image_info(const unsigned char* bytes, int len, int* w, int* h, int* channels) {
    return stbi_info_from_memory(bytes, len, w, h, channels);
}

unsigned char* engine_image_decode(const unsigned char* bytes, int len, int* w, int* h, const char** why) {
    int channels = 0;
    engine_image_broken = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes, len, w, h, &channels, 4);
    if (pixels && engine_image_broken) {
        stbi_image_free(pixels);
        pixels = NULL;
        *why = "corrupt data";
    } else if (!pixels) {
        *why = stbi_failure_reason();
    }
    return pixels;
}

void engine_image_free(void* pixels) { stbi_image_free(pixels); }

const char* engine_image_failure(void) { return stbi_failure_reason(); }
