/*
 * Turns one RenderFrame into pixels in the default framebuffer. Each frame settles the render
 * state, matches the offscreen targets to it, builds batches and uploads their instances once,
 * then draws the shadow map, the cameras in order and the blit to the screen. Meshes and textures
 * are uploaded on first use, cached by id and version, and dropped after going unused. The passes
 * share GL state, the instance buffer and the frame counter in stats, so their order matters.
 */
#include "Engine/GlesRenderBackend.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/RenderBatches.hpp"
#include "Engine/RenderPipelineManager.hpp"
#include "Engine/SystemInfo.hpp"
#include "ImageWrite.hpp"
#include "Shaders.hpp"

namespace Engine {

namespace {

// GPU buffers not used for this many frames are released.
constexpr uint64_t EvictAfterFrames = 120;

// The GL copy of one Mesh. A vao of 0 means nothing is uploaded yet, version is the mesh version
// the buffers were filled from, and lastUsed is the value of stats.frames at the last draw, which
// EvictUnused compares.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

// Compiles one shader stage or throws with the driver's log, cut to fit the buffer. The failed
// shader is deleted before the throw, because no caller ever sees its name.
GLuint CompileShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("Shader compilation failed: ") + log);
    }
    return shader;
}

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader that is still attached is only flagged for deletion and goes away with the program,
    // so the program is the single name left to release.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("Program link failed: ") + log);
    }
    return program;
}

// The program for all mesh materials, with its uniform locations looked up once. A uniform the
// linker dropped gives location -1, which the glUniform calls silently ignore, so a location needs
// no check before use.
struct SurfaceProgram {
    GLuint id = 0;
    GLint viewProjection, lightViewProjection, outlineWidth;
    GLint texture, shadowMap, lit, shadowMode, shadowStrength, shadowTexel;
    GLint lightDirection, lightColor, ambient, cameraPosition, smoothness;

    void Load() {
        id = LinkProgram(GlesShaders::SurfaceVertex, GlesShaders::SurfaceFragment);
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        lightViewProjection = glGetUniformLocation(id, "uLightViewProjection");
        outlineWidth = glGetUniformLocation(id, "uOutlineWidth");
        texture = glGetUniformLocation(id, "uTexture");
        shadowMap = glGetUniformLocation(id, "uShadowMap");
        lit = glGetUniformLocation(id, "uLit");
        shadowMode = glGetUniformLocation(id, "uShadowMode");
        shadowStrength = glGetUniformLocation(id, "uShadowStrength");
        shadowTexel = glGetUniformLocation(id, "uShadowTexel");
        lightDirection = glGetUniformLocation(id, "uLightDirection");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        cameraPosition = glGetUniformLocation(id, "uCameraPosition");
        smoothness = glGetUniformLocation(id, "uSmoothness");
    }
};

struct DepthProgram {
    GLuint id = 0;
    GLint lightViewProjection;

    void Load() {
        id = LinkProgram(GlesShaders::DepthVertex, GlesShaders::DepthFragment);
        lightViewProjection = glGetUniformLocation(id, "uLightViewProjection");
    }
};

struct ParticleProgram {
    GLuint id = 0;
    GLint viewProjection;

    void Load() {
        id = LinkProgram(GlesShaders::ParticleVertex, GlesShaders::ParticleFragment);
        viewProjection = glGetUniformLocation(id, "uViewProjection");
    }
};

// One colour + depth target; multisampled when samples > 1.
struct Target {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    int samples = 0;

    // Allocates the renderbuffers and leaves the new framebuffer bound. It overwrites the stored
    // names without freeing them, so Destroy has to run first on a target that was in use.
    // Renderbuffers are enough because the result is only blitted, never sampled.
    void Create(int w, int h, int sampleCount, bool withDepth) {
        width = w;
        height = h;
        samples = sampleCount;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        if (sampleCount > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, w, h);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            if (sampleCount > 1) {
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, w, h);
            } else {
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            }
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("Render target is incomplete.");
        }
    }

    void Destroy() {
        if (depth != 0) glDeleteRenderbuffers(1, &depth);
        if (color != 0) glDeleteRenderbuffers(1, &color);
        if (fbo != 0) glDeleteFramebuffers(1, &fbo);
        *this = Target{};
    }
};

