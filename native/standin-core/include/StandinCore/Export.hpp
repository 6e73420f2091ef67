#pragma once
// Marks the C entry points of a stand-in: the only symbols the library exports.
#define RUVO_STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
