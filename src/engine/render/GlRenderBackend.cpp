/*
 * Draws each frame with OpenGL ES 3 in passes: shadow casters into a depth map, then meshes, sky
 * and particles into a possibly multisampled frame, then screen quads and triangles straight into
 * the drawable. BeginFrame stores the view and resets the pass flags; each draw call moves the
 * frame on to the pass it needs, so callers announce no passes but must submit casters first.
 * Meshes and textures are uploaded on first use and cached by address and version. Present
 * finishes whatever is still outstanding and swaps. A current GL context is needed throughout.
 */
#include "engine/render/GlRenderBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/render/detail/GlShaderSources.h"

namespace Engine {

namespace {

// Vertex attribute locations, as in the shaders.
enum MeshAttribute : GLuint { Position = 0, Normal = 1, Row0 = 3, BaseColor = 6, EmissionSaturation = 7 };
// The three enums may reuse numbers because each vertex array keeps its own attribute setup.
// Within MeshAttribute, Row0 takes locations 3, 4 and 5, one for each row of the placement, which
// is why BaseColor starts at 6.
enum ParticleAttribute : GLuint { Corner = 0, CentreSize = 1, ParticleTint = 2, ParticleGround = 3 };
enum ScreenAttribute : GLuint { ScreenPosition = 0, ScreenUv = 1, ScreenTint = 2 };

// Corners of a particle's sprite.
constexpr int ParticleCorners = 8;

// Fog that never starts, for frames without fog.
constexpr float NoFogStart = 1e30f;

// Version line and defines of the lit program's two variants.
constexpr const char* LitPlain = "#version 300 es\n";
// GLSL wants the version line before anything else, so it travels in the prefix together with the
// define that must precede the shader's body.
constexpr const char* LitShadowed = "#version 300 es\n#define SHADOWS 1\n";

// The sky's grid: columns across, rows up the screen. Cells of about 60 x 40
// pixels at 720 x 1280 follow the gradient within a colour level or two,
// and their few hundred triangles cost the binning next to nothing.
constexpr int SkyColumns = 12;
// The grid has 13 x 33 = 429 corners, which fit the 16-bit indices BuildSkyGrid writes; a finer
// grid must stay within 65536 corners.
constexpr int SkyRows = 32;
// Below this the sun's core adds less than a quarter of a colour level.
constexpr float SunCoreVisible = 0.25f / 255.0f;

// Depth bias of the shadow pass, in units of the depth format's resolution.
constexpr float ShadowSlopeBias = 1.5f;
constexpr float ShadowConstantBias = 2.0f;
// Shadows fade out over this last share of the shadow distance.
constexpr float ShadowFadeShare = 0.15f;

// Returns a shader the caller must delete. On failure it deletes the shader itself and throws with
// the driver's log, cut to the buffer's size.
GLuint CompileShader(GLenum type, const char* prefix, const char* source) {
    GLuint shader = glCreateShader(type);
    const char* parts[] = {prefix, source};
    // GL joins the two strings into one source; null lengths mean both end at their terminator.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

// Records the buffer now bound to GL_ARRAY_BUFFER into the vertex array now bound, so both must be
// bound before the call. A divisor of 0 advances the attribute per vertex, 1 per instance.
void FloatAttribute(GLuint location, int components, GLsizei stride, std::size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, divisor);
}

// Uploads `bytes` to a stream buffer, orphaning the old storage so that the
// driver need not wait for the previous draw that read it.
void StreamData(GLuint buffer, const void* data, std::size_t bytes) {
    // The buffer keeps its name when its storage is replaced, so vertex arrays that refer to it
    // stay valid. It is still bound on return.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// A command's clip rectangle as a scissor box inside the drawable: pixels
// whose centres lie inside the rectangle.
struct ScissorBox {
    GLint X = 0;
    GLint Y = 0;
    GLsizei Width = 0;
    GLsizei Height = 0;
};

ScissorBox ScissorOf(const ScreenTriangles::Command& command, PixelSize size) {
    // Clamped before the conversion: far-off clips do not overflow an int.
    auto toPixel = [](float value, int limit) {
        // Pixel i has its centre at i + 0.5, so rounding both edges picks the right pixels: a clip
        // from 10.4 to 20.6 gives 10 and 21, hence pixels 10 to 20, whose centres run from 10.5 to
        // 20.5.
        return static_cast<int>(std::clamp(std::floor(value + 0.5f), 0.0f, static_cast<float>(limit)));
    };
    int x0 = toPixel(command.ClipMin.x, size.Width);
    int y0 = toPixel(command.ClipMin.y, size.Height);
    int x1 = toPixel(command.ClipMax.x, size.Width);
    int y1 = toPixel(command.ClipMax.y, size.Height);
    // A clip turned inside out or lying outside the drawable ends up with a width or height of 0,
    // which DrawScreenTriangles skips; glScissor would reject a negative size.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Blends colours by the source's alpha and keeps the frame's own alpha:
// the frame is opaque, and blending alpha the same way would leave
// translucent pixels under particles and the UI, which a screenshot keeps
// and a compositor shows the desktop through.
void BlendOverOpaque(GLenum destinationFactor) {
    // The last two factors work on alpha alone: zero times the source plus one times what is
    // there.
    glBlendFuncSeparate(GL_SRC_ALPHA, destinationFactor, GL_ZERO, GL_ONE);
}

const char* ErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "invalid enum";
        case GL_INVALID_VALUE:
            return "invalid value";
        case GL_INVALID_OPERATION:
            return "invalid operation";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "invalid framebuffer operation";
        case GL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}

}  // namespace

// The device is held by reference and must outlive the backend. The callback captures this, so the
// backend must stay at its address while it is registered.
GlRenderBackend::GlRenderBackend(GraphicsDevice& device, int samples)
    : _device(device), _requestedSamples(std::max(0, samples)) {
    CreateResources();
    _device.SetResolve([this] { Resolve(); });
}

GlRenderBackend::~GlRenderBackend() {
    // The callback goes first, so that the device can no longer call Resolve on a backend being
    // torn down.
    _device.SetResolve({});
    ReleaseResources();
}

// Makes the multisampled target match the frame's size and sample count, or removes it. A
// _colourFramebuffer of 0 then means drawing straight to the drawable, since 0 is also GL's name
// for it; the passes rely on that.
void GlRenderBackend::EnsureColourFramebuffer() {
    const int wanted = _multisampleRefused ? 0 : std::min(_requestedSamples, _view.Samples);
    if (wanted < 2) {
        ReleaseColourFramebuffer();
        return;
    }
    // Compared with what was asked for, not with what the driver gave: if 8 samples are wanted and
    // the limit is 4, _colourBuiltFor is still 8, so the next frame keeps the buffers instead of
    // rebuilding them.
    if (_colourFramebuffer != 0 && _colourSize == _frameSize && _colourBuiltFor == wanted) {
        return;
    }
    ReleaseColourFramebuffer();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    int samples = std::min(wanted, static_cast<int>(most));
    if (samples < 2 || _frameSize.Width <= 0 || _frameSize.Height <= 0) {
        _samples = 0;
        return;
    }
    glGenRenderbuffers(2, _colourBuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, _colourBuffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _frameSize.Width, _frameSize.Height);
    glBindRenderbuffer(GL_RENDERBUFFER, _colourBuffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, _frameSize.Width,
                                     _frameSize.Height);
    glGenFramebuffers(1, &_colourFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _colourFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colourBuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _colourBuffers[1]);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A driver that takes the storage but cannot draw into it: draw straight to the drawable.
    if (!complete || glGetError() != GL_NO_ERROR) {
        ReleaseColourFramebuffer();
        // Makes the wanted count 0 from now on, so the failed attempt is not repeated every frame.
        _multisampleRefused = true;
        return;
    }
    // A driver may allocate more samples than requested, so the real count is read back.
    GLint got = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, _colourBuffers[0]);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
    _samples = got;
    _colourSize = _frameSize;
    _colourBuiltFor = wanted;
}

// May be called when nothing is allocated. _colourBuiltFor can stay stale, because
// EnsureColourFramebuffer checks the framebuffer's name before it compares anything else.
void GlRenderBackend::ReleaseColourFramebuffer() {
    if (_colourFramebuffer != 0) {
        glDeleteFramebuffers(1, &_colourFramebuffer);
        glDeleteRenderbuffers(2, _colourBuffers);
    }
    _colourFramebuffer = 0;
    _colourBuffers[0] = _colourBuffers[1] = 0;
    _colourSize = {};
    _samples = 0;
}

// Copies the multisampled colours into the drawable. The device calls it through its callback and
// StartScreenPass calls it once before the screen draws; without a multisampled target there is
// nothing to copy.
void GlRenderBackend::Resolve() {
    // In the screen pass the frame is already in the drawable.
    if (!_ready || _screenPass) {
        return;
    }
    // A frame read before its particles or screen draws still has its sky.
    DrawBackground();
    if (_colourFramebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _colourFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisample resolve needs equal rectangles on both sides, hence the one size used twice.
    // Depth is not copied, which is why StartWorldDraw has to clear the drawable's depth if meshes
    // follow the screen pass.
    glBlitFramebuffer(0, 0, _colourSize.Width, _colourSize.Height, 0, 0, _colourSize.Width,
                      _colourSize.Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Reads (screenshots) see the drawable; draws that follow in the same
    // frame go on into the multisampled frame.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _colourFramebuffer);
}

// Compiles, links and looks up the uniforms. The caller owns the program's name; a program that
// fails to link is deleted before the throw.
GlRenderBackend::Program GlRenderBackend::BuildProgram(const char* vertexSource, const char* fragmentSource,
                                                       const char* prefix) {
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, prefix, vertexSource);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, prefix, fragmentSource);
    Program program;
    program.Name = glCreateProgram();
    glAttachShader(program.Name, vertex);
    glAttachShader(program.Name, fragment);
    glLinkProgram(program.Name);
    // Deleting an attached shader just marks it: GL frees it along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Name, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program.Name, sizeof log, nullptr, log);
        glDeleteProgram(program.Name);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    GLuint name = program.Name;
    auto uniform = [name](const char* uniformName) { return glGetUniformLocation(name, uniformName); };
    // Each program gets the full list of names. One it lacks yields location -1, which the
    // glUniform calls ignore, so the same code can set uniforms on any of the programs.
    program.ViewProjection = uniform("uViewProjection");
    program.CameraPosition = uniform("uCameraPosition");
    program.CameraForward = uniform("uCameraForward");
    program.CameraRight = uniform("uCameraRight");
    program.CameraUp = uniform("uCameraUp");
    program.LightDirection = uniform("uLightDirection");
    program.LightColor = uniform("uLightColor");
    program.Ambient = uniform("uAmbient");
    program.FogColor = uniform("uFogColor");
    program.Fog = uniform("uFog");
    program.Additive = uniform("uAdditive");
    program.PixelToClip = uniform("uPixelToClip");
    program.Texture = uniform("uTexture");
    program.InverseViewProjection = uniform("uInverseViewProjection");
    program.SkyTop = uniform("uSkyTop");
    program.SkyHorizon = uniform("uSkyHorizon");
    program.SunGlow = uniform("uSunGlow");
    program.SkyShape = uniform("uSkyShape");
    program.SkyGrid = uniform("uSkyGrid");
    program.ShadowViewProjection = uniform("uShadowViewProjection");
    program.Shadow = uniform("uShadow");
    program.ShadowMap = uniform("uShadowMap");
    return program;
}

// Builds what nearly any frame needs. The shadow and sky programs, the shadow maps and the
// multisampled target wait until a frame first asks for them.
void GlRenderBackend::CreateResources() {
    if (_ready) {
        return;
    }
    _lit = BuildProgram(detail::LitVertexShader, detail::LitFragmentShader, LitPlain);
    _particles = BuildProgram(detail::ParticleVertexShader, detail::ParticleFragmentShader);
    _quads = BuildProgram(detail::QuadVertexShader, detail::QuadFragmentShader);

    // Created ahead of any mesh, because Upload ties each mesh's vertex array to this buffer by
    // name.
    glGenBuffers(1, &_instanceBuffer);

    // Particles: the corners of an octagon around the unit square's inscribed
    // circle (the round sprite is clear outside it, and the octagon leaves a
    // sixth of the square's pixels unblended), then one instance per particle.
    float corners[2 * ParticleCorners];
    for (int i = 0; i < ParticleCorners; ++i) {
        const float step = 2.0f * 3.14159265f / static_cast<float>(ParticleCorners);
        // The half step turns flat sides towards the axes. With a step of 45 degrees the radius is
        // 0.5 / cos 22.5 = 0.541, so the first corner is (0.5, 0.207) and the middle of each side
        // touches the circle of radius 0.5. A radius of 0.5 would cut into the sprite.
        const float angle = step * (static_cast<float>(i) + 0.5f);
        const float radius = 0.5f / std::cos(0.5f * step);
        corners[2 * i] = radius * std::cos(angle);
        corners[2 * i + 1] = radius * std::sin(angle);
    }
    glGenVertexArrays(1, &_particleArray);
    glBindVertexArray(_particleArray);
    glGenBuffers(1, &_particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, _particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    FloatAttribute(Corner, 2, 2 * sizeof(float), 0, 0);
    glGenBuffers(1, &_particleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    // These attributes read runs of floats from the named member on: four from Position, four from
    // Tint, two from GroundHeight. The order and packing of ParticleInstance's members must keep
    // to that.
    FloatAttribute(CentreSize, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, Position), 1);
    FloatAttribute(ParticleTint, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, Tint), 1);
    FloatAttribute(ParticleGround, 2, sizeof(ParticleInstance), offsetof(ParticleInstance, GroundHeight), 1);

    glGenBuffers(1, &_quadBuffer);
    glGenBuffers(1, &_quadIndexBuffer);
    _quadArray = BuildScreenArray(_quadBuffer, _quadIndexBuffer);
    // No indices exist yet; the first DrawScreenQuads makes EnsureQuadIndices fill the buffer.
    _quadIndexCapacity = 0;
    glGenBuffers(1, &_triangleBuffer);
    glGenBuffers(1, &_triangleIndexBuffer);
    _triangleArray = BuildScreenArray(_triangleBuffer, _triangleIndexBuffer);

    glGenVertexArrays(1, &_casterArray);
    glBindVertexArray(_casterArray);
    glGenBuffers(1, &_casterBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _casterBuffer);
    FloatAttribute(Position, 3, sizeof(Vector3), 0, 0);
    glGenBuffers(1, &_casterIndexBuffer);
    // Bound while the array is bound, so the array remembers it. The array is unbound before
    // anything else touches the element buffer binding, which would otherwise be recorded in it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _casterIndexBuffer);
    glBindVertexArray(0);

    // One white texel takes the place of a missing texture, so untextured screen draws can use the
    // same program.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    _ready = true;
    CheckError("creating resources");
}

// Undoes CreateResources and frees everything built on demand since. The names are zeroed and the
// caches emptied, so a second call returns at once and CreateResources could start afresh.
void GlRenderBackend::ReleaseResources() {
    if (!_ready) {
        return;
    }
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.VertexArray);
        glDeleteBuffers(1, &gpu.Vertices);
        glDeleteBuffers(1, &gpu.Indices);
    }
    _meshes.clear();
    for (auto& [texture, gpu] : _textures) {
        glDeleteTextures(1, &gpu.Name);
    }
    _textures.clear();
    // The programs built on demand may never have been needed; those still have name 0 and are
    // skipped.
    for (Program* program : {&_lit, &_litShadowed, &_shadowDepth, &_sky, &_skyGrid, &_particles, &_quads}) {
        if (program->Name != 0) {
            glDeleteProgram(program->Name);
        }
        *program = Program{};
    }
    for (ShadowMap& map : _shadowMaps) {
        if (map.Framebuffer != 0) {
            glDeleteFramebuffers(1, &map.Framebuffer);
            glDeleteTextures(1, &map.Texture);
        }
        map = ShadowMap{};
    }
    if (_skyArray != 0) {
        glDeleteVertexArrays(1, &_skyArray);
        glDeleteBuffers(1, &_skyIndices);
    }
    _skyArray = _skyIndices = 0;
    ReleaseColourFramebuffer();
    _shadowMapSize = 0;
    _shadowTarget = 0;
    _colourPassStarted = false;
    GLuint buffers[] = {_instanceBuffer,      _particleCorners, _particleBuffer,
                        _quadBuffer,          _quadIndexBuffer, _triangleBuffer,
                        _triangleIndexBuffer, _casterBuffer,    _casterIndexBuffer};
    // Deleting a name of 0 is silently ignored by GL, so these need no checks.
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    GLuint arrays[] = {_particleArray, _quadArray, _triangleArray, _casterArray};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
    glDeleteTextures(1, &_whiteTexture);
    _instanceBuffer = _particleCorners = _particleBuffer = _quadBuffer = _quadIndexBuffer = 0;
    _triangleBuffer = _triangleIndexBuffer = 0;
    _casterArray = _casterBuffer = _casterIndexBuffer = 0;
    _casterShapes.clear();
    _particleArray = _quadArray = _triangleArray = _whiteTexture = 0;
    _quadIndexCapacity = 0;
    _ready = false;
}

