#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentTemplate.h"

namespace Engine {

class ReadContext;

namespace detail {

// Reads a template file into a ContentTemplate in two passes. The tree pass
// reads the objects, their transforms and component types, and loads nested
// templates; the fields pass then reads every component's fields and the
// overrides, when all objects are known so that paths may name later ones.
// Errors are recorded in the context.
class TemplateReader {
public:
    TemplateReader(const nlohmann::json& document, ReadContext& context, ContentTemplate& target,
                   const ComponentRegistry& registry)
        : _document(document), _context(context), _target(target), _registry(registry) {}

    void ReadTree();
    void ReadFields();

private:
    using Node = ContentTemplate::Node;
    // Something to read in the fields pass: where it is and what it is for.
    struct Pending {
        const nlohmann::json* Json;
        std::string Pointer;
        int Index;      // a component plan, or the instance node of overrides
        int Node = -1;  // a component's object
    };

    // `depth`: how many objects deep the node stands (the root is 1).
    void ReadNode(const nlohmann::json& json, int parent, int depth);
    void CheckNeeds(const Pending& pending);
    int AddNode(int parent);
    void ReadObject(const nlohmann::json& json, int node, int depth);
    void ReadInstance(const nlohmann::json& json, int node, int depth);
    void ReadPlacement(const nlohmann::json& json, int node);
    void ReadComponent(const nlohmann::json& json, int node);
    void ReadOverrides(const Pending& pending);
    void ReadOverride(Node& instance, const std::string& path, const nlohmann::json& changes);

    const nlohmann::json& _document;
    ReadContext& _context;
    ContentTemplate& _target;
    const ComponentRegistry& _registry;
    std::vector<Pending> _components;
    std::vector<Pending> _overrides;
    bool _tooManyObjects = false;
};

}  // namespace detail
}  // namespace Engine
