/* The OGG Vorbis decoder, compiled once here for AudioClip's loader. */
#include <stb_vorbis.h>