// Uniform values stay with their program, so one call per program and frame is enough and the
// draws merely switch programs. The program is left in use, which BindShadowMap depends on.
void GlRenderBackend::SetViewUniforms(const Program& program) const {
    glUseProgram(program.Name);
    glUniformMatrix4fv(program.ViewProjection, 1, GL_FALSE, &_view.ViewProjection[0][0]);
    glUniform3fv(program.CameraPosition, 1, &_view.CameraPosition[0]);
    glUniform3fv(program.CameraForward, 1, &_view.CameraForward[0]);
    glUniform3fv(program.CameraRight, 1, &_view.CameraRight[0]);
    glUniform3fv(program.CameraUp, 1, &_view.CameraUp[0]);
    glUniform3f(program.LightDirection, _view.LightDirection.x, _view.LightDirection.y,
                _view.LightDirection.z);
    glUniform3f(program.LightColor, _view.LightColor.R, _view.LightColor.G, _view.LightColor.B);
    glUniform3f(program.Ambient, _view.Ambient.R, _view.Ambient.G, _view.Ambient.B);
    glUniform3f(program.FogColor, _view.FogColor.R, _view.FogColor.G, _view.FogColor.B);
    float span = _view.FogEnd - _view.FogStart;
    float start = _view.Fog ? _view.FogStart : NoFogStart;
    // The shader gets the start and the reciprocal of the length: fog from 50 to 150 becomes (50,
    // 0.01). An empty or reversed span would divide by zero or flip the sign, so a very steep
    // slope replaces it and fog sets in almost at once.
    glUniform2f(program.Fog, start, _view.Fog && span > 0.0f ? 1.0f / span : 1e6f);
}