// A square depth texture rendered from the light. It is a texture, where Target uses
// renderbuffers, because the surface pass samples it. A resolution of 0 means there is none.
struct ShadowMap {
    GLuint fbo = 0;
    GLuint texture = 0;
    int resolution = 0;

    void Create(int size) {
        resolution = size;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Comparison sampling with linear filtering: each tap is a 2x2 PCF.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With compare mode on, a lookup returns the result of the depth test instead of the
        // stored depth: 1 where the fragment is no deeper than the map, 0 where something is
        // nearer the light, and values between them from the linear filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("Shadow map target is incomplete.");
        }
    }

    void Destroy() {
        if (texture != 0) glDeleteTextures(1, &texture);
        if (fbo != 0) glDeleteFramebuffers(1, &fbo);
        *this = ShadowMap{};
    }
};

// Floats in one interleaved vertex: position 3, normal 3, uv 2, colour 4 and smoothed normal 3.
// The sizes table in Upload has to add up to the same number.
constexpr int FloatsPerVertex = 15;

// The per-instance attributes after the mesh's five: the model matrix (four columns), the
// normal matrix (three), the colour and the emission; read from the frame's instance list.
constexpr GLuint FirstInstanceAttribute = 5;
constexpr GLuint InstanceAttributeCount = 9;

// Points the instance attributes of the bound vertex array at the batch's first record.
void PointInstanceAttributes(const std::uint32_t firstInstance) {
    const GLsizei stride = sizeof(InstanceData);
    // ES 3.0 draws have no base-instance argument, so the start of a batch is expressed by
    // shifting the pointers: a batch starting at record 10 begins 10 * sizeof(InstanceData) bytes
    // into the buffer. glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER, so the
    // instance buffer must be bound before this runs.
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
    // Component counts in the order the fields lie in InstanceData, which has to be packed floats
    // for this walk to hold. The running offset puts the normal matrix at float 16, the colour at
    // 25 and the emission at 29.
    const GLint sizes[InstanceAttributeCount] = {4, 4, 4, 4, 3, 3, 3, 4, 3};
    size_t offset = 0;
    for (GLuint i = 0; i < InstanceAttributeCount; ++i) {
        glVertexAttribPointer(FirstInstanceAttribute + i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[i]);
    }
}

// Normals averaged over vertices at the same place, so flat-shaded meshes split at
// their edges inflate into a closed shell for outlines instead of separate faces.
std::vector<glm::vec3> SmoothNormals(const Mesh& mesh) {
    struct Key {
        int x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return static_cast<size_t>(k.x) * 73856093u ^ static_cast<size_t>(k.y) * 19349663u ^
                   static_cast<size_t>(k.z) * 83492791u;
        }
    };
    const auto keyOf = [](const glm::vec3& p) {
        // Snapping to a grid of 1/10000 unit lets positions with rounding noise share a key:
        // 1.00002 becomes 10000.2 and rounds to 10000, the same as 1.0.
        const glm::vec3 q = glm::round(p * 1e4f);
        return Key{static_cast<int>(q.x), static_cast<int>(q.y), static_cast<int>(q.z)};
    };
    const size_t count = mesh.vertexCount();
    // Normals are used only when there is exactly one for each vertex. Otherwise both loops are
    // skipped and every result stays at the up vector.
    const bool hasNormals = mesh.normals().size() == count;
    std::unordered_map<Key, glm::vec3, KeyHash> sums;
    for (size_t i = 0; i < count && hasNormals; ++i) {
        sums[keyOf(mesh.vertices()[i])] += mesh.normals()[i];
    }
    std::vector<glm::vec3> result(count, glm::vec3(0, 1, 0));
    for (size_t i = 0; i < count && hasNormals; ++i) {
        const glm::vec3 sum = sums[keyOf(mesh.vertices()[i])];
        const float length = glm::length(sum);
        // Opposite normals at one place can sum to nearly zero and leave no direction to
        // normalise, so such a vertex keeps its own. At a cube corner, (1, 0, 0), (0, 1, 0) and
        // (0, 0, 1) give about (0.58, 0.58, 0.58) for all three copies.
        result[i] = length > 1e-6f ? sum / length : mesh.normals()[i];
    }
    return result;
}

