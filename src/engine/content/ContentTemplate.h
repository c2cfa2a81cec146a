#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/FieldTable.h"
#include "engine/core/Math.h"
#include "engine/scene/Template.h"

namespace Engine {

class ReadContext;
namespace detail {
class TemplateReader;
}

// A template loaded from a JSON file: a tree of objects with components and
// their authored fields, possibly holding instances of other templates. All
// of it is decoded when the file loads; Build only creates objects, sets the
// decoded values and resolves references to the objects just built.
//
// Build it through Scene::Instantiate (or the container's), which keeps the
// new components asleep until every field and reference is set. A build that
// fails (a referenced object lacks the component a field wants) throws a
// ContentError and destroys what it made at the end of the frame.
class ContentTemplate final : public Template {
public:
    const std::string& Name() const override { return _name; }
    GameObject& Build(Scene& scene, Transform* parent) const override;

    // Relative to the content folder.
    const std::string& File() const { return _file; }
    // Objects and components one build creates, nested templates included.
    int ObjectCount() const { return _objectCount; }
    int ComponentCount() const { return _componentCount; }

    // The build slot of the object at `path` below the root ("Body/Gun"; "."
    // is the root itself); fails through the context when there is none.
    int FindSlot(std::string_view path, const ReadContext& context) const;

    // How many objects deep one build goes, nested templates included (the
    // root alone is 1); at most MaxDepth.
    int Depth() const { return _depth; }
    static constexpr int MaxDepth = 64;
    // Objects one build may create, nested templates included: a level of
    // a few hundred soldiers stays far below it.
    static constexpr int MaxObjects = 100000;

    // Whether the object of node `node` (0: the root) carries a component of
    // the needed kind, or, with `below`, whether it or an object under it
    // does. Parts that failed to load count as providing it: their own errors
    // say what is wrong.
    bool Provides(int node, const ContentNeed& need, bool below) const;
    // The same for the object at `path` below the root ("." is the root);
    // fails through the context when there is none.
    bool ProvidesAt(std::string_view path, const ContentNeed& need, const ReadContext& context) const;

private:
    friend class AssetDatabase;
    // Made by the database only: a template is whatever its file says.
    explicit ContentTemplate(std::string file) : _file(std::move(file)) {}

    friend class detail::TemplateReader;

    struct ComponentPlan {
        const ComponentRegistry::Type* Type = nullptr;
        int Slot = 0;  // in this template's components
        bool Enabled = true;
        std::vector<FieldApplier<Component>> Fields;
    };
    // Fields set on a component of a nested template after that template built.
    struct Override {
        int ComponentSlot = 0;  // in this template's components
        std::optional<bool> Enabled;
        std::vector<FieldApplier<Component>> Fields;
    };
    struct Node {
        std::string Name;  // an instance's as named here, which may rename the nested root
        int Parent = -1;   // node index; the root has none
        int Slot = 0;      // first build slot: the object, or the nested root
        int ComponentSlot = 0;
        std::optional<bool> Active;
        std::optional<int> Layer;
        std::optional<Vector3> Position;
        std::optional<Quaternion> Rotation;
        std::optional<Vector3> Scale;
        std::vector<int> Components;  // indices into _components
        const ContentTemplate* Inner = nullptr;
        bool Renamed = false;
        bool Broken = false;  // an instance of a template that failed to load
        std::vector<Override> Overrides;
    };
    // A node found by path: `Node` of `Owner`, whose slots start at
    // `SlotBase` and components at `ComponentBase` in the searched template.
    struct Location {
        const ContentTemplate* Owner;
        int Node;
        int SlotBase;
        int ComponentBase;
        int Slot() const { return SlotBase + Owner->_nodes[Node].Slot; }
    };

    Location Locate(std::string_view path, const ReadContext& context) const;
    // From an instance node to the nested root it stands for.
    static Location Descend(Location location);
    GameObject& BuildInto(Scene& scene, Transform* parent, std::span<GameObject*> objects,
                          std::span<Component*> components) const;
    static void ApplyNode(const Node& node, GameObject& object);

    std::string _file;
    std::string _name;
    std::vector<Node> _nodes;  // depth first, the root first
    std::vector<ComponentPlan> _components;
    int _objectCount = 0;
    int _componentCount = 0;
    int _depth = 0;
    // Set when loading failed; building then throws it.
    std::optional<ContentError> _failure;
};

}  // namespace Engine