// Starts a frame: takes a copy of the view and drops whatever pass state and gathered casters the
// last one left. With shadows on, the shadow framebuffer stays bound until StartColourPass, so the
// casters can be drawn into it.
void GlRenderBackend::BeginFrame(const FrameView& view) {
    if (!_ready) {
        return;
    }
    _view = view;
    // Frame numbers let BindShadowMap tell whether the other map is exactly one frame old; it
    // treats 0 as a map that was never drawn.
    ++_frame;
    _casterCorners.clear();
    _casterIndices.clear();
    // Read once, so that the multisampled target and the viewport agree for the whole frame.
    _frameSize = _device.DrawableSize();
    _colourPassStarted = false;
    _screenPass = false;
    _screenDepthCleared = false;
    _skyPending = false;
    if (!_view.Shadows) {
        // With no shadow pass to wait for, the colour pass begins at once, and casters submitted
        // later are ignored.
        StartColourPass();
        return;
    }
    // The shadow casters come first, into the shadow map; the first draw of
    // anything else starts the colour pass.
    EnsureShadowMaps(_view.ShadowMapSize);
    if (_shadowDepth.Name == 0) {
        _shadowDepth = BuildProgram(detail::ShadowVertexShader, detail::ShadowFragmentShader);
    }
    // The two maps take turns, 0 then 1 then 0, so last frame's map is left untouched and can
    // still be sampled.
    _shadowTarget = 1 - _shadowTarget;
    ShadowMap& target = _shadowMaps[_shadowTarget];
    target.ViewProjection = _view.ShadowViewProjection;
    target.TexelSize = _view.ShadowTexelSize;
    target.LightDirection = _view.LightDirection;
    target.Frame = _frame;
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glViewport(0, 0, _shadowMapSize, _shadowMapSize);
    // glClear obeys the depth mask: with it off, the old depths would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(_shadowDepth.Name);
    glUniformMatrix4fv(_shadowDepth.ViewProjection, 1, GL_FALSE, &_view.ShadowViewProjection[0][0]);
}

