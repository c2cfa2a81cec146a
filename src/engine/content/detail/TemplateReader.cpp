/*
 * Turns a parsed template into a flat list of nodes, which name their parents by index, and a list
 * of component plans. ReadTree walks the JSON depth first and hands out object and component
 * slots; what needs the whole tree is queued with its JSON element and its place in the document.
 * ReadFields then works through the queues, components first, so ReadTree must run before it and
 * the document must stay alive and unchanged until it is done. Fail ends the current step, and an
 * enclosing Recover lets the reading go on after it.
 */
#include "engine/content/detail/TemplateReader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"

namespace Engine::detail {

namespace {

// Bounds of authored transforms. A zero scale has no inverse; huge scales
// and distances turn into navigation and physics worlds that no device can
// hold. Scales multiply down the tree, so the builders bound the world size
// too.
constexpr float MaxCoordinate = 100000.0f;
constexpr float MinScale = 0.001f;
constexpr float MaxScale = 1000.0f;
// Spelled out for the messages; change them together with the two numbers above.
constexpr const char* MinScaleText = "0.001";
constexpr const char* MaxScaleText = "1000";

// Reads an optional member; true when it is present and well formed.
template <class V>
bool ReadMember(const nlohmann::json& object, const char* name, ReadContext& context, V& out) {
    auto member = object.find(name);
    if (member == object.end()) {
        return false;
    }
    // Entered only for a member that exists, so that an error in its value carries its name. False
    // then means absent or malformed alike, and callers keep their default.
    auto scope = context.Enter(name);
    return context.Recover([&] { ReadValue(*member, context, out); });
}

void CheckAllowed(const nlohmann::json& object, ReadContext& context,
                  std::initializer_list<std::string_view> allowed) {
    CheckMembers(object, context, [&](const std::string& name) {
        return std::find(allowed.begin(), allowed.end(), name) != allowed.end();
    });
}

// `what` brings its own article: an array where "an object" is due gives "expected an object,
// found array".
void RequireObject(const nlohmann::json& json, ReadContext& context, const char* what) {
    if (!json.is_object()) {
        context.Fail(std::string("expected ") + what + ", found " + json.type_name());
    }
}

}  // namespace

void TemplateReader::ReadTree() {
    CheckAllowed(_document, _context, {"template", "root"});
    ReadMember(_document, "template", _context, _target._name);
    auto root = _document.find("root");
    // Entered before the check, so that a missing root is reported at "root" too.
    auto scope = _context.Enter("root");
    if (root == _document.end()) {
        _context.Fail("required field is missing");
    }
    // Parent -1 marks the root. No Recover stands around this call, so a root that fails its
    // checks leaves the node list empty, which ReadFields tests for.
    ReadNode(*root, -1, 1);
}

// The checks come before AddNode, so a refused object leaves no node behind and takes no slot.
void TemplateReader::ReadNode(const nlohmann::json& json, int parent, int depth) {
    RequireObject(json, _context, "an object");
    if (depth > ContentTemplate::MaxDepth) {
        _context.Fail("objects nested more than " + std::to_string(ContentTemplate::MaxDepth) + " deep");
    }
    if (_target._objectCount >= ContentTemplate::MaxObjects) {
        // The first object over the limit finds false here, sets the flag and fails with the
        // message; later ones find true and return.
        if (std::exchange(_tooManyObjects, true)) {
            return;  // said once; the rest is not read
        }
        _context.Fail("the template builds more than " + std::to_string(ContentTemplate::MaxObjects) +
                      " objects");
    }
    int node = AddNode(parent);
    if (json.contains("instance")) {
        ReadInstance(json, node, depth);
    } else {
        ReadObject(json, node, depth);
    }
}

// Returns an index, which stays good while the list grows during the reading of children. A parent
// is added before its children, so the root is node 0.
int TemplateReader::AddNode(int parent) {
    _target._nodes.emplace_back();
    _target._nodes.back().Parent = parent;
    return static_cast<int>(_target._nodes.size()) - 1;
}

void TemplateReader::ReadObject(const nlohmann::json& json, int node, int depth) {
    CheckAllowed(json, _context,
                 {"name", "active", "layer", "position", "rotation", "scale", "components", "children"});
    // Slots are numbered depth first, the parent before its children: a root with children A and
    // B, where A has one child, gives root 0, A 1, A's child 2, B 3.
    _target._nodes[node].Slot = _target._objectCount++;
    _target._depth = std::max(_target._depth, depth);
    if (!json.contains("name")) {
        auto scope = _context.Enter("name");
        // Recorded without failing, so the rest of the object is still read and its errors show up
        // in the same run.
        _context.Record(_context.Error("required field is missing"));
    }
    ReadMember(json, "name", _context, _target._nodes[node].Name);
    ReadPlacement(json, node);
    int layer = 0;
    if (ReadMember(json, "layer", _context, layer)) {
        auto scope = _context.Enter("layer");
        _context.Recover([&] {
            // The node's layer is set only after this check: 31 is stored, 32 is an error and
            // leaves the node's layer as it was.
            if (layer < 0 || layer > 31) {
                _context.Fail("layer " + std::to_string(layer) + " is outside 0..31");
            }
            _target._nodes[node].Layer = layer;
        });
    }
    // Components come before children, so an object's component slots precede those of the objects
    // below it.
    if (auto components = json.find("components"); components != json.end()) {
        auto scope = _context.Enter("components");
        _context.Recover([&] {
            ReadElements(*components, _context,
                         [&](const nlohmann::json& component) { ReadComponent(component, node); });
        });
    }
    if (auto children = json.find("children"); children != json.end()) {
        auto scope = _context.Enter("children");
        _context.Recover([&] {
            ReadElements(*children, _context,
                         [&](const nlohmann::json& child) { ReadNode(child, node, depth + 1); });
        });
    }
}

void TemplateReader::ReadInstance(const nlohmann::json& json, int node, int depth) {
    CheckAllowed(json, _context,
                 {"instance", "name", "active", "position", "rotation", "scale", "overrides"});
    // Stays null when the path is malformed, the template fails to load or the tree gets too deep;
    // the node is then marked Broken below.
    const ContentTemplate* inner = nullptr;
    {
        auto scope = _context.Enter("instance");
        _context.Recover([&] {
            std::string path;
            ReadValue(json["instance"], _context, path);
            inner = &_context.Database().InstanceTemplate(path, _context);
            // The inner root stands at the instance's own depth, hence the -1: an instance at
            // depth 3 of a template 2 deep reaches 3 - 1 + 2 = 4.
            if (depth - 1 + inner->Depth() > ContentTemplate::MaxDepth) {
                inner = nullptr;
                _context.Fail("objects nested more than " + std::to_string(ContentTemplate::MaxDepth) +
                              " deep with the objects of '" + path + "'");
            }
        });
    }
    Node& instance = _target._nodes[node];
    if (inner == nullptr) {
        instance.Broken = true;
        // A broken instance still counts as one object, so the objects after it are numbered and
        // checked as usual.
        instance.Slot = _target._objectCount++;
        _target._depth = std::max(_target._depth, depth);
    } else {
        _target._depth = std::max(_target._depth, depth - 1 + inner->Depth());
        instance.Inner = inner;
        // The inner root's name is the default; a "name" member read below replaces it and sets
        // Renamed.
        instance.Name = inner->_nodes.front().Name;
        instance.Slot = _target._objectCount;
        instance.ComponentSlot = _target._componentCount;
        // The instance reserves a whole block of slots: with 5 objects so far and 3 inside, it
        // starts at slot 5 and the next object gets 8. Components are reserved in the same way.
        _target._objectCount += inner->ObjectCount();
        _target._componentCount += inner->ComponentCount();
    }
    instance.Renamed = ReadMember(json, "name", _context, instance.Name);
    ReadPlacement(json, node);
    if (auto overrides = json.find("overrides"); overrides != json.end()) {
        auto scope = _context.Enter("overrides");
        _context.Recover([&] {
            RequireObject(*overrides, _context, "an object of object paths");
            // Index holds the instance's node here, not a component plan. The shape is checked
            // before queuing, so ReadOverrides can go straight to the members.
            _overrides.push_back({&*overrides, _context.Pointer(), node});
        });
    }
}

// Shared by plain objects and instances. Active, position and rotation pass through locals, so an
// absent or malformed member leaves the node's value alone.
void TemplateReader::ReadPlacement(const nlohmann::json& json, int node) {
    Node& target = _target._nodes[node];
    bool active = true;
    if (ReadMember(json, "active", _context, active)) {
        target.Active = active;
    }
    Vector3 position{0.0f};
    if (ReadMember(json, "position", _context, position)) {
        auto scope = _context.Enter("position");
        _context.Recover([&] {
            for (int i = 0; i < 3; ++i) {
                // The limit holds for each axis by itself and includes the bound. The index of the
                // failing axis becomes part of the error's place.
                if (std::abs(position[i]) > MaxCoordinate) {
                    auto element = _context.Enter(static_cast<std::size_t>(i));
                    _context.Fail("a position lies within " +
                                  std::to_string(static_cast<int>(MaxCoordinate)) + " m of its parent");
                }
            }
            // Reached only when all three axes pass, so a position is never stored in part.
            target.Position = position;
        });
    }
    Quaternion rotation = Math::Identity;
    if (ReadMember(json, "rotation", _context, rotation)) {
        target.Rotation = rotation;
    }
    if (auto scale = json.find("scale"); scale != json.end()) {
        auto scope = _context.Enter("scale");
        _context.Recover([&] {
            // A single number scales all axes alike: 2 becomes (2, 2, 2).
            if (scale->is_number()) {
                float uniform = 1.0f;
                ReadValue(*scale, _context, uniform);
                target.Scale = Vector3(uniform);
            } else {
                Vector3 axes{1.0f};
                ReadValue(*scale, _context, axes);
                target.Scale = axes;
            }
            for (int i = 0; i < 3; ++i) {
                const float size = std::abs((*target.Scale)[i]);
                // Written as a negated range so that NaN fails too. The absolute value lets
                // mirrored scales through: -2 passes, 0 and 0.0005 do not.
                if (!(size >= MinScale && size <= MaxScale)) {
                    // The scale was stored before the check, so it must be cleared again before
                    // failing.
                    target.Scale.reset();
                    _context.Fail("a scale lies between " + std::string(MinScaleText) + " and " +
                                  std::string(MaxScaleText) + " (or their negatives)");
                }
            }
        });
    }
}

void TemplateReader::ReadComponent(const nlohmann::json& json, int node) {
    RequireObject(json, _context, "an object");
    ContentTemplate::ComponentPlan plan;
    {
        auto scope = _context.Enter("type");
        auto type = json.find("type");
        if (type == json.end()) {
            _context.Fail("required field is missing");
        }
        std::string name;
        ReadValue(*type, _context, name);
        plan.Type = _registry.Find(name);
        if (plan.Type == nullptr) {
            // Failing here leaves the method before a slot is taken or a plan is added, so an
            // unknown type does not shift the other components.
            _context.Fail("unknown component type '" + name + "'");
        }
    }
    ReadMember(json, "enabled", _context, plan.Enabled);
    // Slot and index differ once instances are nested: the index counts this template's own plans,
    // the slot also those inside instances. With one own component and then an instance holding 4,
    // the next has index 1 and slot 5.
    plan.Slot = _target._componentCount++;
    int index = static_cast<int>(_target._components.size());
    _target._components.push_back(std::move(plan));
    _target._nodes[node].Components.push_back(index);
    _components.push_back({&json, _context.Pointer(), index, node});
}

void TemplateReader::ReadFields() {
    if (_target._nodes.empty()) {
        return;  // no tree: nothing to read fields for
    }
    for (const Pending& pending : _components) {
        auto scope = _context.Jump(pending.Pointer);
        _context.SetObjectTree(&_target);
        ContentTemplate::ComponentPlan& plan = _target._components[pending.Index];
        // The two names listed were already read by ReadComponent and are not fields of the type.
        plan.Type->Fields.Read(*pending.Json, {"type", "enabled"}, _context, plan.Fields);
        // Checked in this pass because a need may be met by a component on an object that comes
        // later in the document.
        CheckNeeds(pending);
    }
    for (const Pending& pending : _overrides) {
        ReadOverrides(pending);
    }
    // ReadOverride points the context at an inner template, so the tree is cleared once both
    // queues are done.
    _context.SetObjectTree(nullptr);
}

void TemplateReader::CheckNeeds(const Pending& pending) {
    const ContentTemplate::ComponentPlan& plan = _target._components[pending.Index];
    for (const ContentNeed& need : plan.Type->Fields.Needs) {
        const bool below = need.Where == ContentNeed::Place::ObjectOrBelow;
        const char* where = below ? " on its object or below it" : " on its object";
        int node = pending.Node;
        if (need.Where == ContentNeed::Place::Parent) {
            node = _target._nodes[static_cast<std::size_t>(node)].Parent;
            where = " on its parent object";
            // The root has no parent in this template, so such a need is not judged here.
            if (node < 0) {
                continue;
            }
        }
        if (!_target.Provides(node, need, below)) {
            const std::string name = NeedName(_context, need);
            // Picks the article by the first letter, "an" before AudioSource and "a" before
            // Camera. The empty test guards front().
            const bool vowel =
                !name.empty() && std::string_view("AEIOUaeiou").find(name.front()) != std::string_view::npos;
            // Recorded rather than failed, so that the loop goes on to the type's other needs.
            _context.Record(
                _context.Error(plan.Type->Name + (vowel ? " needs an " : " needs a ") + name + where));
        }
    }
}

void TemplateReader::ReadOverrides(const Pending& pending) {
    Node& instance = _target._nodes[pending.Index];
    if (instance.Broken) {
        return;  // its template's error says it all
    }
    auto scope = _context.Jump(pending.Pointer);
    for (const auto& member : pending.Json->items()) {
        auto pathScope = _context.Enter(member.key());
        // Recovers for each path, so one wrong path does not drop the overrides of the others.
        _context.Recover([&] { ReadOverride(instance, member.key(), member.value()); });
    }
}

void TemplateReader::ReadOverride(Node& instance, const std::string& path, const nlohmann::json& changes) {
    // The object found may belong to a template nested further inside, so its node and plans are
    // looked up in `at.Owner`, not in the instance's direct template.
    ContentTemplate::Location at = ContentTemplate::Descend(instance.Inner->Locate(path, _context));
    RequireObject(changes, _context, "an object of component types");
    const Node& target = at.Owner->_nodes[at.Node];
    for (const auto& member : changes.items()) {
        auto typeScope = _context.Enter(member.key());
        _context.Recover([&] {
            const ContentTemplate::ComponentPlan* plan = nullptr;
            for (int index : target.Components) {
                if (at.Owner->_components[index].Type->Name == member.key()) {
                    plan = &at.Owner->_components[index];
                    // The first component of the named type takes the override when the object has
                    // several.
                    break;
                }
            }
            if (plan == nullptr) {
                _context.Fail("'" + path + "' has no " + member.key() + " component");
            }
            RequireObject(member.value(), _context, "an object of fields");
            ContentTemplate::Override change;
            // Three offsets add up to a slot in this template: an instance starting at 5, an owner
            // 2 further in and a plan at 1 give 5 + 2 + 1 = 8.
            change.ComponentSlot = instance.ComponentSlot + at.ComponentBase + plan->Slot;
            bool enabled = true;
            if (ReadMember(member.value(), "enabled", _context, enabled)) {
                // Set only when authored, so an override of other fields does not touch the
                // enabled state.
                change.Enabled = enabled;
            }
            // Paths in an override are inside the instance.
            _context.SetObjectTree(instance.Inner, instance.Slot);
            plan->Type->Fields.Read(member.value(), {"enabled"}, _context, change.Fields);
            instance.Overrides.push_back(std::move(change));
        });
    }
}

}  // namespace Engine::detail
