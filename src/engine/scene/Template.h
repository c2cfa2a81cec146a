#pragma once
// A template builds a tree of scene objects: authored content (loaded JSON)
// or code. Scene::Instantiate builds it inactive, lets the caller inject it,
// then activates it.
#include <functional>
#include <string>
#include <utility>

namespace Engine {

class GameObject;
class Scene;
class Transform;

class Template {
public:
    virtual ~Template() = default;
    virtual const std::string& Name() const = 0;
    // Builds the tree under `parent` (or at the root) and returns its root.
    virtual GameObject& Build(Scene& scene, Transform* parent) const = 0;
};

// A template written as a function.
class FunctionTemplate final : public Template {
public:
    using BuildFunction = std::function<GameObject&(Scene&, Transform*)>;
    FunctionTemplate(std::string name, BuildFunction build)
        : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& Name() const override { return _name; }
    GameObject& Build(Scene& scene, Transform* parent) const override { return _build(scene, parent); }

private:
    std::string _name;
    BuildFunction _build;
};

}  // namespace Engine
