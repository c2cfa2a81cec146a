#pragma once
// GLSL ES 3.00 programs of the GL backend. Attribute locations are fixed
// here and in GlRenderBackend.cpp's vertex layouts.

namespace Engine::detail {

// Faceted, lit meshes, one instance per placement. Lighting runs per vertex:
// the primitives have one normal per face, so it is exact and cheap on
// software renderers; fog runs per fragment because large faces (the ground)
// span the whole fog range.
inline constexpr const char* LitVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aBaseColor;
layout(location = 7) in vec4 aEmissionSaturation;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vColor;
out float vDepth;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, local), dot(aRow1, local), dot(aRow2, local));
    // Normals need the inverse transpose; for rotation times scale that is the
    // matrix itself with each axis divided by its squared scale.
    mat3 linear = transpose(mat3(aRow0.xyz, aRow1.xyz, aRow2.xyz));
    vec3 scale2 = max(vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2])),
                      vec3(1e-12));
    vec3 normal = normalize(linear * (aNormal / scale2));
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    vec3 lit = aBaseColor.rgb * (uAmbient + uLightColor * diffuse) + aEmissionSaturation.rgb;
    float luminance = dot(lit, vec3(0.299, 0.587, 0.114));
    vColor = mix(vec3(luminance), lit, aEmissionSaturation.w);
    vDepth = dot(world - uCameraPosition, uCameraForward);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* LitFragmentShader = R"(#version 300 es
precision highp float;
in vec3 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
out vec4 fragColor;
void main() {
    float fog = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(vColor, uFogColor, fog), 1.0);
}
)";

// Camera-facing round particles, one instance per particle.
inline constexpr const char* ParticleVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aTint;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vTint;
out float vDepth;
void main() {
    vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w;
    vCorner = aCorner;
    vTint = aTint;
    vDepth = dot(world - uCameraPosition, uCameraForward);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* ParticleFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vTint;
in float vDepth;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uAdditive;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.5, 1.0, length(vCorner) * 2.0);
    float fog = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0);
    // Added light fades into the fog; blended matter takes the fog's colour.
    vec3 color = mix(mix(vTint.rgb, uFogColor, fog), vTint.rgb, uAdditive);
    float alpha = vTint.a * edge * mix(1.0, 1.0 - fog, uAdditive);
    fragColor = vec4(color, alpha);
}
)";

// Screen-space quads in pixels.
inline constexpr const char* QuadVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aTint;
uniform vec2 uPixelToClip;  // 2 / drawable size
out vec2 vUv;
out vec4 vTint;
void main() {
    vUv = aUv;
    vTint = aTint;
    gl_Position = vec4(aPosition * uPixelToClip - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* QuadFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vTint;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vTint;
}
)";

}  // namespace Engine::detail
