/*
 * Holds the GLSL text for three programs as compile-time strings, each a vertex and fragment pair
 * whose varyings must agree in name and type to link. The depth pair renders geometry from the
 * light's view, and the surface pair projects each point with a matrix of the same name and
 * compares it with the shadow map. The particle pair stands apart, with its own vertex layout and
 * no lighting. Every string starts with its version directive straight after the opening
 * parenthesis, because GLSL ES 3.00 accepts nothing before it, not even a newline.
 */
#pragma once
// GLSL ES 3.00 sources of the renderer's programs. Vertex shaders use highp:
// mediump positions give depth artefacts on some drivers. Surfaces and depth are drawn
// instanced: locations 5 to 13 are the instance record (InstanceData).

namespace Engine::GlesShaders {

// The outline offset is added in model space, so the instance's scale also scales its width; a
// width of 0 leaves the mesh unchanged. A matrix takes one location per column: iModel fills 5 to
// 8 and iNormalMatrix 9 to 11. The instance colour and emission are flat since they are constant
// across a triangle.
inline constexpr const char* SurfaceVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aSmoothNormal;
layout(location = 5) in mat4 iModel;
layout(location = 9) in mat3 iNormalMatrix;
layout(location = 12) in vec4 iColor;
layout(location = 13) in vec3 iEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uOutlineWidth;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadowPosition;
flat out vec4 vMaterialColor;
flat out vec3 vEmission;
void main() {
    vec3 position = aPosition + aSmoothNormal * uOutlineWidth;
    vec4 world = iModel * vec4(position, 1.0);
    vWorldPosition = world.xyz;
    vNormal = normalize(iNormalMatrix * aNormal);
    vUV = aUV;
    vColor = aColor;
    vMaterialColor = iColor;
    vEmission = iEmission;
    vShadowPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* SurfaceFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadowPosition;
flat in vec4 vMaterialColor;
flat in vec3 vEmission;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uLit;
uniform int uShadowMode;      // 0 none, 1 hard, 2 soft
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uSmoothness;
out vec4 fragColor;

float ShadowTap(vec3 p, vec2 offset) {
    return texture(uShadowMap, vec3(p.xy + offset * uShadowTexel, p.z));
}

float Shadow(vec3 normal) {
    if (uShadowMode == 0) {
        return 1.0;
    }
    vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) {
        return 1.0;
    }
    float slope = 1.0 - max(dot(normal, uLightDirection), 0.0);
    p.z -= 0.0015 + 0.004 * slope;
    float lit;
    if (uShadowMode == 1) {
        lit = ShadowTap(p, vec2(0.0));
    } else {
        // Four taps of the hardware's bilinear 2x2 comparison, a texel and a half
        // apart: a soft edge about four texels wide for the price of four lookups.
        lit = 0.25 * (ShadowTap(p, vec2(-0.75, -0.75)) + ShadowTap(p, vec2(0.75, -0.75)) +
                      ShadowTap(p, vec2(-0.75, 0.75)) + ShadowTap(p, vec2(0.75, 0.75)));
    }
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    vec4 base = vMaterialColor * vColor * texture(uTexture, vUV);
    if (uLit == 0) {
        fragColor = vec4(base.rgb + vEmission, base.a);
        return;
    }
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    float diffuse = max(dot(normal, uLightDirection), 0.0);
    vec3 viewDirection = normalize(uCameraPosition - vWorldPosition);
    vec3 halfway = normalize(uLightDirection + viewDirection);
    float shininess = mix(8.0, 96.0, uSmoothness);
    float specular = pow(max(dot(normal, halfway), 0.0), shininess) * uSmoothness * 0.6;
    float shadow = Shadow(normal);
    // Hemispheric ambient: a little brighter on faces that look up.
    vec3 ambient = uAmbient * (0.75 + 0.25 * normal.y);
    vec3 lit = base.rgb * (ambient + uLightColor * diffuse * shadow) + uLightColor * specular * shadow;
    fragColor = vec4(lit + vEmission, base.a);
}
)";

// Reads the model matrix from the same locations as SurfaceVertex, but applies no outline offset,
// so outlines do not widen shadows.
inline constexpr const char* DepthVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 5) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

// Depth is written without shader code, yet a GLSL ES program needs a fragment stage to link.
inline constexpr const char* DepthFragment = R"(#version 300 es
precision mediump float;
void main() {
}
)";

// Positions get no model matrix, so they must already be in world space. Location 1 is colour
// here, not a normal as in SurfaceVertex.
inline constexpr const char* ParticleVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha falls linearly with distance: full at 0, half at 0.5, none from 1 on. At corner (1, 1) the
// length is about 1.41, and the clamp keeps alpha from going negative.
inline constexpr const char* ParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    // Soft round particles: fade towards the quad's corners.
    float d = length(vCorner);
    float alpha = clamp(1.0 - d, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace Engine::GlesShaders
