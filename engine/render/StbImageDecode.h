#pragma once
// The PNG and JPEG decoder (StbImageDecode.c).
#ifdef __cplusplus
extern "C" {
#endif

// Size and channels from the header alone; 0 when it is not a readable picture.
int engine_image_info(const unsigned char* bytes, int len, int* w, int* h, int* channels);
// RGBA pixels, top row first, to be freed with engine_image_free; null with *why set when the
// picture cannot be decoded.
unsigned char* engine_image_decode(const unsigned char* bytes, int len, int* w, int* h, const char** why);
void engine_image_free(void* pixels);
// Why the last call on this thread failed.
const char* engine_image_failure(void);

#ifdef __cplusplus
}
#endif