// Keeps the maps while the size is unchanged. A new size rebuilds both, so neither the old depths
// nor the views recorded with them can be used again.
void GlRenderBackend::EnsureShadowMaps(int size) {
    if (_shadowMaps[0].Framebuffer != 0 && _shadowMapSize == size) {
        return;
    }
    for (ShadowMap& map : _shadowMaps) {
        if (map.Framebuffer != 0) {
            glDeleteFramebuffers(1, &map.Framebuffer);
            glDeleteTextures(1, &map.Texture);
        }
        map = ShadowMap{};
        glGenTextures(1, &map.Texture);
        glBindTexture(GL_TEXTURE_2D, map.Texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Linear filtering of a comparison blends the 2 x 2 nearest results.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Turns a lookup into a comparison: the sampler returns whether the reference depth is at
        // or before the stored one, not the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &map.Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, map.Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.Texture, 0);
        // The framebuffer has depth only, so colour output and colour reads are switched off.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        // An incomplete map is reported through _lastError instead of an exception, and an earlier
        // error is not overwritten.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && _lastError.empty()) {
            _lastError = "the shadow map's framebuffer is incomplete";
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _shadowMapSize = size;
}

// Tells whether a map drawn with the view-projection `light` covers this frame's shadowed view. It
// tests eight points, two along each edge ray of the view; if one falls outside, the map is
// refused.
bool GlRenderBackend::ShadowMapHoldsView(const Matrix4& light) const {
    // The view's corners at the near clip and where the fade begins: the
    // slice between them lies inside their hull, and the box is convex.
    // Beyond, shadows fade out within the strip the view moved by.
    const Matrix4 toWorld = glm::inverse(_view.ViewProjection);
    // A shadow distance of 40 puts the start of the fade at 34. For the margin below, clip space
    // is 2 wide, so with 1024 texels two of them are 4 / 1024 and the limit is about 0.996.
    const float fadeStart = _view.ShadowDistance * (1.0f - ShadowFadeShare);
    // Two texels of room for the filter and the lookup's offset off the surface.
    const float inside = 1.0f - 4.0f / static_cast<float>(std::max(1, _shadowMapSize));
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            Vector4 nearPoint = toWorld * Vector4(x, y, -1.0f, 1.0f);
            Vector4 farPoint = toWorld * Vector4(x, y, 1.0f, 1.0f);
            const Vector3 from = Vector3(nearPoint) / nearPoint.w;
            const Vector3 to = Vector3(farPoint) / farPoint.w;
            const float nearDepth = glm::dot(from - _view.CameraPosition, _view.CameraForward);
            const float farDepth = glm::dot(to - _view.CameraPosition, _view.CameraForward);
            // The fraction of the edge ray at which it reaches fadeStart. With near 0.3, far 1000
            // and fadeStart 34 it is 33.7 / 999.7, about 0.034. The clamp keeps the point on the
            // ray when the shadows reach past the far clip.
            const float share = farDepth > nearDepth
                                    ? std::clamp((fadeStart - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f)
                                    : 1.0f;
            for (const Vector3& point : {from, from + (to - from) * share}) {
                const Vector4 clip = light * Vector4(point, 1.0f);
                // Comparing with w instead of dividing by it gives the same test for a positive w.
                // Depth needs no texel margin, as the filter spreads sideways.
                if (std::abs(clip.x) > inside * clip.w || std::abs(clip.y) > inside * clip.w ||
                    std::abs(clip.z) > clip.w) {
                    return false;
                }
            }
        }
    }
    return true;
}

// True when no instance reaches into the shadow distance, so that DrawMeshes can use the cheaper
// program. The first instance that does settles it for the whole batch, which is drawn with one
// program.
bool GlRenderBackend::BeyondShadows(const Mesh& mesh, std::span<const MeshInstance> instances) const {
    const Vector3 centre = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
    const float halfDiagonal = glm::length(mesh.BoundsMax() - centre);
    for (const MeshInstance& instance : instances) {
        const Vector3 world{glm::dot(instance.Row0, Vector4(centre, 1.0f)),
                            glm::dot(instance.Row1, Vector4(centre, 1.0f)),
                            glm::dot(instance.Row2, Vector4(centre, 1.0f))};
        // The longest axis of the placement: a sphere around the bounds under any rotation.
        float scale = 0.0f;
        // Column `axis` of the three rows is where that local axis ends up, so its length is the
        // stretch along it.
        for (int axis = 0; axis < 3; ++axis) {
            scale = std::max(
                scale, glm::length(Vector3(instance.Row0[axis], instance.Row1[axis], instance.Row2[axis])));
        }
        // The sphere's nearest depth along the view. A centre at 50 with a half diagonal of 2 and
        // a scale of 3 starts at 44, beyond a shadow distance of 40; at 45 it would start at 39
        // and need shadows.
        if (glm::dot(world - _view.CameraPosition, _view.CameraForward) - halfDiagonal * scale <
            _view.ShadowDistance) {
            return false;
        }
    }
    return true;
}

// Chooses the map the lit program samples and sets its uniforms, so _litShadowed must be the
// program in use. With last frame's map the colour pass need not wait for the shadow pass just
// recorded, at the price that shadows of moving casters are one frame late.
void GlRenderBackend::BindShadowMap() {
    const ShadowMap& previous = _shadowMaps[1 - _shadowTarget];
    // The old map serves only if it was drawn exactly one frame ago, that frame was presented, the
    // light has not turned and the map still covers the view. Otherwise, as on the first frame or
    // after a camera cut, this frame's map is used.
    const bool lastFrames =
        previous.Frame != 0 && previous.Frame + 1 == _frame && _presentedFrame == previous.Frame &&
        previous.LightDirection == _view.LightDirection && ShadowMapHoldsView(previous.ViewProjection);
    const ShadowMap& source = lastFrames ? previous : _shadowMaps[_shadowTarget];
    float fadeLength = std::max(0.01f, _view.ShadowDistance * ShadowFadeShare);
    glUniformMatrix4fv(_litShadowed.ShadowViewProjection, 1, GL_FALSE, &source.ViewProjection[0][0]);
    // The four values are strength, an offset of one and a half texels, the start of the fade and
    // the reciprocal of its length. A distance of 40 gives a fade of 6, hence 34 and 0.167; the
    // minimum of 0.01 above keeps the reciprocal finite at distance 0.
    glUniform4f(_litShadowed.Shadow, _view.ShadowStrength, 1.5f * source.TexelSize,
                _view.ShadowDistance - fadeLength, 1.0f / fadeLength);
    glUniform1i(_litShadowed.ShadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, source.Texture);
    // The other texture code binds to whichever unit is active, so unit 0 is restored; otherwise a
    // later upload would displace the shadow map.
    glActiveTexture(GL_TEXTURE0);
}

// Closes the shadow pass and opens the colour pass, once per frame. World and screen draws both
// come through here, and so does Present.
void GlRenderBackend::StartColourPass() {
    if (_colourPassStarted) {
        return;
    }
    // Must come before the framebuffer changes: the casters go into whatever is bound, which is
    // still the shadow map from BeginFrame.
    DrawGatheredCasters();
    _colourPassStarted = true;
    EnsureColourFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, _colourFramebuffer);
    glViewport(0, 0, _frameSize.Width, _frameSize.Height);
    glClearColor(_view.ClearColor.R, _view.ClearColor.G, _view.ClearColor.B, _view.ClearColor.A);
    // Undoes state that earlier draws may have left: the mask would block the depth clear, and the
    // offset and front-face culling belong to the shadow casters.
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    if (_view.Sky) {
        // Settled before the clear, because the clear depends on it. When the sun's core may show,
        // no row counts as plain and the whole sky is drawn per pixel.
        _skyPerPixel = SunCoreMayShow();
        _plainSkyRows = _skyPerPixel ? 0 : PlainSkyRows();
        if (_plainSkyRows > 0) {
            // Those rows of the sky are the horizon colour throughout: a
            // clear paints them, so the sky's fragments, each tested
            // against every sample's depth, cover only the rows above.
            glClearColor(_view.SkyHorizon.R, _view.SkyHorizon.G, _view.SkyHorizon.B, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // The sky fills every pixel the meshes leave: only depth needs
            // clearing, and the last frame's colours need not be kept (a
            // tiled GPU then never loads them).
            if (_colourFramebuffer != 0) {
                // This attachment name is valid for a framebuffer object only; the drawable would
                // need GL_COLOR, hence the check.
                const GLenum colour = GL_COLOR_ATTACHMENT0;
                glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &colour);
            }
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // The sky is put off until the meshes are in, so the depth test rejects its fragments
        // behind them.
        _skyPending = true;
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Done for all the world programs here, since the view stays the same until the next
    // BeginFrame.
    SetViewUniforms(_lit);
    if (_view.Shadows) {
        if (_litShadowed.Name == 0) {
            _litShadowed = BuildProgram(detail::LitVertexShader, detail::LitFragmentShader, LitShadowed);
        }
        SetViewUniforms(_litShadowed);
        BindShadowMap();
    }
    SetViewUniforms(_particles);
}

// Moves the frame to its last pass. Each screen draw calls it, but only the first in a frame does
// the switch.
void GlRenderBackend::StartScreenPass() {
    StartColourPass();
    if (_screenPass) {
        return;
    }
    // The sky has to be down first: screen draws write no depth, so a sky drawn after them would
    // cover them.
    DrawBackground();
    // Screen quads and triangles bring their own smooth edges (font and
    // shape textures): they go straight into the drawable over the resolved
    // scene, at a quarter of the cost, with exact scissor boxes.
    Resolve();
    // Set after Resolve, which returns at once when the flag is already up and would leave the
    // drawable without the scene.
    _screenPass = true;
    if (_colourFramebuffer != 0) {
        // Nothing reads the multisampled frame again: a tiled GPU need not write it back.
        const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glBindFramebuffer(GL_FRAMEBUFFER, _colourFramebuffer);
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Called before each draw that tests depth. Without a multisampled target the drawable's own depth
// already holds the scene and must be kept, so nothing is cleared then.
void GlRenderBackend::StartWorldDraw() {
    StartColourPass();
    if (_screenPass && _colourFramebuffer != 0 && !_screenDepthCleared) {
        // A mesh after the screen pass began lands in the drawable, whose depth was never cleared.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Once per frame: clearing again would let later meshes cover nearer ones drawn since.
        _screenDepthCleared = true;
    }
}

// Draws the pending sky at most once per frame. Until StartColourPass has marked it as pending,
// this does nothing.
void GlRenderBackend::DrawBackground() {
    if (!_ready || !_skyPending) {
        return;
    }
    StartWorldDraw();
    _skyPending = false;
    DrawSky();
}

// Compares angles between three directions: the view's middle, its farthest corner and the sun. It
// may answer true for a sun just off the screen, which costs time but never loses the core.
bool GlRenderBackend::SunCoreMayShow() const {
    float glow = std::max({_view.SunGlow.R, _view.SunGlow.G, _view.SunGlow.B});
    if (glow <= 0.0f) {
        return false;
    }
    // The core is 0.8 glow (cos angle)^(24 power): the angle beyond which it fades below a trace.
    float power = 24.0f * std::max(_view.SunGlowPower, 1e-3f);
    // Solves 0.8 glow c^power = SunCoreVisible for the cosine c. With a glow of 1 and a
    // SunGlowPower of 1, c is 0.756 and the reach about 41 degrees; a SunGlowPower of 8 narrows it
    // to about 15. For a very faint glow the root exceeds 1, and the clamp makes the reach 0.
    float reach = std::acos(std::clamp(std::pow(SunCoreVisible / (0.8f * glow), 1.0f / power), -1.0f, 1.0f));
    // A cone around the view's middle direction that holds the whole screen.
    auto direction = [this](float x, float y) { return glm::normalize(SkyDirection(x, y)); };
    Vector3 middle = direction(0.0f, 0.0f);
    float widest = 0.0f;
    for (Vector2 corner :
         {Vector2(-1.0f, -1.0f), Vector2(1.0f, -1.0f), Vector2(-1.0f, 1.0f), Vector2(1.0f, 1.0f)}) {
        widest = std::max(
            widest, std::acos(std::clamp(glm::dot(middle, direction(corner.x, corner.y)), -1.0f, 1.0f)));
    }
    float towardsSun = std::acos(std::clamp(glm::dot(middle, -_view.LightDirection), -1.0f, 1.0f));
    // The light travels away from the sun, hence the negated direction above. The core can touch
    // the screen when the two cones overlap.
    return towardsSun < widest + reach;
}

// x and y are clip coordinates from -1 to 1. The result is not of unit length, so callers
// normalise it or divide by its length.
Vector3 GlRenderBackend::SkyDirection(float x, float y) const {
    // As the sky's programs work it out: far point minus near point.
    Vector4 nearPoint = _view.InverseViewProjection * Vector4(x, y, -1.0f, 1.0f);
    Vector4 farPoint = _view.InverseViewProjection * Vector4(x, y, 1.0f, 1.0f);
    return Vector3(farPoint) / farPoint.w - Vector3(nearPoint) / nearPoint.w;
}

// Counts the rows from the bottom of the screen that a flat clear can paint. StartColourPass
// clears to the horizon colour if there are any, and DrawSky leaves them out, so both must use the
// same count.
int GlRenderBackend::PlainSkyRows() const {
    const float glow = std::max({_view.SunGlow.R, _view.SunGlow.G, _view.SunGlow.B});
    const float power = std::max(_view.SunGlowPower, 1e-3f);
    // A grid cell's colour blends its corners' colours, so a row is plain
    // when every corner on its two edges looks at or below the horizon
    // (elevation 0 gives the horizon colour exactly) and the sun's glow
    // there, which grows with the cosine towards the sun, stays under a trace.
    auto plain = [&](int row) {
        // Row edges run from -1 to 1: edge 0 is the bottom of the screen, 16 the middle and 32 the
        // top.
        const float y = static_cast<float>(row) / SkyRows * 2.0f - 1.0f;
        float nearestSun = 0.0f;
        for (int column = 0; column <= SkyColumns; ++column) {
            const float x = static_cast<float>(column) / SkyColumns * 2.0f - 1.0f;
            const Vector3 direction = SkyDirection(x, y);
            const float length = glm::length(direction);
            // Written as a negation so that a NaN length fails as well. One corner above the
            // horizon is enough to rule out the edge.
            if (!(length > 0.0f) || direction.y > 0.0f) {
                return false;
            }
            nearestSun = std::max(nearestSun, glm::dot(direction, -_view.LightDirection) / length);
        }
        const float halo = std::pow(nearestSun, power);
        // The halo and core terms together. With a glow of 1 the limit is about 0.00098, so the
        // halo must stay below about 0.0022; the core term is negligible there. A glow of 0 always
        // passes.
        return glow * (0.45f * halo + 0.8f * std::pow(halo, 24.0f)) <= SunCoreVisible;
    };
    int rows = 0;
    if (plain(0)) {
        // A row needs both of its edges plain. If edges 0 to 5 are and edge 6 is not, the count is
        // 5. The bound stops at edge 32, the top one.
        while (rows < SkyRows && plain(rows + 1)) {
            ++rows;
        }
    }
    return rows;
}

// Builds indices alone: the vertex array has no attributes, and the grid's shape reaches the
// program through SkyGrid. The rows are written bottom first, which lets DrawSky skip the cleared
// ones with a single offset.
void GlRenderBackend::BuildSkyGrid() {
    std::vector<uint16_t> indices;
    indices.reserve(6 * SkyColumns * SkyRows);
    const int across = SkyColumns + 1;
    for (int row = 0; row < SkyRows; ++row) {
        for (int column = 0; column < SkyColumns; ++column) {
            const auto corner = static_cast<uint16_t>(row * across + column);
            const auto above = static_cast<uint16_t>(corner + across);
            // Two counter-clockwise triangles per cell. Row 1, column 2 has corner 15 and above
            // 28, giving 15, 16, 29 and 15, 29, 28.
            for (uint16_t index :
                 {corner, static_cast<uint16_t>(corner + 1), static_cast<uint16_t>(above + 1), corner,
                  static_cast<uint16_t>(above + 1), above}) {
                indices.push_back(index);
            }
        }
    }
    glGenVertexArrays(1, &_skyArray);
    glBindVertexArray(_skyArray);
    glGenBuffers(1, &_skyIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _skyIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// Fills what the meshes left open, with either the per-pixel or the grid program. It hands back
// depth writes switched on and GL_LESS, which DrawParticles counts on.
void GlRenderBackend::DrawSky() {
    // Per pixel only where the sun's tight core may be in view: elsewhere
    // the colour is smooth enough for the grid's corners.
    if (_sky.Name == 0) {
        // Both at once, so that the sun first turning up in view costs no compile.
        _sky = BuildProgram(detail::SkyVertexShader, detail::SkyFragmentShader, detail::SkyColour);
        _skyGrid =
            BuildProgram(detail::SkyGridVertexShader, detail::SkyGridFragmentShader, detail::SkyColour);
    }
    const bool perPixel = _skyPerPixel;
    if (!perPixel && _plainSkyRows >= SkyRows) {
        return;  // the clear has painted all of it
    }
    const Program& sky = perPixel ? _sky : _skyGrid;
    if (_skyArray == 0) {
        BuildSkyGrid();
    }
    glUseProgram(sky.Name);
    glUniformMatrix4fv(sky.InverseViewProjection, 1, GL_FALSE, &_view.InverseViewProjection[0][0]);
    glUniform3f(sky.LightDirection, _view.LightDirection.x, _view.LightDirection.y, _view.LightDirection.z);
    glUniform3f(sky.SkyTop, _view.SkyTop.R, _view.SkyTop.G, _view.SkyTop.B);
    glUniform3f(sky.SkyHorizon, _view.SkyHorizon.R, _view.SkyHorizon.G, _view.SkyHorizon.B);
    glUniform3f(sky.SunGlow, _view.SunGlow.R, _view.SunGlow.G, _view.SunGlow.B);
    glUniform2f(sky.SkyShape, _view.SkyCurve, _view.SunGlowPower);
    glUniform2i(sky.SkyGrid, SkyColumns, SkyRows);
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1, so a sky at the far plane passes only if equality counts.
    glDepthFunc(GL_LEQUAL);
    // The sky is background and leaves the scene's depths as they are.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(_skyArray);
    if (perPixel) {
        glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
        // The grid's rows run up the screen: the cleared ones come first.
        const int first = 6 * SkyColumns * _plainSkyRows;
        // With 10 cleared rows, first is 720 of the 2304 indices; 1584 are drawn from byte offset
        // 1440.
        glDrawElements(GL_TRIANGLES, 6 * SkyColumns * SkyRows - first, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(uint16_t)));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Casters count only between BeginFrame and the first other draw. Later ones are dropped, because
// the shadow pass has already been closed.
void GlRenderBackend::DrawShadowCasters(const Mesh& mesh, std::span<const MeshInstance> instances) {
    if (!_ready || !_view.Shadows || _colourPassStarted || instances.empty() || mesh.Indices().empty()) {
        return;
    }
    // Gathered, placed in the world: DrawGatheredCasters draws them all.
    const CasterShape& shape = CasterShapeOf(mesh);
    for (const MeshInstance& instance : instances) {
        // Taken before this instance's corners are added, since the shape's indices count from 0.
        // After an instance with 8 corners the next one starts at 8, and its index 3 becomes 11.
        const auto first = static_cast<uint32_t>(_casterCorners.size());
        for (const Vector3& corner : shape.Corners) {
            const Vector4 local(corner, 1.0f);
            _casterCorners.push_back({glm::dot(instance.Row0, local), glm::dot(instance.Row1, local),
                                      glm::dot(instance.Row2, local)});
        }
        for (uint32_t index : shape.Indices) {
            _casterIndices.push_back(first + index);
        }
    }
}

// Returns the mesh's positions and triangles with duplicate corners merged, from the cache or
// built now. The reference points into the cache, so it should be used up before the next call,
// which may erase or replace entries.
const GlRenderBackend::CasterShape& GlRenderBackend::CasterShapeOf(const Mesh& mesh) {
    auto found = _casterShapes.find(&mesh);
    // A dead entry under the same address belongs to an earlier mesh.
    if (found != _casterShapes.end() && found->second.Source && found->second.Version == mesh.Version()) {
        return found->second;
    }
    // A miss is also the moment to sweep out the shapes of meshes that are gone, so the cache does
    // not grow with each mesh ever drawn.
    for (auto it = _casterShapes.begin(); it != _casterShapes.end();) {
        it = it->second.Source ? std::next(it) : _casterShapes.erase(it);
    }
    CasterShape shape;
    shape.Source = Ref<const Mesh>(&mesh);
    shape.Version = mesh.Version();
    // Corners at the same place are one corner, whatever their normals.
    struct Key {
        float X, Y, Z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<float>()(key.X) * 73856093u ^ std::hash<float>()(key.Y) * 19349663u ^
                   std::hash<float>()(key.Z) * 83492791u;
        }
    };
    std::unordered_map<Key, uint32_t, KeyHash> corners;
    shape.Indices.reserve(mesh.Indices().size());
    // A cube with 24 vertices, four per face, shrinks to 8 corners while keeping its 36 indices.
    // Positions must match exactly to be merged.
    for (uint32_t index : mesh.Indices()) {
        const Vector3& position = mesh.Vertices()[index].Position;
        // Offers the next free corner number, which is stored only if the position is new;
        // otherwise `at` refers to the number given earlier.
        auto [at, added] = corners.try_emplace(Key{position.x, position.y, position.z},
                                               static_cast<uint32_t>(shape.Corners.size()));
        if (added) {
            shape.Corners.push_back(position);
        }
        shape.Indices.push_back(at->second);
    }
    // Assigns over an entry whose mesh is alive but has a newer version; the sweep above leaves
    // those in place.
    return _casterShapes.insert_or_assign(&mesh, std::move(shape)).first->second;
}

// Draws all casters of the frame in one call, which works because they are already in world space.
// The framebuffer, viewport and light matrix are those BeginFrame set, so nothing may rebind them
// in between.
void GlRenderBackend::DrawGatheredCasters() {
    if (_casterIndices.empty()) {
        return;
    }
    glUseProgram(_shadowDepth.Name);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Back faces (from the light) only: the lit faces then never shadow
    // themselves, and faces turned away are dark anyway.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first value scales with the triangle's slope in depth and the second is constant, so
    // steep faces are pushed back further.
    glPolygonOffset(ShadowSlopeBias, ShadowConstantBias);
    glDisable(GL_BLEND);
    glBindVertexArray(_casterArray);
    StreamData(_casterBuffer, _casterCorners.data(), _casterCorners.size() * sizeof(Vector3));
    // The array holds the index buffer binding, so this fills _casterIndexBuffer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_casterIndices.size() * sizeof(uint32_t)),
                 _casterIndices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_casterIndices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // StartColourPass runs once per frame, but the lists are emptied here so that nothing is drawn
    // twice; the vectors keep their capacity.
    _casterCorners.clear();
    _casterIndices.clear();
}

// Frees the GPU copies of meshes and textures that no longer exist. It runs when something new is
// uploaded, so a dead copy can linger until then.
void GlRenderBackend::DropDeadSources() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.Source) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.VertexArray);
        glDeleteBuffers(1, &it->second.Vertices);
        glDeleteBuffers(1, &it->second.Indices);
        it = _meshes.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.Source) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.Name);
        it = _textures.erase(it);
    }
}

