// A probe preloaded into a windowed run (LD_PRELOAD): counts the GL draw calls between two
// buffer swaps and times each frame, swap to swap, in process CPU time and wall time.
//
//   SWAP_PROBE_OUT=frames.txt LD_PRELOAD=build/release/bench/engine_render/libswap_probe.so
//   build/release/app/tiles/tiles --script play.txt
//
// Writes one line a frame, "frame draws cpu_ms wall_ms", when the process exits. The
// wrapped entry points forward to the next definition (the GL and SDL libraries), so the
// program runs as it would without the probe.
#include <dlfcn.h>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct Frame {
    long draws;
    double cpuMs;
    double wallMs;
};

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Probe {
    std::vector<Frame> frames;
    long draws = 0;
    double cpuStart = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
    double wallStart = Milliseconds(CLOCK_MONOTONIC);

    Probe() { frames.reserve(1 << 16); }
    ~Probe() {
        const char* const path = std::getenv("SWAP_PROBE_OUT");
        FILE* const out = path != nullptr ? std::fopen(path, "w") : stderr;
        if (out == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            std::fprintf(out, "%zu %ld %.3f %.3f\n", i, frames[i].draws, frames[i].cpuMs, frames[i].wallMs);
        }
        if (out != stderr) {
            std::fclose(out);
        }
    }

    void Swapped() {
        const double cpu = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wall = Milliseconds(CLOCK_MONOTONIC);
        frames.push_back(Frame{draws, cpu - cpuStart, wall - wallStart});
        draws = 0;
        cpuStart = cpu;
        wallStart = wall;
    }
};

Probe& TheProbe() {
    static Probe probe;
    return probe;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const auto next = Next<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    ++TheProbe().draws;
    next(mode, count, type, indices);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto next = Next<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++TheProbe().draws;
    next(mode, first, count);
}

void glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances) {
    static const auto next = Next<void (*)(GLenum, GLsizei, GLenum, const void*, GLsizei)>("glDrawElementsInstanced");
    ++TheProbe().draws;
    next(mode, count, type, indices, instances);
}

void glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    static const auto next = Next<void (*)(GLenum, GLint, GLsizei, GLsizei)>("glDrawArraysInstanced");
    ++TheProbe().draws;
    next(mode, first, count, instances);
}

void glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) {
    static const auto next =
        Next<void (*)(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*)>("glDrawRangeElements");
    ++TheProbe().draws;
    next(mode, start, end, count, type, indices);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto next = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    next(window);
    TheProbe().Swapped();
}

}  // extern "C"