struct ParticleVertex {
    float position[3];
    float color[4];
    float corner[2];
};

// glGetString gives null when the query fails, and a std::string must not be built from null, so
// that case becomes an empty string.
std::string GlText(const GLenum name) {
    const auto* const text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? std::string(text) : std::string();
}

bool HasExtension(const char* extension) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* const name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name != nullptr && std::strcmp(name, extension) == 0) {
            return true;
        }
    }
    return false;
}

// The context's own names. GLES has no memory query of its own: the total is known
// only where the driver offers NVIDIA's memory-info extension (kilobytes).
GraphicsDeviceInfo ReadGraphicsDevice() {
    GraphicsDeviceInfo device;
    device.name = GlText(GL_RENDERER);
    device.vendor = GlText(GL_VENDOR);
    device.version = GlText(GL_VERSION);
    device.type = "OpenGLES3";
    if (HasExtension("GL_NVX_gpu_memory_info")) {
        constexpr GLenum kTotalAvailableMemoryNvx = 0x9048;
        GLint kilobytes = 0;
        glGetIntegerv(kTotalAvailableMemoryNvx, &kilobytes);
        // Kilobytes to megabytes: 4194304 becomes 4096.
        device.memorySize = kilobytes > 0 ? kilobytes / 1024 : 0;
    }
    return device;
}

}  // namespace

// Holds the GL objects and per-frame state behind the public class. The two capacities are in
// bytes and record what the dynamic instance and particle buffers can hold.
struct GlesRenderBackend::Impl {
    SurfaceProgram surface;
    DepthProgram depth;
    ParticleProgram particle;
    GLuint whiteTexture = 0;
    GLuint particleVao = 0;
    GLuint particleVbo = 0;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    RenderBatches batches;
    size_t particleCapacity = 0;
    std::vector<ParticleVertex> particleVertices;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    Target scene;
    Target resolve;
    ShadowMap shadowMap;
    int maxSamples = 1;
    uint64_t builtGeneration = 0;
    bool built = false;
    RenderState state;
    RenderStats stats;
    std::string lastError;
    glm::mat4 lightViewProjection{1.0f};

