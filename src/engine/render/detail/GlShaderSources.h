#pragma once
// GLSL ES 3.00 programs of the GL backend. Attribute locations are fixed
// here and in GlRenderBackend.cpp's vertex layouts. The lit program's
// sources start without a version line: the backend puts it in front,
// with the defines of the variant.

namespace Engine::detail {

// Faceted, lit meshes, one instance per placement. Lighting runs per vertex:
// the primitives have one normal per face, so it is exact and cheap on
// software renderers; and as the three corners of a face light alike, the
// light goes to the fragments flat (the last corner's), which spares the
// rasteriser six interpolated values a fragment (a mesh with a normal per
// corner would shade faceted here). Fog and the shadow lookup run per
// fragment because large faces (the ground) span the whole fog range and
// catch shadows of many small things. The program is built twice, with and
// without SHADOWS defined after the version line.
inline constexpr const char* LitVertexShader = R"(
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
flat out vec3 vAmbient;
flat out vec3 vDirect;
out float vDepth;
#ifdef SHADOWS
uniform mat4 uShadowViewProjection;
uniform vec4 uShadow;  // strength, normal offset in metres, fade start, 1 / fade length
out vec3 vShadow;
#endif
vec3 Drained(vec3 color, float saturation) {
    return mix(vec3(dot(color, vec3(0.299, 0.587, 0.114))), color, saturation);
}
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
    // Draining the colour towards its luminance is linear, so it is applied
    // here to the two terms instead of to their sum in every fragment.
    vAmbient = Drained(aBaseColor.rgb * uAmbient + aEmissionSaturation.rgb, aEmissionSaturation.w);
    vDirect = Drained(aBaseColor.rgb * uLightColor * diffuse, aEmissionSaturation.w);
    vDepth = dot(world - uCameraPosition, uCameraForward);
#ifdef SHADOWS
    // Looked up a little off the surface, so that faces do not shadow themselves.
    vec4 shadow = uShadowViewProjection * vec4(world + normal * uShadow.y, 1.0);
    vShadow = shadow.xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* LitFragmentShader = R"(
precision highp float;
flat in vec3 vAmbient;
flat in vec3 vDirect;
in float vDepth;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
out vec4 fragColor;
#ifdef SHADOWS
precision highp sampler2DShadow;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;
// One filtered tap: the sampler blends the 2 x 2 nearest comparisons, which
// softens the edges over a texel at a quarter of the cost of four taps (the
// software renderer pays for every fetch). Every fragment in the view nearer
// than the shadow distance lies inside the map (it holds that slice of the
// view); lookups outside it belong to fragments the fade has already lit.
float Lit() {
    float visible = texture(uShadowMap, vShadow);
    float fade = clamp((vDepth - uShadow.z) * uShadow.w, 0.0, 1.0);
    return mix(1.0 - uShadow.x * (1.0 - visible), 1.0, fade);
}
#endif
void main() {
#ifdef SHADOWS
    vec3 color = vAmbient + vDirect * Lit();
#else
    vec3 color = vAmbient + vDirect;
#endif
    float fog = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)";

// Depth only, from the light, into the shadow map. The backend places the
// casters' corners in the world itself and draws them all at once: the
// software renderer's cost per draw and per instance outweighs the few
// thousand corners it would otherwise place.
inline constexpr const char* ShadowVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* ShadowFragmentShader = R"(#version 300 es
precision mediump float;
void main() {
}
)";

// The sky, drawn after the meshes at the far plane, so that it shades only
// the pixels they left (depth test less or equal against the cleared depth).
// Each corner carries its view direction (far point minus near point, so
// orthographic views work too); directions interpolate linearly across the
// screen. Two programs share the colour's formula: a grid of cells whose
// corners work out the gradient and the glow, for views where the sun's
// tight core lies off screen (the colour changes smoothly there, so the
// software renderer fills each pixel with a single interpolated colour), and
// one triangle over the screen that works out everything per pixel, for
// views that may show the core. The shared part goes in front of both
// programs' sources, with the version line.
inline constexpr const char* SkyColour = R"(#version 300 es
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunGlow;
uniform vec2 uSkyShape;  // gradient exponent, glow power
vec3 ViewDirection(vec2 corner) {
    vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    return farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
}
vec3 SkyColour(vec3 direction) {
    direction = normalize(direction);
    float elevation = clamp(direction.y, 0.0, 1.0);
    vec3 color = mix(uSkyHorizon, uSkyTop, pow(elevation, uSkyShape.x));
    float towardsSun = max(dot(direction, -uLightDirection), 0.0);
    // A wide halo and a tight bright core.
    return color + uSunGlow * (0.45 * pow(towardsSun, uSkyShape.y) + 0.8 * pow(towardsSun, uSkyShape.y * 24.0));
}
)";

inline constexpr const char* SkyVertexShader = R"(
out vec3 vDirection;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDirection = ViewDirection(corner);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* SkyFragmentShader = R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
    fragColor = vec4(SkyColour(vDirection), 1.0);
}
)";

// The grid's corners, row by row up the screen, each (columns + 1) across;
// the backend's indices make two triangles of every cell, so each corner is
// worked out once for the cells around it.
inline constexpr const char* SkyGridVertexShader = R"(
uniform ivec2 uSkyGrid;  // columns, rows
out vec3 vColor;
void main() {
    int across = uSkyGrid.x + 1;
    int row = gl_VertexID / across;
    ivec2 grid = ivec2(gl_VertexID - row * across, row);
    vec2 corner = vec2(grid) / vec2(uSkyGrid) * 2.0 - 1.0;
    vColor = SkyColour(ViewDirection(corner));
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* SkyGridFragmentShader = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Camera-facing round particles, one instance per particle. The fog is
// worked out per corner: a sprite's depth changes linearly across it, and it
// is small against the fog's range, so only the round edge and the clamp of
// the fade towards the ground (the corners' heights over the fade length,
// exact once interpolated) are left to every fragment (blast frames blend
// many of them).
inline constexpr const char* ParticleVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aTint;
layout(location = 3) in vec2 aGround;  // height, 1 / fade length
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uAdditive;
out vec2 vCorner;
out vec4 vColor;
out float vAboveGround;
void main() {
    vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w;
    float depth = dot(world - uCameraPosition, uCameraForward);
    float fog = clamp((depth - uFog.x) * uFog.y, 0.0, 1.0);
    // Added light fades into the fog; blended matter takes the fog's colour.
    vColor.rgb = mix(mix(aTint.rgb, uFogColor, fog), aTint.rgb, uAdditive);
    vColor.a = aTint.a * mix(1.0, 1.0 - fog, uAdditive);
    vAboveGround = (world.y - aGround.x) * aGround.y;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* ParticleFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
// Without a ground it holds about 1e30.
in highp float vAboveGround;
out vec4 fragColor;
void main() {
    // Densest at the centre and thinning all the way out, with no flat disc
    // whose rim would show where puffs overlap.
    vec2 d = vCorner * 2.0;
    float edge = clamp(1.0 - dot(d, d), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * edge * edge * clamp(vAboveGround, 0.0, 1.0));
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