// Returns the GPU copy of a mesh, creating it on first use and refilling it when the version has
// moved on.
const GlRenderBackend::GpuMesh& GlRenderBackend::Upload(const Mesh& mesh) {
    auto found = _meshes.find(&mesh);
    // A dead entry under the same address belongs to an earlier mesh.
    if (found != _meshes.end() && found->second.Source) {
        GpuMesh& gpu = found->second;
        if (gpu.Version != mesh.Version()) {
            // Rebuilt in place: same buffers, new contents.
            gpu.Version = mesh.Version();
            gpu.IndexCount = static_cast<int>(mesh.Indices().size());
            // The element buffer binding belongs to the bound vertex array. Unbinding first keeps
            // the binds below from changing some other mesh's array.
            glBindVertexArray(0);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.Vertices);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Mesh::Vertex)),
                         mesh.Vertices().data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                         mesh.Indices().data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
        return gpu;
    }
    // This also removes a dead entry at this very address. Otherwise the assignment at the end
    // would overwrite its names and leave those GL objects undeleted.
    DropDeadSources();
    GpuMesh gpu;
    gpu.Source = Ref<const Mesh>(&mesh);
    gpu.Version = mesh.Version();
    gpu.IndexCount = static_cast<int>(mesh.Indices().size());
    glGenVertexArrays(1, &gpu.VertexArray);
    glBindVertexArray(gpu.VertexArray);
    glGenBuffers(1, &gpu.Vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Mesh::Vertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    FloatAttribute(Position, 3, sizeof(Mesh::Vertex), offsetof(Mesh::Vertex, Position), 0);
    FloatAttribute(Normal, 3, sizeof(Mesh::Vertex), offsetof(Mesh::Vertex, Normal), 0);
    glGenBuffers(1, &gpu.Indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // Every mesh reads its instances from the one stream buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A matrix is passed as separate vectors: rows 0 to 2 go to locations 3 to 5, each one Vector4
    // further into the instance, and advance once per instance.
    for (GLuint row = 0; row < 3; ++row) {
        FloatAttribute(Row0 + row, 4, sizeof(MeshInstance),
                       offsetof(MeshInstance, Row0) + row * sizeof(Vector4), 1);
    }
    FloatAttribute(BaseColor, 4, sizeof(MeshInstance), offsetof(MeshInstance, BaseColor), 1);
    // Reads four floats from Emission on, so the member after it must follow without a gap.
    FloatAttribute(EmissionSaturation, 4, sizeof(MeshInstance), offsetof(MeshInstance, Emission), 1);
    glBindVertexArray(0);
    return _meshes.insert_or_assign(&mesh, gpu).first->second;
}

// Draws all instances of a mesh in one call. It sets the state it depends on itself, since sky,
// particles and screen draws each leave something different behind.
void GlRenderBackend::DrawMeshes(const Mesh& mesh, std::span<const MeshInstance> instances) {
    if (!_ready || instances.empty() || mesh.Indices().empty()) {
        return;
    }
    StartWorldDraw();
    const GpuMesh& gpu = Upload(mesh);
    // The choice is made for the whole batch: one instance within the shadow distance puts all of
    // them on the shadowed program.
    glUseProgram(_view.Shadows && !BeyondShadows(mesh, instances) ? _litShadowed.Name : _lit.Name);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Every batch starts at the front of the buffer, so the offsets recorded in Upload hold for
    // each draw.
    StreamData(_instanceBuffer, instances.data(), instances.size_bytes());
    glBindVertexArray(gpu.VertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.IndexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

void GlRenderBackend::DrawParticles(std::span<const ParticleInstance> particles,
                                    ParticleSettings::Blend blend) {
    if (!_ready || particles.empty()) {
        return;
    }
    DrawBackground();
    StartWorldDraw();
    bool additive = blend == ParticleSettings::Blend::Additive;
    glUseProgram(_particles.Name);
    glUniform1f(_particles.Additive, additive ? 1.0f : 0.0f);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by meshes but not by one another, so they blend in the order given. The
    // depth function is not set here: it is GL_LESS by default, and DrawMeshes and DrawSky leave
    // it so.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // With a destination factor of one the light adds up, whatever the order; with one minus alpha
    // it covers what lies behind.
    BlendOverOpaque(additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    StreamData(_particleBuffer, particles.data(), particles.size_bytes());
    glBindVertexArray(_particleArray);
    // A fan over 8 corners makes 6 triangles per particle.
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, ParticleCorners, static_cast<GLsizei>(particles.size()));
    glBindVertexArray(0);
    // Depth clears obey the mask, so it must not stay off.
    glDepthMask(GL_TRUE);
}

// Returns the GL name for a texture, uploading it when new or changed. The texture is not bound on
// a plain cache hit, so the caller has to bind it.
uint32_t GlRenderBackend::TextureName(const Texture& texture) {
    auto found = _textures.find(&texture);
    if (found != _textures.end() && found->second.Source) {
        GpuTexture& gpu = found->second;
        if (gpu.Version != texture.Version()) {
            glBindTexture(GL_TEXTURE_2D, gpu.Name);
            // Overwrites the pixels inside the existing storage, which relies on the texture
            // having kept its width and height.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA,
                            GL_UNSIGNED_BYTE, texture.Pixels().data());
            gpu.Version = texture.Version();
        }
        return gpu.Name;
    }
    DropDeadSources();
    GpuTexture gpu;
    gpu.Source = Ref<const Texture>(&texture);
    gpu.Version = texture.Version();
    glGenTextures(1, &gpu.Name);
    glBindTexture(GL_TEXTURE_2D, gpu.Name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    GLint filter = texture.GetFilter() == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    // There is only one level, so the minifying filter must be one that uses no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return _textures.insert_or_assign(&texture, gpu).first->second.Name;
}

// Grows the shared index list for quads. Binding the index buffer is recorded in the current
// vertex array, so _quadArray must be bound before the call.
void GlRenderBackend::EnsureQuadIndices(std::size_t quadCount) {
    if (quadCount <= _quadIndexCapacity) {
        return;
    }
    // At least doubles, so a slowly rising count seldom rebuilds: from a capacity of 10, a request
    // for 12 gives 20.
    std::size_t capacity = std::max<std::size_t>(quadCount, _quadIndexCapacity * 2);
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t quad = 0; quad < capacity; ++quad) {
        uint32_t first = quad * 4;
        // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6, 4, 6,
        // 7.
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(first + corner);
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    _quadIndexCapacity = capacity;
}

// Both buffers need only exist as names here. Their contents may be replaced later, because the
// array refers to the name and not to the storage.
GLuint GlRenderBackend::BuildScreenArray(GLuint vertexBuffer, GLuint indexBuffer) {
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    FloatAttribute(ScreenPosition, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, Position), 0);
    FloatAttribute(ScreenUv, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, Uv), 0);
    FloatAttribute(ScreenTint, 4, sizeof(ScreenVertex), offsetof(ScreenVertex, Tint), 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBindVertexArray(0);
    return array;
}

void GlRenderBackend::UseScreenProgram() {
    PixelSize size = _device.DrawableSize();
    glUseProgram(_quads.Name);
    // Scales pixels to clip space, which is 2 wide: at 720 pixels the factor is 2 / 720, so x =
    // 360 comes to 1, half the width. The minimum of 1 avoids dividing by zero for an empty
    // drawable.
    glUniform2f(_quads.PixelToClip, 2.0f / std::max(1, size.Width), 2.0f / std::max(1, size.Height));
    glUniform1i(_quads.Texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // The screen layers by draw order alone; with the test off, GL writes no depth either.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    BlendOverOpaque(GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderBackend::BindScreenTexture(const Texture* texture) {
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? TextureName(*texture) : _whiteTexture);
}

// Turns each quad into four vertices and draws them all with one texture; null gives plain tinted
// quads.
void GlRenderBackend::DrawScreenQuads(std::span<const ScreenQuad> quads, const Texture* texture) {
    if (!_ready || quads.empty()) {
        return;
    }
    StartScreenPass();
    _quadVertices.clear();
    for (const ScreenQuad& quad : quads) {
        // Counter-clockwise from the bottom left; v = 0 is the image's top row.
        _quadVertices.push_back({{quad.Min.x, quad.Min.y}, {quad.UvMin.x, quad.UvMax.y}, quad.Tint});
        _quadVertices.push_back({{quad.Max.x, quad.Min.y}, {quad.UvMax.x, quad.UvMax.y}, quad.Tint});
        _quadVertices.push_back({{quad.Max.x, quad.Max.y}, {quad.UvMax.x, quad.UvMin.y}, quad.Tint});
        _quadVertices.push_back({{quad.Min.x, quad.Max.y}, {quad.UvMin.x, quad.UvMin.y}, quad.Tint});
    }
    // Comes before EnsureQuadIndices, whose buffer binding is stored in this array.
    glBindVertexArray(_quadArray);
    EnsureQuadIndices(quads.size());
    StreamData(_quadBuffer, _quadVertices.data(), _quadVertices.size() * sizeof(ScreenVertex));
    UseScreenProgram();
    BindScreenTexture(texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.size() * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Uploads all vertices and indices once, then draws one range per command, in order, with that
// command's clip and texture.
void GlRenderBackend::DrawScreenTriangles(const ScreenTriangles& triangles) {
    if (!_ready || triangles.Commands.empty() || triangles.Indices.empty()) {
        return;
    }
    StartScreenPass();
    glBindVertexArray(_triangleArray);
    StreamData(_triangleBuffer, triangles.Vertices.data(), triangles.Vertices.size() * sizeof(ScreenVertex));
    // The array holds the index buffer binding, so this fills _triangleIndexBuffer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangles.Indices.size() * sizeof(uint32_t)),
                 triangles.Indices.data(), GL_STREAM_DRAW);
    UseScreenProgram();
    glEnable(GL_SCISSOR_TEST);
    PixelSize size = _device.DrawableSize();
    const Texture* bound = nullptr;
    // Binds the white texture to match `bound`, so that a first command without a texture finds
    // the right one in place.
    BindScreenTexture(bound);
    for (const ScreenTriangles::Command& command : triangles.Commands) {
        ScissorBox box = ScissorOf(command, size);
        // Skipped before the texture is looked at, so a command that shows nothing triggers no
        // upload.
        if (command.IndexCount == 0 || box.Width == 0 || box.Height == 0) {
            continue;
        }
        if (command.Source != bound) {
            bound = command.Source;
            BindScreenTexture(bound);
        }
        glScissor(box.X, box.Y, box.Width, box.Height);
        // GL takes the offset in bytes: IndexOffset 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.IndexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(command.IndexOffset * sizeof(uint32_t)));
    }
    // Clears obey the scissor too: leave it off for the next frame.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Keeps the first error in _lastError, since later ones are often consequences of it.
void GlRenderBackend::CheckError(const char* where) {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR && _lastError.empty()) {
        _lastError = std::string(ErrorName(error)) + " while " + where;
    }
    // Drain the rest so the next check reports something new.
    while (error != GL_NO_ERROR) {
        error = glGetError();
    }
}

// Ends the frame. If no screen draw came, a multisampled frame is still unresolved here, and
// copying it to the drawable is left to the callback the device holds.
void GlRenderBackend::Present() {
    if (_ready) {
        // A frame of nothing but shadow casters still shows its clear colour.
        StartColourPass();
        DrawBackground();
        CheckError("drawing the frame");
        // BindShadowMap compares this number with the old map's frame, so a frame that was begun
        // but not presented does not lend its map to the next.
        _presentedFrame = _frame;
    }
    _device.SwapBuffers();
}

}  // namespace Engine
