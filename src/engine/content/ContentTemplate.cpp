/*
 * Turns the decoded node list into live objects, and answers questions about the tree without
 * building it. Build allocates one flat array of objects and one of components for the whole
 * build, and BuildInto fills them recursively, giving each nested template the slice that starts
 * at its node's slots. Path lookups and component checks walk the same nodes, stepping from an
 * instance node to the nested template's root, so the slots they compute match those a build
 * fills.
 */
#include "engine/content/ContentTemplate.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/BuiltObjects.h"
#include "engine/content/ReadContext.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

// The path in quotes, for messages. Built by appending: GCC 12 warns falsely
// (-Wrestrict) about "'" + std::string(...) once inlined at -O3.
std::string Quoted(std::string_view path) {
    std::string quoted;
    quoted.reserve(path.size() + 2);
    quoted += '\'';
    quoted += path;
    quoted += '\'';
    return quoted;
}

}  // namespace

GameObject& ContentTemplate::Build(Scene& scene, Transform* parent) const {
    std::vector<GameObject*> objects(static_cast<std::size_t>(_objectCount), nullptr);
    std::vector<Component*> components(static_cast<std::size_t>(_componentCount), nullptr);
    try {
        return BuildInto(scene, parent, objects, components);
    } catch (...) {
        // Slot 0 holds the root, also when the root comes from a nested template. It is still null
        // if the failure came before anything was created, and then there is nothing to destroy.
        if (!objects.empty() && objects[0] != nullptr) {
            scene.Destroy(*objects[0]);
        }
        throw;
    }
}

GameObject& ContentTemplate::BuildInto(Scene& scene, Transform* parent, std::span<GameObject*> objects,
                                       std::span<Component*> components) const {
    // Checked before any slot is touched. A nested template that failed throws here as well, and
    // the exception passes through the outer builds to Build, which cleans up.
    if (_failure) {
        throw *_failure;
    }
    BuiltObjects built(objects);
    for (const Node& node : _nodes) {
        Transform* under = node.Parent < 0 ? parent : &objects[_nodes[node.Parent].Slot]->GetTransform();
        if (node.Inner != nullptr) {
            // The nested template numbers its slots from 0, so it gets only its own slice: an
            // instance at slot 3 with 4 objects fills slots 3 to 6, and its root lands in
            // objects[3].
            GameObject& root =
                node.Inner->BuildInto(scene, under, objects.subspan(node.Slot, node.Inner->_objectCount),
                                      components.subspan(node.ComponentSlot, node.Inner->_componentCount));
            if (node.Renamed) {
                root.SetName(node.Name);
            }
            ApplyNode(node, root);
            // The nested build has already applied its own fields, so overrides win by coming
            // later. Slots after this instance are still null here, so an override can only refer
            // to objects built by now.
            for (const Override& change : node.Overrides) {
                Component& component = *components[change.ComponentSlot];
                for (const auto& apply : change.Fields) {
                    apply(component, built);
                }
                if (change.Enabled) {
                    component.SetEnabled(*change.Enabled);
                }
            }
            continue;
        }
        GameObject& object = scene.CreateGameObject(node.Name, under);
        objects[node.Slot] = &object;
        // Inactive before its components exist, so that none is queued to wake.
        ApplyNode(node, object);
        for (int index : node.Components) {
            const ComponentPlan& plan = _components[index];
            Component& component = plan.Type->Create(object);
            components[plan.Slot] = &component;
            if (!plan.Enabled) {
                component.SetEnabled(false);
            }
        }
    }
    // Fields wait until every node exists, because a reference may name an object that comes later
    // in the list.
    for (const ComponentPlan& plan : _components) {
        for (const auto& apply : plan.Fields) {
            apply(*components[plan.Slot], built);
        }
    }
    return *objects[0];
}

// Values left unset are skipped rather than reset, so an instance that gives only a position keeps
// the rotation, scale, layer and active state its nested root was built with.
void ContentTemplate::ApplyNode(const Node& node, GameObject& object) {
    if (node.Active) {
        object.SetActive(*node.Active);
    }
    if (node.Layer) {
        object.SetLayer(*node.Layer);
    }
    Transform& transform = object.GetTransform();
    if (node.Position) {
        transform.SetLocalPosition(*node.Position);
    }
    if (node.Rotation) {
        transform.SetLocalRotation(*node.Rotation);
    }
    if (node.Scale) {
        transform.SetLocalScale(*node.Scale);
    }
}