    void Init() {
        SystemInfo::SetGraphicsDevice(ReadGraphicsDevice());
        surface.Load();
        depth.Load();
        particle.Load();
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        maxSamples = std::max(1, maxSamples);

        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minification filter expects mipmaps, and without them this texture would
        // count as incomplete and not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        glGenBuffers(1, &instanceVbo);
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVbo);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glEnableVertexAttribArray(0);
        // These pointers are stored in particleVao together with the name of particleVbo, so they
        // stay valid when DrawParticles later gives the same buffer larger storage.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                              reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                              reinterpret_cast<void*>(offsetof(ParticleVertex, corner)));
        glBindVertexArray(0);
    }

    // Frees what Init and the frames created, so the context must still be current. The device
    // info is withdrawn as well, since it describes a context that is going away.
    void Shutdown() {
        SystemInfo::SetGraphicsDevice(std::nullopt);
        for (auto& [id, mesh] : meshes) {
            DestroyMesh(mesh);
        }
        meshes.clear();
        for (auto& [id, texture] : textures) {
            glDeleteTextures(1, &texture.id);
        }
        textures.clear();
        scene.Destroy();
        resolve.Destroy();
        shadowMap.Destroy();
        if (instanceVbo != 0) glDeleteBuffers(1, &instanceVbo);
        if (particleVbo != 0) glDeleteBuffers(1, &particleVbo);
        if (particleVao != 0) glDeleteVertexArrays(1, &particleVao);
        if (whiteTexture != 0) glDeleteTextures(1, &whiteTexture);
        glDeleteProgram(surface.id);
        glDeleteProgram(depth.id);
        glDeleteProgram(particle.id);
    }

    static void DestroyMesh(GpuMesh& mesh) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
        glDeleteVertexArrays(1, &mesh.vao);
    }

    // Returns the GL copy of the mesh, filling it on first use or when its version changed. The
    // reference points into the map and survives later insertions but not an eviction, and
    // EvictUnused runs only after the frame's draws.
    const GpuMesh& Upload(const Mesh& mesh) {
        GpuMesh& gpu = meshes[mesh.id()];
        gpu.lastUsed = stats.frames;
        if (gpu.vao != 0 && gpu.version == mesh.version()) {
            return gpu;
        }
        if (gpu.vao == 0) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
        }
        // Interleaved position, normal, uv, colour and the smoothed normal that outlines
        // inflate along; missing streams get defaults.
        const size_t count = mesh.vertexCount();
        const std::vector<glm::vec3> smooth = SmoothNormals(mesh);
        std::vector<float> data;
        data.reserve(count * FloatsPerVertex);
        for (size_t i = 0; i < count; ++i) {
            const glm::vec3 p = mesh.vertices()[i];
            const glm::vec3 n = i < mesh.normals().size() ? mesh.normals()[i] : glm::vec3(0, 1, 0);
            const glm::vec2 t = i < mesh.uv().size() ? mesh.uv()[i] : glm::vec2(0.0f);
            const glm::vec4 c = i < mesh.colors().size() ? mesh.colors()[i] : glm::vec4(1.0f);
            const glm::vec3 m = smooth[i];
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a, m.x, m.y, m.z});
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        // The element buffer binding is part of the vertex array, so it has to happen while
        // gpu.vao is bound. The draw then finds the indices by binding the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                     mesh.triangles().data(), GL_STATIC_DRAW);
        const GLsizei stride = FloatsPerVertex * sizeof(float);
        const GLint sizes[5] = {3, 3, 2, 4, 3};
        size_t offset = 0;
        for (GLuint attribute = 0; attribute < 5; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[attribute]);
        }
        for (GLuint i = 0; i < InstanceAttributeCount; ++i) {
            glEnableVertexAttribArray(FirstInstanceAttribute + i);
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            // The pointers are not set here, because they change for every batch and come from
            // PointInstanceAttributes.
            glVertexAttribDivisor(FirstInstanceAttribute + i, 1);
        }
        glBindVertexArray(0);
        gpu.indexCount = static_cast<GLsizei>(mesh.triangles().size());
        gpu.version = mesh.version();
        return gpu;
    }

    // Returns the GL name for a texture, uploading when it is new or its version changed, and the
    // white texel for null. An upload binds to the active texture unit, so the camera pass keeps
    // unit 0 active; otherwise the shadow map on unit 1 would be replaced.
    GLuint TextureFor(const Texture2D* texture) {
        if (texture == nullptr) {
            return whiteTexture;
        }
        GpuTexture& gpu = textures[texture->id()];
        gpu.lastUsed = stats.frames;
        if (gpu.id != 0 && gpu.version == texture->version()) {
            return gpu.id;
        }
        if (gpu.id == 0) {
            glGenTextures(1, &gpu.id);
        }
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels().data());
        const GLint filter = texture->filterBilinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        gpu.version = texture->version();
        return gpu.id;
    }

    // Drops GL copies that have gone unused for too long. With the limit at 120, something last
    // used at count 10 goes once the count reaches 131. lastUsed is never ahead of the counter, so
    // the unsigned subtraction cannot wrap. An evicted item is uploaded again at its next use.
    void EvictUnused() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (stats.frames - it->second.lastUsed > EvictAfterFrames) {
                DestroyMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (stats.frames - it->second.lastUsed > EvictAfterFrames) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Rebuilds the targets when the pipeline was prepared again or the size changed.
    void PrepareTargets(const RenderState& wanted) {
        const int samples = wanted.msaaSampleCount;
        const bool rebuild = !built || builtGeneration != wanted.pipelineGeneration || scene.width != wanted.target.width ||
                             scene.height != wanted.target.height || scene.samples != samples;
        if (rebuild) {
            // A plain resize rebuilds the targets too, but is not counted as a pipeline build.
            if (!built || builtGeneration != wanted.pipelineGeneration) {
                ++stats.pipelineBuilds;
            }
            scene.Destroy();
            resolve.Destroy();
            scene.Create(wanted.target.width, wanted.target.height, samples, true);
            if (samples > 1) {
                resolve.Create(wanted.target.width, wanted.target.height, 1, false);
            }
            built = true;
            builtGeneration = wanted.pipelineGeneration;
        }
        // The shadow map follows its own resolution alone, so a window resize leaves it in place,
        // and a wanted resolution of 0 frees it.
        if (wanted.shadowMapResolution > 0 && shadowMap.resolution != wanted.shadowMapResolution) {
            shadowMap.Destroy();
            shadowMap.Create(wanted.shadowMapResolution);
        } else if (wanted.shadowMapResolution == 0 && shadowMap.resolution != 0) {
            shadowMap.Destroy();
        }
    }

    // An orthographic light camera around everything the first base camera sees.
    glm::mat4 FitLight(const RenderFrame& frame, float shadowDistance) const {
        glm::vec3 lo(std::numeric_limits<float>::max());
        glm::vec3 hi(std::numeric_limits<float>::lowest());
        bool any = false;
        for (const CameraView& view : frame.cameras) {
            if (view.isOverlay) {
                continue;
            }
            for (const DrawItem& item : view.items) {
                if (item.mesh == nullptr || item.material == nullptr) {
                    continue;
                }
                const Bounds& b = item.mesh->bounds();
                for (int corner = 0; corner < 8; ++corner) {
                    // The three bits of corner choose the signs of x, y and z, which visits all
                    // eight corners of the box: 5 is binary 101 and gives (+1, -1, +1).
                    const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
                    const glm::vec3 p = glm::vec3(item.model * glm::vec4(b.center + b.extents * sign, 1.0f));
                    // Corners beyond the shadow distance do not widen the fit, which keeps the
                    // map's texels for what is near the camera.
                    if (glm::distance(p, view.position) > shadowDistance) {
                        continue;
                    }
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                    any = true;
                }
            }
            // Only the first camera that is not an overlay decides the fit, even when it has no
            // items.
            break;
        }
        if (!any) {
            lo = glm::vec3(-1.0f);
            hi = glm::vec3(1.0f);
        }
        const glm::vec3 centre = (lo + hi) * 0.5f;
        // Half the box diagonal is the radius of a sphere around the box, so the fit holds
        // whichever way the light points. The floor of 0.5 avoids an empty projection when all
        // points coincide.
        const float radius = std::max(0.5f, glm::length(hi - lo) * 0.5f);
        const glm::vec3 direction = glm::normalize(frame.light.direction);
        // The up vector must not be parallel to the view direction, so a nearly vertical light
        // uses z instead of y.
        const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // The eye sits two radii before the centre, so the sphere spans depths of one to three
        // radii, between the planes at 0.5 and 3.5. A box from (0, 0, 0) to (6, 0, 8) has radius
        // 5: the eye is 10 away, the sphere covers 5 to 15 and the planes lie at 2.5 and 17.5.
        const glm::mat4 view = glm::lookAtLH(centre - direction * radius * 2.0f, centre, up);
        const glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
        return projection * view;
    }

    // Renders the depth of the shadow batches as the light sees them. FitLight must have set
    // lightViewProjection and UploadInstances must have run before this.
    void DrawShadowMap() {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
        glViewport(0, 0, shadowMap.resolution, shadowMap.resolution);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth slightly away from the light, more on steep slopes, so a lit
        // surface does not shadow itself through rounding. It is turned off again below because
        // the camera passes must not be biased.
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depth.id);
        glUniformMatrix4fv(depth.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        for (const DrawBatch& batch : batches.shadowBatches()) {
            DrawInstances(batch);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void SetLightUniforms(const RenderFrame& frame, const CameraView& view) {
        const RenderLight& light = frame.light;
        // The shader gets the direction towards the light, opposite to the way it shines. A
        // disabled light becomes black with a fixed up direction, so its own direction is not even
        // normalised.
        const glm::vec3 towardsLight = light.enabled ? -glm::normalize(light.direction) : glm::vec3(0, 1, 0);
        const glm::vec3 color = light.enabled ? light.color * light.intensity : glm::vec3(0.0f);
        glUniform3fv(surface.lightDirection, 1, glm::value_ptr(towardsLight));
        glUniform3fv(surface.lightColor, 1, glm::value_ptr(color));
        glUniform3fv(surface.ambient, 1, glm::value_ptr(light.ambient));
        glUniform3fv(surface.cameraPosition, 1, glm::value_ptr(view.position));
        glUniformMatrix4fv(surface.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        glUniform1f(surface.shadowStrength, light.shadowStrength);
        const float texel = shadowMap.resolution > 0 ? 1.0f / static_cast<float>(shadowMap.resolution) : 0.0f;
        glUniform2f(surface.shadowTexel, texel, texel);
        glUniform1i(surface.texture, 0);
        glUniform1i(surface.shadowMap, 1);
        // The shadow map goes on unit 1, then unit 0 is made active again, because DrawBatchNow
        // and TextureFor bind material textures to whichever unit is active.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap.texture);
        glActiveTexture(GL_TEXTURE0);
    }

    // Uploads the frame's instance list, once, before the passes draw from it.
    void UploadInstances() {
        const std::vector<InstanceData>& instances = batches.instances();
        if (instances.empty()) {
            return;
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const size_t bytes = instances.size() * sizeof(InstanceData);
        // Storage grows to twice the need: a first upload of 1000 bytes allocates 2000, and later
        // frames of up to 2000 bytes reuse it. Reallocating drops the old contents, which does no
        // harm because the whole list is written right after.
        if (bytes > instanceCapacity) {
            instanceCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }

    // One instanced draw of the batch's mesh, with the program and state already set.
    void DrawInstances(const DrawBatch& batch) {
        // Upload may bind other buffers and unbind the vertex array, so it has to come before the
        // bindings below.
        const GpuMesh& gpu = Upload(*batch.mesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        PointInstanceAttributes(batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        ++stats.drawCalls;
    }

    // Sets the uniforms, culling, blending and depth writes anew for each batch, so nothing
    // carries over from the batch before, whatever their order.
    void DrawBatchNow(const DrawBatch& batch) {
        const Material& material = *batch.material;
        const bool outline = material.shader == ShaderKind::Outline;
        const bool lit = material.shader == ShaderKind::Lit;
        glUniform1f(surface.outlineWidth, outline ? material.outlineWidth : 0.0f);
        glUniform1i(surface.lit, lit ? 1 : 0);
        const bool shadowed =
            lit && batch.receiveShadows && material.receiveShadows && state.shadows != LightShadows::None;
        glUniform1i(surface.shadowMode, shadowed ? static_cast<int>(state.shadows) : 0);
        glUniform1f(surface.smoothness, material.smoothness);
        glBindTexture(GL_TEXTURE_2D, TextureFor(material.mainTexture.get()));
        // Meshes are clockwise seen from the front. Outlines are the inflated back
        // faces, so the model drawn inside shows through.
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
        glCullFace(outline ? GL_FRONT : GL_BACK);
        if (material.isTransparent()) {
            glEnable(GL_BLEND);
            // Colour blends by source alpha while alpha itself accumulates: alpha 0.5 over an
            // opaque target gives 0.5 * 1 + 1 * 0.5 = 1, so the target stays opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces test depth but do not write it, so they cannot hide what is
            // drawn behind them later.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        DrawInstances(batch);
    }

    // Builds two triangles per particle on the CPU and draws them all in one call. It runs after
    // the camera's meshes, so the depth test hides quads behind opaque surfaces, and the quads
    // blend in the order the view lists them.
    void DrawParticles(const CameraView& view, const glm::mat4& viewProjection) {
        if (view.particles.empty()) {
            return;
        }
        // Billboards: the camera's right and up axes from the view matrix rows.
        const glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
        const glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
        particleVertices.clear();
        particleVertices.reserve(view.particles.size() * 6);
        static constexpr float Corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
        for (const ParticleQuad& quad : view.particles) {
            for (const auto& corner : Corners) {
                // Corners run from -1 to 1, so half the size makes quad.size the full edge length:
                // size 2 reaches 1 unit to each side.
                const glm::vec3 p = quad.position + (right * corner[0] + up * corner[1]) * (quad.size * 0.5f);
                particleVertices.push_back(ParticleVertex{{p.x, p.y, p.z},
                                                          {quad.color.r, quad.color.g, quad.color.b, quad.color.a},
                                                          {corner[0], corner[1]}});
            }
        }
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        const size_t bytes = particleVertices.size() * sizeof(ParticleVertex);
        if (bytes > particleCapacity) {
            particleCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleVertices.data());
        glUseProgram(particle.id);
        glUniformMatrix4fv(particle.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size()));
        glDepthMask(GL_TRUE);
        stats.particlesDrawn += view.particles.size();
        ++stats.drawCalls;
    }

    void DrawCamera(const RenderFrame& frame, const CameraView& view, const std::size_t index) {
        // The viewport is given in fractions of the target: x = 0.5 in a scene 1280 wide starts at
        // pixel 640. Width and height stay at least 1 pixel.
        const int x = static_cast<int>(view.viewport.x * static_cast<float>(scene.width));
        const int y = static_cast<int>(view.viewport.y * static_cast<float>(scene.height));
        const int w = std::max(1, static_cast<int>(view.viewport.z * static_cast<float>(scene.width)));
        const int h = std::max(1, static_cast<int>(view.viewport.w * static_cast<float>(scene.height)));
        glViewport(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor box, so without it one camera would
        // clear the area of others. It also obeys the depth mask, which must be on for the depth
        // clear to work.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        if (view.clear == CameraClear::Color) {
            glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (view.clear == CameraClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // The scissor would also clip the blits in Present, so it goes off once the clear is done.
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        const glm::mat4 viewProjection = view.projection * view.view;
        glUseProgram(surface.id);
        SetLightUniforms(frame, view);
        glUniformMatrix4fv(surface.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const auto [first, last] = batches.cameraBatches(index);
        for (const DrawBatch* batch = first; batch != last; ++batch) {
            DrawBatchNow(*batch);
        }
        DrawParticles(view, viewProjection);
        // Transparent batches and particles change this state, and the next frame's shadow map
        // clear depends on depth writes being on.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    void Present(int screenWidth, int screenHeight) {
        GLuint source = scene.fbo;
        // A blit from a multisampled buffer must not scale, so the samples are first resolved into
        // a target of the same size and any scaling happens in the second blit.
        if (scene.samples > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.fbo);
            glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, resolve.width, resolve.height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            source = resolve.fbo;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool scaled = scene.width != screenWidth || scene.height != screenHeight;
        glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
        // Leaves the default framebuffer bound with a full-screen viewport, so UI can draw over
        // the frame.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenWidth, screenHeight);
    }

    void RenderFrameNow(const RenderFrame& frame, int screenWidth, int screenHeight) {
        const PipelineSettings& pipeline = RenderPipelineManager::EnsurePrepared();
        const uint64_t generation = RenderPipelineManager::generation();
        state = ResolveRenderState(screenWidth, screenHeight, pipeline, generation, frame.light);
        // The state reports what is really drawn: the driver may offer fewer samples.
        state.msaaSampleCount = std::min(state.msaaSampleCount, maxSamples);
        PrepareTargets(state);
        stats.drawCalls = 0;
        stats.particlesDrawn = 0;
        stats.camerasDrawn = 0;
        const bool shadows = state.shadows != LightShadows::None;
        // Build has to come first: the shadow pass and the cameras both index into its instance
        // list, which is uploaded once for all of them.
        batches.Build(frame, shadows);
        UploadInstances();
        if (shadows) {
            lightViewProjection = FitLight(frame, pipeline.shadowDistance);
            DrawShadowMap();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
        // Without a camera nothing would clear the scene target, so it is set to black instead of
        // keeping old contents.
        if (frame.cameras.empty()) {
            glViewport(0, 0, scene.width, scene.height);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
            if (batches.cameraShown(i)) {
                DrawCamera(frame, frame.cameras[i], i);
                ++stats.camerasDrawn;
            }
        }
        // Unbinding keeps later element-buffer bindings, such as those of a UI renderer, out of
        // the last drawn vertex array.
        glBindVertexArray(0);
        Present(screenWidth, screenHeight);
        ++stats.frames;
        EvictUnused();
    }
};

GlesRenderBackend::GlesRenderBackend() : impl_(std::make_unique<Impl>()) { impl_->Init(); }

GlesRenderBackend::~GlesRenderBackend() { impl_->Shutdown(); }

void GlesRenderBackend::Render(const RenderFrame& frame, int screenWidth, int screenHeight) {
    // A floor of 1 pixel keeps the sizes valid when the window reports 0.
    impl_->RenderFrameNow(frame, std::max(1, screenWidth), std::max(1, screenHeight));
}

// Shares the cache with material textures, so asking for the name each frame keeps it alive, while
// a texture nobody asks for is evicted and its old name must not be used again.
std::uint64_t GlesRenderBackend::UiTexture(const Texture2D& texture) { return impl_->TextureFor(&texture); }

std::vector<uint8_t> GlesRenderBackend::ReadPixels(int& width, int& height) const {
    GLint viewport[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Uses the size in the last frame's state and falls back to the GL viewport when there is none
    // yet.
    width = impl_->state.screenWidth > 0 ? impl_->state.screenWidth : viewport[2];
    height = impl_->state.screenHeight > 0 ? impl_->state.screenHeight : viewport[3];
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; images top to bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in: with 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // row stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // The window's alpha is meaningless; write opaque pixels.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return pixels;
}

bool GlesRenderBackend::Screenshot(const std::string& path) {
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> pixels = ReadPixels(width, height);
    if (!WritePng(path, width, height, pixels.data(), impl_->lastError)) {
        return false;
    }
    // Cleared after a success, so lastError does not keep the message of an earlier failure.
    impl_->lastError.clear();
    return true;
}

const RenderState& GlesRenderBackend::state() const { return impl_->state; }
const RenderStats& GlesRenderBackend::stats() const { return impl_->stats; }
const std::string& GlesRenderBackend::lastError() const { return impl_->lastError; }
int GlesRenderBackend::maxSamples() const { return impl_->maxSamples; }

}  // namespace Engine
