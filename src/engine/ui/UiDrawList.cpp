#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace Engine {

namespace {

// Cuts [start, start + size] to [clipMin, clipMax] along one axis and moves the
// texture coordinates with it. False when nothing is left.
bool ClipAxis(float& start, float& size, float& uvStart, float& uvEnd, float clipMin, float clipMax) {
    float end = start + size;
    float newStart = std::max(start, clipMin);
    float newEnd = std::min(end, clipMax);
    if (size <= 0.0f || newEnd <= newStart) {
        return false;
    }
    float uvSpan = uvEnd - uvStart;
    float uvNewStart = uvStart + uvSpan * (newStart - start) / size;
    float uvNewEnd = uvStart + uvSpan * (newEnd - start) / size;
    start = newStart;
    size = newEnd - newStart;
    uvStart = uvNewStart;
    uvEnd = uvNewEnd;
    return true;
}

}  // namespace

void UiDrawList::AddClipped(const Quad& quad, const UiRect& clip) {
    if (quad.Position.x >= clip.X && quad.Position.y >= clip.Y && quad.Size.x > 0.0f && quad.Size.y > 0.0f &&
        quad.Position.x + quad.Size.x <= clip.X + clip.Width &&
        quad.Position.y + quad.Size.y <= clip.Y + clip.Height) {
        Quads.push_back(quad);  // the common case: nothing to cut
        return;
    }
    Quad cut = quad;
    if (ClipAxis(cut.Position.x, cut.Size.x, cut.UvMin.x, cut.UvMax.x, clip.X, clip.X + clip.Width) &&
        // Upwards from the bottom edge, whose v is UvMax.y.
        ClipAxis(cut.Position.y, cut.Size.y, cut.UvMax.y, cut.UvMin.y, clip.Y, clip.Y + clip.Height)) {
        Quads.push_back(cut);
    }
}

}  // namespace Engine