// Loops because a nested root may itself be an instance. The bases add up on the way: an instance
// at slot 3 whose root is another instance at slot 0 gives a SlotBase of 3 + 0.
ContentTemplate::Location ContentTemplate::Descend(Location location) {
    for (;;) {
        const Node& node = location.Owner->_nodes[location.Node];
        if (node.Inner == nullptr) {
            return location;
        }
        location = Location{node.Inner, 0, location.SlotBase + node.Slot,
                            location.ComponentBase + node.ComponentSlot};
    }
}

// Takes one name per round. For "Body/Gun", where Body is an instance at slot 3 and Gun has slot 2
// inside it, the first round finds Body, the second descends with SlotBase 3 and finds Gun, and
// Slot() gives 5. An empty path, a doubled slash or a trailing one yields an empty name and fails.
ContentTemplate::Location ContentTemplate::Locate(std::string_view path, const ReadContext& context) const {
    Location at{this, 0, 0, 0};
    if (path == ".") {
        return at;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view name =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (name.empty()) {
            context.Fail(Quoted(path) + " is not an object path (names separated by '/')");
        }
        // Tested only when the path goes on below the node, so a path that ends on a broken
        // instance is still found.
        if (at.Owner->_nodes[at.Node].Broken) {
            context.Fail(Quoted(path) + " lies in a template that failed to load");
        }
        // The children of a nested template's root are those of its own root.
        at = Descend(at);
        const std::vector<Node>& nodes = at.Owner->_nodes;
        int found = -1;
        // If siblings share a name, the first one in the list is taken.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].Parent == at.Node && nodes[i].Name == name) {
                found = static_cast<int>(i);
                break;
            }
        }
        if (found < 0) {
            context.Fail("no object '" + std::string(path) + "' under the template root");
        }
        at.Node = found;
        if (end == std::string_view::npos) {
            return at;
        }
        start = end + 1;
    }
}

bool ContentTemplate::Provides(int node, const ContentNeed& need, bool below) const {
    if (_nodes.empty()) {
        return true;
    }
    // Walked without recursion: (template, node, whether its subtree counts).
    struct Visit {
        const ContentTemplate* Owner;
        int Node;
        bool Below;
    };
    std::vector<Visit> pending{{this, node, below}};
    while (!pending.empty()) {
        Visit visit = pending.back();
        pending.pop_back();
        const std::vector<Node>& nodes = visit.Owner->_nodes;
        const Node& at = nodes[static_cast<std::size_t>(visit.Node)];
        if (at.Broken || (at.Inner != nullptr && at.Inner->_nodes.empty())) {
            return true;
        }
        if (at.Inner != nullptr) {
            // The nested root stands for this object; its subtree is the instance's.
            pending.push_back({at.Inner, 0, visit.Below});
        } else {
            for (int index : at.Components) {
                if (visit.Owner->_components[static_cast<std::size_t>(index)].Type->Is(need)) {
                    return true;
                }
            }
        }
        if (!visit.Below) {
            continue;
        }
        // Nodes are depth first: the subtree follows its root without a gap.
        auto under = [&](std::size_t i) {
            for (int parent = nodes[i].Parent; parent >= 0;
                 parent = nodes[static_cast<std::size_t>(parent)].Parent) {
                if (parent == visit.Node) {
                    return true;
                }
            }
            return false;
        };
        // Stops at the first node outside the subtree. With parents {-1, 0, 1, 0} and node 1
        // visited, node 2 is under it and node 3 ends the scan. Only direct children are pushed,
        // since each pushes its own children when visited.
        for (std::size_t i = static_cast<std::size_t>(visit.Node) + 1; i < nodes.size() && under(i); ++i) {
            if (nodes[i].Parent == visit.Node) {
                pending.push_back({visit.Owner, static_cast<int>(i), true});
            }
        }
    }
    return false;
}

bool ContentTemplate::ProvidesAt(std::string_view path, const ContentNeed& need,
                                 const ReadContext& context) const {
    Location at = Locate(path, context);
    // The node index counts within at.Owner, which may be a nested template, so the question must
    // go to that owner and not to this one.
    return at.Owner->Provides(at.Node, need, false);
}

int ContentTemplate::FindSlot(std::string_view path, const ReadContext& context) const {
    return Locate(path, context).Slot();
}

}  // namespace Engine
