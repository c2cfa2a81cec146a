/*
 * Decodes a mesh shape written either as a bare name or as an object with optional segments and
 * top. The shape is read first, because it decides whether the other two members may appear at
 * all. Failures throw through the context, so the first one ends the read, and each is reported at
 * the member it concerns.
 */
#include "engine/content/MeshShapeFieldKind.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/EnumNames.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"

namespace Engine {
namespace {

using Kind = MeshShape::Kind;

const EnumNames<Kind> ShapeNames{{"box", Kind::Box},           {"sphere", Kind::Sphere},
                                 {"cylinder", Kind::Cylinder}, {"capsule", Kind::Capsule},
                                 {"plane", Kind::Plane},       {"quad", Kind::Quad},
                                 {"cone", Kind::Cone},         {"frustum", Kind::Frustum},
                                 {"wedge", Kind::Wedge},       {"ramp", Kind::Ramp}};

Kind ReadShape(const nlohmann::json& json, ReadContext& context) {
    std::string name;
    detail::ReadValue(json, context, name);
    // Find gives null for a name that is not in the table; Fail does not return, so no value is
    // needed after it.
    if (const Kind* shape = ShapeNames.Find(name)) {
        return *shape;
    }
    context.Fail("unknown mesh '" + name + "', expected one of " + ShapeNames.List());
}

bool HasSegments(Kind shape) {
    return shape == Kind::Cone || shape == Kind::Frustum;
}

void ReadSegments(const nlohmann::json& json, ReadContext& context, MeshShape& shape) {
    auto inSegments = context.Enter("segments");
    // Tested before the value is read: a box with segments is told that it cannot have them,
    // whatever the value is.
    if (!HasSegments(shape.Shape)) {
        context.Fail("only cones and frusta have segments");
    }
    detail::ReadValue(json, context, shape.Segments);
    if (shape.Segments < MeshShape::MinSegments || shape.Segments > MeshShape::MaxSegments) {
        context.Fail("must be " + std::to_string(MeshShape::MinSegments) + " to " +
                     std::to_string(MeshShape::MaxSegments) + ", got " + std::to_string(shape.Segments));
    }
}

void ReadTop(const nlohmann::json& json, ReadContext& context, MeshShape& shape) {
    auto inTop = context.Enter("top");
    if (shape.Shape != Kind::Frustum) {
        context.Fail("only frusta have a top");
    }
    detail::ReadValue(json, context, shape.Top);
    // Written so that NaN fails too.
    if (!(shape.Top >= 0.0f && shape.Top <= 1.0f)) {
        // Quotes the number as the JSON holds it, not as rounded to float.
        context.Fail("must be 0 to 1, got " + json.dump());
    }
}

}  // namespace

MeshShape FieldKind<MeshShape>::Read(const nlohmann::json& json, ReadContext& context) const {
    MeshShape shape;
    if (!json.is_object()) {
        // The short form sets the shape alone; segments and top keep the defaults of MeshShape.
        shape.Shape = ReadShape(json, context);
        return shape;
    }
    detail::CheckMembers(json, context, [](const std::string& name) {
        return name == "shape" || name == "segments" || name == "top";
    });
    if (!json.contains("shape")) {
        context.Fail("a mesh needs a \"shape\"");
    }
    {
        // The block closes this scope before the next member is entered; otherwise segments would
        // be reported under "/shape/segments".
        auto inShape = context.Enter("shape");
        shape.Shape = ReadShape(json.at("shape"), context);
    }
    if (json.contains("segments")) {
        ReadSegments(json.at("segments"), context, shape);
    }
    if (json.contains("top")) {
        ReadTop(json.at("top"), context, shape);
    }
    return shape;
}

}  // namespace Engine
